/*
 * Keeps the shake, brightness, frame-rate and vsync settings in step between their controls, the
 * prefs store and the engine. start reads the store, limits the numbers to their ranges, shows
 * them and applies them. Afterwards each Change method does the same for one setting and also
 * stores it. Controls are optional and are set without notification, so showing a value does not
 * set off another change.
 */
#include "menus/screenSettings.h"

#include <algorithm>

#include "menus/storedSettings.h"
#include "platform/display/WindowState.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/FollowCamera.h"
#include "platform/ui/UI.h"

namespace dusk {
namespace {
const TypeRegistrar<screenSettings> regScreen("screenSettings");
constexpr const char* shakeKey = "cameraShake";
constexpr const char* brightnessKey = "brightness";
constexpr const char* frameRateKey = "frameRateCap";
constexpr const char* vsyncKey = "vsync";
// The veil at the ends of the range: half black at the darkest, a fifth white at the brightest.
constexpr float darkestVeil = 0.5f, brightestVeil = 0.2f;
// Follows the length of the array, so a new choice there widens the clamps below and also moves
// the default, which is the last entry.
constexpr int frameRateCount = static_cast<int>(std::size(screenSettings::frameRateChoices));

// Saves at once after setting, so a slider that reports each movement causes one save per report.
// Without a store nothing is kept.
void storeFloat(const char* key, float v) {
    if (Prefs* p = engine().prefs) {
        p->setFloat(key, v);
        p->save();
    }
}
}  // namespace

void screenSettings::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("shakeSlider", shakeSlider);
    v("brightnessSlider", brightnessSlider);
    v("frameRateDropdown", frameRateDropdown);
    v("vsyncToggle", vsyncToggle);
    v("brightnessOverlay", brightnessOverlay);
    v("shakeStrength", shakeStrength);
    v("brightness", brightness);
    v("frameRate", frameRate);
    v("vsync", vsync);
    v.operation("ChangeShake", [this](float x) { ChangeShake(x); });
    v.operation("ChangeBrightness", [this](float x) { ChangeBrightness(x); });
    v.operation("ChangeFrameRate", [this](int i) { ChangeFrameRate(i); });
    v.operation("ChangeVsync", [this](bool on) { ChangeVsync(on); });
}

void screenSettings::start() {
    // The counter's present value is the baseline; only a move to the background after this point
    // triggers the save in update.
    backgroundedSeen_ = WindowState::backgroundedCount();
    // Stored values are applied without writing them back, so a fresh store stays fresh.
    shakeStrength = std::clamp(storedFloat(shakeKey, 1), 0.0f, 1.0f);
    brightness = std::clamp(storedFloat(brightnessKey, 1), minBrightness, maxBrightness);
    // The clamp keeps a stored index usable for the array below: a stored 7 becomes 2, which is
    // the unlimited entry, and a missing key gives the same.
    frameRate = std::clamp(storedInt(frameRateKey, frameRateCount - 1), 0, frameRateCount - 1);
    // A missing key means on, and so does a stored number other than 0.
    vsync = storedInt(vsyncKey, 1) != 0;
    if (shakeSlider) shakeSlider->setValueWithoutNotify(shakeStrength);
    if (brightnessSlider) brightnessSlider->setValueWithoutNotify(brightness);
    if (frameRateDropdown) {
        frameRateDropdown->setValueWithoutNotify(frameRate);
        frameRateDropdown->refreshShownValue();
    }
    if (vsyncToggle) vsyncToggle->setIsOnWithoutNotify(vsync);
    FollowCamera::setShakeScale(shakeStrength);
    WindowState::setFrameRateCap(frameRateChoices[frameRate]);
    WindowState::setVsync(vsync);
    applyBrightness();
}

void screenSettings::update() {
    // The window went to the background: what was set must be on disk if the game is killed there.
    if (const long n = WindowState::backgroundedCount(); n != backgroundedSeen_) {
        // Remembering the count gives one save per change seen, even if the window went to the
        // background several times between two updates.
        backgroundedSeen_ = n;
        if (Prefs* p = engine().prefs) p->save();
    }
}

// The clamped value goes back into the slider, so a call from elsewhere with 3 shows, stores and
// applies 1.
void screenSettings::ChangeShake(float v) {
    shakeStrength = std::clamp(v, 0.0f, 1.0f);
    if (shakeSlider) shakeSlider->setValueWithoutNotify(shakeStrength);
    storeFloat(shakeKey, shakeStrength);
    FollowCamera::setShakeScale(shakeStrength);
}

void screenSettings::ChangeBrightness(float v) {
    brightness = std::clamp(v, minBrightness, maxBrightness);
    if (brightnessSlider) brightnessSlider->setValueWithoutNotify(brightness);
    storeFloat(brightnessKey, brightness);
    applyBrightness();
}

// The index is limited before it is stored or used, because frameRateChoices is read with it
// directly.
void screenSettings::ChangeFrameRate(int index) {
    frameRate = std::clamp(index, 0, frameRateCount - 1);
    if (frameRateDropdown) {
        frameRateDropdown->setValueWithoutNotify(frameRate);
        frameRateDropdown->refreshShownValue();
    }
    storeInt(frameRateKey, frameRate, true);
    WindowState::setFrameRateCap(frameRateChoices[frameRate]);
}

void screenSettings::ChangeVsync(bool on) {
    vsync = on;
    if (vsyncToggle) vsyncToggle->setIsOnWithoutNotify(on);
    storeInt(vsyncKey, on ? 1 : 0, true);
    WindowState::setVsync(on);
}

// Brightness is imitated with a coloured veil over the picture, and 1 leaves it fully transparent.
// Both formulas turn the distance from 1 into a share of 0 to 1, then scale it by the strongest
// veil on that side.
void screenSettings::applyBrightness() {
    if (!brightnessOverlay) return;
    Image& veil = *brightnessOverlay;
    // The veil covers the full screen, so as a raycast target it would take the pointer from the
    // controls beneath.
    veil.raycastTarget = false;
    if (brightness < 1) {
        // At 0.75 the share is 0.25 / 0.5 = 0.5, giving black at alpha 0.25; at the minimum of 0.5
        // alpha reaches 0.5.
        const float t = (1 - brightness) / (1 - minBrightness);
        veil.color = Color{0, 0, 0, t * darkestVeil};
    } else {
        // At 1.25 the share is 0.25 / 0.5 = 0.5, giving white at alpha 0.1; at exactly 1 it is 0.
        const float t = (brightness - 1) / (maxBrightness - 1);
        veil.color = Color{1, 1, 1, t * brightestVeil};
    }
}

}  // namespace dusk
