#pragma once
// Harmless jump scares placed in the scene. A zone rolls a chance (a whole
// number from 0 to 100 at most `probability`); a scare plays the scream,
// shows the apparition and cuts the camera to it for `timeToRecoverCam`
// seconds; the zone destroys itself `timeToDestroyThis` seconds after its
// first scare.
//   randomTimeScreamer: counts down while the player stays inside, at the
//     time of day its flags allow, and rolls when the count ends.
//   screamerPercentageAtEnter: rolls when the player enters, once its
//     cool-down has run out; failed daytime rolls raise the chance.
#include "platform/core/Component.h"

namespace dusk {

class AudioSource;
class FollowCamera;
class lightCycle;

// What both zones share: the scene's settings and the scare itself.
class screamerZone : public Behaviour {
public:
    Ref<dusk::lightCycle> lightCycle;
    bool dayScreamer = false, nightScreamer = false;
    float timer = 10;
    float initialTimer = 0;  // copied from `timer` at start
    int probability = 50;
    Ref<AudioSource> source;
    Ref<GameObject> animator;  // the apparition
    Ref<FollowCamera> virtualCamera;
    Ref<GameObject> newFollowObj;
    Ref<GameObject> startFollow;  // the camera's target at start
    float timeToRecoverCam = 2;
    float timeToDestroyThis = 10;

    void reflect(FieldVisitor& v) override;
    void start() override;

protected:
    // The roll: true when the scare fires.
    bool roll();
    void scare();
    bool night();

private:
    Sequence cameraReturn(int scareNumber);
    Sequence selfDestruction();
    int scares_ = 0;
};

class randomTimeScreamer : public screamerZone {
public:
    bool insideColl = false;

    void reflect(FieldVisitor& v) override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

class screamerPercentageAtEnter : public screamerZone {
public:
    int probAumentPerTry = 5;
    float timerMin = -1, timerMax = 600;

    void reflect(FieldVisitor& v) override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
};

}  // namespace dusk
