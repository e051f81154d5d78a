#pragma once
// The wardrobe in the cabin: F (or the gamepad's south) near it opens its door
// and the outfit panel; Escape, the gamepad's east, or F once the panel has
// been up 0.2 s close it; walking away always closes it.
#include "platform/core/Component.h"

namespace dusk {

class Animator;
class AudioClip;
class AudioSource;
class playerController;

class closet : public Behaviour {
public:
    Ref<Animator> doorAnim;  // the wardrobe's own, taken at start
    Ref<Animator> closetUIAnim;
    Ref<GameObject> outline;
    Ref<GameObject> closetUI;
    bool doorOpen = false;
    bool atRange = false;
    Ref<AudioSource> closetAudio;  // the wardrobe's own, taken at start
    const AudioClip* open = nullptr;
    const AudioClip* close = nullptr;
    bool onCD = false;   // 0.3 s after an open or Escape press
    bool newCD = false;  // up 0.2 s: F may close it
    bool closetOpen = false;
    Ref<GameObject> uiFirstButton;
    Ref<dusk::playerController> playerController;

    void reflect(FieldVisitor& v) override;
    void start() override;
    void update() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void CloseCloset();

private:
    void openCloset();
    void startCooldown();
    InvokeHandle hidePanel_;
    InvokeHandle fGuard_;
};

}  // namespace dusk
