#include "platform/scenes/ScenarioScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scenes/FieldJson.h"
#include "platform/scenes/NearestName.h"
#include "platform/scenes/ScriptInternal.h"
#include "platform/scenes/StateDump.h"

namespace dusk {

using namespace script;

struct ScriptPlayer::Impl {
    Engine& engine;
    const Script& script;
    std::ostream& out;
    ScriptHooks hooks;
    ScriptResult result;
    ScriptedInput input;
    double t0;
    size_t next = 0;
    std::function<void(const ScriptStep&)> exec;
    Impl(Engine& e, const Script& sc, std::ostream& o, ScriptHooks h)
        : engine(e), script(sc), out(o), hooks(std::move(h)), t0(e.time().realtime()) {}
};

ScriptPlayer::ScriptPlayer(Engine& engine, const Script& script, std::ostream& out, ScriptHooks hooks)
    : impl_(std::make_unique<Impl>(engine, script, out, std::move(hooks))) {
    using K = ScriptStep::Kind;
    Impl& m = *impl_;
    const double t0 = m.t0;
    ScriptedInput& input = m.input;
    ScriptResult& result = m.result;
    for (const ScriptStep& s : script.steps) {
        const double at = t0 + s.at;
        switch (s.kind) {
            case K::Press:
            case K::Hold: {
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
    m.exec = [self, &engine, &script, &out, &result, t0](const ScriptStep& step) {
        const ScriptHooks& hooks = self->hooks;
        auto where = [&](const ScriptStep& s) { return script.file + ":" + std::to_string(s.line) + ": "; };
        auto failed = [&](const ScriptStep& s, const std::string& why) {
            ++result.failures;
            char t[32];
            std::snprintf(t, sizeof t, "%.3f", engine.time().realtime() - t0);
            out << where(s) << "FAILED at " << t << " s: " << s.text << ": " << why << "\n";
        };

        auto exec = [&](const ScriptStep& s) {
            std::string error;
            switch (s.kind) {
                case K::Expect: {
                    ++result.expectations;
                    auto actual = readPath(engine, s.path, error);
                    if (!actual) return failed(s, error);
                    std::string why;
                    if (s.op.empty() && !actual->is_boolean())
                        return failed(s, "is " + show(*actual) + ", not true or false: give a comparison");
                    if (!compare(*actual, s.op.empty() ? "==" : s.op, asFieldValue(*actual, s), s.tolerance, why))
                        failed(s, why.empty() ? "actual " + show(*actual) : why + " (actual " + show(*actual) + ")");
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
                        GameObject* owner =
                            slash == std::string::npos ? nullptr : engine.find(s.object.substr(0, slash));
                        Component* c = owner ? findComponent(*owner, s.object.substr(slash + 1)) : nullptr;
                        if (!c) {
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
                    if (s.negate) {
                        if (LogSink::contains(text)) failed(s, "it was logged");
                        return;
                    }
                    if (LogSink::contains(text)) return;
                    const auto& lines = LogSink::lines();
                    std::vector<std::string> recent(lines.size() > 500 ? lines.end() - 500 : lines.begin(),
                                                    lines.end());
                    return failed(s, "no such log line" + didYouMean(text, recent));
                }
                case K::ExpectSound: {
                    ++result.expectations;
                    if (!hooks.soundsPlayed) return failed(s, "this build records no sounds");
                    std::vector<std::string> clips, pitches;
                    const std::vector<std::string> meant = clipNamesFor(engine, s.clip);
                    for (const PlayedSound& p : hooks.soundsPlayed()) {
                        clips.push_back(p.clip);
                        if (std::find(meant.begin(), meant.end(), p.clip) == meant.end()) continue;
                        auto within = [](double v, const std::optional<double>& want,
                                         const std::optional<double>& max) {
                            if (!want) return true;
                            return max ? v >= *want - 1e-3 && v <= *max + 1e-3 : std::fabs(v - *want) <= 1e-3;
                        };
                        if (within(p.pitch, s.pitch, s.pitchMax) && within(p.volume, s.volume, s.volumeMax)) {
                            if (!s.negate) return;
                            char b[96];
                            std::snprintf(b, sizeof b, " played with pitch %g volume %g at %.3f s", p.pitch, p.volume,
                                          p.time);
                            return failed(s, "\"" + p.clip + "\"" + b);
                        }
                        char b[64];
                        std::snprintf(b, sizeof b, "pitch %g volume %g", p.pitch, p.volume);
                        pitches.emplace_back(b);
                    }
                    if (s.negate) return;  // nothing matching was played
                    std::string named = "\"" + s.clip + "\"";
                    if (meant.size() > 1) {
                        named += " (clip";
                        for (size_t i = 1; i < meant.size(); ++i) named += " \"" + meant[i] + "\"";
                        named += ")";
                    }
                    if (pitches.empty()) return failed(s, named + " was not played" + didYouMean(s.clip, clips));
                    std::string list;
                    for (auto& p : pitches) list += (list.empty() ? "" : ", ") + p;
                    return failed(s, named + " played with " + list);
                }
                case K::Print: {
                    auto v = readPath(engine, s.path, error);
                    if (!v) return failed(s, error);
                    out << where(s) << s.path.text << " = " << jsonText(*v) << "\n";
                    return;
                }
                case K::Set: {
                    std::string ignored;
                    const auto current = readPath(engine, s.path, ignored);
                    error = writePath(engine, s.path, current ? asFieldValue(*current, s) : s.value);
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
                    OperationArg arg;
                    if (s.value.is_boolean())
                        arg = OperationArg::of(s.value.get<bool>());
                    else if (s.value.is_number())
                        arg = OperationArg::of(s.value.get<double>());
                    else if (s.value.is_string())
                        arg = OperationArg::of(s.value.get<std::string>());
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
    afterFrame();
}

ScriptPlayer::~ScriptPlayer() { impl_->engine.removeInputSource(&impl_->input); }

void ScriptPlayer::afterFrame() {
    Impl& m = *impl_;
    const double now = m.engine.time().realtime();
    while (m.next < m.script.steps.size() && m.t0 + m.script.steps[m.next].at <= now + kTimeEpsilon)
        m.exec(m.script.steps[m.next++]);
}

bool ScriptPlayer::finished(double frameTime) const {
    return impl_->engine.time().realtime() >= impl_->t0 + impl_->script.lastTime() + frameTime - kTimeEpsilon;
}

ScriptResult ScriptPlayer::finish() {
    Impl& m = *impl_;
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
    if (frameTime <= 0) frameTime = 1.0 / 60.0;
    ScriptPlayer player(engine, script, out, hooks);
    while (!player.finished(frameTime) && !engine.quitRequested()) {
        engine.frame(frameTime);
        player.afterFrame();
    }
    return player.finish();
}

}  // namespace dusk