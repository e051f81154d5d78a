#pragma once
// Scene files and prefabs: JSON object trees with components and their fields
// by name (the format is described in assets/README.md). A scene builds whole
// or not at all; on failure nothing of it is left in the engine and the error
// names the file, object path, component and field.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dusk {

class Engine;
class GameObject;
class SceneList;

// Where prefab files come from: a folder in the game, a map in tests and fuzzing.
class PrefabLibrary {
public:
    virtual ~PrefabLibrary() = default;
    virtual std::optional<std::string> text(const std::string& name) const = 0;
    virtual std::vector<std::string> names() const = 0;
    // As text(), but a prefab that exists and cannot be read sets `why` (one line).
    virtual std::optional<std::string> load(const std::string& name, std::string& why) const {
        why.clear();
        return text(name);
    }
    // How errors name the prefab's file.
    virtual std::string fileLabel(const std::string& name) const { return "prefab " + name; }
};

class PrefabDirectory final : public PrefabLibrary {
public:
    explicit PrefabDirectory(std::filesystem::path dir) : dir_(std::move(dir)) {}
    std::optional<std::string> text(const std::string& name) const override;
    std::optional<std::string> load(const std::string& name, std::string& why) const override;
    std::vector<std::string> names() const override;
    std::string fileLabel(const std::string& name) const override;

private:
    std::filesystem::path dir_;
};

class PrefabMap final : public PrefabLibrary {
public:
    std::map<std::string, std::string> prefabs;
    std::optional<std::string> text(const std::string& name) const override;
    std::vector<std::string> names() const override;
};

struct SceneBuildLimits {
    size_t maxObjects = 20000;  // prefab nesting can multiply objects
    int maxDepth = 64;          // object nesting below a root, prefabs included
};

// JSON nesting a scene file may use: enough for objects maxObjectDepth deep
// whose components hold values kFieldJsonDepth levels deep, so the object
// limit (whose error names the object) is the one a deep scene meets.
constexpr int kFieldJsonDepth = 24;
int sceneJsonDepth(int maxObjectDepth);

class SceneFile {
public:
    // Builds the scene described by `text` into the engine. `file` is how
    // errors name it. On success the new root objects go to `roots` if given.
    static bool build(Engine& engine, std::string_view text, const std::string& file, const PrefabLibrary& prefabs,
                      std::string& error, std::vector<GameObject*>* roots = nullptr, SceneBuildLimits limits = {});
    static bool buildFile(Engine& engine, const std::filesystem::path& file, const PrefabLibrary& prefabs,
                          std::string& error, std::vector<GameObject*>* roots = nullptr);
};

// The game's assets/ folder: $DUSK_ASSETS when set, else the source tree's.
std::filesystem::path assetsDir();

// Reads assets/scenes/list.json: {"scenes": [{"position": 0, "name": "Loader"}, ...]}.
bool readSceneList(const std::filesystem::path& file, SceneList& scenes, std::string& error);
// The same from text; `label` names the file in errors. On failure `scenes` is untouched.
bool parseSceneList(std::string_view text, const std::string& label, SceneList& scenes, std::string& error);

// Installs the builder that loads <assets>/scenes/<Name>.json with prefabs
// from <assets>/prefabs. Each failure is logged, then reported to onError.
void installSceneFileBuilder(SceneList& scenes, const std::filesystem::path& assets,
                             std::function<void(const std::string&)> onError = {});

}  // namespace dusk
