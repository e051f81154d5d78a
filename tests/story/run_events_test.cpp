// The start of the run (once, with the ghoul's first visit) and the notes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/core/Log.h"
#include "player/playerController.h"
#include "story/StoryRig.h"
#include "story/startGameEvent.h"
#include "story/takeNote.h"
#include "story/tutorialEvent.h"
#include "threats/candleMonster.h"
#include "threats/enemyController.h"
#include "world/lightCycle.h"

namespace dusk::test {
namespace {

struct StartRig : StoryRig {
    startGameEvent* event = nullptr;
    BoxCollider* box = nullptr;
    playerController* pc = nullptr;
    lightCycle* cycle = nullptr;
    GameObject* ghoul = nullptr;
    enemyController* ghoulBrain = nullptr;
    GameObject* wendigo = nullptr;
    GameObject* ambience = nullptr;
    tutorialEvent* tutorial = nullptr;
    candleMonster* candles = nullptr;
    Animator* west = nullptr;
    Animator* east = nullptr;

    StartRig() {
        // Only the fields the start event touches; the rest of each behaviour sleeps.
        pc = player->addComponent<playerController>();
        pc->setEnabled(false);
        cycle = make("DayNight")->addComponent<lightCycle>();
        cycle->setEnabled(false);
        // The ghoul's object is hidden and its brain disabled, so the visit shows purely through
        // activeSelf and goHome.
        ghoul = make("Ghoul", nullptr, false);
        ghoulBrain = ghoul->addComponent<enemyController>();
        ghoulBrain->setEnabled(false);
        wendigo = make("Wendigo", nullptr, false);
        ambience = make("RandomSound", nullptr, false);
        tutorial = make("CrowOutside")->addComponent<tutorialEvent>();
        tutorial->setEnabled(false);
        candles = make("Cabin")->addComponent<candleMonster>();
        candles->setEnabled(false);
        west = animator("West", "ghoulMarkersWest");
        east = animator("East", "ghoulMarkersEast");
        GameObject* trigger = make("StartTrigger");
        box = trigger->addComponent<BoxCollider>();
        box->isTrigger = true;
        // Covers x from -1 to 1 and z from -0.5 to 0.5, so the origin is inside and z = 30 is out.
        box->size = {2, 1, 1};
        GameObject* tension = make("Tension");
        tension->addComponent<AudioSource>()->clip = clip("tension");
        GameObject* leave = make("Leave");
        leave->addComponent<AudioSource>()->clip = clip("monster_leave");
        event = trigger->addComponent<startGameEvent>();
        // The tutorial and the candles are handed over as objects, while the player and the light
        // cycle are handed over as components.
        event->tutorialEvent = tutorial->gameObject();
        event->startTrigger = trigger;
        event->tensionSound = tension->getComponent<AudioSource>();
        event->monsterLeave = leave->getComponent<AudioSource>();
        event->monster = ghoul;
        event->waypoint1 = west;
        event->waypoint2 = east;
        event->playerController = pc;
        event->lightCycle = cycle;
        event->wendigo = wendigo;
        event->candleEvent = candles->gameObject();
        event->randomSound1 = ambience;
    }

    // Seconds of the ghoul's stay, as its log line tells them; -1 when not logged.
    double loggedStay() const {
        // Looks for the first line with this head and tail and reads the number between them:
        // "Monster leaved at 21.5 seconds" has 30 characters, 26 of them fixed, which leaves
        // "21.5".
        const std::string head = "Monster leaved at ", tail = " seconds";
        for (const std::string& l : LogSink::lines())
            if (l.rfind(head, 0) == 0 && l.size() > head.size() + tail.size() &&
                l.compare(l.size() - tail.size(), tail.size(), tail) == 0)
                return std::atof(l.substr(head.size(), l.size() - head.size() - tail.size()).c_str());
        // Lies outside the 18 to 26 range that the test accepts, so a missing line fails there.
        return -1;
    }
};

TEST(StartEvent, TheFirstEntryStartsTheRunAndASecondDoesNothing) {
    StartRig rig;
    // With nobody in the trigger, time alone must not start the run.
    rig.runFor(0.5);
    EXPECT_EQ(rig.logCount("GameEvent started"), 0);
    rig.teleport({0, 0, 0});
    EXPECT_EQ(rig.logCount("GameEvent started"), 1);
    EXPECT_TRUE(rig.pc->timeIsRunning);
    EXPECT_TRUE(rig.tutorial->enabled());
    EXPECT_TRUE(rig.candles->enabled());
    EXPECT_TRUE(rig.ambience->activeSelf());
    EXPECT_FALSE(rig.box->enabled());
    rig.teleport({0, 0, 30});
    rig.box->setEnabled(true);  // even with the trigger back on, the run starts once
    rig.teleport({0, 0, 0});
    rig.runFor(0.5);
    EXPECT_EQ(rig.logCount("GameEvent started"), 1);
    EXPECT_EQ(rig.event->runningSequences(), 2u) << "one ghoul visit, one wendigo release";
}

// Several seeds are tried because the stay and the delay of the leaving sound are drawn at random.
// The bounds must hold for each of them.
TEST(StartEvent, TheGhoulsFirstVisitKeepsItsTimesAndLogsItsDrawnStay) {
    for (uint64_t seed : {1u, 2u, 3u, 7u, 11u}) {
        SCOPED_TRACE(seed);
        StartRig rig;
        // Set before the player enters, so the draws of the visit come from this seed.
        rig.h.engine->random().setSeed(seed);
        rig.teleport({0, 0, 0});
        // The step inside teleport has already started the run, so one frame is taken off to get
        // the moment of entry.
        const double t0 = rig.clock() - rig.h.frameTime;
        double comingAt = -1, spawnedAt = -1, leftAt = -1, leaveSoundAt = -1;
        // The latest possible end is 159 + 26 + 6 = 191 s, so 200 s covers the whole visit.
        while (rig.clock() - t0 < 200) {
            rig.h.frames(1);
            const double t = rig.clock() - t0;
            if (comingAt < 0 && rig.logCount("Monster is coming...")) comingAt = t;
            if (spawnedAt < 0 && rig.ghoul->activeSelf()) spawnedAt = t;
            if (leftAt < 0 && rig.ghoulBrain->goHome) leftAt = t;
            if (leaveSoundAt < 0 && rig.played("monster_leave")) leaveSoundAt = t;
        }
        EXPECT_NEAR(comingAt, 150, 0.03);
        EXPECT_TRUE(rig.played("tension"));
        EXPECT_NEAR(spawnedAt, 159, 0.03);
        EXPECT_EQ(rig.logCount("Monster spawned!"), 1);
        const double stay = rig.loggedStay();
        EXPECT_GE(stay, 18);
        EXPECT_LE(stay, 26);
        // The stay told in the log must match the time measured between the ghoul's appearance and
        // its order to go home.
        EXPECT_NEAR(leftAt - spawnedAt, stay, 0.03);
        EXPECT_TRUE(rig.west->getBool("leave"));
        EXPECT_TRUE(rig.east->getBool("leave"));
        const double afterLeaving = leaveSoundAt - leftAt;
        // The sound follows after 4, 5 or 6 s. Rounding first keeps the error of a frame from
        // failing the bounds below.
        EXPECT_NEAR(afterLeaving, std::round(afterLeaving), 0.03) << "a whole number of seconds";
        EXPECT_GE(std::round(afterLeaving), 4);
        EXPECT_LE(std::round(afterLeaving), 6);
        EXPECT_FALSE(rig.wendigo->activeSelf());
    }
}

TEST(StartEvent, TheWendigoComesOut714SecondsInAndPauseHoldsIt) {
    StartRig rig;
    rig.teleport({0, 0, 0});
    rig.runFor(600);
    rig.h.engine->time().setTimeScale(0);
    // Uses the harness's run, because the rig's runFor waits on the game clock, which stands still
    // at scale 0. If the pause counted, the wendigo would be out long before the next check.
    rig.h.run(200);
    rig.h.engine->time().setTimeScale(1);
    // 600 + 113.9 is just short of 714 s, and the 0.15 s further down goes past it.
    rig.runFor(113.9);
    EXPECT_FALSE(rig.wendigo->activeSelf());
    rig.runFor(0.15);
    EXPECT_TRUE(rig.wendigo->activeSelf());
}

// One readable note with its page, close prompt and sounds. The interface and the outline start
// hidden, as they would before the player comes near.
struct NoteRig : StoryRig {
    GameObject* noteObject = nullptr;
    takeNote* note = nullptr;
    GameObject* paper = nullptr;
    GameObject* outline = nullptr;
    GameObject* ui = nullptr;
    GameObject* closePrompt = nullptr;
    Animator* anim = nullptr;
    BoxCollider* box = nullptr;

    NoteRig() {
        ui = make("NoteUI", nullptr, false);
        anim = ui->addComponent<Animator>();
        anim->controller = controller("noteUI");
        closePrompt = make("ClosePrompt", ui, false);
        noteObject = make("Note");
        box = noteObject->addComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {1.5f, 1, 1.5f};
        paper = make("Paper", noteObject);
        outline = make("Outline", noteObject, false);
        note = noteObject->addComponent<takeNote>();
        // The inner field is the sheet of paper lying in the world, which disappears while the
        // page is open.
        note->note = paper;
        note->outline = outline;
        note->noteUI = ui;
        note->fButton = closePrompt;
        note->noteAnim = anim;
        note->source = noteObject->addComponent<AudioSource>();
        note->take = clip("paper_take");
        note->hide = clip("paper_hide");
    }
    // Puts the key press just ahead of now and runs two frames, so that the press and its effects
    // are both in place on return.
    void press() {
        h.input.press(h.now() + 0.001, Key::F);
        h.frames(2);
    }
};

// Follows one note through its whole life: out of reach, in range, open, still locked, closed and
// finally destroyed.
TEST(Note, OpenedInRangeAndClosedOnlyAfterTwoAndAHalfSeconds) {
    NoteRig rig;
    rig.press();
    EXPECT_FALSE(rig.ui->activeSelf()) << "out of range";
    rig.teleport({0, 0, 0});
    rig.h.frames(1);
    EXPECT_TRUE(rig.note->inRange);
    EXPECT_TRUE(rig.outline->activeSelf());
    rig.press();
    EXPECT_TRUE(rig.ui->activeSelf());
    EXPECT_FALSE(rig.paper->activeSelf());
    EXPECT_FALSE(rig.box->enabled());
    // Opening turns the trigger box off, so the note must drop its own range flag and outline as
    // well.
    EXPECT_FALSE(rig.note->inRange);
    EXPECT_FALSE(rig.outline->activeSelf());
    EXPECT_TRUE(rig.played("paper_take"));
    EXPECT_FALSE(rig.note->canClose) << "the opening press never closes it";
    rig.runFor(1);
    // About 1 s after opening, short of the 2.5 s lock, so this press must be ignored.
    rig.press();
    EXPECT_FALSE(rig.note->closed);
    EXPECT_FALSE(rig.closePrompt->activeSelf());
    // Brings the total to about 2.64 s, just past the lock.
    rig.runFor(1.6);
    EXPECT_TRUE(rig.note->canClose);
    EXPECT_TRUE(rig.closePrompt->activeSelf());
    rig.press();
    EXPECT_TRUE(rig.note->closed);
    EXPECT_TRUE(rig.played("paper_hide"));
    EXPECT_FALSE(rig.closePrompt->activeSelf());
    EXPECT_TRUE(rig.anim->isInState("noteUIExit"));
    // The reference tests false once its object is destroyed, so it can be asked safely when the
    // pointer no longer can.
    Ref<GameObject> ref(rig.noteObject);
    // The object outlives the closing by about 3 s, which leaves time for the exit animation and
    // sound.
    rig.runFor(2.9);
    EXPECT_TRUE(ref);
    rig.runFor(0.15);
    EXPECT_FALSE(ref);
}

TEST(Note, TheOutlineFollowsThePlayerInAndOut) {
    NoteRig rig;
    rig.teleport({0, 0, 0});
    rig.h.frames(1);
    EXPECT_TRUE(rig.outline->activeSelf());
    // Well outside the box, so the exit must clear both the flag and the outline.
    rig.teleport({0, 0, 20});
    rig.h.frames(1);
    EXPECT_FALSE(rig.note->inRange);
    EXPECT_FALSE(rig.outline->activeSelf());
}

TEST(Note, TheGamepadSouthPressOpensIt) {
    NoteRig rig;
    // The pad is connected before the press is queued, so the South button has a device to come
    // from.
    rig.h.input.gamepad(0, true);
    rig.teleport({0, 0, 0});
    rig.h.input.pressPad(rig.h.now() + 0.001, PadButton::South);
    rig.h.frames(2);
    EXPECT_TRUE(rig.ui->activeSelf());
}

}  // namespace
}  // namespace dusk::test
