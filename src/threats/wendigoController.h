#pragma once
// The deer that becomes the wendigo: it walks and pauses in a fixed rhythm
// towards the player; a player inside its detection sphere makes it roar, rise
// and chase for 6 s, and a touch during the chase ends the run.
#include "platform/core/Component.h"

namespace dusk {

class Animator;
class AudioSource;
class NavAgent;
class lightCycle;

class wendigoController : public Behaviour {
public:
    Ref<GameObject> player;
    Ref<NavAgent> agent;  // taken at start
    Ref<Animator> animDeer;
    Ref<Animator> animWendigo;
    bool followPlayer = true;
    Ref<GameObject> waypoint2;
    Ref<GameObject> wendigoEntity, deerEntity;
    Ref<GameObject> deer, wendigo;
    float deerSpeed = 1.2f;
    float wendigoSpeed = 6;
    bool canKill = false;
    bool alreadyAttack = false;
    Ref<GameObject> playerController;  // carries playerController
    Ref<GameObject> gameOverPanel;
    Ref<GameObject> retryFirstButton;
    bool retryFocused = false;
    Ref<GameObject> runStepsSound, roarSound, chaseSound, eatSound;
    Ref<AudioSource> biteSound;
    Ref<AudioSource> deerWalkSound;
    float timeToIdle = 4;
    float timeToWalk = 2;
    float initialTimeToIdle = 0, initialTimeToWalk = 0;
    Ref<dusk::lightCycle> lightCycle;
    float baseRadius = 0;

    void reflect(FieldVisitor& v) override;
    void start() override;
    void update() override;
    void onTriggerStay(Collider& other) override;

private:
    Sequence transformation();
};

}  // namespace dusk
