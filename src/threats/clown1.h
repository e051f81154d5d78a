#pragma once
// The night's two clowns. clown1 offers the balloon for `defaultTime` seconds;
// clown2 waits as long for one, then turns killer and hunts the player.
// Both objects are reused every night: hidden when they leave, shown again by
// clownController, which resets only `timer` and `timerRunning`.
#include "platform/core/Component.h"

namespace dusk {

class Animator;
class AudioSource;
class NavAgent;
class NavSurface;
class clownController;
class playerController;

class clown1 : public Behaviour {
public:
    float defaultTime = 60;
    float timer = 0;
    bool timerRunning = false;
    bool atClownRange = false;
    Ref<GameObject> balloonOutline;
    Ref<GameObject> balloon;
    Ref<GameObject> playerBalloon;
    Ref<dusk::clownController> clownController;
    Ref<Animator> anim;
    Ref<Animator> musicBox;
    Ref<GameObject> leaveWithBalloonSound;
    Ref<AudioSource> source;  // taken at start

    void reflect(FieldVisitor& v) override;
    void start() override;
    void update() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    Sequence leave();
    void disableTrigger();
    bool leaving_ = false;  // one leave per visit, however many frames the time-out lasts
};

class clown2 : public Behaviour {
public:
    float defaultTime = 60;
    float timer = 0;
    bool timerRunning = false;
    bool atClownieRange = false;
    bool killerMode = false;
    bool canKill = false;
    Ref<NavAgent> agent;  // taken at start
    Ref<GameObject> player;
    Ref<dusk::playerController> playerController;
    Ref<dusk::clownController> clownController;
    Ref<GameObject> balloon;
    Ref<GameObject> playerBalloon;
    Ref<GameObject> outline;
    Ref<Animator> anim;
    Ref<Animator> musicBox;
    Ref<Animator> needs;
    Ref<GameObject> needsObj;
    Ref<NavSurface> surface;
    Ref<GameObject> cabinDoorCollider;
    Ref<AudioSource> clownieRunSound;
    Ref<GameObject> clownieCry;
    Ref<GameObject> clownieGetMad;
    Ref<GameObject> clownieAttackBalloon, balloonPopFx;
    Ref<GameObject> clownieAttackNoBalloon;
    Ref<GameObject> gameOverPanel;
    Ref<GameObject> retryFirstButton;
    bool retryFocused = false;
    Ref<AudioSource> source;  // taken at start

    void reflect(FieldVisitor& v) override;
    void start() override;
    void update() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    Sequence tantrum();
    Sequence chaseStart();
    Sequence leave();
    Sequence gameOver();
    void handOver();
    void catchPlayer();
    bool caught_ = false;
};

}  // namespace dusk
