/*
 * Runs a countdown that falls while the player stands in the trigger and climbs otherwise, and
 * works out the candle lights, smoke and sounds from it in update. The trigger callbacks only flip
 * insideHouse, which update reads. When the countdown gets to zero, update starts the monster's
 * animations, and huntStart lets it loose later. The first candle does not come back with the
 * countdown; setting restartCandle relights it.
 */
#include "threats/candleMonster.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "threats/sceneRefs.h"
#include "threats/shadowMonsterController.h"

namespace dusk {
namespace {
// From a full 100, the third candle goes out after about 22 s inside (34 / 1.56) and the last
// after about 64 s.
constexpr float burnPerSecondInside = -1.56f;
constexpr float recoverPerSecondOutside = 0.6f;
constexpr float candle3Threshold = 66;
constexpr float candle2Threshold = 33;
// A band rather than a test for exactly zero, because the timer moves in frame-sized steps; a step
// of 0.9, about 0.58 s of burning, still lands in it.
constexpr float risingWindowLow = -0.9f;
constexpr float risingDrop = 55;
constexpr double riseToHunt = 3.7;
}  // namespace

void candleMonster::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("timer", timer);
    v("timeWorking", timeWorking);
    v("insideHouse", insideHouse);
    v("restartCandle", restartCandle);
    v("candleLight1", candleLight1);
    v("candleLight2", candleLight2);
    v("candleLight3", candleLight3);
    v("smokePart1", smokePart1);
    v("smokePart2", smokePart2);
    v("smokePart3", smokePart3);
    v("source", source);
    v("candle1Sounded", candle1Sounded);
    v("candle2Sounded", candle2Sounded);
    v("candle3Sounded", candle3Sounded);
    v("shadowMonster", shadowMonster);
    v("shadowMonsterAnim", shadowMonsterAnim);
    v("shadowBed", shadowBed);
    v("shadowBedAnim", shadowBedAnim);
    v("shadowSound", shadowSound);
}

void candleMonster::start() { source = getComponent<AudioSource>(); }

void candleMonster::update() {
    if (timeWorking) {
        const float rate = insideHouse ? burnPerSecondInside : recoverPerSecondOutside;
        timer += engine().time().deltaTime() * rate;
    }
    timer = std::clamp(timer, minFloatValue, maxFloatValue);

    // Candles 3 and 2 follow the timer both ways.
    const auto followTimer = [this](float threshold, Ref<GameObject>& light, Ref<GameObject>& smoke, bool& sounded) {
        if (timer <= threshold) {
            setShown(light, false);
            setShown(smoke, true);
            if (!sounded) {
                // Plays on the crossing only: the flag holds until the timer is back above the
                // threshold, so a candle that recovers to 67 and burns down to 66 sounds again.
                source->play();
                sounded = true;
            }
        } else {
            setShown(light, true);
            setShown(smoke, false);
            sounded = false;
        }
    };
    followTimer(candle3Threshold, candleLight3, smokePart3, candle3Sounded);
    followTimer(candle2Threshold, candleLight2, smokePart2, candle2Sounded);

    // The last candle goes out and the monster rises from the bed.
    if (timer <= 0 && timer >= risingWindowLow) {
        // Pushes the timer out of the window at once, so the next frame does not raise the monster
        // again: -0.5 becomes -55.5, still above the clamp's floor of -60.
        timer -= risingDrop;
        setShown(candleLight1, false);
        setShown(smokePart1, true);
        setShown(shadowBed, true);
        shadowBedAnim->play("shadowMonsterOut");
        setShown(shadowMonster, true);
        shadowMonsterAnim->play("shadowSpawn");
        shadowSound->play("shadowMonsterSoundIn");
        startSequence(huntStart());
        if (!candle1Sounded) {
            source->play();
            candle1Sounded = true;
        }
    }

    if (restartCandle) {
        setShown(candleLight1, true);
        setShown(smokePart1, false);
        restartCandle = false;
        candle1Sounded = candle2Sounded = candle3Sounded = false;
    }
}

Sequence candleMonster::huntStart() {
    // Following and the box collider are switched on only after the rise has had its 3.7 s.
    co_await wait(riseToHunt);
    if (auto* monster = componentOn<shadowMonsterController>(shadowMonster)) monster->followPlayer = true;
    if (auto* box = componentOn<BoxCollider>(shadowMonster)) box->setEnabled(true);
}

void candleMonster::onTriggerEnter(Collider& other) {
    if (other.gameObject()->tag == "Player") insideHouse = true;
}

void candleMonster::onTriggerExit(Collider& other) {
    if (other.gameObject()->tag == "Player") insideHouse = false;
}

static const TypeRegistrar<candleMonster> reg("candleMonster");

}  // namespace dusk
