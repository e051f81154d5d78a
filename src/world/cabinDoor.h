#pragma once
// The cabin door: it opens by itself when the player (or a clown) reaches a
// side trigger while it is shut, stays open while the player stands in the
// doorway, and closes behind the player. The two side triggers always agree
// on `closed`; the doorway trigger tells both when the player is in it.
#include "platform/core/Component.h"

namespace dusk {

class Animator;
class AudioClip;
class AudioSource;

class cabinDoor : public Behaviour {
public:
    Ref<Animator> door;
    Ref<GameObject> interiorTrigger;
    Ref<AudioSource> source;
    const AudioClip* openDoorSfx = nullptr;
    const AudioClip* closeDoorSfx = nullptr;
    const AudioClip* doorSmash = nullptr;
    bool closed = true;
    bool middle = false;

    void reflect(FieldVisitor& v) override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

class cabinDoorInterior : public Behaviour {
public:
    Ref<Animator> door;
    Ref<GameObject> exteriorTrigger;
    Ref<AudioSource> source;
    const AudioClip* openDoorSfx = nullptr;
    const AudioClip* closeDoorSfx = nullptr;
    bool closed = true;
    bool middle = false;

    void reflect(FieldVisitor& v) override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

class CabinDoorMiddle : public Behaviour {
public:
    Ref<GameObject> interior, exterior;

    void reflect(FieldVisitor& v) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    void setMiddle(bool inDoorway);
};

}  // namespace dusk
