/*
 * Plays keyframed states on game objects: tracks move, scale, show and tint, frames swap sprites,
 * and timed events call operations on behaviours. The system calls advance on each active animator
 * once a frame; it fires due events, writes the pose, then takes at most one transition. Parameter
 * access and play go through bind as well, which resets values and state when the controller
 * changes, so they work before the first advance. Events run game code that may call play or swap
 * the controller in the middle of an advance, so state and controller are compared again after
 * firing.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <typeindex>
#include <typeinfo>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace dusk {
namespace {
using Ctl = AnimatorController;

// Linear between keys; held before the first and after the last.
void sample(const Ctl::Track& t, float time, float out[4]) {
    const auto& k = t.keys;
    if (time <= k.front().time || k.size() == 1) {
        std::copy(k.front().value, k.front().value + 4, out);
        return;
    }
    if (time >= k.back().time) {
        std::copy(k.back().value, k.back().value + 4, out);
        return;
    }
    size_t i = 1;
    while (k[i].time < time) ++i;
    const Ctl::Key &a = k[i - 1], &b = k[i];
    const float span = b.time - a.time;
    // Keys at 0.2 and 0.6 with time 0.3 give f = 0.25.
    const float f = span > 0 ? (time - a.time) / span : 1;
    if (t.property == Ctl::Property::Shown) {
        std::copy(a.value, a.value + 4, out);  // shown changes at its key, never halfway
        return;
    }
    for (int c = 0; c < 4; ++c) out[c] = lerp(a.value[c], b.value[c], f);
}

// Writes the frame sprite and tint into a sprite renderer through its field list, so the
// animator needs nothing of the renderer but its registered name and field names.
class RendererWriter final : public NullFieldVisitor {
public:
    const Asset* sprite = nullptr;
    const Color* color = nullptr;
    void visit(const char* name, FieldRef f) override {
        if (Color** c = std::get_if<Color*>(&f); c && color && std::string_view(name) == "color") **c = *color;
        if (AssetSlot** slot = std::get_if<AssetSlot*>(&f);
            slot && sprite && std::string_view(name) == "sprite" && (*slot)->kind() == AssetKind::Sprite)
            (*slot)->set(sprite);
    }
};

// The world sprite, or else the UI image, that an animation on this object draws into.
Component* spriteRendererOn(GameObject* o) {
    // By the registered types' own identities: this runs for every animated sprite every frame.
    const TypeInfo* spriteType = TypeRegistry::find("SpriteRenderer");
    const TypeInfo* imageType = TypeRegistry::find("Image");
    Component* image = nullptr;
    for (auto& c : o->components()) {
        const Component& comp = *c;
        const std::type_index type(typeid(comp));
        // The exact dynamic type must match, so a subclass is not found. A SpriteRenderer wins
        // even when an Image comes earlier in the list, hence the Image is only remembered until
        // the loop ends.
        if (spriteType && type == spriteType->type) return c.get();
        if (imageType && type == imageType->type && !image) image = c.get();
    }
    return image;
}

constexpr int kMaxLoopsPerTick = 64;  // a huge speed must not spin forever on events
}  // namespace

class AnimationSystem final : public System {
public:
    void animate(Engine& e) override {
        const float scaled = e.time().deltaTime();
        const float unscaled = std::min(e.time().unscaledDeltaTime(), static_cast<float>(Time::kMaxFrame));
        e.registry<Animator>().each([&](Animator& a) {
            if (a.isActiveAndEnabled()) a.advance(a.unscaledTime ? unscaled : scaled);
        });
    }
};
static const SystemRegistrar<AnimationSystem> animationSystemReg("animation", 50);
static const TypeRegistrar<Animator> animatorReg("Animator");

void Animator::onAttach() { Engine::current().registry<Animator>().add(this); }

void Animator::onDetach() {
    if (Engine::exists()) Engine::current().registry<Animator>().remove(this);
}

void Animator::logOnce(const std::string& line) {
    if (logged_.insert(line).second) log(line);
}

bool Animator::bind() {
    if (controller == bound_) return controller != nullptr;
    // Recorded even when null, so assigning the same controller again later counts as a change.
    // Values set under the previous controller are lost, and the new one starts from its defaults.
    bound_ = controller;
    values_.clear();
    state_ = -1;
    time_ = 0;
    if (!controller) return false;
    for (auto& p : controller->parameters) values_.push_back(p.defaultValue);
    enterState(controller->defaultState);
    return true;
}

// Returns the index into values_, which runs parallel to the controller's parameters, or -1 after
// reporting the problem; setters then do nothing and getters answer zero or false.
int Animator::parameter(std::string_view name, const char* use) {
    if (!bind()) {
        logOnce(std::string("animator on ") + (gameObject() ? gameObject()->path() : "?") + ": " + use + " \"" +
                std::string(name) + "\" with no controller");
        return -1;
    }
    const int i = controller->parameterIndex(name);
    if (i < 0)
        logOnce(std::string("animator on ") + gameObject()->path() + ": controller \"" + controller->name() +
                "\" has no parameter \"" + std::string(name) + "\"");
    return i;
}

void Animator::setBool(std::string_view name, bool value) {
    if (int i = parameter(name, "setBool"); i >= 0) values_[i] = value ? 1.f : 0.f;
}
bool Animator::getBool(std::string_view name) {
    const int i = parameter(name, "getBool");
    return i >= 0 && values_[i] != 0;
}
void Animator::setFloat(std::string_view name, float value) {
    if (int i = parameter(name, "setFloat"); i >= 0) values_[i] = value;
}
float Animator::getFloat(std::string_view name) {
    const int i = parameter(name, "getFloat");
    return i >= 0 ? values_[i] : 0.f;
}
void Animator::setInteger(std::string_view name, int value) {
    if (int i = parameter(name, "setInteger"); i >= 0) values_[i] = static_cast<float>(value);
}
int Animator::getInteger(std::string_view name) {
    const int i = parameter(name, "getInteger");
    return i >= 0 ? static_cast<int>(std::lround(values_[i])) : 0;
}
void Animator::setTrigger(std::string_view name) {
    // Stays set until a transition testing it is taken, resetTrigger clears it or the controller
    // changes; setting it twice before then counts once.
    if (int i = parameter(name, "setTrigger"); i >= 0) values_[i] = 1;
}
void Animator::resetTrigger(std::string_view name) {
    if (int i = parameter(name, "resetTrigger"); i >= 0) values_[i] = 0;
}
bool Animator::getTrigger(std::string_view name) {
    const int i = parameter(name, "getTrigger");
    return i >= 0 && values_[i] != 0;
}

void Animator::play(std::string_view stateName) {
    if (!bind()) {
        logOnce("animator on " + (gameObject() ? gameObject()->path() : std::string("?")) + ": play \"" +
                std::string(stateName) + "\" with no controller");
        return;
    }
    const int s = controller->stateIndex(stateName);
    if (s < 0) {
        logOnce("animator on " + gameObject()->path() + ": controller \"" + controller->name() + "\" has no state \"" +
                std::string(stateName) + "\"");
        return;
    }
    // Playing the current state restarts it from time 0 and fires its opening events again. Its
    // pose is written by the next advance, not here.
    enterState(s);
}

void Animator::inspect(FieldVisitor& v) {
    std::string state = currentState();
    float t = time_;
    int frame = currentFrame();
    v("state", state);
    v("stateTime", t);
    v("frame", frame);
    if (!controller) return;
    for (size_t i = 0; i < controller->parameters.size(); ++i) {
        const auto& p = controller->parameters[i];
        const float value = i < values_.size() ? values_[i] : p.defaultValue;
        using T = AnimatorController::ParameterType;
        if (p.type == T::Number) {
            float f = value;
            v(p.name.c_str(), f);
        } else if (p.type == T::Integer) {
            int n = static_cast<int>(value);
            v(p.name.c_str(), n);
        } else {
            bool b = value != 0;
            v(p.name.c_str(), b);
        }
    }
}

const std::string& Animator::currentState() const {
    static const std::string none;
    if (!controller || controller != bound_ || state_ < 0) {
        // Not advanced yet: report the state it will start in.
        return controller ? controller->states[controller->defaultState].name : none;
    }
    return controller->states[state_].name;
}

bool Animator::isInState(std::string_view stateName) const { return controller && currentState() == stateName; }

float Animator::normalizedTime() const {
    if (!controller || controller != bound_ || state_ < 0) return 0;
    // Looping time is never wrapped: at time 5 in a state of length 2 this gives 2.5. A
    // zero-length state counts as finished.
    const float len = controller->states[state_].length;
    return len > 0 ? time_ / len : 1.f;
}

int Animator::currentFrame() const {
    if (!controller || controller != bound_ || state_ < 0) return -1;
    const auto& s = controller->states[state_];
    if (s.frames.empty()) return -1;
    const int n = static_cast<int>(s.frames.size());
    // The small addition keeps a rounded-down time such as 0.2499999 at 12 frames a second on
    // frame 3 instead of 2. With 4 frames, f = 9 gives frame 1 when looping and frame 3 otherwise.
    const int f = static_cast<int>(std::floor(time_ * s.frameRate + 1e-4f));
    return s.loop ? f % n : std::min(f, n - 1);
}

const Asset* Animator::currentSprite() const {
    return controller && controller == bound_ ? controller->frameSprite(state_, currentFrame()) : nullptr;
}

void Animator::enterState(int state) {
    state_ = state;
    time_ = 0;
    // Lets advance fire events placed at time 0, which the half-open range of a normal step leaves
    // out.
    entryPending_ = true;
}

void Animator::callOperation(const std::string& name) {
    GameObject* o = gameObject();
    bool any = false;
    for (Behaviour* b : o->getComponents<Behaviour>()) {
        if (!b->isActiveAndEnabled()) continue;
        auto fn = findOperation(*b, name);
        if (!fn) continue;
        any = true;
        fn();
    }
    if (!any) logOnce("animation event \"" + name + "\" on " + o->path() + ": no enabled behaviour has that operation");
}

// Events with time in (from, to] — or [from, to] on entry — over the unwrapped timeline.
void Animator::fireEvents(float from, float to, bool includeFrom) {
    const auto& s = controller->states[state_];
    if (s.events.empty()) return;
    const float len = s.length;
    if (!s.loop || len <= 0) {
        for (auto& e : s.events)
            if ((e.time > from || (includeFrom && e.time == from)) && e.time <= to) callOperation(e.operation);
        return;
    }
    // With length 1 and an event at 0.25, a step from 0.75 to 2.5 starts at cycle 0, skips 0.25,
    // and fires at 1.25 and 2.25. Cycles beyond the per-tick limit are dropped for good, because
    // the next step begins where this one ended.
    int cycle = static_cast<int>(std::floor(from / len));
    for (int n = 0; n < kMaxLoopsPerTick; ++n, ++cycle) {
        const float base = cycle * len;
        if (base > to) break;
        for (auto& e : s.events) {
            const float t = base + e.time;
            // This break relies on events being sorted by time.
            if (t > to) break;
            if (t > from || (includeFrom && t == from)) {
                const int before = state_;
                callOperation(e.operation);
                if (state_ != before || controller != bound_) return;  // the operation played another state
            }
        }
    }
}

void Animator::applyPose() {
    const auto& s = controller->states[state_];
    GameObject* o = gameObject();
    bool tinted = false;
    for (auto& t : s.tracks) {
        GameObject* target = t.target.empty() ? o : o->findChild(t.target);
        if (!target) {
            logOnce("animator on " + o->path() + ": state \"" + s.name + "\" animates missing child \"" + t.target +
                    "\"");
            continue;
        }
        float v[4];
        sample(t, time_, v);
        switch (t.property) {
            case Ctl::Property::Position:
                target->localPosition = {v[0], v[1], v[2]};
                break;
            case Ctl::Property::Scale:
                target->localScale = {v[0], v[1], v[2]};
                break;
            case Ctl::Property::Shown:
                target->setActive(v[0] >= 0.5f);
                break;
            case Ctl::Property::Color:
            case Ctl::Property::Alpha: {
                // The object's own tint is kept in color_, so an alpha track changes only alpha
                // and leaves the colour. Nothing is remembered for a child: its alpha track writes
                // white with that alpha, and when it has both kinds of track the later one wins.
                Color c = target == o ? color_ : Color::white();
                if (t.property == Ctl::Property::Color)
                    c = {v[0], v[1], v[2], v[3]};
                else
                    c.a = v[0];
                if (target == o) {
                    color_ = c;
                    tinted = true;
                } else if (Component* r = spriteRendererOn(target)) {
                    RendererWriter w;
                    w.color = &c;
                    r->reflect(w);
                }
                break;
            }
        }
    }
    const Asset* sprite = currentSprite();
    // The sprite is written again only when it changes or a tint is due, which saves a reflect
    // while the frame stands still.
    if ((sprite && sprite != shownSprite_) || tinted) {
        if (Component* r = spriteRendererOn(o)) {
            RendererWriter w;
            w.sprite = sprite;
            w.color = tinted ? &color_ : nullptr;
            r->reflect(w);
            // Remembered only once a renderer was there, so one added later still receives the
            // current frame.
            if (sprite) shownSprite_ = sprite;
        }
    }
}

bool Animator::conditionsHold(const Ctl::Transition& t) const {
    // All tests must pass, and a transition with none holds at once. Since looped time keeps
    // growing, an exit time of 1 stays satisfied after the first pass.
    if (t.hasExitTime && normalizedTime() + 1e-5f < t.exitTime) return false;
    for (auto& c : t.conditions) {
        const float v = values_[c.parameter];
        switch (c.test) {
            case Ctl::Test::IsTrue:
            case Ctl::Test::TriggerSet:
                if (v == 0) return false;
                break;
            case Ctl::Test::IsFalse:
                if (v != 0) return false;
                break;
            case Ctl::Test::Greater:
                if (!(v > c.value)) return false;
                break;
            case Ctl::Test::Less:
                if (!(v < c.value)) return false;
                break;
            case Ctl::Test::Equals:
                // Compared as whole numbers, so 2.4 equals 2.
                if (std::lround(v) != std::lround(c.value)) return false;
                break;
            case Ctl::Test::NotEqual:
                if (std::lround(v) == std::lround(c.value)) return false;
                break;
        }
    }
    return true;
}

void Animator::advance(float deltaTime) {
    if (!bind()) return;
    const auto* s = &controller->states[state_];
    // Speeds of 1.5 and 2 with a parameter at 0.5 give a rate of 1.5. A negative product becomes
    // 0: states do not play backwards.
    float rate = speed * s->speed * (s->speedParameter >= 0 ? values_[s->speedParameter] : 1.f);
    if (rate < 0) rate = 0;
    const float step = deltaTime * rate;
    // No events fire and no transitions are tested while frozen, so set triggers and pending
    // opening events wait until time moves.
    if (step <= 0) {
        // Frozen: hold the pose (a freshly entered state still shows its first frame).
        applyPose();
        return;
    }
    if (entryPending_) {
        entryPending_ = false;
        const int entered = state_;
        fireEvents(0, 0, true);
        if (state_ != entered || controller != bound_) return;  // an event played another state
    }
    const float from = time_;
    time_ += step;
    // A finished state holds its last pose: time_ stays at the length, no further events fall due,
    // and transitions are still tested.
    if (!s->loop) time_ = std::min(time_, s->length);
    if (time_ > from) fireEvents(from, time_, false);
    // An event may have entered another state or restarted this one, which entryPending_ reveals.
    // The new state's first pose is shown, and its opening events and transitions wait for the
    // next advance.
    if (!bind() || controller->states.data() + state_ != s || entryPending_) {
        applyPose();
        return;
    }
    // Written before transitions are tested, so a state being left puts its reached values in
    // place; what the next state has no track for keeps them.
    applyPose();

    const Ctl::Transition* chosen = nullptr;
    // The first pass takes transitions from any state (from is -1), the second those of the
    // current state; within a pass the controller's order decides.
    for (int pass = 0; pass < 2 && !chosen; ++pass) {
        for (auto& t : controller->transitions) {
            if (pass == 0 ? t.from != -1 : t.from != state_) continue;
            // Without toSelf, a bool that stays true would restart the state on every tick.
            if (pass == 0 && t.to == state_ && !t.toSelf) continue;
            if (conditionsHold(t)) {
                chosen = &t;
                break;
            }
        }
    }
    if (!chosen) return;
    // Other triggers stay set. Clearing happens before the opening events run, so a trigger set by
    // one of them survives for the next advance.
    for (auto& c : chosen->conditions)
        if (c.test == Ctl::Test::TriggerSet) values_[c.parameter] = 0;  // consumed
    enterState(chosen->to);
    // The new state shows (and fires its first-frame events) in this same frame.
    entryPending_ = false;
    const int entered = state_;
    fireEvents(0, 0, true);
    if (state_ == entered && controller == bound_) applyPose();
}

}  // namespace dusk
