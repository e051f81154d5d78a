/*
 * Plays a timed script against a running engine and reports each failed step with its place in the
 * script. Building a ScriptPlayer applies the preference setup unless that was done already, puts
 * the input steps on a timeline the engine reads, and runs the steps due at time zero. After that
 * the caller alternates engine.frame() with afterFrame(), which records a mark of the log and
 * sound counts and then runs the steps that have come due. Checks limited to "since T" use those
 * marks, and kept values pass from one step to later ones. finish() counts the steps not reached
 * as failures and writes the summary; runScript() does the whole sequence.
 */
#include "platform/scenes/ScenarioScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <variant>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NearestName.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/Prefs.h"
#include "platform/scenes/FieldJson.h"
#include "platform/scenes/SceneFile.h"
#include "platform/scenes/ScriptInternal.h"
#include "platform/scenes/StateDump.h"

namespace dusk {

using namespace script;

namespace {
// "*" stands for any run of characters ("Monster spawn time at * seconds"); "\\*" is a star.
bool globMatch(std::string_view pattern, std::string_view text) {
    // Greedy matching with one point to go back to: starP is the last star seen and starT the text
    // position where its run now ends. "a*c" against "abcc" takes 'a', lets the star grow past
    // 'b', matches the first 'c', runs out of pattern, then goes back and lets the star take that
    // 'c' as well.
    size_t p = 0, t = 0, starP = std::string_view::npos, starT = 0;
    while (t < text.size()) {
        // An escaped star that doesn't meet a star in the text skips the other branches and falls
        // to the backtracking below. A backslash before any other character is compared as an
        // ordinary character.
        if (p < pattern.size() && pattern[p] == '\\' && p + 1 < pattern.size() && pattern[p + 1] == '*') {
            if (text[t] == '*') {
                p += 2;
                ++t;
                continue;
            }
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starT = t;
            continue;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
            continue;
        }
        // A mismatch before any star is final. After one, the star takes one more character and
        // matching restarts just behind it; earlier stars never need another try.
        if (starP == std::string_view::npos) return false;
        p = starP + 1;
        t = ++starT;
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The text is used up, so what is left of the pattern may be only plain stars. A left-over
    // "\*" still wants a character and fails the match.
    return p == pattern.size();
}

// Without a star the whole line must be equal, so a pattern is not a substring search. "\*"
// contains a star too and therefore goes through globMatch(), which removes the escape.
bool logLineMatches(const std::string& pattern, const std::string& line) {
    if (pattern.find('*') == std::string::npos) return pattern == line;
    return globMatch(pattern, line);
}

// Used both for the setup and for prefs steps during the run. Action 2 clears the store, 1 removes
// one key, and anything else stores the value.
void applyPrefsStep(Prefs& prefs, const ScriptStep& s) {
    if (s.prefsAction == 2) return prefs.deleteAll();
    if (s.prefsAction == 1) return prefs.deleteKey(s.key);
    const nlohmann::json& v = s.value;
    // The JSON kind picks the stored type: true becomes the int 1, 3 an int and 3.0 a float.
    // Integers are tested before numbers in general, because is_number() holds for them too and
    // would turn them into floats. A value that is neither bool, number nor string is stored as
    // its script text.
    if (v.is_boolean())
        prefs.setInt(s.key, v.get<bool>() ? 1 : 0);
    else if (v.is_number_integer())
        prefs.setInt(s.key, v.get<int>());
    else if (v.is_number())
        prefs.setFloat(s.key, v.get<float>());
    else
        prefs.setString(s.key, v.is_string() ? v.get<std::string>() : s.valueText);
}

// Builds one instance of a prefab, as a scene file would, at a world position.
std::string spawnPrefab(Engine& engine, const ScriptStep& s, const PrefabLibrary* prefabs) {
    // Returns an empty string on success, else the reason. The parent is looked up first, so a
    // wrong parent path fails before anything is built.
    GameObject* parent = nullptr;
    std::string error;
    if (!s.parent.empty() && !(parent = objectAt(engine, s.parent, error))) return error;
    // The prefab is wrapped in a one-object scene text, so it passes through the same builder as a
    // scene file. The name is added only when the step gives one.
    nlohmann::json node = {{"prefab", s.prefab}};
    if (!s.object.empty()) node["name"] = s.object;
    const std::string text = jsonText(nlohmann::json{{"objects", nlohmann::json::array({node})}});
    const PrefabDirectory assets(assetsDir() / "prefabs");
    std::vector<GameObject*> roots;
    if (!SceneFile::build(engine, text, "spawn " + s.prefab, prefabs ? *prefabs : assets, error, &roots)) return error;
    // The position is set after the parent, so that changing the parent can't alter the place just
    // given. Each root gets the same parent and position.
    for (GameObject* o : roots) {
        if (parent) o->setParent(parent);
        o->setPosition({static_cast<float>(s.x), static_cast<float>(s.y), static_cast<float>(s.z)});
    }
    return {};
}
}  // namespace

// May be called ahead of the player, for example before game code reads its preferences. The flag
// is set even when the engine has no prefs store, and it keeps the ScriptPlayer constructor from
// applying the setup a second time over values written since.
void applyScriptSetup(Engine& engine, Script& script) {
    script.setupApplied = true;
    if (!engine.prefs) return;
    for (const ScriptStep& s : script.setup) applyPrefsStep(*engine.prefs, s);
}

// State of one run. The engine, script and output stream are held by reference and must outlive
// the player. The struct lives on the heap behind impl_, so the address of input given to the
// engine and the pointer captured by exec stay valid.
struct ScriptPlayer::Impl {
    Engine& engine;
    const Script& script;
    std::ostream& out;
    ScriptHooks hooks;
    ScriptResult result;
    ScriptedInput input;
    // Engine real time when the player was built; script times count from here, so a step at 2 in
    // an engine already at 10 is due at 12.
    double t0;
    // Index of the first step not yet run. Steps before it are never run again.
    size_t next = 0;
    std::function<void(const ScriptStep&)> exec;
    // After each frame: script time, log lines and sound starts so far ("since T").
    struct Mark {
        double time;
        size_t logs, sounds;
    };
    std::vector<Mark> marks;
    // Values stored by keep steps, by name. Keeping the same name again replaces the value.
    std::map<std::string, nlohmann::json> kept;
    // The step with a kept value put in for "A" or "A + 3".
    std::optional<ScriptStep> withKept(const ScriptStep& s, std::string& error) const {
        // Works on a copy, because the script is const and the kept value may differ when a later
        // step uses it. Without a reference the step comes back unchanged; nullopt means that
        // error holds the reason.
        if (s.valueRef.empty()) return s;
        auto it = kept.find(s.valueRef);
        if (it == kept.end()) {
            error = "\"" + s.valueRef + "\" is not kept yet (keep " + s.valueRef + " = PATH comes first)";
            return std::nullopt;
        }
        ScriptStep r = s;
        r.valueText.clear();
        r.value = it->second;
        // With no operator the kept value may be of any kind, such as a string or an array;
        // arithmetic below needs a number.
        if (!s.refOp) return r;
        if (!it->second.is_number()) {
            error = "\"" + s.valueRef + "\" is " + jsonText(it->second) + ", not a number";
            return std::nullopt;
        }
        const double a = it->second.get<double>(), b = s.refOperand;
        const double v = s.refOp == '+' ? a + b : s.refOp == '-' ? a - b : s.refOp == '*' ? a * b : a / b;
        // Whole results stay integers: a kept 5 with + 3 gives 8. A fractional operand or a
        // division gives a real, so 5 * 0.5 is 2.5 and 6 / 2 is 3.0.
        const bool whole = it->second.is_number_integer() && std::floor(b) == b && s.refOp != '/';
        r.value = whole ? nlohmann::json(static_cast<long long>(v)) : nlohmann::json(v);
        return r;
    }
    // Without a sound hook the count is 0, so marks can still be taken.
    size_t soundCount() const { return hooks.soundsPlayed ? hooks.soundsPlayed().size() : 0; }
    void mark() { marks.push_back({engine.time().realtime() - t0, LogSink::lines().size(), soundCount()}); }
    // The first log line / sound start after script time `since`.
    const Mark& markAt(std::optional<double> since) const {
        // With no "since", counting starts at index 0, which includes lines logged before the
        // player was built.
        static const Mark none{0, 0, 0};
        if (!since) return none;
        // With marks at 0, 0.5 and 1.0, "since 0.7" picks the one at 1.0, so what was logged in
        // the frame from 0.5 to 1.0 is left out. A time beyond the last mark falls back to that
        // mark. The constructor takes a mark before any step runs, so the list is not empty here.
        for (const Mark& m : marks)
            if (m.time >= *since - kTimeEpsilon) return m;
        return marks.back();
    }
    Impl(Engine& e, const Script& sc, std::ostream& o, ScriptHooks h)
        : engine(e), script(sc), out(o), hooks(std::move(h)), t0(e.time().realtime()) {}
};

ScriptPlayer::ScriptPlayer(Engine& engine, const Script& script, std::ostream& out, ScriptHooks hooks)
    : impl_(std::make_unique<Impl>(engine, script, out, std::move(hooks))) {
    using K = ScriptStep::Kind;
    Impl& m = *impl_;
    // The script is const here, so the setup runs through a copy; the caller's own flag stays
    // false.
    if (!script.setupApplied) {
        Script copy = script;
        applyScriptSetup(engine, copy);
    }
    // Log expectations look at every line of the run.
    LogSink::keepAll(true);
    // The mark at script time 0. It must come before the steps that afterFrame() runs at the end
    // of the constructor.
    m.mark();
    const double t0 = m.t0;
    ScriptedInput& input = m.input;
    ScriptResult& result = m.result;
    // Input is scheduled ahead at absolute engine times, so it is in place before the frames that
    // read it. The other kinds are left to exec.
    for (const ScriptStep& s : script.steps) {
        const double at = t0 + s.at;
        switch (s.kind) {
            case K::Press:
            case K::Hold: {
                // A press is a hold of zero length, whatever duration the step carries.
                const double d = s.kind == K::Press ? 0 : s.duration;
                if (s.target == 0)
                    input.hold(at, static_cast<Key>(s.code), d);
                else if (s.target == 1)
                    input.holdPad(at, static_cast<PadButton>(s.code), d);
                else
                    input.holdVirtual(at, static_cast<VirtualButton>(s.code), d);
                break;
            }
            case K::Stick:
                input.stick(at, s.stick, {static_cast<float>(s.x), static_cast<float>(s.y)}, s.duration);
                break;
            case K::Gamepad:
                input.gamepad(at, s.connect);
                break;
            case K::Scroll:
                input.scroll(at, {static_cast<float>(s.x), static_cast<float>(s.y)});
                break;
            default:
                break;
        }
    }
    engine.addInputSource(&input);
    Impl* self = impl_.get();
    // The lambda outlives the constructor. The captured references lead to the caller's engine,
    // script and stream and to the result inside Impl, not to locals, and t0 is copied.
    m.exec = [self, &engine, &script, &out, &result, t0](const ScriptStep& step) {
        // The constructor's hooks parameter has been moved from by now, so the ones kept in Impl
        // are used.
        const ScriptHooks& hooks = self->hooks;
        auto where = [&](const ScriptStep& s) { return script.file + ":" + std::to_string(s.line) + ": "; };
        // Counts and reports the failure without stopping the run; later steps still execute. It
        // returns void, which lets a step write "return failed(...)" to report and leave at once.
        auto failed = [&](const ScriptStep& s, const std::string& why) {
            ++result.failures;
            char t[32];
            std::snprintf(t, sizeof t, "%.3f", engine.time().realtime() - t0);
            out << where(s) << "FAILED at " << t << " s: " << s.text << ": " << why << "\n";
        };

        // Only the expect kinds raise the expectation count. Steps such as set, call or spawn can
        // fail too, so a run may show more failures than expectations.
        auto exec = [&](const ScriptStep& s) {
            std::string error;
            switch (s.kind) {
                case K::Expect: {
                    ++result.expectations;
                    auto actual = readPath(engine, s.path, error);
                    if (!actual) return failed(s, error);
                    auto want = self->withKept(s, error);
                    if (!want) return failed(s, error);
                    std::string why;
                    // A bare path with no operator is a true-or-false check, so a number or string
                    // there is an error rather than being taken as true. For a boolean the
                    // comparison becomes "==".
                    if (s.op.empty() && !actual->is_boolean())
                        return failed(s, "is " + show(*actual) + ", not true or false: give a comparison");
                    if (!compare(*actual, s.op.empty() ? "==" : s.op, asFieldValue(*actual, *want), s.tolerance, why)) {
                        failed(s, why.empty() ? "actual " + show(*actual) : why + " (actual " + show(*actual) + ")");
                        if (s.path.field == "stateHash" && s.path.object.empty())
                            out << where(s) << "the state moved; if the change meant to move it, run "
                                << "scripts/update-golden-hash " << script.file << "\n";
                    }
                    return;
                }
                case K::ExpectShown:
                case K::ExpectHidden: {
                    ++result.expectations;
                    const bool want = s.kind == K::ExpectShown;
                    GameObject* o = engine.find(s.object);
                    if (!o) {
                        // "Cabin/Door/Outline" with no such object: the Outline component on the door,
                        // shown when it is enabled on a shown object (highlights, renderers).
                        const size_t slash = s.object.rfind('/');
                        // The text before the last slash must name an object and the text after it
                        // a component type on that object. A name without a slash has no owner, so
                        // it goes straight to the error.
                        GameObject* owner =
                            slash == std::string::npos ? nullptr : engine.find(s.object.substr(0, slash));
                        Component* c = owner ? findComponent(*owner, s.object.substr(slash + 1)) : nullptr;
                        if (!c) {
                            // Called for the message it leaves in error; the returned object is
                            // not needed, since the lookup has failed already. ExpectExists does
                            // the same.
                            objectAt(engine, s.object, error);
                            return failed(s, error);
                        }
                        if (c->isActiveAndEnabled() != want)
                            failed(s, std::string("it is ") +
                                          (want ? (owner->activeInHierarchy() ? "disabled" : "on a hidden object")
                                                : "enabled"));
                        return;
                    }
                    if (o->activeInHierarchy() != want) {
                        std::string why = want ? "hidden" : "shown";
                        // The object is switched on itself but not shown, so an ancestor must be
                        // off. The walk goes upwards and names the nearest one.
                        if (want && o->activeSelf()) {
                            for (GameObject* p = o->parent(); p; p = p->parent())
                                if (!p->activeSelf()) {
                                    why += " (its parent \"" + p->path() + "\" is hidden)";
                                    break;
                                }
                        }
                        failed(s, "it is " + why);
                    }
                    return;
                }
                case K::ExpectLog: {
                    ++result.expectations;
                    const std::string text = s.value.get<std::string>();
                    const auto& lines = LogSink::lines();
                    // Clamped to the current size, so the subtraction further down can't wrap
                    // around.
                    const size_t from = std::min(self->markAt(s.since).logs, lines.size());
                    // lines.size() stands for "not found" in both indices. first is set by the
                    // first match alone, while count goes on for the count comparisons.
                    size_t count = 0, first = lines.size(), firstOther = lines.size();
                    for (size_t i = from; i < lines.size(); ++i) {
                        if (logLineMatches(text, lines[i]) && count++ == 0) first = i;
                        if (!s.before.empty() && firstOther == lines.size() && logLineMatches(s.before, lines[i]))
                            firstOther = i;
                    }
                    const std::string when = s.since ? " since " + show(*s.since) + " s" : "";
                    // The forms are tried in order: must not be logged, a count comparison, then
                    // plain presence with an optional order check. The first two return early, so
                    // "before" has no effect on them.
                    if (s.negate) {
                        if (count) failed(s, "it was logged" + when + ": \"" + lines[first] + "\"");
                        return;
                    }
                    if (!s.countOp.empty()) {
                        std::string why;
                        if (!compare(static_cast<double>(count), s.countOp, s.countValue, 0, why))
                            failed(s, "logged " + std::to_string(count) + " times" + when);
                        return;
                    }
                    if (count == 0) {
                        // Suggestions look at no more than the last 500 lines: from 200 with 1000
                        // lines leaves 800, so the search starts at 500; from 900 it takes the
                        // last 100.
                        std::vector<std::string> recent(
                            lines.size() - from > 500 ? lines.end() - 500 : lines.begin() + from, lines.end());
                        return failed(s, "no such log line" + when + didYouMean(text, recent));
                    }
                    if (!s.before.empty()) {
                        if (firstOther == lines.size()) return failed(s, "\"" + s.before + "\" was not logged" + when);
                        // Compares first occurrences: the wanted line at 7 and the other at 5
                        // fails. Equal indices pass, which happens when one line matches both
                        // patterns.
                        if (firstOther < first) failed(s, "\"" + s.before + "\" came first");
                    }
                    return;
                }
                case K::ExpectSound: {
                    ++result.expectations;
                    if (!hooks.soundsPlayed) return failed(s, "this build records no sounds");
                    // clips collects each start in the range for name suggestions. pitches
                    // collects the starts of the right clip that had the wrong pitch or volume, so
                    // the message can tell "not played" from "played differently".
                    std::vector<std::string> clips, pitches;
                    const std::vector<std::string> meant = clipNamesFor(engine, s.clip);
                    const std::vector<PlayedSound> played = hooks.soundsPlayed();
                    const size_t from = std::min(self->markAt(s.since).sounds, played.size());
                    size_t count = 0;
                    std::string firstMatch;
                    for (size_t i = from; i < played.size(); ++i) {
                        const PlayedSound& p = played[i];
                        clips.push_back(p.clip);
                        if (std::find(meant.begin(), meant.end(), p.clip) == meant.end()) continue;
                        auto within = [](double v, const std::optional<double>& want,
                                         const std::optional<double>& max) {
                            // No wanted value accepts anything. With a maximum it is a range,
                            // otherwise an equality, both with 0.001 of slack: wanting 1 accepts
                            // 1.0008 but not 1.002.
                            if (!want) return true;
                            return max ? v >= *want - 1e-3 && v <= *max + 1e-3 : std::fabs(v - *want) <= 1e-3;
                        };
                        if (within(p.pitch, s.pitch, s.pitchMax) && within(p.volume, s.volume, s.volumeMax)) {
                            if (count++ == 0) {
                                char b[96];
                                std::snprintf(b, sizeof b, " played with pitch %g volume %g at %.3f s", p.pitch,
                                              p.volume, p.time);
                                firstMatch = "\"" + p.clip + "\"" + b;
                            }
                            continue;
                        }
                        char b[64];
                        std::snprintf(b, sizeof b, "pitch %g volume %g", p.pitch, p.volume);
                        pitches.emplace_back(b);
                    }
                    const std::string when = s.since ? " since " + show(*s.since) + " s" : "";
                    if (s.negate) {
                        // Only starts that also met the pitch and volume limits count here.
                        // Forbidding a clip at pitch 1.2 passes if it played at pitch 1.
                        if (count) failed(s, firstMatch + when);
                        return;
                    }
                    if (!s.countOp.empty()) {
                        std::string why;
                        if (!compare(static_cast<double>(count), s.countOp, s.countValue, 0, why))
                            failed(s, "\"" + s.clip + "\" started " + std::to_string(count) + " times" + when);
                        return;
                    }
                    if (count) return;
                    std::string named = "\"" + s.clip + "\"";
                    if (meant.size() > 1) {
                        named += " (clip";
                        for (size_t i = 1; i < meant.size(); ++i) named += " \"" + meant[i] + "\"";
                        named += ")";
                    }
                    if (pitches.empty()) return failed(s, named + " was not played" + when + didYouMean(s.clip, clips));
                    std::string list;
                    for (auto& p : pitches) list += (list.empty() ? "" : ", ") + p;
                    return failed(s, named + " played with " + list);
                }
                case K::ExpectExists: {
                    ++result.expectations;
                    GameObject* o = engine.find(s.object);
                    if (s.negate && o) failed(s, "it exists");
                    if (!s.negate && !o) {
                        objectAt(engine, s.object, error);
                        failed(s, error);
                    }
                    return;
                }
                case K::ExpectPrefs: {
                    ++result.expectations;
                    if (!engine.prefs) return failed(s, "this run has no prefs store");
                    const auto& values = engine.prefs->values();
                    auto it = values.find(s.key);
                    // Without an operator this checks only whether the key is there. With one, a
                    // missing key is a failure of its own, as there is nothing to compare.
                    if (s.op.empty()) {
                        if (s.negate && it != values.end()) failed(s, "the key is there");
                        if (!s.negate && it == values.end()) {
                            std::vector<std::string> keys;
                            for (const auto& [k, _] : values) keys.push_back(k);
                            failed(s, "no key \"" + s.key + "\"" + didYouMean(s.key, keys));
                        }
                        return;
                    }
                    if (it == values.end()) return failed(s, "no key \"" + s.key + "\"");
                    nlohmann::json actual;
                    std::visit([&](const auto& v) { actual = v; }, it->second);
                    // A stored float widened to double would read as 0.10000000149 instead of 0.1.
                    // The short form lets it equal the number written in the script and keeps
                    // messages readable.
                    if (actual.is_number_float()) actual = tidyReal(actual.get<float>());
                    std::string why;
                    if (!compare(actual, s.op, asFieldValue(actual, s), s.tolerance, why))
                        failed(s, why.empty() ? "actual " + show(actual) : why + " (actual " + show(actual) + ")");
                    return;
                }
                case K::Keep: {
                    auto v = readPath(engine, s.path, error);
                    if (!v) return failed(s, error);
                    // Stores a copy of the value as it is now, so later changes in the game don't
                    // affect it. A failed read leaves an earlier value of that name in place.
                    self->kept[s.keepName] = *v;
                    return;
                }
                case K::Prefs: {
                    if (!engine.prefs) return failed(s, "this run has no prefs store");
                    applyPrefsStep(*engine.prefs, s);
                    return;
                }
                case K::Spawn: {
                    error = spawnPrefab(engine, s, hooks.prefabs);
                    if (!error.empty()) failed(s, error);
                    return;
                }
                case K::Screenshot: {
                    // Having no way to take a picture is a note, not a failure, so the same script
                    // can pass without a window. A click without its hook does fail.
                    if (!hooks.screenshot) {
                        out << where(s) << "screenshot " << s.file << ": not taken (no window in a headless run)\n";
                        return;
                    }
                    error = hooks.screenshot(s.file);
                    if (!error.empty()) return failed(s, error);
                    out << where(s) << "screenshot: " << s.file << "\n";
                    return;
                }
                case K::Print: {
                    auto v = readPath(engine, s.path, error);
                    if (!v) return failed(s, error);
                    out << where(s) << s.path.text << " = " << jsonText(*v) << "\n";
                    return;
                }
                case K::Set: {
                    auto want = self->withKept(s, error);
                    if (!want) return failed(s, error);
                    // The current value only guides how the wanted one is converted. If it can't
                    // be read, the value goes to writePath() as it stands, and the error reported
                    // is the one from writing.
                    std::string ignored;
                    const auto current = readPath(engine, s.path, ignored);
                    error = writePath(engine, s.path, current ? asFieldValue(*current, *want) : want->value);
                    if (!error.empty()) failed(s, error);
                    return;
                }
                case K::Call: {
                    Component* c = componentAt(engine, s.path, error);
                    if (!c) return failed(s, error);
                    FoundOperation op = findAnyOperation(*c, s.path.field);
                    if (!op)
                        return failed(s, "component \"" + s.path.component + "\" has no operation \"" + s.path.field +
                                             "\"" + didYouMean(s.path.field, operationNames(*c)));
                    // Stays at kind None when the step's value is not a bool, number or string,
                    // which is how a call without an argument looks. Whole numbers are passed as
                    // double.
                    OperationArg arg;
                    if (s.value.is_boolean())
                        arg = OperationArg::of(s.value.get<bool>());
                    else if (s.value.is_number())
                        arg = OperationArg::of(s.value.get<double>());
                    else if (s.value.is_string())
                        arg = OperationArg::of(s.value.get<std::string>());
                    // The three checks tell apart an unwanted, a missing and a wrongly typed
                    // argument. All come before op.call(), so a bad call changes nothing in the
                    // game.
                    if (op.arg == ArgType::None && arg.kind != OperationArg::Kind::None)
                        return failed(s, "\"" + s.path.field + "\" takes no argument");
                    if (op.arg != ArgType::None && arg.kind == OperationArg::Kind::None)
                        return failed(s, "\"" + s.path.field + "\" takes " + argTypeName(op.arg) + ": call " +
                                             s.path.text + " VALUE");
                    if (!argFits(arg, op.arg))
                        return failed(s,
                                      "\"" + s.path.field + "\" takes " + argTypeName(op.arg) + ", not " + s.valueText);
                    op.call(arg);
                    return;
                }
                case K::Click: {
                    if (!hooks.click) return failed(s, "this build has no UI system to click through");
                    error = hooks.click(s.object);
                    if (!error.empty()) failed(s, error);
                    return;
                }
                case K::Teleport: {
                    GameObject* o = objectAt(engine, s.object, error);
                    if (!o) return failed(s, error);
                    o->setPosition({static_cast<float>(s.x), static_cast<float>(s.y), static_cast<float>(s.z)});
                    return;
                }
                default:
                    return;  // input steps are in the timeline already
            }
        };

        exec(step);
    };
    // Runs the steps due at time 0 before the first frame. It has to come last, since it calls
    // exec and expects the mark and the input to be ready.
    afterFrame();
}

// The input source is a member of Impl, which is destroyed right after this body, so the engine
// must let go of it first. The engine must therefore still exist here.
ScriptPlayer::~ScriptPlayer() { impl_->engine.removeInputSource(&impl_->input); }

void ScriptPlayer::afterFrame() {
    Impl& m = *impl_;
    const double now = m.engine.time().realtime();
    // Adds a mark only when time has moved on, so the call from the constructor doesn't repeat the
    // mark at 0. It is taken before the steps run, so what a step itself logs falls after the mark
    // of its own time.
    if (m.marks.empty() || m.marks.back().time < now - m.t0 - kTimeEpsilon) m.mark();
    // Stops at the first step not yet due, so the steps must be sorted by time. One long frame may
    // run several of them, in script order.
    while (m.next < m.script.steps.size() && m.t0 + m.script.steps[m.next].at <= now + kTimeEpsilon)
        m.exec(m.script.steps[m.next++]);
}

// Waits one frame beyond the script's last time: with a last time of 2 and frames of 0.5, the run
// ends at 2.5. The tolerance keeps rounding in the summed frame times from adding another frame.
bool ScriptPlayer::finished(double frameTime) const {
    return impl_->engine.time().realtime() >= impl_->t0 + impl_->script.lastTime() + frameTime - kTimeEpsilon;
}

ScriptResult ScriptPlayer::finish() {
    Impl& m = *impl_;
    // Reached early when the game quits. Steps left over count as failures, whatever their kind,
    // but are not added to the expectations. A second call adds no failures, as next is at the
    // end, but prints the summary again.
    for (; m.next < m.script.steps.size(); ++m.next) {
        const ScriptStep& s = m.script.steps[m.next];
        ++m.result.failures;
        m.out << m.script.file << ":" << s.line << ": FAILED: " << s.text << ": not reached: the game quit first\n";
    }
    m.out << m.script.file << ": " << m.result.expectations << " expectations, " << m.result.failures << " failed\n";
    return m.result;
}

ScriptResult runScript(Engine& engine, const Script& script, double frameTime, std::ostream& out,
                       const ScriptHooks& hooks) {
    // Zero or a negative frame time would keep the clock from advancing towards the end of the
    // script, so 60 frames a second is used instead.
    if (frameTime <= 0) frameTime = 1.0 / 60.0;
    ScriptPlayer player(engine, script, out, hooks);
    // A quit request is looked at only between rounds, so steps due in the frame that asked to
    // quit still run before finish() counts the rest.
    while (!player.finished(frameTime) && !engine.quitRequested()) {
        engine.frame(frameTime);
        player.afterFrame();
    }
    return player.finish();
}

}  // namespace dusk
