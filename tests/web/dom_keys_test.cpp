// The browser's names for keys and pad buttons, and its stick values, as the game reads them.
#include <gtest/gtest.h>

#include "platform/web/DomKeys.h"

namespace dusk::web {
namespace {

// Checks the translation of browser input into the game's own terms through three functions: key
// codes to keys, standard button indexes to pad buttons, and raw stick axes to a direction vector.
// They are called here with plain values and no browser or engine, so the tests are independent of
// each other and of order.
TEST(DomKeys, KeysByTheirPlaceOnTheKeyboard) {
    // A DOM code names the key's position, not the letter it types: KeyW is the same place on a
    // French keyboard, where it types Z. Left and right Shift stay distinct, while both Enter keys
    // map to one.
    const struct {
        const char* code;
        Key key;
    } cases[] = {
        {"KeyW", Key::W},
        {"KeyA", Key::A},
        {"KeyZ", Key::Z},
        {"Digit0", Key::Num0},
        {"Digit1", Key::Num1},
        {"Digit9", Key::Num9},
        {"F1", Key::F1},
        {"F12", Key::F12},
        {"Space", Key::Space},
        {"ShiftLeft", Key::LeftShift},
        {"ShiftRight", Key::RightShift},
        {"ControlLeft", Key::LeftCtrl},
        {"AltRight", Key::RightAlt},
        {"Escape", Key::Escape},
        {"Enter", Key::Enter},
        {"NumpadEnter", Key::Enter},
        {"Backspace", Key::Backspace},
        {"Tab", Key::Tab},
        {"ArrowUp", Key::Up},
        {"ArrowLeft", Key::Left},
        {"Delete", Key::Delete},
    };
    for (const auto& c : cases) EXPECT_EQ(keyFromDomCode(c.code), c.key) << c.code;
}

TEST(DomKeys, KeysTheGameDoesNotReadAreUnknown) {
    // Many of these are near misses of accepted names, such as a missing or second letter, the
    // wrong case, or F0 and F13 on either side of the F range. A parser that checked only the
    // prefix would let them through.
    for (const char* code : {"", "Key", "KeyAB", "Keyw", "Digit", "Digit10", "Digita", "F0", "f1", "F13", "F", "Fn",
                             "Numpad5", "MetaLeft", "Semicolon", "space", "Unidentified"})
        EXPECT_EQ(keyFromDomCode(code), Key::Unknown) << '"' << code << '"';
}

TEST(DomKeys, StandardPadButtonsByIndex) {
    // Indexes 6 and 7 are the analogue triggers in the standard layout and are not reported as
    // buttons. In rows marked false the button is a filler and is not compared.
    const struct {
        int index;
        bool read;
        PadButton button;
    } cases[] = {
        {0, true, PadButton::South},      {1, true, PadButton::East},         {2, true, PadButton::West},
        {3, true, PadButton::North},      {4, true, PadButton::LeftShoulder}, {5, true, PadButton::RightShoulder},
        {6, false, PadButton::South},     {7, false, PadButton::South},       {8, true, PadButton::Select},
        {9, true, PadButton::Start},      {10, true, PadButton::LeftStick},   {11, true, PadButton::RightStick},
        {12, true, PadButton::DpadUp},    {13, true, PadButton::DpadDown},    {14, true, PadButton::DpadLeft},
        {15, true, PadButton::DpadRight}, {16, false, PadButton::South},      {-1, false, PadButton::South},
    };
    for (const auto& c : cases) {
        // Starting from the opposite of the expected answer proves that the function writes ok
        // both on success and on failure.
        bool ok = !c.read;
        const PadButton b = padButtonFromStandard(c.index, &ok);
        EXPECT_EQ(ok, c.read) << c.index;
        if (c.read) {
            EXPECT_EQ(b, c.button) << c.index;
        }
    }
}

TEST(DomKeys, SticksTurnUpPositiveWithADeadZoneAndTheirFullRange) {
    EXPECT_EQ(stickFromGamepad(0.1, -0.15), Vec2{});  // resting thumbs drift a little
    // Browser axes grow downwards, so pushing up gives -1 and the sign of y has to be turned.
    const Vec2 up = stickFromGamepad(0, -1);
    EXPECT_FLOAT_EQ(up.x, 0);
    EXPECT_FLOAT_EQ(up.y, 1);
    const Vec2 justPast = stickFromGamepad(0.25, 0);
    // With a dead zone of 0.2 this is (0.25 - 0.2) / (1 - 0.2) = 0.0625, so movement grows from
    // zero instead of jumping to 0.25.
    EXPECT_NEAR(justPast.x, 0.0625f, 1e-5f);  // the live range starts at the dead zone's edge
    const Vec2 corner = stickFromGamepad(1, 1);
    // The raw vector has length 1.41 and is cut back to 1 while keeping its direction.
    EXPECT_NEAR(corner.length(), 1.0f, 1e-5f);  // no faster on the diagonal
    EXPECT_GT(corner.x, 0);
    EXPECT_LT(corner.y, 0);
    const Vec2 wild = stickFromGamepad(7, 0);  // a pad reporting past its range
    EXPECT_FLOAT_EQ(wild.x, 1);
}

}  // namespace
}  // namespace dusk::web
