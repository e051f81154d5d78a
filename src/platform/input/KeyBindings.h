#pragma once
// The player's choice of keys and gamepad buttons. The game names every input
// it reads by the key or button it ships with (F, Space, pad South...), its
// slot; a binding says which physical key or button stands for a slot now.
// Binding a key another slot holds swaps the two, so no slot is ever left
// without a key and no key ever stands for two slots.
//
// Only the game's actions read through the bindings; menu navigation keeps
// the physical arrows, Enter, Escape, d-pad, South and East, so a player can
// never lock themselves out of the menus.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Keys.h"

namespace dusk {

class KeyBindings {
public:
    // The slots, in the order the controls page lists them.
    static std::span<const Key> keySlots();
    static std::span<const PadButton> padSlots();
    static bool isSlot(Key k);
    static bool isSlot(PadButton b);

    // What stands for the slot now; a key that is no slot stands for itself.
    Key key(Key slot) const;
    PadButton pad(PadButton slot) const;
    // The slot a physical key or button stands for now, if any.
    std::optional<Key> slotOf(Key physical) const;
    std::optional<PadButton> slotOf(PadButton physical) const;

    // Binds `slot` to `physical`. When another slot held it, that slot gets
    // `slot`'s old key and is returned. Not a slot, or Unknown: nothing changes.
    std::optional<Key> bind(Key slot, Key physical);
    std::optional<PadButton> bind(PadButton slot, PadButton physical);
    void resetKeys();
    void resetPads();
    bool keysAreDefault() const;
    bool padsAreDefault() const;

    // Rises with every change, for labels that show the keys.
    unsigned version() const { return version_; }

    // While muted (a key is being chosen) the game's actions read nothing.
    bool muted() const { return muted_; }
    void setMuted(bool on) { muted_ = on; }

    // The changed slots as text, "F=E Space=F" ("" when all are default), and back.
    // A text that does not parse, or names a key twice, leaves the bindings alone
    // and says why in `error`.
    std::string keysText() const;
    std::string padsText() const;
    bool setKeysText(std::string_view text, std::string& error);
    bool setPadsText(std::string_view text, std::string& error);

private:
    std::vector<Key> keys_ = defaultKeys();
    std::vector<PadButton> pads_ = defaultPads();
    unsigned version_ = 0;
    bool muted_ = false;
    static std::vector<Key> defaultKeys();
    static std::vector<PadButton> defaultPads();
};

// A key's name as a player reads it on a key cap: "ESC", "SPACE", "L-SHIFT", "E".
std::string keyLabel(Key k);
// A pad button's name as printed on most pads' diagrams: "SOUTH", "START", "D-PAD UP".
std::string padLabel(PadButton b);

}  // namespace dusk
