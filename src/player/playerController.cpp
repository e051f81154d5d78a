/*
 * Runs the player's frame in a fixed order: movement, animation, stamina and sprint, the survival
 * clock, then a speed clamp. The sprint is a cycle: a full bar arms it, a press drains the bar to
 * its minimum, a wait follows, and `recharging` fills it again. While `isDead` is set, update()
 * starts death sequences and fills in the totals. The shop and the pause menu raise `pauseDelay`
 * directly to block sprints, and pauseCD() lowers it after a short wait.
 */
#include "player/playerController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "input/InputActions.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/FollowCamera.h"
#include "platform/render/Renderers.h"
#include "platform/ui/UI.h"
#include "player/moneyCount.h"
#include "player/pauseGame.h"

namespace dusk {
namespace {
constexpr float runSpeedMultiplierAtStart = 1.64f;
constexpr float walkPace = 0.9f;
constexpr float sprintPace = 1.24f;
constexpr float staminaDrainPerSecond = 20;
constexpr float barBlendPerSecond = 20;
constexpr float minSpeedAtStart = 1.5f;
constexpr float maxSpeedAtStart = 20;
constexpr float spriteScale = 0.192f;  // the art faces left at positive scale
constexpr float shakeStrength = 0.5f;
constexpr double deathDelay = 0.4;
constexpr double shakeLength = 0.1;
constexpr double panelCooldown = 0.3;
constexpr double rechargeWait = 1.2;
}  // namespace

void playerController::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("mover", mover);
    v("playerSprite", playerSprite);
    v("lastPosition", lastPosition);
    v("animate", animate);
    v("playerWalk", playerWalk);
    v("dashParticles", dashParticles);
    v("isMovingLeft", isMovingLeft);
    v("speed", speed);
    v("runSpeedMultiplier", runSpeedMultiplier);
    v("cooldownRun", cooldownRun);
    v("regularSpeed", regularSpeed);
    v("canRun", canRun);
    v("isRunning", isRunning);
    v("recharging", recharging);
    v("stamina", stamina);
    v("maxStamina", maxStamina);
    v("minStamina", minStamina);
    v("staminaBar", staminaBar);
    v("barLerp", barLerp);
    v("canMove", canMove);
    v("isDead", isDead);
    v("moneyCount", moneyCount);
    v("totalMoneyText", totalMoneyText);
    v("survivedTimeText", survivedTimeText);
    v("timeAlive", timeAlive);
    v("timeIsRunning", timeIsRunning);
    v("impulse", impulse);
    v("shakeDone", shakeDone);
    v("fullColor", fullColor);
    v("rechargingColor", rechargingColor);
    v("pauseGame", pauseGame);
    v("pauseDelay", pauseDelay);
    v("beingSlowedDown", beingSlowedDown);
    v("moveInput", moveInput);
    v("minSpeed", minSpeed);
    v("maxSpeed", maxSpeed);
    v.operation("playerSurvived", [this] { playerSurvived(); });
    v.operation("pauseCD", [this] { pauseCD(); });
}

void playerController::start() {
    mover = getComponent<CharacterMover>();
    lastPosition = gameObject()->position();
    // Here and for the two speed limits below, the constants replace whatever the fields held
    // before start().
    runSpeedMultiplier = runSpeedMultiplierAtStart;
    setWalkPace(walkPace);
    minSpeed = minSpeedAtStart;
    maxSpeed = maxSpeedAtStart;
}

void playerController::setWalkPace(float pace) {
    if (animate) animate->setFloat(playerWalk, pace);
}

void playerController::update() {
    const float dt = engine().time().deltaTime();

    // 1. Movement.
    if (canMove) {
        moveInput = dusk::moveInput();
        if (mover) mover->move(moveInput * speed * dt);
        const float x = gameObject()->position().x;
        // Facing follows the change in x since the last frame, not the input, so input that moves
        // the player nowhere does not turn the sprite. An equal x keeps the last facing.
        if (x < lastPosition.x && !isMovingLeft) {
            if (playerSprite) playerSprite->localScale = {spriteScale, spriteScale, spriteScale};
            isMovingLeft = true;
        } else if (x > lastPosition.x && isMovingLeft) {
            if (playerSprite) playerSprite->localScale = {-spriteScale, spriteScale, spriteScale};
            isMovingLeft = false;
        }
    }

    // 2. Walk animation from actual displacement, whoever moved the character.
    const Vec3 here = gameObject()->position();
    if (animate) animate->setBool("isRun", !(here == lastPosition));
    // Must come after the facing and `isRun` tests, which both compare against the previous
    // frame's position.
    lastPosition = here;

    // 3. Stamina bar lags the true value.
    if (staminaBar) {
        const float target = maxStamina > 0 ? stamina / maxStamina : 0;
        staminaBar->fillAmount = lerp(staminaBar->fillAmount, target, clamp01(barLerp));
    }
    // Kept for the next frame's blend: 20 * 0.02 s gives 0.4, so the bar then covers 40% of its
    // gap to the true value.
    barLerp = barBlendPerSecond * dt;

    // 4.
    if (stamina > maxStamina) stamina = maxStamina;
    if (stamina < minStamina) stamina = minStamina;

    // 5. A sprint only starts from a full bar and never while a panel holds the player.
    const bool paused = pauseGame && pauseGame->isPaused;
    // `canRun` drops when a sprint starts and returns at full stamina, so a press during a sprint
    // or a recharge does nothing.
    if (uses::sprint.test() && canRun && !paused && !pauseDelay && !beingSlowedDown) {
        canRun = false;
        isRunning = true;
        // Applied once per sprint: a speed of 5 with a multiplier of 1.64 becomes 8.2. Step 11
        // still holds the result under `maxSpeed`.
        speed = speed * runSpeedMultiplier;
        if (dashParticles) dashParticles->play();
    }

    // 6.
    if (isRunning) {
        // Going from 100 to 0 at 20 per second takes 5 s. Letting go of the key does not end the
        // sprint; step 7 does.
        stamina -= staminaDrainPerSecond * dt;
        setWalkPace(sprintPace);
    }

    // 7. Exhausted.
    if (stamina <= minStamina) {
        // This block runs on every frame spent at the minimum, so two flags prevent a second
        // start: `rechargePending_` covers the wait, and `recharging` covers the moment after it,
        // before any stamina has been added.
        if (!rechargePending_ && !recharging) startSequence(rechargeDelay());
        setWalkPace(walkPace);
        isRunning = false;
        if (dashParticles) dashParticles->stop();
        if (staminaBar) staminaBar->color = rechargingColor;
        // Assigns the stored pace instead of dividing by the multiplier, so a multiplier changed
        // during the sprint cannot leave the walk at a wrong speed.
        speed = regularSpeed;
    }

    // 8.
    if (recharging) stamina += cooldownRun * dt;

    // 9. Ready again.
    if (stamina >= maxStamina) {
        // Stamina may have passed the maximum here; step 4 trims it on the next frame.
        recharging = false;
        canRun = true;
        if (staminaBar) staminaBar->color = fullColor;
    }

    // 10.
    if (isDead)
        playerDead();
    else if (timeIsRunning)
        timeAlive += dt;

    // 11.
    speed = std::clamp(speed, minSpeed, std::max(minSpeed, maxSpeed));
}

// Flips flags and adds no stamina itself; step 8 does the refill once `recharging` is set.
Sequence playerController::rechargeDelay() {
    rechargePending_ = true;
    co_await wait(rechargeWait);
    rechargePending_ = false;
    recharging = true;
}

void playerController::playerDead() {
    // A new sequence each frame: shakes repeat from 0.4 s to 0.5 s after death, "dead" keeps firing.
    startSequence(deathSequence());
    if (totalMoneyText) totalMoneyText->text = earnedMoneyText();
    if (survivedTimeText) survivedTimeText->text = formatSurvivedTime(timeAlive);
}

Sequence playerController::deathSequence() {
    co_await wait(deathDelay);
    requestShake();
    canMove = false;
    if (animate) animate->setTrigger("dead");
    startSequence(shakeStop());
}

Sequence playerController::shakeStop() {
    co_await wait(shakeLength);
    // The first of the overlapping sequences to get here ends the shaking for the rest, because
    // requestShake() tests this flag.
    shakeDone = true;
}

void playerController::requestShake() {
    if (shakeDone) return;
    if (impulse) impulse->generateImpulse(shakeStrength);
}

std::string playerController::earnedMoneyText() const {
    // `moneyCount` refers to the carrying object, so the component is looked up on it; with no
    // object or no record the text is "0".
    const dusk::moneyCount* money = moneyCount ? moneyCount->getComponent<dusk::moneyCount>() : nullptr;
    if (!money) return "0";
    // Widened before the addition so that two large int values cannot overflow: 30 in hand and 120
    // spent read "150".
    return std::to_string(static_cast<long long>(money->count) + money->totalMoney);
}

std::string playerController::formatSurvivedTime(float seconds) {
    // Negative times count as zero. For 3725.9 s the hours are 1, the remaining 125.9 s give 2
    // minutes, and the last 5.9 s round down to 5: "01:02:05".
    const double t = std::max(0.0, static_cast<double>(seconds));
    const long long hours = static_cast<long long>(std::floor(t / 3600));
    const long long minutes = static_cast<long long>(std::floor(std::fmod(t, 3600) / 60));
    const long long secs = static_cast<long long>(std::floor(std::fmod(t, 60)));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", hours, minutes, secs);
    return buf;
}

void playerController::playerSurvived() {
    // Both strings are built once, so the labels and the stored values agree.
    const std::string money = earnedMoneyText();
    const std::string time = formatSurvivedTime(timeAlive);
    if (totalMoneyText) totalMoneyText->text = money;
    if (survivedTimeText) survivedTimeText->text = time;
    if (Prefs* prefs = engine().prefs) {
        prefs->setString("totalMoney", money);
        prefs->setString("totalTime", time);
        // On disk at once: a crash before the final cinematic must not lose the escape's totals.
        prefs->save();
    }
}

void playerController::pauseCD() { startSequence(pauseCooldown()); }

// Only lowers the flag; the panel raises it when it opens, as OpenShop() and gamePause() do.
Sequence playerController::pauseCooldown() {
    co_await wait(panelCooldown);
    pauseDelay = false;
}

static const TypeRegistrar<playerController> reg("playerController");

}  // namespace dusk
