#pragma once
// JSON text read strictly (depth and size capped, no key twice) and written
// back short for messages: every facility that reads outside data uses these.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dusk {

using Json = nlohmann::json;

// Parses JSON no deeper than maxDepth levels (deeper data would overflow the
// stack of every recursive walk: dumps, comparisons) in time linear in its
// length. A key twice in one object is an error, not "the last one wins".
// Throws JsonBadText (not JSON) or JsonTooDeep (over a limit).
struct JsonBadText : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct JsonTooDeep : std::runtime_error {
    using std::runtime_error::runtime_error;
};
constexpr int kMaxJsonDepth = 100;
Json parseJson(std::string_view text, int maxDepth = kMaxJsonDepth);

// Scene files and prefabs: the same, and errors name the scene object they are
// inside; a scene with more than maxObjects objects written in it is refused as
// soon as the parser meets the one too many (JsonTooMany).
struct JsonTooMany : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct JsonSceneLimits {
    int maxDepth = kMaxJsonDepth;
    size_t maxObjects = 0;   // 0: not counted
    bool topObjects = true;  // a scene file ({"objects": [...]}); false: a prefab (one object at the top)
};
Json parseSceneJson(std::string_view text, const JsonSceneLimits& limits);

// Compact JSON text; bytes that are not UTF-8 print as U+FFFD instead of throwing.
std::string jsonText(const Json& j);
// The same cut to 40 characters ("..." at the end), for messages about bad data.
std::string shortJson(const Json& j);

}  // namespace dusk
