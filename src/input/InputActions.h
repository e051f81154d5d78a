#pragma once
// The game's input actions. There is no central dispatcher: each behaviour
// polls the action it reacts to, once per frame (or per physics step inside a
// trigger-stay handler), through one of the named uses below. A use is the
// keyboard/touch half OR the gamepad half, and each half is tested as held,
// pressed this frame or released this frame, exactly as that behaviour needs.
// Nothing else in the game reads a device. Keys and pad buttons are named as
// shipped and read through the player's bindings (InputState::bindings).
//
//   if (uses::sprint.test()) ...          // Left Shift pressed, or east held
//   if (cooldownOk && uses::wardrobeCloseKey.test()) ...
#include <cstdint>

#include "platform/core/Math.h"
#include "platform/input/InputState.h"

namespace dusk {

enum class Action : uint8_t {
    Move,
    Run,
    Interact,
    Plant,
    Water,
    Lantern,
    Hotbar,
    Pause,
    Close,
    HideHud,
    DeleteSave,
    Look,
};
inline constexpr int kActionCount = 12;
const char* actionName(Action a);

enum class InputTest : uint8_t { Held, Pressed, Released };

// One input of a half: a key, a virtual button of the touch layer, or a gamepad
// button, with the way it is tested. An empty check is always false.
struct InputCheck {
    enum class Kind : uint8_t { None, Key, Virtual, Pad };
    Kind kind = Kind::None;
    uint8_t code = 0;
    InputTest test = InputTest::Held;

    // A pad check is false when no gamepad is connected.
    bool operator()(const InputState& in) const;
    constexpr bool empty() const { return kind == Kind::None; }
};

constexpr InputCheck held(Key k) { return {InputCheck::Kind::Key, static_cast<uint8_t>(k), InputTest::Held}; }
constexpr InputCheck pressed(Key k) { return {InputCheck::Kind::Key, static_cast<uint8_t>(k), InputTest::Pressed}; }
constexpr InputCheck released(Key k) { return {InputCheck::Kind::Key, static_cast<uint8_t>(k), InputTest::Released}; }
constexpr InputCheck held(VirtualButton b) {
    return {InputCheck::Kind::Virtual, static_cast<uint8_t>(b), InputTest::Held};
}
constexpr InputCheck pressed(VirtualButton b) {
    return {InputCheck::Kind::Virtual, static_cast<uint8_t>(b), InputTest::Pressed};
}
constexpr InputCheck released(VirtualButton b) {
    return {InputCheck::Kind::Virtual, static_cast<uint8_t>(b), InputTest::Released};
}
constexpr InputCheck held(PadButton b) { return {InputCheck::Kind::Pad, static_cast<uint8_t>(b), InputTest::Held}; }
constexpr InputCheck pressed(PadButton b) {
    return {InputCheck::Kind::Pad, static_cast<uint8_t>(b), InputTest::Pressed};
}
constexpr InputCheck released(PadButton b) {
    return {InputCheck::Kind::Pad, static_cast<uint8_t>(b), InputTest::Released};
}

// How one behaviour tests one action: up to two keyboard/touch inputs (OR-ed)
// and at most one gamepad input.
struct ActionUse {
    Action action;
    InputCheck keyboard[2];
    InputCheck gamepad;

    bool keyboardPart(const InputState& in) const { return keyboard[0](in) || keyboard[1](in); }
    bool gamepadPart(const InputState& in) const { return gamepad(in); }
    bool test(const InputState& in) const { return keyboardPart(in) || gamepadPart(in); }
    // Against the running engine's input for this frame (or fixed step).
    bool test() const;
};

// Every use in the game, by the behaviour that makes it.
namespace uses {
inline constexpr InputCheck none{};
// playerController: start a sprint.
inline constexpr ActionUse sprint{Action::Run, {pressed(Key::LeftShift), none}, held(PadButton::East)};
// barIcons: switch the hotbar page.
inline constexpr ActionUse hotbarPage{
    Action::Hotbar, {pressed(VirtualButton::Hotbar), none}, pressed(PadButton::Select)};
// pauseGame: pause or resume.
inline constexpr ActionUse pauseToggle{Action::Pause, {pressed(VirtualButton::Start), none}, pressed(PadButton::Start)};
// lantern: put on or put away, on release only.
inline constexpr ActionUse lanternToggle{Action::Lantern, {released(Key::R), none}, released(PadButton::North)};
// openDoor: unlock a gate.
inline constexpr ActionUse gateUnlock{Action::Interact, {pressed(Key::F), none}, held(PadButton::South)};
// UIhider: hide the HUD (keyboard only).
inline constexpr ActionUse hideHud{Action::HideHud, {pressed(Key::P), none}, none};
// plantCrop, plantCrop2, plantCrop4, plantCrop5: plant a seed.
inline constexpr ActionUse plantSeed{Action::Plant, {pressed(Key::F), none}, held(PadButton::West)};
// plantCrop3: plant a seed from the virtual button.
inline constexpr ActionUse plantSeedHeld{Action::Plant, {held(VirtualButton::Plant), none}, held(PadButton::West)};
// plantCrop .. plantCrop4: water a stage, harvest.
inline constexpr ActionUse waterCrop{Action::Water, {pressed(Key::Space), none}, held(PadButton::South)};
// plantCrop5: water a stage, harvest.
inline constexpr ActionUse waterCropHeld{Action::Water, {held(Key::Space), none}, held(PadButton::South)};
// getWater: refill at the well while held.
inline constexpr ActionUse refillWater{Action::Interact, {held(Key::F), none}, held(PadButton::South)};
// firstSeed: pick up the first seeds.
inline constexpr ActionUse firstSeedPickup{Action::Interact, {pressed(Key::F), none}, held(PadButton::South)};
// takeStick: pick up a stick.
inline constexpr ActionUse stickPickup{Action::Interact, {held(Key::F), none}, held(PadButton::South)};
// itemGen: collect a delivered item.
inline constexpr ActionUse itemCollect{Action::Interact, {pressed(Key::F), none}, held(PadButton::South)};
// recycler: open, close.
inline constexpr ActionUse recyclerOpen{Action::Interact, {pressed(Key::F), none}, pressed(PadButton::South)};
inline constexpr ActionUse recyclerClose{
    Action::Close, {pressed(Key::F), pressed(Key::Escape)}, pressed(PadButton::East)};
// shopManager: open, close.
inline constexpr ActionUse shopOpen{Action::Interact, {held(Key::F), none}, pressed(PadButton::South)};
inline constexpr ActionUse shopClose{
    Action::Close, {held(Key::F), pressed(VirtualButton::Start)}, held(PadButton::East)};
// clown1, clown2: hand over a balloon.
inline constexpr ActionUse balloonHandOver{Action::Interact, {pressed(Key::F), none}, held(PadButton::South)};
// fishingSite: build the rod, cast, reel in, take the catch.
inline constexpr ActionUse fishingInteract{Action::Interact, {pressed(Key::F), none}, held(PadButton::South)};
// wakeUpEvent: skip the tutorial; get up and advance the dialogue.
inline constexpr ActionUse tutorialSkip{
    Action::Pause, {pressed(VirtualButton::Start), none}, pressed(PadButton::Start)};
inline constexpr ActionUse wakeUpInteract{Action::Interact, {held(Key::F), none}, held(PadButton::South)};
// takeNote: take a note, put it away.
inline constexpr ActionUse noteTake{Action::Interact, {pressed(Key::F), none}, pressed(PadButton::South)};
// engine (the boat's): repair while held; release cancels the stroke; without a motor, the message.
inline constexpr ActionUse engineRepair{Action::Interact, {held(Key::F), none}, held(PadButton::South)};
inline constexpr ActionUse engineRepairCancel{Action::Interact, {released(Key::F), none}, released(PadButton::South)};
inline constexpr ActionUse engineNoMotor{Action::Interact, {pressed(Key::F), none}, held(PadButton::South)};
// closet: open; close with Escape or east; close with F only once its own cool-down allows.
inline constexpr ActionUse wardrobeOpen{Action::Interact, {pressed(Key::F), none}, pressed(PadButton::South)};
inline constexpr ActionUse wardrobeClose{Action::Close, {pressed(Key::Escape), none}, pressed(PadButton::East)};
inline constexpr ActionUse wardrobeCloseKey{Action::Close, {pressed(Key::F), none}, none};
// deleteSaveData: hold Backspace for 8 s; releasing it restarts the count.
inline constexpr ActionUse deleteSaveHold{Action::DeleteSave, {held(Key::Backspace), none}, none};
inline constexpr ActionUse deleteSaveRestart{Action::DeleteSave, {released(Key::Backspace), none}, none};
}  // namespace uses

// `Move`: left stick plus the raw axes, component-wise, as (x, 0, y) in world
// axes clamped to length 1. The stick counts as (0, 0) without a gamepad.
Vec3 moveInput(const InputState& in);
Vec3 moveInput();

// `Look`: the scroll wheel's vertical delta (0 when it did not turn) and the
// right stick's vertical value.
float lookScroll(const InputState& in);
// False without a gamepad (value untouched).
bool lookStick(const InputState& in, float& value);
// The stick's dead zone: values of this magnitude or less do not look.
inline constexpr float kLookDeadZone = 0.1f;
bool lookActive(const InputState& in);

}  // namespace dusk
