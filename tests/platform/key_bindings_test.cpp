// The player's keys: a binding swaps with the slot that held the key, so no
// slot is ever without one; the stored text reads back exactly and a bad one
// changes nothing; the input state's movement axes and virtual buttons follow
// the bound keys while the raw keys (menus) stay as pressed.
#include <gtest/gtest.h>

#include "platform/input/InputState.h"
#include "platform/input/KeyBindings.h"

namespace dusk {
namespace {

// Every slot has exactly one key, and no key stands for two slots.
void expectOneKeyEach(const KeyBindings& b) {
    // The round trip from slot to key and back proves the keys are distinct. If two slots held the
    // same key, slotOf could name only one of them, and the comparison would fail for the other.
    for (Key slot : KeyBindings::keySlots()) {
        EXPECT_NE(b.key(slot), Key::Unknown);
        EXPECT_EQ(b.slotOf(b.key(slot)), slot) << keyName(slot);
    }
    for (PadButton slot : KeyBindings::padSlots()) EXPECT_EQ(b.slotOf(b.pad(slot)), slot) << padButtonName(slot);
}

TEST(KeyBindings, ShippedKeysStandForThemselves) {
    KeyBindings b;
    for (Key slot : KeyBindings::keySlots()) EXPECT_EQ(b.key(slot), slot);
    for (PadButton slot : KeyBindings::padSlots()) EXPECT_EQ(b.pad(slot), slot);
    EXPECT_EQ(b.key(Key::Enter), Key::Enter) << "a key that is no slot is itself";
    // slotOf gives an empty result for a key that stands for nothing. E is neither a slot nor
    // bound to one here.
    EXPECT_FALSE(b.slotOf(Key::E));
    EXPECT_TRUE(b.keysAreDefault());
    EXPECT_EQ(b.keysText(), "");
    EXPECT_EQ(b.padsText(), "");
}

TEST(KeyBindings, AFreeKeyIsTakenAndAUsedOneIsSwapped) {
    KeyBindings b;
    // bind returns the slot that had to give up its key, so an empty result means nobody lost one.
    EXPECT_FALSE(b.bind(Key::F, Key::E)) << "E was free";
    EXPECT_EQ(b.key(Key::F), Key::E);
    EXPECT_FALSE(b.slotOf(Key::F)) << "F now stands for nothing";
    // Taken after the first bind, so the later comparison measures the swap alone.
    const unsigned v = b.version();
    // Water takes E from Interact; Interact gets Water's Space: nothing is lost.
    EXPECT_EQ(b.bind(Key::Space, Key::E), Key::F);
    // Traced: before the swap F holds E and Space holds Space; after it Space holds E and F holds
    // Space.
    EXPECT_EQ(b.key(Key::Space), Key::E);
    EXPECT_EQ(b.key(Key::F), Key::Space);
    EXPECT_GT(b.version(), v);
    expectOneKeyEach(b);
    // Only slots that differ from their shipped key are written, here two.
    EXPECT_EQ(b.keysText(), "F=Space Space=E");
    // The key a slot already has changes nothing.
    const unsigned same = b.version();
    // An empty result also comes back when a free key is taken, so only the version tells that
    // nothing happened.
    EXPECT_FALSE(b.bind(Key::Space, Key::E));
    EXPECT_EQ(b.version(), same);
    // Not a slot, or not a key: nothing changes.
    EXPECT_FALSE(b.bind(Key::Enter, Key::Q));
    EXPECT_FALSE(b.bind(Key::R, Key::Unknown));
    EXPECT_EQ(b.key(Key::R), Key::R);
    EXPECT_EQ(b.version(), same);
    b.resetKeys();
    EXPECT_TRUE(b.keysAreDefault());
}

TEST(KeyBindings, PadButtonsSwapTheSameWay) {
    KeyBindings b;
    EXPECT_EQ(b.bind(PadButton::South, PadButton::West), PadButton::West);
    EXPECT_EQ(b.pad(PadButton::South), PadButton::West);
    EXPECT_EQ(b.pad(PadButton::West), PadButton::South);
    // RightShoulder was free, so Start simply moves to it and the South and West swap stays as it
    // was.
    EXPECT_FALSE(b.bind(PadButton::Start, PadButton::RightShoulder));
    expectOneKeyEach(b);
    EXPECT_EQ(b.padsText(), "South=West West=South Start=RightShoulder");
    EXPECT_TRUE(b.keysAreDefault()) << "pads and keys are apart";
    b.resetPads();
    EXPECT_TRUE(b.padsAreDefault());
}

TEST(KeyBindings, StoredTextReadsBackAndABadOneChangesNothing) {
    KeyBindings b;
    b.bind(Key::W, Key::I);
    b.bind(Key::Escape, Key::P);  // swaps with Hide HUD
    b.bind(PadButton::East, PadButton::LeftShoulder);
    KeyBindings restored;
    std::string error;
    // Clashes are judged on the finished set, not entry by entry. Half of the Escape and P swap
    // would clash on its own, as F=Space does below, yet the pair is accepted.
    ASSERT_TRUE(restored.setKeysText(b.keysText(), error)) << error;
    ASSERT_TRUE(restored.setPadsText(b.padsText(), error)) << error;
    // Slots the text leaves out are compared too; they must stand at their shipped keys.
    for (Key slot : KeyBindings::keySlots()) EXPECT_EQ(restored.key(slot), b.key(slot)) << keyName(slot);
    for (PadButton slot : KeyBindings::padSlots()) EXPECT_EQ(restored.pad(slot), b.pad(slot));

    struct Bad {
        const char* text;
        const char* why;
    };
    // F=Space fails because Space is not mentioned and so keeps its own key, leaving two slots on
    // one key.
    const Bad keys[] = {
        {"F=", "is not SLOT=KEY"},           {"F", "is not SLOT=KEY"},
        {"Enter=F", "not a bindable input"}, {"F=Banana", "not a key or button name"},
        {"F=E F=Q", "bound twice"},          {"F=Space", "stands for both"},
    };
    for (const Bad& bad : keys) {
        KeyBindings k;
        // A binding made beforehand shows that a refused text keeps the earlier state and does not
        // fall back to the shipped keys.
        k.bind(Key::R, Key::T);
        std::string why;
        EXPECT_FALSE(k.setKeysText(bad.text, why)) << bad.text;
        EXPECT_NE(why.find(bad.why), std::string::npos) << bad.text << ": " << why;
        EXPECT_EQ(k.key(Key::R), Key::T) << "left alone: " << bad.text;
        // The text "F=E F=Q" starts with a valid entry; F still being F shows that it was not
        // applied before the error was found.
        EXPECT_EQ(k.key(Key::F), Key::F);
    }
    KeyBindings p;
    EXPECT_FALSE(p.setPadsText("South=Nope", error));
    EXPECT_FALSE(p.setPadsText("DpadUp=South", error)) << "the d-pad is the menus' and no slot";
    EXPECT_TRUE(p.padsAreDefault());
}

TEST(KeyBindings, NamesAsOnAKeyCap) {
    const std::pair<Key, const char*> keys[] = {
        {Key::Escape, "ESC"}, {Key::LeftShift, "L-SHIFT"},   {Key::Space, "SPACE"}, {Key::E, "E"},
        {Key::Num7, "7"},     {Key::Backspace, "BACKSPACE"}, {Key::Up, "UP"},       {Key::F5, "F5"}};
    // Labels are what the player reads and differ from the names used in the stored text, which
    // writes Space where the label is SPACE.
    for (auto [k, name] : keys) EXPECT_EQ(keyLabel(k), name);
    EXPECT_EQ(padLabel(PadButton::South), "SOUTH");
    EXPECT_EQ(padLabel(PadButton::DpadLeft), "D-PAD LEFT");
    EXPECT_EQ(padLabel(PadButton::RightShoulder), "R-SHOULDER");
}

TEST(KeyBindings, AxesAndVirtualButtonsFollowTheBoundKeysRawKeysStay) {
    InputState in;
    in.bindings.bind(Key::W, Key::I);
    in.bindings.bind(Key::Escape, Key::Q);
    // E belongs to Interact from here on, and the Plant button below is read through that slot.
    in.bindings.bind(Key::F, Key::E);
    in.setKey(Key::I, true);
    in.setKey(Key::Q, true);
    in.setKey(Key::E, true);
    in.beginFrame();
    EXPECT_FLOAT_EQ(in.axisRaw(Axis::Vertical), 1) << "I moves up now";
    EXPECT_TRUE(in.buttonDown(VirtualButton::Start)) << "Q pauses now";
    EXPECT_TRUE(in.button(VirtualButton::Plant)) << "the held plant button follows Interact's key";
    EXPECT_TRUE(in.keyDown(Key::Q)) << "the raw key is as pressed";
    // The bound keys are released and the shipped ones pressed before the same beginFrame, so
    // whatever is still active in that frame could come only from W or Escape.
    in.setKey(Key::I, false);
    in.setKey(Key::Q, false);
    in.setKey(Key::E, false);
    in.setKey(Key::W, true);
    in.setKey(Key::Escape, true);
    in.beginFrame();
    EXPECT_FLOAT_EQ(in.axisRaw(Axis::Vertical), 0) << "W moves nothing any more";
    EXPECT_FALSE(in.button(VirtualButton::Start)) << "nor does Escape pause";
    EXPECT_TRUE(in.key(Key::Escape)) << "but menus still see it";
    in.reset();
    EXPECT_EQ(in.bindings.key(Key::W), Key::I) << "a reset of the devices keeps the player's keys";
}

}  // namespace
}  // namespace dusk
