/*
 * Turns JSON text into AnimatorController objects and hands finished ones to the asset registry.
 * Parsing runs in a fixed order: parameters first, then states, then the default state and the
 * transitions, because later sections refer to earlier ones by name and store the index found. A
 * shared Reader carries the source name and the first error through the helpers, which return
 * false so that the parse unwinds at once and the half-built controller is dropped. The folder
 * loader parses the files it finds before it registers one, so a bad file leaves the registry as
 * it was. Sprites are not touched while parsing; they are looked up by name when a frame is first
 * asked for.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/Json.h"
#include "platform/core/NearestName.h"
#include "platform/core/ReadFile.h"

namespace dusk {
namespace {
// A JSON number that fits a float; a larger one would turn into infinity on the way.
bool isFloat(const nlohmann::json& j) {
    // The type test must come first: get<double> throws on a string or null. Integers pass too,
    // while 1e39 is refused because a float ends near 3.4e38.
    return j.is_number() && std::fabs(j.get<double>()) <= std::numeric_limits<float>::max();
}

using nlohmann::json;

// Collects the first problem found; every message is prefixed with the source.
struct Reader {
    // Both references are borrowed from the caller, so a Reader must not outlive the call that
    // created it.
    const std::string& where;
    std::string& error;
    // Latches on the first failure, so a later and less specific message cannot overwrite the one
    // that names the cause.
    bool failed = false;

    // Returns false in each case, which lets a bool helper report and leave in one statement with
    // "return r.fail(...)".
    bool fail(const std::string& what) {
        if (!failed) error = where + ": " + what;
        failed = true;
        return false;
    }
    // Unknown keys are errors so that a misspelt key never silently does nothing.
    bool onlyKeys(const json& obj, std::initializer_list<const char*> allowed, const std::string& place) {
        // Also serves as the object check for the callers: once it has passed, they can use
        // contains and operator[] on the value.
        if (!obj.is_object()) return fail(place + ": expected an object");
        std::vector<std::string> names(allowed.begin(), allowed.end());
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            if (std::find(names.begin(), names.end(), it.key()) != names.end()) continue;
            return fail(place + ": unknown key \"" + it.key() + "\"" + didYouMean(it.key(), names));
        }
        return true;
    }
    // A missing key is not an error and leaves out untouched, so the value the caller put there
    // beforehand acts as the default.
    bool number(const json& obj, const char* key, float& out, const std::string& place) {
        // A number a float cannot hold would come back as infinity.
        if (!obj.contains(key)) return true;
        if (!isFloat(obj[key])) return fail(place + ": \"" + key + "\" must be a number");
        out = obj[key].get<float>();
        return true;
    }
    // Follows the same rule as number(): an absent key keeps the caller's value. 0 and 1 are not
    // accepted in place of false and true.
    bool boolean(const json& obj, const char* key, bool& out, const std::string& place) {
        if (!obj.contains(key)) return true;
        if (!obj[key].is_boolean()) return fail(place + ": \"" + key + "\" must be true or false");
        out = obj[key].get<bool>();
        return true;
    }
    // With required set, a missing key fails; otherwise out keeps its old value. An empty string
    // counts as present in both cases.
    bool string(const json& obj, const char* key, std::string& out, const std::string& place, bool required) {
        if (!obj.contains(key)) return required ? fail(place + ": missing \"" + key + "\"") : true;
        if (!obj[key].is_string()) return fail(place + ": \"" + key + "\" must be a string");
        out = obj[key].get<std::string>();
        return true;
    }
};

// Gathers state names or parameter names as candidates for the spelling hint in an error. It lists
// what has been parsed so far, so it is only complete once that section has been read.
std::vector<std::string> namesOf(const AnimatorController& c, bool states) {
    std::vector<std::string> out;
    if (states)
        for (auto& s : c.states) out.push_back(s.name);
    else
        for (auto& p : c.parameters) out.push_back(p.name);
    return out;
}

std::string unknownName(const char* what, const std::string& name, const std::vector<std::string>& known) {
    return std::string("unknown ") + what + " \"" + name + "\"" + didYouMean(name, known);
}

// Number of floats one key of the property carries. Key::value has four slots, so no width may
// exceed 4 without enlarging that array.
int propertyWidth(AnimatorController::Property p) {
    switch (p) {
        case AnimatorController::Property::Position:
        case AnimatorController::Property::Scale:
            return 3;
        case AnimatorController::Property::Color:
            return 4;
        case AnimatorController::Property::Alpha:
        case AnimatorController::Property::Shown:
            return 1;
    }
    return 1;
}

// Fills s from one JSON object. The parameters of c must already be complete, since speedParameter
// is resolved to an index here. On failure s is left partly filled and the caller has to discard
// it.
bool parseState(Reader& r, const json& js, size_t index, AnimatorController& c, AnimatorController::State& s) {
    // Until the name has been read, messages can only point to the state by its position in the
    // list; afterwards they use the name.
    const std::string place0 = "state " + std::to_string(index);
    if (!r.onlyKeys(js,
                    {"name", "frames", "frameRate", "loop", "speed", "speedParameter", "tracks", "events", "length"},
                    place0))
        return false;
    if (!r.string(js, "name", s.name, place0, true)) return false;
    const std::string place = "state \"" + s.name + "\"";
    if (js.contains("frames")) {
        if (!js["frames"].is_array()) return r.fail(place + ": \"frames\" must be a list of sprite names");
        for (auto& f : js["frames"]) {
            if (!f.is_string()) return r.fail(place + ": \"frames\" must be a list of sprite names");
            s.frames.push_back(f.get<std::string>());
        }
    }
    if (!r.number(js, "frameRate", s.frameRate, place) || !r.boolean(js, "loop", s.loop, place) ||
        !r.number(js, "speed", s.speed, place))
        return false;
    // Frame rate is a divisor for the state's length and for event times below, so zero and
    // negative values have to stop here.
    if (s.frameRate <= 0) return r.fail(place + ": \"frameRate\" must be above 0");
    if (js.contains("speedParameter")) {
        std::string p;
        if (!r.string(js, "speedParameter", p, place, true)) return false;
        s.speedParameter = c.parameterIndex(p);
        if (s.speedParameter < 0)
            return r.fail(place + ": speedParameter: " + unknownName("parameter", p, namesOf(c, false)));
        if (c.parameters[s.speedParameter].type != AnimatorController::ParameterType::Number)
            return r.fail(place + ": speedParameter \"" + p + "\" must be a number parameter");
    }
    // Starting value for the length: 2 frames at 8 per second give 0.25 s, and a state without
    // frames starts at 0. Tracks may extend it and an explicit "length" replaces it.
    float length = static_cast<float>(s.frames.size()) / s.frameRate;
    // A tiny but positive rate passes the test above, yet can push the quotient past the float
    // range: 2 frames at 1e-39 would give infinity.
    if (!std::isfinite(length)) return r.fail(place + ": \"frameRate\" is too small for its frames");
    if (js.contains("tracks")) {
        if (!js["tracks"].is_array()) return r.fail(place + ": \"tracks\" must be a list");
        for (size_t t = 0; t < js["tracks"].size(); ++t) {
            const json& jt = js["tracks"][t];
            const std::string tplace = place + " track " + std::to_string(t);
            if (!r.onlyKeys(jt, {"property", "target", "keys"}, tplace)) return false;
            AnimatorController::Track track;
            std::string prop;
            if (!r.string(jt, "property", prop, tplace, true) || !r.string(jt, "target", track.target, tplace, false))
                return false;
            // The order must match the Property enumerators, because the position in this list is
            // cast straight to the enum.
            static const std::vector<std::string> props{"position", "scale", "color", "alpha", "shown"};
            auto pi = std::find(props.begin(), props.end(), prop);
            if (pi == props.end()) return r.fail(tplace + ": " + unknownName("property", prop, props));
            track.property = static_cast<AnimatorController::Property>(pi - props.begin());
            const int width = propertyWidth(track.property);
            if (!jt.contains("keys") || !jt["keys"].is_array() || jt["keys"].empty())
                return r.fail(tplace + ": \"keys\" must be a non-empty list");
            for (auto& jk : jt["keys"]) {
                if (!r.onlyKeys(jk, {"time", "value"}, tplace + " key")) return false;
                AnimatorController::Key key;
                if (!jk.contains("time") || !isFloat(jk["time"]))
                    return r.fail(tplace + ": every key needs a \"time\" in seconds");
                key.time = jk["time"].get<float>();
                // A missing "value" becomes a JSON null, which each of the type checks below
                // refuses, so absence needs no branch of its own.
                const json& v = jk.contains("value") ? jk["value"] : json();
                if (track.property == AnimatorController::Property::Shown) {
                    if (!v.is_boolean()) return r.fail(tplace + ": a shown key's value is true or false");
                    key.value[0] = v.get<bool>() ? 1.f : 0.f;
                } else if (width == 1) {
                    if (!isFloat(v)) return r.fail(tplace + ": key values must be numbers");
                    key.value[0] = v.get<float>();
                } else {
                    // A colour may be given as three numbers; the other list properties need
                    // exactly their width.
                    const bool colorWithoutAlpha = width == 4 && v.is_array() && v.size() == 3;
                    if (!v.is_array() || (v.size() != static_cast<size_t>(width) && !colorWithoutAlpha))
                        return r.fail(tplace + ": key values must be lists of " + std::to_string(width) + " numbers");
                    // Set before the list is copied so that a three-number colour ends up opaque:
                    // [1, 0, 0] becomes 1, 0, 0, 1. A fourth number in the list overwrites it.
                    key.value[3] = 1;
                    for (size_t k = 0; k < v.size(); ++k) {
                        if (!isFloat(v[k])) return r.fail(tplace + ": key values must be numbers");
                        key.value[k] = v[k].get<float>();
                    }
                }
                track.keys.push_back(key);
            }
            // Keys may stand in the file in a different order. The stable sort keeps keys with
            // equal times in file order, and the next line relies on the last key being the
            // latest.
            std::stable_sort(track.keys.begin(), track.keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
            // The state lasts as long as its longest part: frames worth 0.25 s with a last key at
            // 0.5 s give 0.5 s.
            length = std::max(length, track.keys.back().time);
            s.tracks.push_back(std::move(track));
        }
    }
    // The derived length goes in as the default, so it survives when the key is absent. A given
    // "length" wins even when it is shorter than the frames or tracks.
    if (!r.number(js, "length", length, place)) return false;
    if (length < 0) return r.fail(place + ": \"length\" must not be negative");
    s.length = length;
    // Events come after the length is settled, because each one is checked against it.
    if (js.contains("events")) {
        if (!js["events"].is_array()) return r.fail(place + ": \"events\" must be a list");
        for (auto& je : js["events"]) {
            if (!r.onlyKeys(je, {"frame", "time", "call"}, place + " event")) return false;
            AnimatorController::Event ev;
            if (!r.string(je, "call", ev.operation, place + " event", true)) return false;
            // "frame" takes precedence when both keys are present. With two frames, 0 and 1 are
            // accepted and 2 is refused; a state without frames accepts no frame number.
            if (je.contains("frame")) {
                if (!je["frame"].is_number_integer() || je["frame"].get<int>() < 0 ||
                    je["frame"].get<size_t>() >= std::max<size_t>(s.frames.size(), 1) || s.frames.empty())
                    return r.fail(place + ": event \"" + ev.operation + "\" names frame " + je["frame"].dump() +
                                  " but the state has " + std::to_string(s.frames.size()) + " frames");
                // Converts to the moment the frame starts: frame 1 at 8 frames per second lies at
                // 0.125 s.
                ev.time = static_cast<float>(je["frame"].get<int>()) / s.frameRate;
            } else if (je.contains("time") && isFloat(je["time"])) {
                ev.time = je["time"].get<float>();
            } else {
                return r.fail(place + ": event \"" + ev.operation + "\" needs a \"frame\" or a \"time\"");
            }
            // An event exactly at the end is allowed. A frame event can fail here too: with an
            // explicit length of 0.1, frame 1 at 8 per second starts at 0.125 s and is refused.
            if (ev.time > s.length)
                return r.fail(place + ": event \"" + ev.operation + "\" lies after the state's end");
            s.events.push_back(std::move(ev));
        }
        // Stable, so events that share a time keep their order from the file.
        std::stable_sort(s.events.begin(), s.events.end(), [](auto& a, auto& b) { return a.time < b.time; });
    }
    // Both caches must stay the same size as frames: frameSprite checks the index against frames
    // alone and then uses it on all three.
    s.spriteCache.assign(s.frames.size(), nullptr);
    s.spriteLooked.assign(s.frames.size(), false);
    return true;
}

// Resolves the parameter first, since its type decides which tests are legal. Each condition
// carries one test; a range such as above 1 and below 5 takes two conditions on the same
// parameter.
bool parseCondition(Reader& r, const json& jc, const std::string& place, AnimatorController& c,
                    AnimatorController::Condition& cond) {
    using T = AnimatorController::Test;
    using PT = AnimatorController::ParameterType;
    if (!r.onlyKeys(jc, {"parameter", "is", "greater", "less", "equals", "notEqual"}, place)) return false;
    std::string name;
    if (!r.string(jc, "parameter", name, place, true)) return false;
    cond.parameter = c.parameterIndex(name);
    if (cond.parameter < 0) return r.fail(place + ": " + unknownName("parameter", name, namesOf(c, false)));
    const PT type = c.parameters[cond.parameter].type;
    // Cannot wrap below zero, because "parameter" was just read as required. As onlyKeys has let
    // through nothing but test names besides it, the remainder is the number of tests.
    const size_t tests = jc.size() - 1;
    if (type == PT::Trigger) {
        if (tests != 0) return r.fail(place + ": trigger \"" + name + "\" is tested by naming it alone");
        cond.test = T::TriggerSet;
        return true;
    }
    if (tests != 1) return r.fail(place + ": give exactly one test for \"" + name + "\"");
    if (type == PT::Flag) {
        if (!jc.contains("is") || !jc["is"].is_boolean())
            return r.fail(place + ": flag \"" + name + "\" is tested with \"is\": true or false");
        cond.test = jc["is"].get<bool>() ? T::IsTrue : T::IsFalse;
        return true;
    }
    const std::pair<const char*, T> numeric[] = {
        {"greater", T::Greater}, {"less", T::Less}, {"equals", T::Equals}, {"notEqual", T::NotEqual}};
    // Exactly one test is present at this point, so the first key found is the one to use and the
    // table's order does not matter.
    for (auto& [key, test] : numeric) {
        if (!jc.contains(key)) continue;
        // Flags and triggers have already returned, so a type other than Integer means Number
        // here. Equality is kept to whole numbers.
        if ((test == T::Equals || test == T::NotEqual) && type != PT::Integer)
            return r.fail(place + ": \"" + key + "\" needs an integer parameter; \"" + name + "\" is a number");
        if (!isFloat(jc[key])) return r.fail(place + ": \"" + key + "\" must be a number");
        cond.test = test;
        cond.value = jc[key].get<float>();
        return true;
    }
    // Reached when the single test is "is", which fits flags only.
    return r.fail(place + ": \"" + name + "\" is tested with \"greater\" or \"less\"");
}

}  // namespace

// Linear search, -1 when the name is unknown. States and conditions store the returned index, so
// parameters must not be reordered or removed once they have been parsed.
int AnimatorController::parameterIndex(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Same contract as parameterIndex. Transitions and defaultState hold these indices, which ties
// them to the order of states.
int AnimatorController::stateIndex(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// An index out of range gives null rather than an error, including the -1 that stands for no state
// or no frame.
const Asset* AnimatorController::frameSprite(int state, int frame) const {
    if (state < 0 || state >= static_cast<int>(states.size())) return nullptr;
    const State& s = states[state];
    if (frame < 0 || frame >= static_cast<int>(s.frames.size())) return nullptr;
    // A sprite that was found is returned from the cache from then on. A miss is looked up again
    // on the next call, so a sprite registered later is still picked up.
    if (!s.spriteLooked[frame] || !s.spriteCache[frame]) {
        s.spriteCache[frame] = Assets::find(s.frames[frame], AssetKind::Sprite);
        s.spriteLooked[frame] = true;
    }
    return s.spriteCache[frame];
}

// Returns null with error set on the first problem. On success error is left as the caller passed
// it, so the result pointer is what tells the two apart.
std::unique_ptr<AnimatorController> AnimatorController::fromJson(std::string_view text, std::string name,
                                                                 const std::string& where, std::string& error) {
    Reader r{where, error};
    json root;
    try {
        root = parseJson(text);
    } catch (const JsonBadText&) {
        r.fail("not valid JSON");
        return nullptr;
    } catch (const std::exception& e) {
        r.fail(e.what());  // a key twice, or nested too deep
        return nullptr;
    }
    // Rejects a root that is not an object as well, which the contains calls below depend on.
    if (!r.onlyKeys(root, {"parameters", "states", "transitions", "defaultState"}, "controller")) return nullptr;
    auto c = std::make_unique<AnimatorController>(std::move(name));

    if (root.contains("parameters")) {
        // fail returns a bool, so the comma discards it and yields the null pointer this function
        // has to return.
        if (!root["parameters"].is_array()) return r.fail("\"parameters\" must be a list"), nullptr;
        for (size_t i = 0; i < root["parameters"].size(); ++i) {
            const json& jp = root["parameters"][i];
            std::string place = "parameter " + std::to_string(i);
            if (!r.onlyKeys(jp, {"name", "type", "default"}, place)) return nullptr;
            Parameter p;
            std::string type;
            if (!r.string(jp, "name", p.name, place, true) || !r.string(jp, "type", type, place, true)) return nullptr;
            place = "parameter \"" + p.name + "\"";
            // Checked before the parameter is appended, otherwise it would find itself.
            if (c->parameterIndex(p.name) >= 0) return r.fail(place + " is declared twice"), nullptr;
            // Same order as ParameterType, since the position found here is cast to the enum.
            static const std::vector<std::string> types{"flag", "number", "integer", "trigger"};
            auto ti = std::find(types.begin(), types.end(), type);
            if (ti == types.end()) return r.fail(place + ": " + unknownName("type", type, types)), nullptr;
            p.type = static_cast<ParameterType>(ti - types.begin());
            if (jp.contains("default")) {
                const json& d = jp["default"];
                if (p.type == ParameterType::Trigger) return r.fail(place + ": a trigger has no default"), nullptr;
                if (p.type == ParameterType::Flag) {
                    if (!d.is_boolean()) return r.fail(place + ": a flag's default is true or false"), nullptr;
                    p.defaultValue = d.get<bool>() ? 1.f : 0.f;
                } else if (p.type == ParameterType::Integer) {
                    if (!d.is_number_integer())
                        return r.fail(place + ": an integer's default is a whole number"), nullptr;
                    // Values of all types share one float field. Whole numbers are exact in it up
                    // to 16777216.
                    p.defaultValue = static_cast<float>(d.get<int>());
                } else {
                    if (!isFloat(d)) return r.fail(place + ": a number's default is a number"), nullptr;
                    p.defaultValue = d.get<float>();
                }
            }
            c->parameters.push_back(std::move(p));
        }
    }

    // Requiring one state keeps the built-in defaultState of 0 a valid index when the file does
    // not name a default.
    if (!root.contains("states") || !root["states"].is_array() || root["states"].empty())
        return r.fail("\"states\" must be a non-empty list"), nullptr;
    for (size_t i = 0; i < root["states"].size(); ++i) {
        State s;
        if (!parseState(r, root["states"][i], i, *c, s)) return nullptr;
        if (c->stateIndex(s.name) >= 0) return r.fail("state \"" + s.name + "\" is declared twice"), nullptr;
        // Without this ban, a transition from "*" could mean either this state or the any-state
        // source.
        if (s.name == "*") return r.fail("\"*\" is the any-state source and cannot name a state"), nullptr;
        c->states.push_back(std::move(s));
    }

    // Has to follow the states, as the name is turned into an index into them.
    if (root.contains("defaultState")) {
        std::string d;
        if (!r.string(root, "defaultState", d, "controller", true)) return nullptr;
        c->defaultState = c->stateIndex(d);
        if (c->defaultState < 0) return r.fail("defaultState: " + unknownName("state", d, namesOf(*c, true))), nullptr;
    }

    if (root.contains("transitions")) {
        if (!root["transitions"].is_array()) return r.fail("\"transitions\" must be a list"), nullptr;
        for (size_t i = 0; i < root["transitions"].size(); ++i) {
            const json& jt = root["transitions"][i];
            std::string place = "transition " + std::to_string(i);
            if (!r.onlyKeys(jt, {"from", "to", "conditions", "exitTime", "toSelf"}, place)) return nullptr;
            Transition t;
            std::string from, to;
            if (!r.string(jt, "from", from, place, true) || !r.string(jt, "to", to, place, true)) return nullptr;
            place += " (" + from + " -> " + to + ")";
            // For "*" the source keeps its initial -1, the any-state mark. As a target "*" finds
            // no state and is reported as unknown.
            if (from != "*") {
                t.from = c->stateIndex(from);
                if (t.from < 0) return r.fail(place + ": " + unknownName("state", from, namesOf(*c, true))), nullptr;
            }
            t.to = c->stateIndex(to);
            if (t.to < 0) return r.fail(place + ": " + unknownName("state", to, namesOf(*c, true))), nullptr;
            if (jt.contains("exitTime")) {
                // Kept apart from the value because 0 is a legal exit time and could not be told
                // from an absent one.
                t.hasExitTime = true;
                if (!r.number(jt, "exitTime", t.exitTime, place)) return nullptr;
                if (t.exitTime < 0) return r.fail(place + ": \"exitTime\" must not be negative"), nullptr;
            }
            if (!r.boolean(jt, "toSelf", t.toSelf, place)) return nullptr;
            if (jt.contains("conditions")) {
                if (!jt["conditions"].is_array()) return r.fail(place + ": \"conditions\" must be a list"), nullptr;
                // Parsed conditions are stored as indices and tests, so no parameter name is kept
                // in the transition.
                for (auto& jc : jt["conditions"]) {
                    Condition cond;
                    if (!parseCondition(r, jc, place, *c, cond)) return nullptr;
                    t.conditions.push_back(cond);
                }
            }
            // It would fire on every update and lock the animator in a loop.
            if (t.conditions.empty() && !t.hasExitTime)
                return r.fail(place + ": needs at least one condition or an exit time"), nullptr;
            c->transitions.push_back(std::move(t));
        }
    }
    return c;
}

// Works in two passes: parse the files into a local list, then register the list only if no error
// was collected. A folder without .json files gives 0, not -1.
int loadAnimationControllers(const std::filesystem::path& dir, std::string& error) {
    namespace fs = std::filesystem;
    error.clear();
    std::error_code ec;
    // The error_code overload reports a missing or unreadable path as false instead of throwing.
    if (!fs::is_directory(dir, ec)) {
        error = dir.string() + ": not a folder of animation controllers";
        return -1;
    }
    std::vector<fs::path> files;
    // Looks at this folder only, not at subfolders, and the extension has to match ".json"
    // exactly.
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // Directory iteration has no guaranteed order; sorting makes the order of messages and of
    // registration repeatable.
    std::sort(files.begin(), files.end());
    std::vector<std::unique_ptr<AnimatorController>> loaded;
    for (auto& f : files) {
        std::string text, one;
        if (readFileText(f, text, one) != ReadResult::Ok) {
            // Carries on after a bad file so that one run reports the problems of all files. The
            // newline goes in front of each message but the first.
            error += (error.empty() ? "" : "\n") + one;
            continue;
        }
        // The stem becomes the asset name, so walk.json is registered as "walk", while the full
        // path is used in messages.
        auto c = AnimatorController::fromJson(text, f.stem().string(), f.string(), one);
        if (!c) {
            error += (error.empty() ? "" : "\n") + one;
            continue;
        }
        loaded.push_back(std::move(c));
    }
    // An empty error is the only sign of success, so each failing branch above must have added
    // text to it. Returning here frees the controllers that did parse.
    if (!error.empty()) return -1;
    const int n = static_cast<int>(loaded.size());
    // Ownership moves out of the local list, which holds only null pointers afterwards.
    for (auto& c : loaded) Assets::add(std::move(c));
    return n;
}

}  // namespace dusk
