#pragma once
// The picture and pacing options of the second options page: camera shake
// strength, brightness, frame-rate cap and vertical sync, kept in the prefs
// store. None of them touches the game's rules, only what is seen and how
// often it is drawn. Also saves the prefs store when the window goes to the
// background, so a phone closing the page loses nothing.
#include "platform/core/Component.h"

namespace dusk {

class Dropdown;
class Image;
class Slider;
class Toggle;

class screenSettings : public Behaviour {
public:
    Ref<Slider> shakeSlider;          // 0..1, full by default
    Ref<Slider> brightnessSlider;     // minBrightness..maxBrightness, neutral (1) by default
    Ref<Dropdown> frameRateDropdown;  // frameRateChoices in order
    Ref<Toggle> vsyncToggle;
    Ref<Image> brightnessOverlay;  // full-screen veil over everything, never hit by the pointer
    float shakeStrength = 1;
    float brightness = 1;
    int frameRate = 2;  // index into frameRateChoices
    bool vsync = true;

    static constexpr float minBrightness = 0.5f, maxBrightness = 1.5f;
    static constexpr int frameRateChoices[] = {30, 60, 0};  // 0: unlimited

    void reflect(FieldVisitor& v) override;
    void start() override;
    void update() override;

    void ChangeShake(float v);
    void ChangeBrightness(float v);
    void ChangeFrameRate(int index);
    void ChangeVsync(bool on);

private:
    void applyBrightness();
    long backgroundedSeen_ = 0;
};

}  // namespace dusk
