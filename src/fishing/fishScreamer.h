#pragma once
// The trophy scare: once a small fish, a medium fish and a trout have all been
// taken, time spent inside the house counts `remainingTime` down; at zero the
// music starts, the trophies come alive for 11 s (slowing twice), the camera
// cuts to them, and an open wardrobe or shop is closed. Once per scene load.
#include "platform/core/Component.h"

namespace dusk {

class Animator;
class AudioSource;
class FollowCamera;
class closet;
class fishingSite;
class shopManager;

class fishScreamer : public Behaviour {
public:
    Ref<dusk::fishingSite> fishingSite;
    Ref<dusk::closet> closet;
    Ref<dusk::shopManager> shopManager;
    float remainingTime = 60;
    bool insideHouse = false;
    bool played = false;
    Ref<AudioSource> music;
    Ref<Animator> fishAnim;
    Ref<FollowCamera> cam;
    Ref<GameObject> newFollowObj;
    Ref<GameObject> startFollow;
    float timeToRecoverCam = 4;

    void reflect(FieldVisitor& v) override;
    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    void startScare();
    Sequence slowTo(double after, float speed);
    Sequence stopTrophies();
    Sequence returnCamera();
};

}  // namespace dusk
