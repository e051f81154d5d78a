/*
 * Two kinds of zone share one scare and differ in what makes them roll for it: a countdown that
 * runs while the player is inside, or the moment of entry. Both use `timer` as the gate, reload it
 * after a roll and call scare() when roll() succeeds. The scare swaps the camera's target and
 * starts the timed return; the first one also starts the timer that destroys the zone. start()
 * must run before any roll, since it saves the reload value and the camera's usual target.
 */
#include "threats/randomTimeScreamer.h"

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/render/FollowCamera.h"
#include "threats/showObject.h"
#include "world/lightCycle.h"

namespace dusk {
namespace {
// Shorter than the default 10 seconds to destruction, so a player who stays inside can meet a
// second roll at 8 seconds.
constexpr float repeatAfterScare = 8;
constexpr int rollMax = 101;  // whole numbers 0..100
constexpr const char* failedRoll = "no ha habido suerte";

// A collider with no object counts as not the player.
bool isPlayer(const Collider& other) { return other.gameObject() && other.gameObject()->tag == "Player"; }
}  // namespace

// ---------------------------------------------------------------- screamerZone

void screamerZone::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("lightCycle", lightCycle);
    v("dayScreamer", dayScreamer);
    v("nightScreamer", nightScreamer);
    v("timer", timer);
    v("initialTimer", initialTimer);
    v("probability", probability);
    v("source", source);
    v("animator", animator);
    v("virtualCamera", virtualCamera);
    v("newFollowObj", newFollowObj);
    v("startFollow", startFollow);
    v("timeToRecoverCam", timeToRecoverCam);
    v("timeToDestroyThis", timeToDestroyThis);
}

void screamerZone::start() {
    initialTimer = timer;
    startFollow = virtualCamera->follow;
}

bool screamerZone::night() { return lightCycle->isNight; }

// Both ends count: a probability of 50 wins on 0..50, 51 results of 101. At 0 a scare still fires
// on a rolled 0; from 100 up it is certain.
bool screamerZone::roll() { return engine().random().range(0, rollMax) <= probability; }

void screamerZone::scare() {
    ++scares_;
    // The sequence keeps this scare's number. If a second scare comes before the first return is
    // due, the first finds 1 against a count of 2 and leaves the camera alone.
    startSequence(cameraReturn(scares_));
    // The first scare sets the zone's end; later ones do not push it back.
    if (scares_ == 1) startSequence(selfDestruction());
    virtualCamera->follow = newFollowObj;
    showObject(animator, true);
    source->play();
}

Sequence screamerZone::cameraReturn(int scareNumber) {
    co_await wait(timeToRecoverCam);
    // A later scare holds the camera for its own full time.
    if (scareNumber == scares_) virtualCamera->follow = startFollow;
}

Sequence screamerZone::selfDestruction() {
    co_await wait(timeToDestroyThis);
    // Never leave the camera looking at something that is about to go.
    if (virtualCamera->follow == newFollowObj) virtualCamera->follow = startFollow;
    engine().destroy(gameObject());
}

// ---------------------------------------------------------------- randomTimeScreamer

void randomTimeScreamer::reflect(FieldVisitor& v) {
    screamerZone::reflect(v);
    v("insideColl", insideColl);
}

void randomTimeScreamer::update() {
    if (insideColl) {
        const bool isNight = night();
        const float dt = engine().time().deltaTime();
        if (dayScreamer && !isNight)
            timer -= dt;
        else if (nightScreamer && isNight)
            timer -= dt;
    }
    // The count falls only in the branch above, so stepping out or a change in the time of day
    // pauses it rather than resetting it.
    if (timer <= 0) {
        if (!roll()) {
            timer = initialTimer;
            log(failedRoll);
        } else {
            scare();
            timer = repeatAfterScare;
        }
    }
}

void randomTimeScreamer::onTriggerEnter(Collider& other) {
    if (isPlayer(other)) insideColl = true;
}

void randomTimeScreamer::onTriggerExit(Collider& other) {
    if (isPlayer(other)) insideColl = false;
}

// ---------------------------------------------------------------- screamerPercentageAtEnter

void screamerPercentageAtEnter::reflect(FieldVisitor& v) {
    screamerZone::reflect(v);
    v("probAumentPerTry", probAumentPerTry);
    v("timerMin", timerMin);
    v("timerMax", timerMax);
}

// The cool-down runs wherever the player is. The lower bound stops it from sinking without end,
// and has to be 0 or less for the entry test to pass.
void screamerPercentageAtEnter::update() {
    // Bad scene bounds (min above max) must not make the clamp undefined.
    timer = std::min(std::max(timer - engine().time().deltaTime(), timerMin), std::max(timerMin, timerMax));
}

void screamerPercentageAtEnter::onTriggerEnter(Collider& other) {
    if (!isPlayer(other)) return;
    const bool isNight = night();
    if (dayScreamer && !isNight && timer <= 0) {
        if (!roll()) {
            timer = initialTimer;
            // Each failed day roll adds to the chance, 50 to 55 to 60 with the defaults, and a
            // scare does not take it back down.
            probability += probAumentPerTry;
            log(failedRoll);
        } else {
            scare();
            timer = initialTimer;
        }
    }
    // The time of day was read once above, so one entry cannot roll in both branches. A failed
    // night roll leaves the chance as it was.
    if (nightScreamer && isNight && timer <= 0) {
        if (!roll()) {
            timer = initialTimer;
            log(failedRoll);
        } else {
            scare();
            timer = initialTimer;
        }
    }
}

static const TypeRegistrar<randomTimeScreamer> regRandom("randomTimeScreamer");
static const TypeRegistrar<screamerPercentageAtEnter> regAtEnter("screamerPercentageAtEnter");

}  // namespace dusk
