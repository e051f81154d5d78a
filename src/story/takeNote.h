#pragma once
// A note lying in the world: `Interact` in range opens it full screen, and
// `Interact` again (not before 2.6 s) puts it away for good.
#include "platform/core/Component.h"

namespace dusk {

class Animator;
class AudioClip;
class AudioSource;

class takeNote : public Behaviour {
public:
    Ref<GameObject> note;
    Ref<GameObject> outline;
    Ref<GameObject> noteUI;
    Ref<GameObject> fButton;
    Ref<Animator> noteAnim;
    Ref<AudioSource> source;
    const AudioClip* take = nullptr;
    const AudioClip* hide = nullptr;
    bool inRange = false;
    bool canClose = false;
    bool closed = false;

    void reflect(FieldVisitor& v) override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    Sequence closeGuard();
};

}  // namespace dusk
