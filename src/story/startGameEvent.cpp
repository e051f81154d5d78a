/*
 * Starts the run when the player enters the trigger. beginRun() switches on the clock, the night,
 * the tutorial and the candles, then launches two independent timed sequences. ghoulVisit()
 * carries one visit from warning sound to departure, while wendigoRelease() waits on its own
 * timer. References that lack the expected component are reported and the rest of the run still
 * begins.
 */
#include "story/startGameEvent.h"

#include <charconv>

#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "player/playerController.h"
#include "story/StoryShow.h"
#include "story/tutorialEvent.h"
#include "threats/candleMonster.h"
#include "threats/enemyController.h"
#include "world/lightCycle.h"

namespace dusk {
namespace {
constexpr double ghoulComesAfter = 150;
// Counted from the warning sound, so the ghoul appears 150 + 9 = 159 s into the run and is sent
// home between 177 and 185 s.
constexpr double ghoulSpawnsAfter = 9;
constexpr float ghoulStayMin = 18, ghoulStayMax = 26;
constexpr int leaveSoundMin = 4, leaveSoundEnd = 7;  // whole seconds 4, 5 or 6
// Counted from the start of the run, not from the end of the ghoul's visit.
constexpr double wendigoReleasedAfter = 714;

// The shortest text that reads back as the same number, as the log has always shown it.
std::string decimal(float value) {
    char buf[32];
    // to_chars writes no terminating zero, so the string is built from the start and end pointers.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc{} ? std::string(buf, end) : std::to_string(value);
}

template <class T>
void enableOn(const Ref<GameObject>& object) {
    // A missing object and a missing component end the same way: a report naming the type, and
    // nothing is enabled.
    T* b = object ? object->getComponent<T>() : nullptr;
    if (b)
        b->setEnabled(true);
    else
        reportEmptyRef(typeid(T));
}
}  // namespace

void startGameEvent::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("tutorialEvent", tutorialEvent);
    v("startTrigger", startTrigger);
    v("tensionSound", tensionSound);
    v("monsterLeave", monsterLeave);
    v("monster", monster);
    v("waypoint1", waypoint1);
    v("waypoint2", waypoint2);
    v("playerController", playerController);
    v("lightCycle", lightCycle);
    v("wendigo", wendigo);
    v("candleEvent", candleEvent);
    v("randomSound1", randomSound1);
}

void startGameEvent::onTriggerEnter(Collider& other) {
    if (other.gameObject()->tag != "Player") return;
    beginRun();
}

void startGameEvent::beginRun() {
    // Once per run: the collider goes off, and a second call in the same step is refused too.
    if (fired_) return;
    fired_ = true;
    if (BoxCollider* box = startTrigger ? startTrigger->getComponent<BoxCollider>() : nullptr)
        box->setEnabled(false);
    else
        reportEmptyRef(typeid(BoxCollider));
    log("GameEvent started");
    playerController->timeIsRunning = true;
    lightCycle->goNight();
    startSequence(ghoulVisit());
    startSequence(wendigoRelease());
    // The `dusk::` is needed because inside this class the plain name means the field, not the
    // type.
    enableOn<dusk::tutorialEvent>(tutorialEvent);
    enableOn<candleMonster>(candleEvent);
    setShown(randomSound1, true);
}

Sequence startGameEvent::ghoulVisit() {
    co_await wait(ghoulComesAfter);
    log("Monster is coming...");
    tensionSound->play();
    co_await wait(ghoulSpawnsAfter);
    log("Monster spawned!");
    setShown(monster, true);
    // Drawn once and kept, so the wait and the logged number agree.
    const float stay = engine().random().range(ghoulStayMin, ghoulStayMax);
    co_await wait(stay);
    log("Monster leaved at " + decimal(stay) + " seconds");
    if (enemyController* ghoul = monster ? monster->getComponent<enemyController>() : nullptr)
        ghoul->goHome = true;
    else
        reportEmptyRef(typeid(enemyController));
    waypoint1->setBool("leave", true);
    waypoint2->setBool("leave", true);
    co_await wait(engine().random().range(leaveSoundMin, leaveSoundEnd));
    monsterLeave->play();
}

Sequence startGameEvent::wendigoRelease() {
    co_await wait(wendigoReleasedAfter);
    setShown(wendigo, true);
}

static const TypeRegistrar<startGameEvent> regStartGameEvent("startGameEvent");

}  // namespace dusk
