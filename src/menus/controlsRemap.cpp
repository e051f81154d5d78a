/*
 * Lets the player rebind keys and pad buttons, one slot at a time. ListenKey() or ListenPad()
 * picks the slot and listen() mutes the bindings; update() then waits for a press, binds and
 * stores it, and finish() ends the wait. The mute outlasts the choice until a later frame, when
 * update() lifts it and gives focus back to the row. Slots are identified by their shipped key or
 * button, whatever they are bound to now, and rows, messages and actionOf() all rely on that.
 */
#include "menus/controlsRemap.h"

#include "input/PromptGlyphs.h"
#include "menus/storedSettings.h"
#include "platform/core/Log.h"
#include "platform/input/InputState.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UI.h"

namespace dusk {
namespace {
const TypeRegistrar<controlsRemap> regRemap("controlsRemap");
constexpr const char* keysKey = "keyBindings";
constexpr const char* padsKey = "padBindings";

// A reference to the bindings in the engine's input state, so a change made through it takes
// effect without a copy back.
KeyBindings& bindings() { return engine().input().bindings; }

void storeText(const char* key, const std::string& text) {
    Prefs* p = engine().prefs;
    if (!p) return;
    // The shipped keys need no entry: a fresh store stays fresh.
    if (text.empty())
        p->deleteKey(key);
    else
        p->setString(key, text);
    p->save();
}

// Built from the slot, not from the key bound to it: the F slot keeps the row "Key_F" after it is
// bound to G. The objects under page must carry these names.
std::string keyRowName(Key slot) { return std::string("Key_") + keyName(slot); }
std::string padRowName(PadButton slot) { return std::string("Pad_") + padButtonName(slot); }
}  // namespace

// The case is the shipped key, which stands for the action. A slot missing here would appear as
// "?" in the page's messages.
const char* controlsRemap::actionOf(Key slot) {
    switch (slot) {
        case Key::W:
            return "MOVE UP";
        case Key::S:
            return "MOVE DOWN";
        case Key::A:
            return "MOVE LEFT";
        case Key::D:
            return "MOVE RIGHT";
        case Key::Up:
            return "MOVE UP (2ND KEY)";
        case Key::Down:
            return "MOVE DOWN (2ND KEY)";
        case Key::Left:
            return "MOVE LEFT (2ND KEY)";
        case Key::Right:
            return "MOVE RIGHT (2ND KEY)";
        case Key::F:
            return "INTERACT / PLANT";
        case Key::Space:
            return "WATER / HARVEST";
        case Key::LeftShift:
            return "RUN";
        case Key::R:
            return "LANTERN";
        case Key::Tab:
            return "HOTBAR";
        case Key::Escape:
            return "PAUSE / CLOSE";
        case Key::P:
            return "HIDE HUD";
        case Key::Backspace:
            return "DELETE SAVE";
        default:
            return "?";
    }
}

const char* controlsRemap::actionOf(PadButton slot) {
    switch (slot) {
        case PadButton::South:
            return "INTERACT / WATER";
        case PadButton::West:
            return "PLANT";
        case PadButton::East:
            return "RUN / CLOSE";
        case PadButton::North:
            return "LANTERN";
        case PadButton::Select:
            return "HOTBAR";
        case PadButton::Start:
            return "PAUSE";
        default:
            return "?";
    }
}

void controlsRemap::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("page", page);
    v("message", message);
    v("listenSeconds", listenSeconds);
    v("listening", listening);
    v.operation("ListenKey", [this](std::string slot) { ListenKey(slot); });
    v.operation("ListenPad", [this](std::string slot) { ListenPad(slot); });
    v.operation("ResetBindings", [this] { ResetBindings(); });
}

void controlsRemap::start() {
    // Stored choices are applied without writing them back; a bad entry keeps the shipped keys and says why.
    if (Prefs* p = engine().prefs) {
        // Keys and pad buttons are loaded separately, so a bad entry for one does not stop the
        // other from being applied.
        std::string error;
        if (p->hasKey(keysKey) && !bindings().setKeysText(p->getString(keysKey), error))
            log(std::string("prefs ") + keysKey + ": " + error + "; the shipped keys are used");
        if (p->hasKey(padsKey) && !bindings().setPadsText(p->getString(padsKey), error))
            log(std::string("prefs ") + padsKey + ": " + error + "; the shipped buttons are used");
    }
    refreshLabels();
}

// Looks at the direct children of page and returns the first match, or null when the page is not
// set or has no such row; callers accept null.
GameObject* controlsRemap::row(const std::string& name) const {
    if (!page) return nullptr;
    for (GameObject* child : page->children())
        if (child->name == name) return child;
    return nullptr;
}

// Rewrites every row from the current bindings, which also replaces the "..." of a row that was
// waiting. A row without a "Label" child or a Text is passed over.
void controlsRemap::refreshLabels() {
    const int scheme = controlScheme();
    auto write = [this](const std::string& rowName, const std::string& text) {
        GameObject* r = row(rowName);
        if (!r) return;
        for (GameObject* child : r->children())
            if (child->name == "Label")
                if (Text* t = child->getComponent<Text>()) t->text = text;
    };
    for (Key slot : KeyBindings::keySlots()) write(keyRowName(slot), keyLabel(bindings().key(slot)));
    for (PadButton slot : KeyBindings::padSlots()) {
        // Scheme 0 borrows the glyph style of scheme 1, while 1 and 2 use their own; a negative
        // glyph leaves the name alone.
        const PadButton b = bindings().pad(slot);
        // The pad glyph of the chosen style beside the name, where there is one.
        const int glyph = padGlyph(b, scheme == 0 ? 1 : scheme);
        write(padRowName(slot), padLabel(b) + (glyph >= 0 ? " " + spriteTag(glyph) : ""));
    }
}

// Needs keySlot_ or padSlot_ set by the caller. A null row is accepted: the choice still runs,
// without the "..." and without focus to restore.
void controlsRemap::listen(GameObject* r, const std::string& prompt) {
    listening = true;
    row_ = Ref<GameObject>(r);
    startFrame_ = engine().time().frameCount();
    // Real time, so the wait is measured apart from game time.
    startTime_ = engine().time().realtime();
    // Drops an unmute still pending from a choice that has just finished; otherwise update() would
    // unmute the bindings in the middle of this wait.
    unmuteAfter_ = -1;
    // The awaited press is the player's: neither the game's actions nor the menu's focus take it.
    bindings().setMuted(true);
    UISystem::clearSelection();
    if (r)
        for (GameObject* child : r->children())
            if (child->name == "Label")
                if (Text* t = child->getComponent<Text>()) t->text = "...";
    if (message) message->text = prompt;
}

void controlsRemap::ListenKey(const std::string& name) {
    const Key slot = keyFromName(name);
    // Checked before any state changes, so a wrong name leaves a choice already in progress as it
    // was.
    if (!KeyBindings::isSlot(slot)) {
        log("controlsRemap: \"" + name + "\" is not a key the game binds");
        return;
    }
    refreshLabels();  // a choice cut short by another shows its key again
    keySlot_ = slot;
    // One of the two slots is set at a time. update() looks at keySlot_ first, so a leftover key
    // slot would hide a pad choice.
    padSlot_.reset();
    listen(row(keyRowName(slot)), std::string("Press a key for ") + actionOf(slot));
}

void controlsRemap::ListenPad(const std::string& name) {
    bool ok = false;
    const PadButton slot = padButtonFromName(name, &ok);
    if (!ok || !KeyBindings::isSlot(slot)) {
        log("controlsRemap: \"" + name + "\" is not a gamepad button the game binds");
        return;
    }
    refreshLabels();
    padSlot_ = slot;
    keySlot_.reset();
    listen(row(padRowName(slot)), std::string("Press a gamepad button for ") + actionOf(slot));
}

// Call it after bind(), since refreshLabels() shows what the bindings hold now. row_ is kept so
// that update() can focus it once the mute ends.
void controlsRemap::finish(const std::string& text) {
    listening = false;
    keySlot_.reset();
    padSlot_.reset();
    // Muted to the end of this frame: the press that chose must not also act (pause, submit, move focus).
    unmuteAfter_ = engine().time().frameCount();
    if (message) message->text = text;
    refreshLabels();
}

void controlsRemap::store() {
    storeText(keysKey, bindings().keysText());
    storeText(padsKey, bindings().padsText());
}

void controlsRemap::update() {
    const long frame = engine().time().frameCount();
    // Stands before the listening test because finish() has already cleared that flag. A choice
    // made in frame 100 is unmuted by the first update of a later frame, normally 101.
    if (unmuteAfter_ >= 0 && frame > unmuteAfter_) {
        unmuteAfter_ = -1;
        bindings().setMuted(false);
        // A row hidden in the meantime gets no focus.
        if (row_ && row_->activeInHierarchy()) UISystem::setSelected(row_.get());
    }
    if (!listening) return;
    if (!page || !page->activeInHierarchy()) {
        // The page was left (Back, or the menu closed): nothing chosen.
        listening = false;
        keySlot_.reset();
        padSlot_.reset();
        // Unmuted at once, as no press was taken here that would have to be swallowed; without
        // this the game would stay deaf to its bindings.
        bindings().setMuted(false);
        refreshLabels();
        return;
    }
    if (frame == startFrame_) return;  // the press that opened the choice
    const InputState& in = engine().input();
    const InputState::Gamepad* pad = in.gamepad();
    std::optional<Key> keyDown;
    // Counting starts at 1, so key value 0 is not taken as a choice. When several keys go down in
    // one frame, the lowest value wins.
    for (size_t k = 1; k < InputState::kKeys && !keyDown; ++k)
        if (in.keyDown(static_cast<Key>(k))) keyDown = static_cast<Key>(k);
    std::optional<PadButton> padDown;
    // Without a gamepad the loop does not run and padDown stays empty.
    for (size_t b = 0; pad && b < InputState::kPad && !padDown; ++b)
        if (pad->pressed(static_cast<PadButton>(b))) padDown = static_cast<PadButton>(b);

    if (keySlot_) {
        const Key slot = *keySlot_;
        // Read before bind(), which overwrites it: this is the key the other action receives in a
        // swap. With shipped keys, pressing R for the F slot gives R to INTERACT / PLANT and F to
        // LANTERN.
        const Key was = bindings().key(slot);
        // The choice stays open after such a press, but startTime_ is not renewed, so the time
        // limit keeps running.
        if (keyDown && (*keyDown == Key::F11 || *keyDown == Key::F12)) {
            // The window's own keys (full screen, screenshot) would do both: ask for another.
            if (message) message->text = keyLabel(*keyDown) + " belongs to the window: press another key";
        } else if (keyDown) {
            const std::optional<Key> other = bindings().bind(slot, *keyDown);
            std::string text = std::string(actionOf(slot)) + ": " + keyLabel(*keyDown);
            if (other) text += ". " + std::string(actionOf(*other)) + " had it and takes " + keyLabel(was);
            store();
            finish(text);
        } else if (padDown || engine().time().realtime() - startTime_ > listenSeconds) {
            // Reached by a press on the other device, which serves as a cancel, or after more than
            // listenSeconds; nothing is bound or stored.
            finish(std::string("Nothing chosen: ") + actionOf(slot) + " stays " + keyLabel(was));
        }
    } else if (padSlot_) {
        // Mirrors the key case with the roles of the devices exchanged; no pad button is reserved.
        const PadButton slot = *padSlot_;
        const PadButton was = bindings().pad(slot);
        if (padDown) {
            const std::optional<PadButton> other = bindings().bind(slot, *padDown);
            std::string text = std::string(actionOf(slot)) + ": " + padLabel(*padDown);
            if (other) text += ". " + std::string(actionOf(*other)) + " had it and takes " + padLabel(was);
            store();
            finish(text);
        } else if (keyDown || engine().time().realtime() - startTime_ > listenSeconds) {
            finish(std::string("Nothing chosen: ") + actionOf(slot) + " stays " + padLabel(was));
        }
    }
}

void controlsRemap::ResetBindings() {
    // Ends an open choice first, or the next press would be bound over the keys just restored. Its
    // empty message is replaced below.
    if (listening) finish("");
    bindings().resetKeys();
    bindings().resetPads();
    store();
    refreshLabels();
    if (message) message->text = "Keys and buttons are back to the shipped ones";
}

}  // namespace dusk
