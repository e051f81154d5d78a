#pragma once
// The keys-and-buttons page: every key and gamepad button the game reads,
// each on a button that shows what it is bound to. Choosing one waits for the
// next key (or pad button) and binds it; a key another action already has is
// swapped with it, and the page says so, so no action is ever left without a
// key. F11 and F12 stay the window's (full screen, screenshot). Reset brings
// back the shipped keys. Kept in the prefs store at once; menus keep their own
// arrows, Enter and Escape whatever is bound.
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/input/Keys.h"

namespace dusk {

class Text;

class controlsRemap : public Behaviour {
public:
    Ref<GameObject> page;     // holds the buttons "Key_F", "Key_Space"... "Pad_South"..., each with a "Label"
    Ref<Text> message;        // what the last choice did
    float listenSeconds = 5;  // real time a choice waits for a key
    bool listening = false;   // a key or button is awaited now

    void reflect(FieldVisitor& v) override;
    void start() override;
    void update() override;

    // The slot by its shipped name: ListenKey(F), ListenPad(South).
    void ListenKey(const std::string& slot);
    void ListenPad(const std::string& slot);
    void ResetBindings();

    // What a slot does, as the page names it: "INTERACT / PLANT".
    static const char* actionOf(Key slot);
    static const char* actionOf(PadButton slot);

private:
    void listen(GameObject* row, const std::string& prompt);
    void finish(const std::string& text);
    void refreshLabels();
    void store();
    GameObject* row(const std::string& name) const;
    std::optional<Key> keySlot_;
    std::optional<PadButton> padSlot_;
    Ref<GameObject> row_;  // focused again once the choice is over
    long startFrame_ = -1, unmuteAfter_ = -1;
    double startTime_ = 0;
};

}  // namespace dusk
