/*
 * Turns the live scene into a JSON tree, and a JSON tree into text. dumpState starts from the
 * engine's root objects and dumpObject recurses through their children, so nesting in the result
 * mirrors the parent links. dumpText is a separate step that accepts any JSON value, so a single
 * object's dump prints as well as a whole state.
 */
#include "platform/scenes/StateDump.h"

#include "platform/core/Engine.h"
#include "platform/scenes/FieldJson.h"
#include "platform/scenes/SceneList.h"

namespace dusk {
namespace {
Json vec(Vec3 v) { return Json::array({tidyReal(v.x), tidyReal(v.y), tidyReal(v.z)}); }
}  // namespace

Json dumpObject(const GameObject& object) {
    // nlohmann::json keeps object keys sorted, so the order never varies.
    Json o;
    o["name"] = object.name;
    o["path"] = object.path();
    o["tag"] = object.tag;
    o["active"] = object.activeSelf();
    o["shown"] = object.activeInHierarchy();
    o["position"] = vec(object.localPosition);
    o["rotation"] = vec(object.localEulerAngles);
    o["scale"] = vec(object.localScale);
    o["worldPosition"] = vec(object.position());
    // Written only when set, so a reader must take a missing key as false.
    if (object.persistent) o["persistent"] = true;
    Json comps = Json::array();
    for (auto& c : object.components()) comps.push_back({{"type", c->typeName()}, {"fields", readFields(*c)}});
    o["components"] = std::move(comps);
    Json children = Json::array();
    for (GameObject* ch : object.children())
        if (!ch->destroyPending()) children.push_back(dumpObject(*ch));
    o["children"] = std::move(children);
    return o;
}

Json dumpState(Engine& engine) {
    Json out;
    out["scene"] = engine.scenes().currentName();
    out["time"] = engine.time().time();
    out["realtime"] = engine.time().realtime();
    Json objects = Json::array();
    for (GameObject* r : engine.roots()) objects.push_back(dumpObject(*r));
    out["objects"] = std::move(objects);
    return out;
}

namespace {
// Recursive worker of dumpText. The caller has already placed the cursor, so only the lines after
// the first are padded: members at indent + 2, the closing bracket at indent. Empty objects and
// arrays fall through to jsonText at the end.
void write(const Json& j, int indent, std::string& out) {
    const std::string pad(static_cast<size_t>(indent) + 2, ' '), close(static_cast<size_t>(indent), ' ');
    if (j.is_object() && !j.empty()) {
        out += "{\n";
        bool first = true;
        for (auto& [k, v] : j.items()) {
            out += first ? "" : ",\n";
            first = false;
            out += pad + jsonText(Json(k)) + ": ";
            write(v, indent + 2, out);
        }
        out += "\n" + close + "}";
        return;
    }
    if (j.is_array() && !j.empty()) {
        // A list of plain values such as [1, 2, 3] stays on one line; a single nested object or
        // array puts each element on its own line.
        bool flat = true;
        for (auto& e : j) flat = flat && e.is_primitive();
        if (flat) {
            out += jsonText(j);
            return;
        }
        out += "[\n";
        for (size_t i = 0; i < j.size(); ++i) {
            out += (i ? ",\n" : "") + pad;
            write(j[i], indent + 2, out);
        }
        out += "\n" + close + "]";
        return;
    }
    out += jsonText(j);
}
}  // namespace

std::string dumpText(const Json& j) {
    std::string out;
    write(j, 0, out);
    return out;
}

}  // namespace dusk
