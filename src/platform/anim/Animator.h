#pragma once
// Runs one animation controller on an object. Each frame (animate phase) the
// animator advances its state by the frame time x speed, fires the events it
// passed (an event calls the named public operation of every enabled behaviour
// on the same object, once per pass over its frame), applies the state's pose
// (sprite frame and value tracks) and then takes at most one transition: the
// any-state ones first, then those leaving the current state, in file order.
// A trigger stays set until a transition that tests it fires, or it is reset.
// Speed 0 freezes it: no time passes, no events fire, no transition is taken.
// Unknown parameter or state names log one line per name and change nothing.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"

namespace dusk {

class Animator : public Component {
public:
    const AnimatorController* controller = nullptr;
    float speed = 1;
    // Runs on real time, so it keeps playing while the game is paused (menus).
    bool unscaledTime = false;

    void reflect(FieldVisitor& v) override {
        Component::reflect(v);
        v("controller", controller);
        v("speed", speed);
        v("unscaledTime", unscaledTime);
    }
    // "state", "stateTime", "frame" and every parameter by its name (a trigger reads as set or not).
    void inspect(FieldVisitor& v) override;

    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name);
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name);
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name);
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    // Whether the trigger is set and waiting for a transition.
    bool getTrigger(std::string_view name);
    // Jumps to the state now; its first frame shows at the next advance.
    void play(std::string_view stateName);

    // Empty with no controller.
    const std::string& currentState() const;
    bool isInState(std::string_view stateName) const;
    // Seconds into the current state (grows past the length while looping).
    float stateTime() const { return time_; }
    float normalizedTime() const;
    // The sprite frame shown, -1 for a state without frames.
    int currentFrame() const;
    // The current frame's sprite, null when none is loaded under its name.
    const Asset* currentSprite() const;
    // The tint from colour and alpha tracks on the object itself (white until one plays); it is
    // also written to the object's sprite renderer, which gets every new frame's sprite.
    Color color() const { return color_; }

    // One animate-phase tick; the animation system calls it with the frame time.
    void advance(float deltaTime);

protected:
    void onAttach() override;
    void onDetach() override;

private:
    bool bind();
    int parameter(std::string_view name, const char* use);
    void logOnce(const std::string& line);
    void enterState(int state);
    void fireEvents(float from, float to, bool includeFrom);
    void callOperation(const std::string& name);
    void applyPose();
    bool conditionsHold(const AnimatorController::Transition& t) const;

    const AnimatorController* bound_ = nullptr;
    std::vector<float> values_;
    int state_ = -1;
    float time_ = 0;
    bool entryPending_ = false;  // the state's frame-0 events have not fired yet
    Color color_{};
    const Asset* shownSprite_ = nullptr;  // last frame handed to the sprite renderer
    std::set<std::string> logged_;
};

}  // namespace dusk
