/*
 * Runs one ghoul visit as timed sequences, one handing over to the next. StartLoop1() enters the
 * chain; waiting() sounds the warning, arrival() places and shows the ghoul, and visit() sends it
 * home and leaves the departure sound to a sequence of its own. The chain does not loop by itself:
 * the next visit needs another call to StartLoop1(). ghoulAttacking is true from the end of the
 * first wait to the end of the visit.
 */
#include "threats/loop1.h"

#include <charconv>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "threats/clownController.h"
#include "threats/enemyController.h"
#include "threats/sceneRefs.h"

namespace dusk {
namespace {
constexpr float waitMin = 150, waitMax = 220;
constexpr double clownDelay = 33;
constexpr float arrivalMin = 8.5f, arrivalMax = 13;
constexpr float visitMin = 16, visitMax = 30;
// The upper bound is left out of the whole-number draw, so the sound comes 4, 5 or 6 seconds after
// the ghoul turns home.
constexpr int leaveSoundMin = 4, leaveSoundMaxExcluded = 7;

// A real number as the log shows it: the shortest text that reads back the same.
std::string realText(float value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(value);
}
}  // namespace

void loop1::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("enemy", enemy);
    v("waypoint1Position", waypoint1Position);
    v("waypoint1", waypoint1);
    v("waypoint2", waypoint2);
    v("monsterComing", monsterComing);
    v("monsterLeave", monsterLeave);
    v("clownController", clownController);
    v("ghoulAttacking", ghoulAttacking);
    v("clownNote", clownNote);
    v("noteShown", noteShown);
    v.operation("StartLoop1", [this] { StartLoop1(); });
}

void loop1::StartLoop1() {
    waypoint1->play("enemySpawnPoint");
    startSequence(waiting());
}

Sequence loop1::waiting() {
    const float t = engine().random().range(waitMin, waitMax);
    co_await wait(t);
    // Raised before the clown check, so it also covers the extra 33 seconds: with t = 200 the flag
    // goes up at 200 and the warning plays at 233.
    ghoulAttacking = true;
    if (clownController->clownOnMap) {
        co_await wait(clownDelay);
        log("DELAYED FOR CLOWN Monster spawn");
    } else {
        log("Monster spawn time at " + realText(t) + " seconds");
    }
    monsterComing->play();
    startSequence(arrival());
}

Sequence loop1::arrival() {
    const float t = engine().random().range(arrivalMin, arrivalMax);
    co_await wait(t);
    log("Monster spawned at " + realText(t) + " seconds");
    // Move first, show after, so the ghoul is not seen at its old place; without a spawn object it
    // appears where it last stood.
    if (GameObject* ghoul = enemy.get()) {
        if (GameObject* spawn = waypoint1Position.get()) ghoul->setPosition(spawn->position());
    }
    setShown(enemy, true);
    waypoint1->play("enemyWaypoint1");
    waypoint2->play("enemyWaypoint2");
    startSequence(visit());
}

Sequence loop1::visit() {
    const float t = engine().random().range(visitMin, visitMax);
    co_await wait(t);
    ghoulAttacking = false;
    log("Monster leaved at " + realText(t) + " seconds");
    if (auto* ghoul = componentOn<enemyController>(enemy)) ghoul->goHome = true;
    waypoint1->setBool("leave", true);
    waypoint2->setBool("leave", true);
    startSequence(departureSound());
    // The note comes out at the end of the first visit; the flag keeps later visits from showing
    // it again.
    if (!noteShown) {
        noteShown = true;
        setShown(clownNote, true);
    }
}

Sequence loop1::departureSound() {
    const int seconds = engine().random().range(leaveSoundMin, leaveSoundMaxExcluded);
    co_await wait(seconds);
    monsterLeave->play();
}

static const TypeRegistrar<loop1> reg("loop1");

}  // namespace dusk
