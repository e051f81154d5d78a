#pragma once
// The lantern the player carries and the oil gauge that feeds it: `lantern`
// toggles on release of the `Lantern` action and fades its light, `oilBar`
// burns oil while the lantern is out and says when none is left.
#include "platform/core/Component.h"

namespace dusk {

class Animator;
class AudioClip;
class AudioSource;
class Light;
class Slider;
class Sprite;
class oilBar;
class playerController;

class lantern : public Behaviour {
public:
    bool lanternUnequipped = true;
    Ref<Light> lanternLight;
    float intensityOff = 0, intensityOn = 3;
    float switchTime = 0.5f;
    Ref<Animator> player;
    Ref<GameObject> oilManager;
    Ref<GameObject> lanternImg, lanternLightImg;
    const Sprite* lanternOn = nullptr;
    const Sprite* lanternOff = nullptr;
    bool emptyOil = false;
    const AudioClip* lanternEquipSFX = nullptr;
    const AudioClip* lanternUnequipSFX = nullptr;
    const AudioClip* lanternLightOnSFX = nullptr;
    Ref<AudioSource> lanternSFX, lanternLightOn, lanternEmptyOil;
    Ref<dusk::playerController> playerController;
    bool deathHandled = false;

    void reflect(FieldVisitor& v) override;
    void start() override;
    void update() override;

    // Oil was bought: the lit look comes back, and the light too if the lantern is out.
    void refillOil();

private:
    void startLightOn();
    void startLightOff();
    // Ends on `end` exactly; the light-on fade blends towards `intensityOn` yet lands on 3.
    Sequence fadeLight(float target, float end);
    Ref<dusk::oilBar> oil_;
};

class oilBar : public Behaviour {
public:
    float oilAmount = 100;
    float maxOil = 100;
    float wastePerSecond = 1;
    Ref<Slider> oilSlider;
    float lerpSpeed = 0;
    Ref<GameObject> player;
    bool empty = false;
    Ref<GameObject> oilEdge;

    void reflect(FieldVisitor& v) override;
    void start() override;
    void update() override;

    // The shop's oil purchase.
    void oilBarRefill();

private:
    Ref<dusk::lantern> lantern_;
};

}  // namespace dusk
