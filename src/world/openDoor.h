#pragma once
// A chained gate. Without its key the chains and padlock rattle (once a
// second at most); with it the gate opens for good in five timed steps, the
// last barrier going at 2.8 s when the walkable-area map is rebuilt.
#include "platform/core/Component.h"

namespace dusk {

class Animator;
class AudioClip;
class NavSurface;
class ParticleEffect;

class openDoor : public Behaviour {
public:
    Ref<GameObject> lock1, lock2;
    Ref<GameObject> collider1, collider2;
    Ref<GameObject> outlineDoor;
    Ref<GameObject> otherChains;
    Ref<Animator> locker;
    Ref<Animator> door1, door2;
    Ref<Animator> chains1, chains2;
    bool haveKey = false;
    Ref<ParticleEffect> spinParcicle, explotionParticule;
    Ref<NavSurface> surface;
    const AudioClip* openSound = nullptr;
    bool canTry = true;
    Ref<Animator> needs;

    void reflect(FieldVisitor& v) override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    void rattle();
    void open();
    void setHighlight(bool on);
};

}  // namespace dusk
