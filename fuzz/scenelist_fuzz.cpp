// Feeds arbitrary text to the scene list reader (assets/scenes/list.json). A
// refusal names the file and leaves the list as it was; an accepted list has
// each position and each name once, all within 0-999.
// The replay test includes this file with FUZZ_NO_ENTRY defined.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/scenes/SceneFile.h"
#include "platform/scenes/SceneList.h"

namespace dusk {

inline std::string checkSceneListInput(std::string_view text) {
    static Engine engine;
    SceneList scenes(engine);
    scenes.add(7, "Before");
    std::string error;
    if (!parseSceneList(text, "list.json", scenes, error)) {
        if (error.rfind("list.json:", 0) != 0) return "an error that names no file: " + error;
        if (scenes.count() != 1 || !scenes.nameAt(7) || *scenes.nameAt(7) != "Before")
            return "a refusal changed the list";
        return {};
    }
    if (!error.empty()) return "accepted with an error: " + error;
    std::set<std::string> names;
    size_t found = 0;
    for (int pos = 0; pos < 1000; ++pos)
        if (const std::string* n = scenes.nameAt(pos)) {
            ++found;
            if (n->empty() || !names.insert(*n).second) return "a scene name empty or twice: " + *n;
            if (scenes.positionOf(*n) != pos) return "a name that does not lead back to its position";
        }
    if (found != scenes.count()) return "a scene outside positions 0-999";
    return {};
}

}  // namespace dusk

#ifndef FUZZ_NO_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!dusk::checkSceneListInput(std::string_view(reinterpret_cast<const char*>(data), size)).empty()) std::abort();
    return 0;
}
#endif
