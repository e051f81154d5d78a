#pragma once
// Display modes: what the screen offers, the current one, full screen. The
// desktop backend installs itself through setBackend; without one a headless
// display with a fixed (test-configurable) list answers.
#include <string>
#include <vector>

namespace dusk {

struct DisplayMode {
    int width = 0, height = 0, refreshRate = 0;
    bool operator==(const DisplayMode&) const = default;
};

class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;
    virtual std::vector<DisplayMode> modes() const = 0;
    virtual DisplayMode current() const = 0;
    virtual bool fullScreen() const = 0;
    // False when the mode cannot be set (nothing changes then).
    virtual bool setMode(int width, int height, int refreshRate, bool fullScreen) = 0;
};

class HeadlessDisplay final : public DisplayBackend {
public:
    HeadlessDisplay();
    std::vector<DisplayMode> modes() const override { return modes_; }
    DisplayMode current() const override { return current_; }
    bool fullScreen() const override { return fullScreen_; }
    bool setMode(int width, int height, int refreshRate, bool fullScreen) override;

    // Tests shape the screen; the first mode becomes current unless `current` is given.
    void configure(std::vector<DisplayMode> modes, bool fullScreen = true);
    void configure(std::vector<DisplayMode> modes, DisplayMode current, bool fullScreen);
    void reset();

private:
    std::vector<DisplayMode> modes_;
    DisplayMode current_;
    bool fullScreen_ = true;
};

class Display {
public:
    // Modes in the order the screen reports them.
    static std::vector<DisplayMode> modes();
    static DisplayMode current();
    static bool fullScreen();
    // Logs and returns false for a non-positive size or a mode the backend refuses.
    static bool setMode(int width, int height, int refreshRate, bool fullScreen);
    static bool setFullScreen(bool on);

    // Null puts the headless display back.
    static void setBackend(DisplayBackend* backend);
    static DisplayBackend& backend();
    static HeadlessDisplay& headless();
};

}  // namespace dusk
