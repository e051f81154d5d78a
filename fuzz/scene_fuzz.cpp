// Feeds arbitrary text to the scene loader. The input is a scene, optionally
// followed by prefabs P0, P1, ... each after a line "---". Whatever happens,
// the loader must not crash, must leave nothing behind when it refuses a
// scene, and the fields it dumps from a scene it accepted must load again.
// The replay test includes this file with SCENE_FUZZ_NO_ENTRY defined.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scenes/FieldJson.h"
#include "platform/scenes/SceneFile.h"
#include "platform/scenes/StateDump.h"

namespace dusk {
namespace {

// A sprite asset with no image data of its own, which gives the scene text something to name in a
// sprite field.
struct FuzzSprite final : Asset {
    static constexpr AssetKind assetKind = AssetKind::Sprite;
    using Asset::Asset;
    AssetKind kind() const override { return assetKind; }
};

// Holds one field of each shape the round trip should cover: plain values, vectors, handles to
// objects and components, raw asset pointers, and lists including a nested one. A field missing
// from reflect is neither dumped nor reloaded, so a new one must be added in both places.
struct FuzzPart final : Behaviour {
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    Vec2 offset;
    Vec3 target;
    Color tint;
    Ref<GameObject> other;
    Ref<FuzzPart> peer;
    const FuzzSprite* sprite = nullptr;
    std::vector<int> counts;
    std::vector<Ref<GameObject>> others;
    std::vector<std::vector<float>> grid;
    std::vector<const FuzzSprite*> sprites;
    void reflect(FieldVisitor& v) override {
        Behaviour::reflect(v);
        v("flag", flag);
        v("count", count);
        v("speed", speed);
        v("label", label);
        v("offset", offset);
        v("target", target);
        v("tint", tint);
        v("other", other);
        v("peer", peer);
        v("sprite", sprite);
        v("counts", counts);
        v("others", others);
        v("grid", grid);
        v("sprites", sprites);
        v.operation("poke", [this] { ++count; });
    }
};
const TypeRegistrar<FuzzPart> regPart("FuzzPart");

// The opposite case to FuzzPart: a plain component that adds no fields.
struct FuzzMarker final : Component {};
const TypeRegistrar<FuzzMarker> regMarker("FuzzMarker");

// Names are compared only within one sibling list, because each call has its own set. Two roots A
// and B that both have a child C pass, while two roots named A fail. An empty list passes, which
// ends the recursion.
bool uniqueSiblings(const std::vector<GameObject*>& list) {
    std::set<std::string> seen;
    for (GameObject* o : list)
        if (!seen.insert(o->name).second || !uniqueSiblings(o->children())) return false;
    return true;
}

}  // namespace

// The assets the fuzzed scenes may name; quiet log.
inline void prepareSceneFuzz() {
    // The initialiser of a function static runs once per process, so the assets are registered a
    // single time although every input calls this.
    static bool once = [] {
        LogSink::captureOnly(true);
        Assets::add(std::make_unique<FuzzSprite>("magenta"));
        Assets::add(std::make_unique<FuzzSprite>("crow"));
        return true;
    }();
    (void)once;
}

// Empty when every property held, else which one broke.
inline std::string checkSceneInput(std::string_view input) {
    prepareSceneFuzz();
    // One process checks many inputs, so captured messages would otherwise pile up.
    LogSink::clear();

    PrefabMap prefabs;
    std::string_view scene = input;
    // Needs a line break on both sides, so dashes inside a longer line do not cut the input.
    const std::string_view sep = "\n---\n";
    size_t cut = input.find(sep);
    if (cut != std::string_view::npos) {
        scene = input.substr(0, cut);
        std::string_view rest = input.substr(cut + sep.size());
        // At most P0 to P7 are filled. "S\n---\nA\n---\nB" gives scene S, P0 = A and P1 = B. The
        // last piece has no separator after it, and the loop must break before adding to npos,
        // which would wrap round to a small offset.
        for (int i = 0; i < 8; ++i) {
            const size_t next = rest.find(sep);
            prefabs.prefabs["P" + std::to_string(i)] = std::string(rest.substr(0, next));
            if (next == std::string_view::npos) break;
            rest = rest.substr(next + sep.size());
        }
    }

    // A new engine for each input, so that any root found after a refusal was left by this build.
    Engine engine;
    std::string error;
    std::vector<GameObject*> roots;
    SceneBuildLimits limits;
    limits.maxObjects = 2000;
    const bool ok = SceneFile::build(engine, scene, "fuzz.json", prefabs, error, &roots, limits);
    if (!ok) {
        if (error.empty()) return "refused without a message";
        if (!engine.roots().empty()) return "refused but left objects behind: " + error;
        return {};
    }
    if (!error.empty()) return "accepted with an error message: " + error;
    (void)dumpState(engine).dump();
    // Scenes with two siblings of the same name count as passed here and skip the round trip
    // below.
    if (!uniqueSiblings(engine.roots())) return {};
    EngineResolver resolver;
    for (auto& o : engine.allObjects())
        for (auto& c : o->components()) {
            const Json fields = readFields(*c);
            // Applies the fields to the component they were just read from. A refusal is reported
            // here, and a value that loads but comes back different is caught by the second read.
            if (auto err = applyFields(*c, fields, resolver))
                return "dumped fields do not load again: " + err->field + ": " + err->message;
            if (readFields(*c) != fields) return "dumped fields changed on reloading: " + fields.dump();
        }
    return {};
}

}  // namespace dusk

#ifndef SCENE_FUZZ_NO_ENTRY
// The bytes have no terminating zero, so the size must go into the view. Aborting is what makes
// libFuzzer record the input as a failure.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!dusk::checkSceneInput(std::string_view(reinterpret_cast<const char*>(data), size)).empty()) std::abort();
    return 0;
}
#endif
