// Display modes: the headless list, setting a mode, the backend hook.
#include "platform/display/Display.h"

#include <gtest/gtest.h>

#include "support/Harness.h"

namespace dusk {
namespace {

// Checks the display mode functions with no real screen, first against the built-in headless list
// and then against a backend that refuses everything. The backend pointer and the headless state
// are shared by the whole process, so the fixture unhooks the one and resets the other after each
// test; otherwise a mode set in one test would carry into the next.
class DisplayTest : public ::testing::Test {
protected:
    void TearDown() override {
        Display::setBackend(nullptr);
        Display::headless().reset();
    }
    test::Harness h;
};

TEST_F(DisplayTest, HeadlessListIsConfigurable) {
    const std::vector<DisplayMode> modes{{800, 600, 60}, {1280, 720, 75}, {1920, 1080, 75}};
    Display::headless().configure(modes, DisplayMode{1280, 720, 75}, false);
    EXPECT_EQ(Display::modes(), modes);
    EXPECT_EQ(Display::current(), (DisplayMode{1280, 720, 75}));
    EXPECT_FALSE(Display::fullScreen());
    Display::headless().configure({{640, 480, 60}});
    EXPECT_EQ(Display::current(), (DisplayMode{640, 480, 60})) << "the first mode is current by default";
    EXPECT_TRUE(Display::fullScreen());
}

TEST_F(DisplayTest, SetModeAndFullScreen) {
    struct Case {
        int w, h, hz;
        bool full, ok;
        DisplayMode expected;
    };
    // The rows run in order on the same state. The two refused rows expect 1600 x 900 because that
    // is what the second row left behind.
    const Case cases[] = {
        {1280, 720, 60, true, true, {1280, 720, 60}},
        {1600, 900, 0, false, true, {1600, 900, 60}},  // 0 keeps the refresh rate
        {0, 720, 60, true, false, {1600, 900, 60}},
        {1280, -1, 60, true, false, {1600, 900, 60}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Display::setMode(c.w, c.h, c.hz, c.full), c.ok) << c.w << "x" << c.h;
        EXPECT_EQ(Display::current(), c.expected) << c.w << "x" << c.h;
    }
    EXPECT_TRUE(h.logged("Display: refused mode 0 x 720 @ 60 full screen (size must be positive)"));
    // The second row chose windowed. The refused rows asked for full screen, and that part of the
    // request is dropped too.
    EXPECT_FALSE(Display::fullScreen());
    EXPECT_TRUE(Display::setFullScreen(true));
    EXPECT_TRUE(Display::fullScreen());
    EXPECT_EQ(Display::current(), (DisplayMode{1600, 900, 60})) << "full screen keeps the resolution";
}

// Counts the calls so the test can tell a refusal by the backend from a request that never reached
// it.
class RefusingBackend final : public DisplayBackend {
public:
    std::vector<DisplayMode> modes() const override { return {{320, 200, 70}}; }
    DisplayMode current() const override { return {320, 200, 70}; }
    bool fullScreen() const override { return true; }
    bool setMode(int, int, int, bool) override {
        ++calls;
        return false;
    }
    int calls = 0;
};

TEST_F(DisplayTest, BackendHookAnswersAndRefusalsAreLogged) {
    RefusingBackend backend;
    Display::setBackend(&backend);
    EXPECT_EQ(Display::modes(), (std::vector<DisplayMode>{{320, 200, 70}}));
    EXPECT_FALSE(Display::setMode(640, 480, 60, true));
    EXPECT_EQ(backend.calls, 1);
    EXPECT_TRUE(h.logged("Display: the screen does not offer 640 x 480 @ 60 full screen"));
    // The backend is a local of this test, so it is unhooked before it goes out of scope.
    Display::setBackend(nullptr);
    EXPECT_EQ(&Display::backend(), &Display::headless());
}

}  // namespace
}  // namespace dusk
