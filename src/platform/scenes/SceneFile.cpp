/*
 * Builds game objects from JSON scene and prefab documents, and reads the list that gives scenes
 * their positions. A build first parses the text, then walks the node tree and creates objects and
 * components at once, while component field values wait in a queue. The queue is applied when the
 * whole tree stands, so a reference may point at an object written later in the document. Errors
 * found in the walk are thrown as SceneFailure, and SceneFile::build turns them into a false
 * return with a message. The walk runs inside an engine batch, and a failed build deactivates and
 * destroys its objects before that batch ends.
 */
#include "platform/scenes/SceneFile.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <set>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NearestName.h"
#include "platform/core/ReadFile.h"
#include "platform/scenes/FieldJson.h"
#include "platform/scenes/SceneList.h"

namespace dusk {
namespace fs = std::filesystem;
namespace {

// Thrown by fail() and caught in SceneFile::build. It does not derive from std::exception, so it
// needs its own catch there.
struct SceneFailure {
    std::string message;
};

// What an error message points at.
struct Where {
    // Empty parts are left out of the message. The object is normally a full path, but holds a
    // place such as "objects[2]" while the node's name is not known yet.
    std::string file, object, component, field;
};

// Joins the non-empty parts into one line: file "Game.json", object "A" and component "B" give:
// Game.json: object "A", component "B": message. With the file alone it is: Game.json: message.
[[noreturn]] void fail(const Where& w, const std::string& message) {
    std::string s = w.file.empty() ? std::string("scene") : w.file;
    std::string at;
    auto add = [&](const char* what, const std::string& v) {
        if (v.empty()) return;
        at += at.empty() ? " " : ", ";
        at += std::string(what) + " \"" + v + "\"";
    };
    add("object", w.object);
    add("component", w.component);
    add("field", w.field);
    throw SceneFailure{s + ":" + at + (at.empty() ? " " : ": ") + message};
}

std::string cleanParseError(const std::exception& e) {
    std::string m = e.what();
    // Drop the library's "[json.exception.parse_error.101] " prefix.
    if (!m.empty() && m[0] == '[')
        if (size_t close = m.find("] "); close != std::string::npos) m = m.substr(close + 2);
    return m;
}

// File names without ".json", used for name suggestions. The error_code form keeps a directory
// that cannot be opened from throwing; the list is then empty.
std::vector<std::string> jsonStems(const fs::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
    return out;
}

// "/work/x/assets/scenes/Game.json" -> "assets/scenes/Game.json".
std::string labelFor(const fs::path& p) {
    // generic_string() uses forward slashes on every platform, so the search also works on Windows
    // paths. A path without "assets/" is returned whole.
    const std::string s = p.generic_string();
    const size_t at = s.rfind("assets/");
    return at == std::string::npos ? s : s.substr(at);
}

// The node must already be known to be an object, which each caller checks first. Refusing unknown
// keys turns a misspelled key into an error instead of a setting that is silently ignored.
void checkKeys(const Json& node, std::initializer_list<const char*> allowed, const Where& w, const char* what) {
    std::vector<std::string> names(allowed.begin(), allowed.end());
    for (auto& [k, _] : node.items()) {
        bool ok = false;
        for (auto& n : names) ok = ok || n == k;
        if (!ok) fail(w, "unknown " + std::string(what) + " key \"" + k + "\"" + didYouMean(k, names));
    }
}

// Accepted on plain objects and prefab instances alike; buildNode separately refuses "overrides"
// where there is no "prefab".
const std::vector<std::string> kObjectKeys = {"name",   "tag",        "position", "rotation", "scale",
                                              "active", "components", "children", "prefab",   "overrides"};

// Serves a single build: its roots, queue, object count and sibling names only grow and are never
// reset. It is also the resolver handed to applyFields, which is how references in field values
// reach findObject.
class Loader final : public RefResolver {
public:
    Loader(Engine& e, const PrefabLibrary& prefabs, SceneBuildLimits limits)
        : engine_(e), prefabs_(prefabs), limits_(limits) {}

    // The document a node was written in. It is passed by value, so setting the root for a
    // prefab's subtree does not change the scope of the node that uses the prefab.
    struct Scope {
        std::string file;
        GameObject* root = nullptr;  // the prefab instance, for "./" paths
    };

    // Top-level objects made by this build. create() adds each one immediately, so they can be
    // found and removed even when the build stops halfway.
    std::vector<GameObject*> roots;

    // The document must outlive the loader's work, because the queued fields are pointers into it.
    void buildScene(const Json& doc, const std::string& file) {
        const Where top{file, {}, {}, {}};
        if (!doc.is_object()) fail(top, "expected {\"objects\": [ ... ]} at the top, got " + shortJson(doc));
        checkKeys(doc, {"objects"}, top, "scene");
        auto objects = doc.find("objects");
        if (objects == doc.end() || !objects->is_array()) fail(top, "expected \"objects\": [ ... ]");
        Scope scope{file, nullptr};
        for (size_t i = 0; i < objects->size(); ++i)
            buildNode((*objects)[i], nullptr, scope, 0, "objects[" + std::to_string(i) + "]", false);
        // Must come after the loop: a field of the first object may refer to the last one.
        applyPending();
    }

    // RefResolver
    GameObject* findObject(std::string_view path) override {
        const Scope* s = scope_;
        // "." means the prefab instance itself, so it finds nothing in a plain scene.
        if (path == ".") return s ? s->root : nullptr;
        // Inside a prefab a "./" path is looked up below the instance only, with no fallback to
        // the scene. Outside one, the prefix is dropped and the rest is searched as a scene path.
        if (path.starts_with("./")) {
            path.remove_prefix(2);
            if (s && s->root) return s->root->findChild(path);
        }
        // "A/B/C" splits into the root name "A" and the rest "B/C"; without a slash the head is
        // the whole path.
        const size_t slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        // Roots of this build are tried before the engine's search, so an object with the same
        // path left from an earlier scene does not take the reference.
        for (GameObject* r : roots) {
            if (r->name != head) continue;
            if (slash == std::string_view::npos) return r;
            if (GameObject* o = r->findChild(path.substr(slash + 1))) return o;
        }
        return engine_.find(path);  // objects kept from an earlier scene
    }
    // Candidates for the suggestions in error messages. Within a prefab they include the relative
    // spellings that findObject accepts.
    std::vector<std::string> objectPaths() override {
        std::vector<std::string> out;
        for (GameObject* r : engine_.roots()) collectPaths(*r, out);
        if (scope_ && scope_->root) {
            const std::string base = scope_->root->path();
            std::vector<std::string> inner;
            collectPaths(*scope_->root, inner);
            // With base "Farm/Crow", the path "Farm/Crow/Wing" becomes "./Wing" (the cut is 9 + 1
            // characters), and the base itself becomes ".".
            for (auto& p : inner) out.push_back(p == base ? std::string(".") : "./" + p.substr(base.size() + 1));
        }
        return out;
    }

private:
    // One component's field values waiting for applyPending. The pointer leads into the scene
    // document or a cached prefab document, so neither may be moved or dropped before the queue is
    // done.
    struct Pending {
        Component* component;
        const Json* fields;
        Scope scope;
    };

    Vec3 vec3(const Json& j, const Where& w, const char* key) {
        if (!j.is_array() || j.size() != 3)
            fail(w, std::string("\"") + key + "\": expected [x, y, z], got " + shortJson(j));
        float v[3];
        for (int i = 0; i < 3; ++i) {
            if (!j[i].is_number())
                fail(w, std::string("\"") + key + "\": expected [x, y, z] of numbers, got " + shortJson(j));
            v[i] = static_cast<float>(j[i].get<double>());
            // Checked after the conversion to float: 1e39 is a finite double but too large for a
            // float.
            if (!std::isfinite(v[i])) fail(w, std::string("\"") + key + "\": number out of range");
        }
        return {v[0], v[1], v[2]};
    }

    // The key must be present. Otherwise at() throws the JSON library's own exception, and the
    // message loses the object and component.
    std::string stringKey(const Json& node, const char* key, const Where& w) {
        const Json& v = node.at(key);
        if (!v.is_string()) fail(w, std::string("\"") + key + "\": expected a string, got " + shortJson(v));
        return v.get<std::string>();
    }

    // tag, transform and shown state, shared by objects, instances and overrides.
    void applyObjectKeys(GameObject* o, const Json& node, const Where& w) {
        // An absent key leaves the current value alone, so an instance or override changes only
        // what it names.
        if (node.contains("tag")) o->tag = stringKey(node, "tag", w);
        if (node.contains("position")) o->localPosition = vec3(node["position"], w, "position");
        if (node.contains("rotation")) o->localEulerAngles = vec3(node["rotation"], w, "rotation");
        if (node.contains("scale")) o->localScale = vec3(node["scale"], w, "scale");
        if (node.contains("active")) {
            const Json& a = node["active"];
            if (!a.is_boolean()) fail(w, "\"active\": expected true or false, got " + shortJson(a));
            o->setActive(a.get<bool>());
        }
    }

    std::string checkedName(const Json& node, const Where& w) {
        std::string name = stringKey(node, "name", w);
        if (name.empty()) fail(w, "\"name\": an object needs a non-empty name");
        // The slash separates the parts of a path, so an object with one in its name could not be
        // addressed.
        if (name.find('/') != std::string::npos) fail(w, "\"name\": object names cannot contain '/'");
        return name;
    }

    // Checks the node, creates the object or instantiates its prefab, then adds the node's own
    // components and children. With prefabRoot set, the new object becomes the root of this scope,
    // so "./" paths below it start there. Components and children written on an instance node are
    // added to what the prefab brought, in the scope of the outer document.
    GameObject* buildNode(const Json& node, GameObject* parent, Scope scope, int depth, const std::string& label,
                          bool prefabRoot) {
        const std::string parentPath = parent ? parent->path() + "/" : std::string();
        Where w{scope.file, parentPath + label, {}, {}};
        if (!node.is_object()) fail(w, "expected an object {\"name\": ...}, got " + shortJson(node));
        // Read before it is validated, just so that the errors below can name the object.
        if (node.contains("name") && node["name"].is_string()) w.object = parentPath + node["name"].get<std::string>();
        {
            std::vector<std::string> names = kObjectKeys;
            for (auto& [k, _] : node.items())
                if (std::find(names.begin(), names.end(), k) == names.end())
                    fail(w, "unknown object key \"" + k + "\"" + didYouMean(k, names));
        }
        // Depth starts at 0, so a limit of 3 allows four levels. Entering a prefab also adds one,
        // which bounds the recursion through nested prefabs too.
        if (depth > limits_.maxDepth)
            fail(w, "objects nested deeper than " + std::to_string(limits_.maxDepth) + " levels");

        GameObject* o = nullptr;
        if (node.contains("prefab")) {
            o = instantiate(node, parent, scope, depth, w);
            if (prefabRoot) scope.root = o;  // a prefab made from another prefab
        } else {
            if (node.contains("overrides")) fail(w, "\"overrides\" needs \"prefab\"");
            if (!node.contains("name")) fail(w, "an object needs \"name\"");
            o = create(checkedName(node, w), parent, w);
            if (prefabRoot) scope.root = o;
            applyObjectKeys(o, node, w);
        }
        // The path is taken again because a prefab instance has its final name only now.
        w.object = o->path();
        if (!prefabRoot) checkUniqueName(o, parent, label, w);  // an instance is checked under its final name
        addComponents(o, node, scope, w);
        addChildren(o, node, scope, depth);
        return o;
    }

    // Paths name objects, so two siblings of one name would make every path to them ambiguous.
    void checkUniqueName(GameObject* o, GameObject* parent, const std::string& label, const Where& w) {
        // emplace keeps the first entry, so on a clash it->second is still the earlier sibling's
        // label. Children from a prefab and those added on its instance share one parent key, so
        // clashes between the two are caught as well.
        auto [it, fresh] = siblings_[parent].emplace(o->name, label);
        if (!fresh)
            fail(w, "two objects named \"" + o->name + "\" under " +
                        (parent ? "\"" + parent->path() + "\"" : std::string("the scene root")) + ": " + it->second +
                        " and " + label + "; names of siblings must differ");
    }

    GameObject* create(const std::string& name, GameObject* parent, const Where& w) {
        // Prefab contents count at each use: a prefab of 10 objects placed 5 times adds 50.
        if (++objectCount_ > limits_.maxObjects)
            fail(w, "more than " + std::to_string(limits_.maxObjects) + " objects in one scene");
        GameObject* o = engine_.create(name, parent);
        if (!parent) roots.push_back(o);
        return o;
    }

    // Components are created right away with their default values, and only their "fields" wait in
    // the queue. The Where is a copy, so the component name set here does not reach the caller's
    // messages.
    void addComponents(GameObject* o, const Json& node, const Scope& scope, Where w) {
        auto it = node.find("components");
        if (it == node.end()) return;
        if (!it->is_array()) fail(w, "\"components\": expected a list [ ... ], got " + shortJson(*it));
        for (const Json& c : *it) {
            // Removes the previous component's name, which would otherwise appear in an error
            // about this one.
            w.component.clear();
            if (!c.is_object()) fail(w, "expected a component {\"type\": ..., \"fields\": {...}}, got " + shortJson(c));
            checkKeys(c, {"type", "fields"}, w, "component");
            if (!c.contains("type")) fail(w, "a component needs \"type\"");
            const std::string type = stringKey(c, "type", w);
            w.component = type;
            const TypeInfo* info = TypeRegistry::find(type);
            if (!info) {
                // The message already quotes the type, so it is not also given as the location.
                w.component.clear();
                fail(w, "unknown component type \"" + type + "\"" + didYouMean(type, TypeRegistry::names()));
            }
            Component* added = o->addComponent(info->make());
            if (auto f = c.find("fields"); f != c.end()) {
                if (!f->is_object()) fail(w, "\"fields\": expected an object of name: value, got " + shortJson(*f));
                pending_.push_back({added, &*f, scope});
            }
        }
    }

    void addChildren(GameObject* o, const Json& node, const Scope& scope, int depth) {
        auto it = node.find("children");
        if (it == node.end()) return;
        if (!it->is_array())
            fail({scope.file, o->path(), {}, {}}, "\"children\": expected a list [ ... ], got " + shortJson(*it));
        for (size_t i = 0; i < it->size(); ++i)
            buildNode((*it)[i], o, scope, depth + 1, "children[" + std::to_string(i) + "]", false);
    }

    // Parses a prefab once per build and then returns the cached document. The reference stays
    // valid while more prefabs are added, because std::map does not move its elements; the queue
    // relies on this.
    const Json& prefabDocument(const std::string& name, const Where& w) {
        if (auto it = prefabCache_.find(name); it != prefabCache_.end()) return it->second;
        std::string why;
        auto text = prefabs_.load(name, why);
        // A reason means the prefab's file could not be read, and the error points at that file.
        // No reason means there is no such prefab, and the error points at the node that asked for
        // it.
        if (!text && !why.empty()) fail({prefabs_.fileLabel(name), {}, {}, {}}, why);
        if (!text) fail(w, "no prefab \"" + name + "\"" + didYouMean(name, prefabs_.names()));
        Json doc;
        try {
            doc = parseSceneJson(*text, {sceneJsonDepth(limits_.maxDepth), 0, false});
        } catch (const std::exception& e) {
            fail({prefabs_.fileLabel(name), {}, {}, {}}, "bad JSON: " + cleanParseError(e));
        }
        return prefabCache_.emplace(name, std::move(doc)).first->second;
    }

    // Builds the prefab's tree under the parent, then applies the name, object keys and overrides
    // of the node that uses it.
    GameObject* instantiate(const Json& node, GameObject* parent, const Scope& scope, int depth, Where w) {
        const std::string name = stringKey(node, "prefab", w);
        // The stack holds only prefabs being built at this moment, so using one twice side by side
        // is allowed. A containing B containing A is reported as "A -> B -> A".
        for (auto& p : prefabStack_)
            if (p == name) {
                std::string chain;
                for (auto& q : prefabStack_) chain += q + " -> ";
                fail(w, "prefab cycle: " + chain + name);
            }
        const Json& doc = prefabDocument(name, w);
        prefabStack_.push_back(name);
        // The root starts as null here, and buildNode fills it in once the instance exists.
        GameObject* o = buildNode(doc, parent, Scope{prefabs_.fileLabel(name), nullptr}, depth + 1, name, true);
        prefabStack_.pop_back();
        // The instance's own keys win over the prefab's.
        if (node.contains("name")) o->name = checkedName(node, w);
        // Renaming changed the path, so later messages need the new one.
        w.object = o->path();
        applyObjectKeys(o, node, w);
        if (auto it = node.find("overrides"); it != node.end()) applyOverrides(o, *it, scope, w, name);
        return o;
    }

    // Object keys take effect at once, component fields are queued. This runs before the instance
    // node's own components and children are added, so an override reaches only what came from the
    // prefab.
    void applyOverrides(GameObject* root, const Json& list, const Scope& scope, Where w, const std::string& prefab) {
        if (!list.is_array()) fail(w, "\"overrides\": expected a list [ ... ], got " + shortJson(list));
        for (const Json& ov : list) {
            if (!ov.is_object()) fail(w, "an override must be an object {\"path\": ..., ...}, got " + shortJson(ov));
            checkKeys(ov, {"path", "component", "fields", "active", "tag", "position", "rotation", "scale"}, w,
                      "override");
            // Without "path" the override applies to the instance itself.
            std::string path = ov.contains("path") ? stringKey(ov, "path", w) : std::string(".");
            if (path.starts_with("./")) path.erase(0, 2);  // the same as in references
            GameObject* target = path == "." ? root : root->findChild(path);
            if (!target) {
                std::vector<std::string> inner;
                for (GameObject* ch : root->children()) collectPaths(*ch, inner);
                // Suggestions are relative to the instance: with root "Farm/Crow" the cut is 10,
                // and "Farm/Crow/Wing" is offered as "Wing".
                const size_t cut = root->path().size() + 1;
                for (auto& p : inner) p = p.substr(cut);
                fail(w, "prefab \"" + prefab + "\" has no object \"" + path + "\"" + didYouMean(path, inner));
            }
            Where tw{w.file, target->path(), {}, {}};
            applyObjectKeys(target, ov, tw);
            if (!ov.contains("component")) {
                if (ov.contains("fields")) fail(tw, "an override with \"fields\" needs \"component\"");
                continue;
            }
            const std::string type = stringKey(ov, "component", tw);
            Component* c = findComponent(*target, type);
            if (!c)
                fail(tw, "no component \"" + type + "\" on this object of prefab \"" + prefab + "\"" +
                             didYouMean(type, componentTypeNames(*target)));
            if (auto f = ov.find("fields"); f != ov.end()) {
                tw.component = type;
                if (!f->is_object()) fail(tw, "\"fields\": expected an object of name: value, got " + shortJson(*f));
                // Queued with the scope of the document that holds the override, not the prefab's.
                // A "./" in these values therefore starts at the enclosing prefab, and errors name
                // the file where the override is written.
                pending_.push_back({c, &*f, scope});
            }
        }
    }

    // Two passes: the first sets every queued field, the second checks bindings, so the check sees
    // the values left after overrides.
    void applyPending() {
        // Structure is complete: every path can now be resolved. Overrides were
        // queued after their prefab's own values, so they win.
        for (auto& p : pending_) {
            // findObject has no scope parameter, so the one the values were written in is set here
            // for the length of the call.
            scope_ = &p.scope;
            auto err = applyFields(*p.component, *p.fields, *this);
            scope_ = nullptr;
            if (err)
                fail({p.scope.file, p.component->gameObject()->path(), p.component->typeName(), err->field},
                     err->message);
        }
        // UI bindings name operations by path: checked like fields, once everything exists.
        for (auto& p : pending_) {
            scope_ = &p.scope;
            BindingCollector bindings;
            // reflect() presents the component's fields to the collector, which keeps only the
            // binding lists.
            p.component->reflect(bindings);
            for (const auto& b : bindings.found) {
                const std::string why = checkBinding(b.text, b.eventArg);
                if (!why.empty())
                    fail({p.scope.file, p.component->gameObject()->path(), p.component->typeName(), b.field}, why);
            }
            scope_ = nullptr;
        }
    }

    // Copies the binding texts out of a component, together with the kind of argument their event
    // supplies.
    struct BindingCollector final : NullFieldVisitor {
        struct Found {
            std::string field, text;
            ArgType eventArg;
        };
        std::vector<Found> found;
        void bindings(const char* name, std::vector<std::string>& list, ArgType eventArg) override {
            // A single entry is reported under the plain field name, several as "name[0]",
            // "name[1]" and so on.
            for (size_t i = 0; i < list.size(); ++i)
                found.push_back(
                    {list.size() == 1 ? std::string(name) : std::string(name) + "[" + std::to_string(i) + "]", list[i],
                     eventArg});
        }
    };

    // Empty when the bound operation exists and can take what the event gives.
    std::string checkBinding(const std::string& text, ArgType eventArg) {
        // Narrows down step by step, from text to object, component, operation and argument, so
        // the message names the first part that does not match and can suggest a near name.
        Binding b;
        if (const std::string why = parseBinding(text, b); !why.empty())
            return "\"" + text + "\" is " + why + " (\"Canvas/Shop/shopManager.buyMotor\")";
        GameObject* o = findObject(b.object);
        if (!o) return "\"" + text + "\": no object \"" + b.object + "\"" + didYouMean(b.object, objectPaths());
        Component* c = findComponent(*o, b.component);
        if (!c)
            return "\"" + text + "\": object \"" + b.object + "\" has no component \"" + b.component + "\"" +
                   didYouMean(b.component, componentTypeNames(*o));
        const FoundOperation op = findAnyOperation(*c, b.operation);
        if (!op)
            return "\"" + text + "\": " + b.component + " has no operation \"" + b.operation + "\"" +
                   didYouMean(b.operation, operationNames(*c));
        if (b.hasFixedArg && op.arg == ArgType::None) return "\"" + text + "\": " + b.operation + " takes no argument";
        if (b.hasFixedArg && !argFits(b.fixedArg, op.arg))
            return "\"" + text + "\": " + b.operation + " takes " + argTypeName(op.arg) + ", not " + b.fixedArg.text;
        // Neither the binding nor the event supplies a value the operation needs, so the message
        // asks for one in the text, as in "buyMotor(VALUE)".
        if (!b.hasFixedArg && op.arg != ArgType::None && eventArg == ArgType::None)
            return "\"" + text + "\": " + b.operation + " takes " + argTypeName(op.arg) + ": write " + b.operation +
                   "(VALUE)";
        return {};
    }

    Engine& engine_;
    const PrefabLibrary& prefabs_;
    SceneBuildLimits limits_;
    std::vector<Pending> pending_;
    // Names of the prefabs now being built, outermost first.
    std::vector<std::string> prefabStack_;
    std::map<std::string, Json> prefabCache_;
    // Null except while applyPending handles an entry.
    const Scope* scope_ = nullptr;
    size_t objectCount_ = 0;
    // Parent (null for the scene root), then child name, then the label of the node that first
    // used the name.
    std::map<const GameObject*, std::map<std::string, std::string>> siblings_;
};

}  // namespace

// The same lookup for callers that do not need the reason for a failure.
std::optional<std::string> PrefabDirectory::text(const std::string& name) const {
    std::string why;
    return load(name, why);
}

// Null with an empty reason means there is no such prefab; null with a reason means reading it
// failed. prefabDocument depends on this difference.
std::optional<std::string> PrefabDirectory::load(const std::string& name, std::string& why) const {
    why.clear();
    // A name must be a plain file stem. One with a slash or backslash, a leading dot or more than
    // 200 characters counts as not found, without touching the disk.
    if (name.empty() || name.size() > 200 || name[0] == '.' || name.find_first_of("/\\") != std::string::npos)
        return std::nullopt;
    std::string text;
    const ReadResult r = readFileText(dir_ / (name + ".json"), text, why);
    if (r == ReadResult::Ok) return text;
    if (r == ReadResult::Missing) why.clear();  // the caller suggests a name
    return std::nullopt;
}

std::vector<std::string> PrefabDirectory::names() const { return jsonStems(dir_); }

std::string PrefabDirectory::fileLabel(const std::string& name) const { return labelFor(dir_ / (name + ".json")); }

std::optional<std::string> PrefabMap::text(const std::string& name) const {
    auto it = prefabs.find(name);
    if (it == prefabs.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> PrefabMap::names() const {
    std::vector<std::string> out;
    for (auto& [n, _] : prefabs) out.push_back(n);
    return out;
}

// Levels are numbered from 0, hence the + 1: a limit of 3 gives 2 * 4 + 2 = 10, plus
// kFieldJsonDepth.
int sceneJsonDepth(int maxObjectDepth) {
    // Each object level takes two JSON levels (the object and its "children" list), plus
    // the scene's top and its "objects" list, plus room for the deepest object's fields.
    return 2 * (maxObjectDepth + 1) + 2 + kFieldJsonDepth;
}

// On success the optional list receives the new top-level objects; on failure it is left as it was
// and the error says why.
bool SceneFile::build(Engine& engine, std::string_view text, const std::string& file, const PrefabLibrary& prefabs,
                      std::string& error, std::vector<GameObject*>* roots, SceneBuildLimits limits) {
    error.clear();  // it also tells below whether the build failed
    Json doc;
    try {
        // Parsed before the batch opens, so a syntax error never involves the engine.
        doc = parseSceneJson(text, {sceneJsonDepth(limits.maxDepth), limits.maxObjects, true});
    } catch (const JsonTooMany& e) {
        error = file + ": " + e.what();
        return false;
    } catch (const std::exception& e) {
        error = file + ": bad JSON: " + cleanParseError(e);
        return false;
    }
    // The document is declared before the loader and lives through the whole build, as the queued
    // pointers require.
    Loader loader(engine, prefabs, limits);
    // Every path from here must reach endBatch(), which is why the exceptions below become an
    // error text instead of leaving the function.
    engine.beginBatch();
    try {
        loader.buildScene(doc, file);
    } catch (const SceneFailure& f) {
        error = f.message;
    } catch (const std::exception& e) {
        // Both handlers store a non-empty text, so testing the error is enough to tell success
        // from failure.
        error = file + ": " + e.what();
    }
    if (!error.empty()) {
        // Nothing of a failed scene stays, and nothing of it wakes.
        for (GameObject* r : loader.roots) r->setActive(false);
        // A separate loop, so that all roots are inactive before the first one is destroyed.
        for (GameObject* r : loader.roots) engine.destroy(r);
        engine.endBatch();
        return false;
    }
    engine.endBatch();
    if (roots) *roots = loader.roots;
    return true;
}

bool SceneFile::buildFile(Engine& engine, const fs::path& file, const PrefabLibrary& prefabs, std::string& error,
                          std::vector<GameObject*>* roots) {
    std::string text, why;
    switch (readFileText(file, text, why)) {
        case ReadResult::Missing:
            // Offers the names of the other scene files in the same directory.
            error = labelFor(file) + ": no such scene file" +
                    didYouMean(file.stem().string(), jsonStems(file.parent_path()));
            return false;
        case ReadResult::Error:
            error = labelFor(file) + ": " + why;
            return false;
        case ReadResult::Ok:
            break;
    }
    return build(engine, text, labelFor(file), prefabs, error, roots);
}

// A non-empty DUSK_ASSETS wins, then the source directory set at build time, and last "assets"
// relative to the working directory.
fs::path assetsDir() {
    if (const char* env = std::getenv("DUSK_ASSETS"); env && *env) return fs::path(env);
#ifdef DUSK_SOURCE_DIR
    return fs::path(DUSK_SOURCE_DIR) / "assets";
#else
    return fs::path("assets");
#endif
}

bool readSceneList(const fs::path& file, SceneList& scenes, std::string& error) {
    const std::string label = labelFor(file);
    std::string text, why;
    switch (readFileText(file, text, why)) {
        case ReadResult::Missing:
            error = label + ": no such file";
            return false;
        case ReadResult::Error:
            error = label + ": " + why;
            return false;
        case ReadResult::Ok:
            break;
    }
    return parseSceneList(text, label, scenes, error);
}

// Collects and checks all entries before changing the result, so after an error the caller's list
// is still the old one.
bool parseSceneList(std::string_view text, const std::string& label, SceneList& scenes, std::string& error) {
    Json doc;
    try {
        doc = parseJson(text);
    } catch (const std::exception& e) {
        error = label + ": bad JSON: " + cleanParseError(e);
        return false;
    }
    auto list = doc.is_object() ? doc.find("scenes") : doc.end();
    if (!doc.is_object() || list == doc.end() || !list->is_array()) {
        error = label + ": expected {\"scenes\": [{\"position\": 0, \"name\": \"Loader\"}, ...]}";
        return false;
    }
    std::vector<std::pair<int, std::string>> found;
    std::set<int> positions;
    std::set<std::string> names;
    for (const Json& s : *list) {
        // Exactly two members, both known, means there are no extra keys. The range is tested as
        // long long, before narrowing: 4294967296 is refused here, while a 32-bit int could have
        // turned it into 0.
        const bool ok = s.is_object() && s.size() == 2 && s.contains("position") && s["position"].is_number_integer() &&
                        s.contains("name") && s["name"].is_string() && !s["name"].get<std::string>().empty() &&
                        s["position"].get<long long>() >= 0 && s["position"].get<long long>() < 1000;
        if (!ok) {
            error = label + ": each scene is {\"position\": whole number 0-999, \"name\": string}, got " + shortJson(s);
            return false;
        }
        const int pos = static_cast<int>(s["position"].get<long long>());
        const std::string name = s["name"].get<std::string>();
        // Positions and names must each be unique, but positions may have gaps and come in any
        // order.
        if (!positions.insert(pos).second || !names.insert(name).second) {
            error = label + ": scene position " + std::to_string(pos) + " or name \"" + name + "\" listed twice";
            return false;
        }
        found.emplace_back(pos, name);
    }
    scenes.clear();
    for (auto& [pos, name] : found) scenes.add(pos, name);
    return true;
}

// The builder keeps its own copies of the assets path and the callback, so it can run long after
// this call. Each build makes a new prefab directory and a new loader cache, so edited files are
// picked up at the next load.
void installSceneFileBuilder(SceneList& scenes, const fs::path& assets,
                             std::function<void(const std::string&)> onError) {
    scenes.setBuilder([assets, onError](Engine& e, const std::string& name) {
        PrefabDirectory prefabs(assets / "prefabs");
        std::string error;
        if (SceneFile::buildFile(e, assets / "scenes" / (name + ".json"), prefabs, error)) return true;
        log(error);
        // The callback is optional; the error has been logged either way.
        if (onError) onError(error);
        return false;
    });
}

}  // namespace dusk
