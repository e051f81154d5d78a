// Scenario scripts: reading, writing and comparing what a path names.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/ads/AdSdk.h"
#include "platform/audio/Audio.h"
#include "platform/core/Asset.h"
#include "platform/core/Engine.h"
#include "platform/core/NearestName.h"
#include "platform/display/Display.h"
#include "platform/input/InputState.h"
#include "platform/scenes/FieldJson.h"
#include "platform/scenes/ScenarioScript.h"
#include "platform/scenes/SceneList.h"
#include "platform/scenes/ScriptInternal.h"
#include "platform/scenes/StateDump.h"
#include "platform/ui/UI.h"

namespace dusk {
namespace script {

std::string show(const nlohmann::json& j) { return j.is_string() ? j.get<std::string>() : jsonText(j); }

// Accepts a letter or a decimal number as an element position. The return value says whether the
// part was valid, but index may be written even on false: "2x" stores 2 before it is rejected for
// the trailing letter.
bool asIndex(const std::string& part, size_t& index) {
    static const std::vector<std::string> letters = {"x", "y", "z", "w", "r", "g", "b", "a"};
    for (size_t i = 0; i < letters.size(); ++i)
        if (part == letters[i]) {
            // The table holds two sets of four names for the same slots, so "b" at place 6 gives 6
            // % 4 = 2, the same element as "z".
            index = i % 4;
            return true;
        }
    auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
    // The whole part must be consumed. An empty part, a minus sign or a number too large for
    // size_t also fails, and in those cases index keeps the caller's value.
    return ec == std::errc() && p == part.data() + part.size();
}

// Returns null and fills error when the path finds nothing; on success error is left untouched.
// The resolver that lists known paths is built only on failure, to offer a near match.
GameObject* objectAt(Engine& engine, const std::string& path, std::string& error) {
    GameObject* o = engine.find(path);
    if (!o) {
        EngineResolver r;
        error = "no object \"" + path + "\"" + didYouMean(path, r.objectPaths());
    }
    return o;
}

Component* componentAt(Engine& engine, const FieldPath& p, std::string& error) {
    GameObject* o = objectAt(engine, p.object, error);
    // objectAt has already written the message, so error must not be overwritten here.
    if (!o) return nullptr;
    Component* c = findComponent(*o, p.component);
    if (!c)
        error = "object \"" + p.object + "\" has no component \"" + p.component + "\"" +
                didYouMean(p.component, componentTypeNames(*o));
    return c;
}

// The x, y, z order has to agree with the letters in asIndex and with toVec3, which reads the same
// three slots back.
nlohmann::json vec(Vec3 v) { return nlohmann::json::array({tidyReal(v.x), tidyReal(v.y), tidyReal(v.z)}); }

// Succeeds only for an array of exactly three finite numbers. Use v only when the result is true,
// because it is filled before the finite check.
bool toVec3(const nlohmann::json& j, Vec3& v) {
    if (!j.is_array() || j.size() != 3) return false;
    for (auto& e : j)
        if (!e.is_number()) return false;
    v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    // A JSON number such as 1e300 is a valid double but does not fit a float, so the check is made
    // after the conversion.
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Which parts of the path are empty decides the source: no object and no component means an engine
// value, no component means a built-in of the object, otherwise a component's field. It ignores
// p.parts, which readPath and writePath walk themselves.
std::optional<nlohmann::json> readWhole(Engine& engine, const FieldPath& p, std::string& error) {
    if (p.object.empty() && p.component.empty()) return engineValue(engine, p.field, error);
    if (p.component.empty()) {
        GameObject* o = objectAt(engine, p.object, error);
        if (!o) return std::nullopt;
        if (p.field == "name") return nlohmann::json(o->name);
        if (p.field == "tag") return nlohmann::json(o->tag);
        if (p.field == "active") return nlohmann::json(o->activeSelf());
        // This differs from "active", which is the object's own flag: here the state of the
        // hierarchy counts as well.
        if (p.field == "shown") return nlohmann::json(o->activeInHierarchy());
        if (p.field == "position") return vec(o->position());
        if (p.field == "localPosition") return vec(o->localPosition);
        if (p.field == "rotation") return vec(o->localEulerAngles);
        if (p.field == "scale") return vec(o->localScale);
        // An object without a parent reads as JSON null, which is a successful read. Failure is
        // nullopt, so callers must test the optional and not the value inside it.
        if (p.field == "parent") return o->parent() ? nlohmann::json(o->parent()->path()) : nlohmann::json(nullptr);
        error = "no object value \"" + p.field + "\"" + didYouMean(p.field, kBuiltins);
        return std::nullopt;
    }
    Component* c = componentAt(engine, p, error);
    if (!c) return std::nullopt;
    auto v = readValue(*c, p.field);
    if (!v)
        error =
            "component \"" + p.component + "\" has no field \"" + p.field + "\"" + didYouMean(p.field, valueNames(*c));
    return v;
}

// Recounts the full delivered list on each call. Initialized events match whatever kind is asked
// for, since the kind test is skipped for that type.
int countDelivered(const AdSdk& ads, AdKind kind, AdEvent::Type type) {
    int n = 0;
    for (const AdEvent& e : ads.delivered())
        if (e.type == type && (type == AdEvent::Type::Initialized || e.kind == kind)) ++n;
    return n;
}

// What the whole game shows: the clock, audio, pointer, scene, focus, display, ads.
std::optional<nlohmann::json> engineValue(Engine& engine, const std::string& name, std::string& error) {
    using nlohmann::json;
    if (name == "timeScale") return json(tidyReal(engine.time().timeScale()));
    if (name == "time") return json(engine.time().time());
    if (name == "realtime") return json(engine.time().realtime());
    if (name == "masterVolume") return json(tidyReal(AudioSystem::masterVolume()));
    if (name == "audioPaused") return json(AudioSystem::paused());
    if (name == "pointerVisible") return json(engine.input().pointerVisible);
    if (name == "pointerLocked") return json(engine.input().pointerLock != PointerLock::None);
    if (name == "scene") return json(engine.scenes().currentName());
    if (name == "sceneIndex") return json(engine.scenes().currentPosition());
    if (name == "focus") {
        GameObject* f = UISystem::selected();
        // With nothing selected this gives an empty string rather than null, so the value is text
        // in both cases and can be compared as text.
        return json(f ? f->path() : std::string());
    }
    if (name == "displayMode") {
        const DisplayMode m = Display::current();
        // Width comes first, so a mode 1280 wide and 720 high reads as "1280x720".
        return json(std::to_string(m.width) + "x" + std::to_string(m.height));
    }
    if (name == "fullScreen") return json(Display::fullScreen());
    if (name == "gamepadConnected") return json(engine.input().gamepadConnected());
    if (name == "stateHash") {
        // FNV-1a over the whole state dump: every object, transform and field.
        uint64_t h = 1469598103934665603ull;
        // Each byte is mixed in before the multiplication, so the order of the text matters, and
        // overflow simply wraps at 64 bits. The loop variable is unsigned so that bytes above 127
        // are not sign-extended into the upper bits of h.
        for (unsigned char ch : jsonText(dumpState(engine))) h = (h ^ ch) * 1099511628211ull;
        // Sixteen hex digits plus the terminating zero. The format pads with zeros, so the text
        // has the same length for small values too.
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
        return json(hex);
    }
    AdSdk* ads = engine.system<AdSdk>();
    // This guard is what makes the later uses of ads valid: each of them sits behind a name
    // starting with "ads.", and such names do not get past here with a null pointer.
    if (name.starts_with("ads.") && !ads) {
        error = "this engine has no ad SDK";
        return std::nullopt;
    }
    if (name == "ads.initialized") return json(ads->isInitialized());
    if (name == "ads.showing") {
        // Only full-screen placeholders count, and the first one found names the kind. The
        // per-kind "visible" value below has no such restriction.
        for (const auto& p : AdSdk::visiblePlaceholders())
            if (p.fullScreen) return json(adKindName(p.kind));
        return json("");
    }
    if (name.starts_with("ads.")) {
        const std::string rest = name.substr(4);
        // For a name shaped "ads.K.loads", rest is "K.loads", which splits into "K" and "loads".
        // Without a second dot, find returns npos: kindName takes all of rest, and npos + 1 wraps
        // to 0, so what is all of rest too.
        const std::string kindName = rest.substr(0, rest.find('.'));
        const std::string what = rest.substr(rest.find('.') + 1);
        std::vector<std::string> kinds;
        int kind = -1;
        for (int k = 0; k < kAdKindCount; ++k) {
            // The names are gathered while searching so that a failed lookup can suggest a close
            // one.
            kinds.emplace_back(adKindName(static_cast<AdKind>(k)));
            if (kinds.back() == kindName) kind = k;
        }
        if (kind < 0) {
            error = "no ad kind \"" + kindName + "\"" + didYouMean(kindName, kinds);
            return std::nullopt;
        }
        const AdKind k = static_cast<AdKind>(kind);
        const AdSdk::Requests& r = ads->requests(k);
        using T = AdEvent::Type;
        // These three counts come from the requests record kept by the SDK object, while the ones
        // from "loaded" to "rewards" are counted from delivered events. A load that was requested
        // but not yet answered therefore shows up only in the first group.
        if (what == "loads") return json(r.loads);
        if (what == "shows") return json(r.shows);
        if (what == "hides") return json(r.hides);
        if (what == "loaded") return json(countDelivered(*ads, k, T::Loaded));
        if (what == "failed") return json(countDelivered(*ads, k, T::LoadFailed));
        if (what == "displayed") return json(countDelivered(*ads, k, T::Displayed));
        if (what == "hidden") return json(countDelivered(*ads, k, T::Hidden));
        if (what == "clicked") return json(countDelivered(*ads, k, T::Clicked));
        if (what == "rewards") return json(countDelivered(*ads, k, T::Reward));
        if (what == "ready") return json(ads->isReady(k, ads->config().unit(kindName)));
        if (what == "visible") {
            for (const auto& p : AdSdk::visiblePlaceholders())
                if (p.kind == k) return json(true);
            return json(false);
        }
    }
    // Reached by unknown plain names and also by a valid ad kind followed by an unknown value
    // name.
    error = "no value \"" + name + "\"";
    return std::nullopt;
}

// Picks the rule by the kinds of both sides: numbers, then lists, then anything else by equality
// only. When false comes from an operator that does not suit the kinds, why is filled; an ordinary
// mismatch leaves it alone.
bool compare(const nlohmann::json& a, const std::string& op, const nlohmann::json& e, double tol, std::string& why) {
    if (a.is_number() && e.is_number()) {
        double x, y;
        // Two integers skip the float rounding below, which would make 16777216 and 16777217
        // equal.
        if (a.is_number_integer() && e.is_number_integer()) {
            x = a.get<double>();
            y = e.get<double>();
        } else {
            // Fields are floats: compare at float precision so "0.1" matches.
            x = static_cast<float>(a.get<double>());
            y = static_cast<float>(e.get<double>());
        }
        if (op == "==") return x == y;
        if (op == "!=") return x != y;
        if (op == "<") return x < y;
        if (op == "<=") return x <= y;
        if (op == ">") return x > y;
        if (op == ">=") return x >= y;
        // Any operator not matched above ends here, which is how "~=" works. With tol 0.1, 2.05
        // against 2 differs by about 0.05 and passes. tol has no effect on the other operators.
        return std::fabs(x - y) <= tol;
    }
    if (a.is_array() && e.is_array()) {
        if (op == "==" || op == "!=" || op == "~=") {
            // Lists of different length are unequal at once, and same in the loop condition stops
            // at the first differing element, so e[i] stays in range.
            bool same = a.size() == e.size();
            for (size_t i = 0; same && i < a.size(); ++i) {
                std::string ignored;
                // "!=" compares the elements with "==" and is negated once at the end; passing it
                // down would demand that every element differ. With "~=" the tolerance applies to
                // each element separately.
                same = compare(a[i], op == "~=" ? "~=" : "==", e[i], tol, ignored);
            }
            return op == "!=" ? !same : same;
        }
        why = "lists cannot be ordered";
        return false;
    }
    if (op == "==") return a == e;
    if (op == "!=") return a != e;
    why = "only numbers can be compared with " + op;
    return false;
}

// A bare word written for a field of another kind: any-case true/false for a
// flag, and the words as written for a text field ("== 200", "= 01:02").
nlohmann::json asFieldValue(const nlohmann::json& current, const ScriptStep& s) {
    // A colour field reads as [r, g, b, a]; "#rrggbb" compares as the loader reads it.
    if (current.is_array() && (current.size() == 3 || current.size() == 4) && s.value.is_string()) {
        const std::string h = s.value.get<std::string>();
        if ((h.size() == 7 || h.size() == 9) && hexColourAt(h, 0)) {
            nlohmann::json rgba = nlohmann::json::array();
            // Starts after the "#" and takes two digits per channel: "#ff0000" gives 255, 0, 0,
            // which becomes 1, 0, 0 after division by 255.
            for (size_t i = 1; i < h.size(); i += 2)
                rgba.push_back(tidyReal(static_cast<float>(std::stoul(h.substr(i, 2), nullptr, 16)) / 255.0f));
            // Six digits carry no alpha, so it is filled in as 1. A field with three elements then
            // drops the fourth, since lists of unequal length would not match in compare.
            if (rgba.size() == 3) rgba.push_back(1);
            if (current.size() == 3) rgba.erase(3);
            return rgba;
        }
    }
    if (current.is_boolean() && s.value.is_string()) {
        const std::string w = s.value.get<std::string>();
        // Distance zero is required, so a misspelt word is not taken as a flag and stays a string.
        if (editDistance(w, "true") == 0) return true;
        if (editDistance(w, "false") == 0) return false;
    }
    // A null stays null, so a text field can still be compared with null rather than with the word
    // as written.
    if (current.is_string() && !s.value.is_string() && !s.value.is_null() && !s.valueText.empty()) return s.valueText;
    return s.value;
}

// Appends the object before its descendants, so out lists parents first. It does not clear out,
// which lets clipNamesFor gather several roots into one list.
void collectObjects(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (GameObject* c : o.children()) collectObjects(*c, out);
}

// The clips a sound expectation may mean: a clip by its own name, the clip in a
// field of that name on any component ("buySeedSound"), or in the field a
// path names ("Shop/shopManager.buySeedSound").
std::vector<std::string> clipNamesFor(Engine& engine, const std::string& word) {
    // The word itself is always the first entry, even when no clip has that name, so the result is
    // never empty.
    std::vector<std::string> names{word};
    auto add = [&](const std::optional<nlohmann::json>& v) {
        if (!v || !v->is_string()) return;
        const std::string name = v->get<std::string>();
        // Fields may hold any text, so only strings that name a clip are kept, and a clip used by
        // several components is listed once.
        if (Assets::find(name, AssetKind::Clip) && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    };
    FieldPath p;
    // An empty result from parseFieldPath means success. A word with a dot that does not parse, or
    // that names no component, goes on to the search over all components.
    if (word.find('.') != std::string::npos && parseFieldPath(word, p).empty() && !p.component.empty()) {
        std::string ignored;
        // A failed read gives nullopt, which add skips, so the message can be dropped.
        add(readPath(engine, p, ignored));
        return names;
    }
    std::vector<GameObject*> objects;
    for (GameObject* root : engine.roots()) collectObjects(*root, objects);
    for (GameObject* o : objects)
        for (const auto& c : o->components()) add(readField(*c, word));
    return names;
}

}  // namespace script

using namespace script;

// Reads the whole value, then steps into it once per part. For a position of [4, 5, 6] and the
// part "y", asIndex gives 1 and the result is 5.
std::optional<nlohmann::json> readPath(Engine& engine, const FieldPath& p, std::string& error) {
    auto v = readWhole(engine, p, error);
    if (!v) return std::nullopt;
    nlohmann::json cur = std::move(*v);
    for (auto& part : p.parts) {
        size_t i = 0;
        asIndex(part, i);
        if (!cur.is_array() || i >= cur.size()) {
            error = "\"" + p.text + "\": no part \"" + part + "\" in " + jsonText(cur);
            return std::nullopt;
        }
        // The element lives inside cur, so it is copied out before cur is replaced.
        nlohmann::json next = cur[i];
        cur = std::move(next);
    }
    return cur;
}

// Returns an empty string on success and the error text otherwise.
std::string writePath(Engine& engine, const FieldPath& p, const nlohmann::json& value) {
    nlohmann::json whole = value;
    // Setters take whole values, so a write to one part reads the value, changes that element and
    // writes it all back: setting "y" to 9 in [4, 5, 6] stores [4, 9, 6].
    if (!p.parts.empty()) {
        std::string error;
        auto cur = readWhole(engine, p, error);
        if (!cur) return error;
        // slot points into cur, so cur must stay in place until the new value has been stored
        // through slot; only then is it moved into whole.
        nlohmann::json* slot = &*cur;
        for (auto& part : p.parts) {
            size_t i = 0;
            asIndex(part, i);
            if (!slot->is_array() || i >= slot->size()) return "\"" + p.text + "\": no part \"" + part + "\"";
            slot = &(*slot)[i];
        }
        *slot = value;
        whole = std::move(*cur);
    }
    std::string error;
    if (p.component.empty()) {
        GameObject* o = objectAt(engine, p.object, error);
        if (!o) return error;
        Vec3 v;
        // Tested once for all the vector fields below. A value of the wrong kind matches no branch
        // and ends in the error, as do "shown" and "parent", which can be read but not set here.
        const bool isVec = toVec3(whole, v);
        if (p.field == "name" && whole.is_string())
            o->name = whole.get<std::string>();
        else if (p.field == "tag" && whole.is_string())
            o->tag = whole.get<std::string>();
        else if (p.field == "active" && whole.is_boolean())
            o->setActive(whole.get<bool>());
        else if (p.field == "position" && isVec)
            o->setPosition(v);
        else if (p.field == "localPosition" && isVec)
            o->localPosition = v;
        else if (p.field == "rotation" && isVec)
            o->localEulerAngles = v;
        else if (p.field == "scale" && isVec)
            o->localScale = v;
        else
            return "cannot set \"" + p.field + "\" of an object to " + jsonText(whole);
        return {};
    }
    Component* c = componentAt(engine, p, error);
    if (!c) return error;
    EngineResolver resolver;
    nlohmann::json fields = nlohmann::json::object();
    // applyFields takes an object of named fields, so the single value is wrapped under its field
    // name.
    fields[p.field] = whole;
    if (auto err = applyFields(*c, fields, resolver)) return "field \"" + p.field + "\": " + err->message;
    return {};
}

}  // namespace dusk
