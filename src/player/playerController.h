#pragma once
// The player character: moves with `Move`, faces the way it travels, runs the
// all-or-nothing sprint with its stamina bar, keeps the survival clock, and
// carries both ends of a run (death handling, escape).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dusk {

class Animator;
class CharacterMover;
class Image;
class ImpulseSource;
class ParticleEffect;
class Text;
class pauseGame;

class playerController : public Behaviour {
public:
    Ref<CharacterMover> mover;  // taken at start
    Ref<GameObject> playerSprite;
    Vec3 lastPosition{};
    Ref<Animator> animate;
    // The walk clip's name; `animate` has a number parameter of the same name (the walk pace).
    std::string playerWalk = "playerWalk";
    Ref<ParticleEffect> dashParticles;
    bool isMovingLeft = false;
    float speed = 5;
    float runSpeedMultiplier = 1;
    float cooldownRun = 0;
    float regularSpeed = 5;
    bool canRun = true;
    bool isRunning = false;
    bool recharging = false;
    float stamina = 100, maxStamina = 100, minStamina = 0;
    Ref<Image> staminaBar;
    float barLerp = 0;
    bool canMove = true;
    bool isDead = false;
    Ref<GameObject> moneyCount;  // the object carrying the run's money record
    Ref<Text> totalMoneyText, survivedTimeText;
    float timeAlive = 0;
    bool timeIsRunning = false;
    Ref<ImpulseSource> impulse;
    bool shakeDone = false;
    Color fullColor = Color::white(), rechargingColor = Color::white();
    Ref<dusk::pauseGame> pauseGame;
    bool pauseDelay = false;
    bool beingSlowedDown = false;
    Vec3 moveInput{};
    float minSpeed = 0, maxSpeed = 0;

    void reflect(FieldVisitor& v) override;
    void start() override;
    void update() override;

    // Escape: stores the run's totals for the final cinematic.
    void playerSurvived();
    // A panel closed: sprints may start again 0.3 s later.
    void pauseCD();
    // The same 0.3 s wait, for a panel that runs it among its own sequences (the recycler).
    Sequence pauseCooldown();

    // "{0:00}:{1:00}:{2:00}" of whole hours, minutes and seconds.
    static std::string formatSurvivedTime(float seconds);
    // Money earned in the run: money in hand plus money spent.
    std::string earnedMoneyText() const;

private:
    void playerDead();
    Sequence deathSequence();
    Sequence shakeStop();
    Sequence rechargeDelay();
    void requestShake();
    void setWalkPace(float pace);

    bool rechargePending_ = false;
};

}  // namespace dusk
