// The boat's engine (stages, cancels, the no-motor message), the boat's height,
// boarding and the final cinematic, and the wake-up's stored flag, on the
// shipped scenes where the whole chain matters.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/core/Log.h"
#include "platform/render/FollowCamera.h"
#include "platform/render/Renderers.h"
#include "platform/scenes/ArtAssets.h"
#include "platform/scenes/SceneFile.h"
#include "platform/scenes/SceneList.h"
#include "platform/ui/UI.h"
#include "player/playerController.h"
#include "shop/shopManager.h"
#include "story/StoryRig.h"
#include "story/boatAxis.h"
#include "story/endGame.h"
#include "story/engine.h"
#include "story/finalCinematicEvents.h"
#include "story/wakeUpEvent.h"

namespace dusk::test {
namespace {

// A scene around one engine, built on the base rig, whose player and mover are ready by the time
// this constructor runs. Tests choose the number of motors and walk the player in and out of the
// trigger.
struct EngineRig : StoryRig {
    GameObject* station = nullptr;
    story::engine* eng = nullptr;
    shopManager* shop = nullptr;
    Outline* outline = nullptr;
    GameObject* hold = nullptr;
    GameObject* bar = nullptr;
    GameObject* gear = nullptr;
    GameObject* sfxObj = nullptr;
    AudioSource* sfx = nullptr;

    EngineRig() {
        shop = make("Workbench")->addComponent<shopManager>();
        // The shop is here for its motor count alone, so its component is switched off.
        shop->setEnabled(false);
        // The prompt, the bar and the gear start hidden, so a test that finds one active knows
        // that the engine showed it.
        hold = make("Hold", nullptr, false);
        bar = make("Bar", nullptr, false);
        gear = make("Gear", nullptr, false);
        station = make("Engine");
        auto* sphere = station->addComponent<SphereCollider>();
        sphere->isTrigger = true;
        // With a radius of 1, a player at the origin is in range and one at z = 10 is far out.
        sphere->radius = 1;
        outline = station->addComponent<Outline>();
        outline->setEnabled(false);
        auto* noPart = station->addComponent<AudioSource>();
        noPart->clip = clip("engine_no_part");
        // The repair sound sits on its own child object, apart from the no-part sound on the
        // station, so it can be switched off as a whole once it has faded.
        sfxObj = make("RepairSound", station, false);
        sfx = sfxObj->addComponent<AudioSource>();
        sfx->clip = clip("engine_repair");
        eng = station->addComponent<story::engine>();
        eng->shopManager = shop->gameObject();
        eng->progressBar = bar;
        eng->gearIcon = gear;
        eng->holdText = hold;
        eng->sfx = sfx;
        eng->sfxObj = sfxObj;
        eng->myAudioSource = noPart;
        // Progress grows by 2 a second, so the stage that ends at 10.1 takes 5.05 s. The timing
        // test below depends on this value.
        eng->speed = 2;
        eng->engineLevel = 1;
        eng->characterController = mover;
        eng->needs = animator("Needs", "needs");
        eng->smokePart = make("Smoke")->addComponent<ParticleEffect>();
        eng->door = animator("Door", "boatDoor");
        eng->doorCollider = make("DoorCollider");
    }
};

// Both cases hold the input for 3.5 s. The pad gets the message at about 0, 1, 2 and 3 s, which
// makes 4, while F answers to the press alone and gets 1.
TEST(BoatEngine, WithoutAMotorThePadRepeatsTheMessageEachSecondAndTheKeyboardPerPress) {
    struct Case {
        const char* name;
        bool pad;
        int messages;
    };
    for (const Case c : {Case{"south held 3.5 s", true, 4}, Case{"F held 3.5 s", false, 1}}) {
        SCOPED_TRACE(c.name);
        EngineRig rig;
        rig.teleport({0, 0, 0});
        EXPECT_TRUE(rig.hold->activeSelf());
        EXPECT_TRUE(rig.outline->enabled());
        if (c.pad) {
            rig.h.input.gamepad(0, true);
            // The hold starts a millisecond ahead of now, so that the next 0.02 s step picks it
            // up.
            rig.h.input.holdPad(rig.h.now() + 0.001, PadButton::South, 3.5);
        } else {
            rig.h.input.hold(rig.h.now() + 0.001, Key::F, 3.5);
        }
        // Long enough for the press to be handled, and far short of the second after which the
        // prompt comes back.
        rig.runFor(0.05);
        EXPECT_FALSE(rig.hold->activeSelf()) << "the prompt goes for a second";
        EXPECT_FALSE(rig.outline->enabled());
        // This ends about 3.55 s in, after the fourth message and before a fifth could be due.
        rig.runFor(3.5);
        EXPECT_EQ(rig.logCount("You need a engine piece"), c.messages);
        // Without a part neither the progress nor the level may move, however long the input is
        // held.
        EXPECT_EQ(rig.eng->progreso, 0);
        EXPECT_EQ(rig.eng->engineLevel, 1);
    }
}

// At speed 2 the smoke mark of 8.8 falls at 4.4 s and the stage's end at 5.05 s. The tolerance of
// 0.03 s leaves room for one step of 0.02 s.
TEST(BoatEngine, AStageTakesTenPointOneOverSpeedAndTheSmokeStopsAtEightPointEight) {
    EngineRig rig;
    // Two motors: the first stage uses one, and the other lets the held key begin a second stroke.
    rig.shop->numOfMotor = 2;
    rig.teleport({0, 0, 0});
    // The hold must outlast the whole loop, or the second stroke would not begin.
    rig.h.input.hold(rig.h.now() + 0.001, Key::F, 7);
    // A value of -1 means not seen yet, so each moment is recorded once, on the first frame that
    // shows it.
    double smokeStopped = -1, stage = -1, nextStroke = -1;
    const double t0 = rig.clock();
    // The second stroke is due at 5.05 + 1 = 6.05 s, so 6.6 s covers it.
    while (rig.clock() - t0 < 6.6) {
        rig.h.frames(1);
        const double t = rig.clock() - t0;
        // The moment is taken from the progress reaching 8.8, not from the particle effect itself.
        if (smokeStopped < 0 && rig.eng->progreso >= 8.8f) smokeStopped = t;
        if (stage < 0 && rig.eng->engineLevel == 2) stage = t;
        if (stage > 0 && nextStroke < 0 && rig.eng->repairing) nextStroke = t;
        // Between the smoke mark and the new level the repairing flag must already be down, though
        // the key is held and the progress still runs on to 10.1.
        if (smokeStopped > 0 && stage < 0) {
            ASSERT_FALSE(rig.eng->repairing) << "at " << t;
        }
    }
    EXPECT_NEAR(smokeStopped, 8.8 / 2, 0.03);
    EXPECT_NEAR(stage, 10.1 / 2, 0.03);
    EXPECT_NEAR(nextStroke - stage, 1, 0.03) << "the held key goes on after the re-arm";
    // The second stroke has begun but not finished, so one motor is left.
    EXPECT_EQ(rig.shop->numOfMotor, 1);
}

// Leaving cancels the stage at once, but the sound and the re-arm run on their own clocks: the
// fade takes half a second and the engine can be used again after about one.
TEST(BoatEngine, LeavingMidRepairLosesTheProgressAndFadesTheSoundOverHalfASecond) {
    EngineRig rig;
    rig.shop->numOfMotor = 1;
    rig.teleport({0, 0, 0});
    rig.h.input.hold(rig.h.now() + 0.001, Key::F, 4);
    // One second at speed 2 gives about 2 of the 10.1 needed, so the stage is well under way but
    // far from done.
    rig.runFor(1);
    ASSERT_TRUE(rig.eng->repairing);
    ASSERT_TRUE(rig.sfxObj->activeSelf());
    // The key is still held here, so it is the distance alone that ends the repair.
    rig.teleport({0, 0, 10});
    EXPECT_EQ(rig.eng->progreso, 0);
    EXPECT_FALSE(rig.eng->canRepair);
    EXPECT_FALSE(rig.bar->activeSelf());
    EXPECT_FALSE(rig.gear->activeSelf());
    EXPECT_FALSE(rig.hold->activeSelf());
    rig.runFor(0.24);
    // Halfway through the half-second fade the volume is near 0.5; the wide tolerance absorbs a
    // step or two of delay.
    EXPECT_NEAR(rig.sfx->volume, 0.5, 0.1);
    EXPECT_TRUE(rig.sfxObj->activeSelf());
    rig.runFor(0.3);
    EXPECT_FALSE(rig.sfxObj->activeSelf());
    rig.runFor(0.5);
    EXPECT_TRUE(rig.eng->canRepair);
    EXPECT_FALSE(rig.hold->activeSelf()) << "re-armed, but the player is away";
    // A cancelled stage costs no motor. The count drops when a stage is completed.
    EXPECT_EQ(rig.shop->numOfMotor, 1);
}

// The rider's height while aboard is the boat's y plus the offset's y, 0.4 + 0.5 = 0.9, and
// leaving restores the height of 1 taken at the start. The rider is a separate object from the
// player who sets off the trigger.
TEST(BoatAxis, FollowsTheBoatsHeightWhileAboardAndPutsItBackOnLeaving) {
    StoryRig rig;
    GameObject* boat = rig.make("Boat");
    boat->localPosition = {0, 0.4f, 0};
    GameObject* rider = rig.make("Rider");
    rider->localPosition = {3, 1, 2};
    GameObject* deck = rig.make("Deck");
    auto* box = deck->addComponent<BoxCollider>();
    box->isTrigger = true;
    auto* axis = deck->addComponent<boatAxis>();
    axis->target = boat;
    axis->objectToModify = rider;
    axis->altura = {0.1f, 0.5f, 0};
    // One frame before boarding lets the script record the rider's own height as its base.
    rig.h.frames(1);
    EXPECT_FLOAT_EQ(axis->baseHeight, 1);
    rig.teleport({0, 0, 0});
    EXPECT_TRUE(axis->inBoat);
    EXPECT_TRUE(rig.h.logged("entraste sii"));
    // With the step inside teleport this makes about ten frames aboard, so x goes from 3 to about
    // 4. The tolerance of 0.11 allows for one frame more or less.
    rig.h.frames(9);
    EXPECT_NEAR(rider->position().y, 0.9, 1e-5);
    EXPECT_NEAR(rider->position().x, 3 + 0.1 * 10, 0.11) << "x gains the offset each frame";
    rig.teleport({0, 0, 10});
    EXPECT_FALSE(axis->inBoat);
    EXPECT_FLOAT_EQ(rider->position().y, 1);
    EXPECT_TRUE(rig.h.logged("saliste del videojuego"));
}

// The shipped scenes with a fresh store.
struct ShippedRig {
    // The store is filled and handed to the engine before the scene loads, so the scene's scripts
    // see the seeded values from their very first frame. A test can hold that frame back to act
    // before any script has started.
    explicit ShippedRig(const char* scene, const std::function<void(Prefs&)>& seed = {}, bool runFirstFrame = true) {
        loadStoryAssets();
        prefs = std::make_unique<Prefs>(dir.path() / "prefs");
        if (seed) seed(*prefs);
        h.engine->prefs = prefs.get();
        // The master volume is shared by the whole program and the ending fades it to 0, so each
        // rig sets it back.
        AudioSystem::setMasterVolume(1);
        std::string error;
        const auto assets = assetsDir();
        EXPECT_TRUE(readSceneList(assets / "scenes" / "list.json", h.engine->scenes(), error)) << error;
        // Errors met while a scene file is built count as test failures instead of going
        // unnoticed.
        installSceneFileBuilder(h.engine->scenes(), assets, [](const std::string& e) { ADD_FAILURE() << e; });
        EXPECT_TRUE(h.engine->scenes().loadNow(scene));
        if (runFirstFrame) h.frames(1);
    }
    // Gives null when no object has that path. Callers that use the result at once rely on the
    // shipped scene having it.
    template <class T>
    T* find(const char* path) {
        GameObject* o = h.engine->find(path);
        return o ? o->getComponent<T>() : nullptr;
    }
    std::string scene() const { return h.engine->scenes().currentName(); }
    // Counts real time, unlike StoryRig's version, which follows the game clock. The small slack
    // keeps rounding from adding a frame: 0.2 s is ten steps of 0.02 s.
    void runFor(double seconds) {
        const double until = h.engine->time().realtime() + seconds - 1e-6;
        while (h.engine->time().realtime() < until) h.frames(1);
    }
    // Declared before the store, so the folder is removed after the store is gone.
    TempDir dir;
    Harness h{0.02};
    std::unique_ptr<Prefs> prefs;
};

TEST(Ending, BoardingStoresTheTotalsFadesTheVolumeAndMovesOnAt385Seconds) {
    ShippedRig rig("Game");
    // Ends the opening, so the player is up and the run can be tested from there.
    rig.find<wakeUpEvent>("WakeUp")->SkipTutorial();
    auto* pc = rig.find<playerController>("Player");
    auto* money = rig.h.engine->find("GameManager");
    ASSERT_NE(pc, nullptr);
    ASSERT_NE(money, nullptr);
    // 125.4 s is two minutes and five seconds with the fraction dropped, hence "00:02:05" below.
    pc->timeAlive = 125.4f;
    rig.h.engine->find("Boat/DoorCollider")->setActive(false);  // the engine already repaired
    rig.h.engine->find("Player")->setPosition({15, 0, -3.45f});
    rig.h.frames(1);
    // Taken after the boarding frame; the times below count from here.
    const double boarded = rig.h.engine->time().realtime();
    EXPECT_EQ(rig.prefs->getString("totalTime"), "00:02:05");
    EXPECT_TRUE(rig.prefs->hasKey("totalMoney"));
    EXPECT_TRUE(rig.h.engine->find("Boat/DoorCollider")->activeSelf());
    EXPECT_TRUE(rig.h.engine->find("Boat/Door")->getComponent<Animator>()->isInState("boatCloseDoor"));
    rig.runFor(1.2);
    EXPECT_FLOAT_EQ(AudioSystem::masterVolume(), 1);
    // From 1.25 s: 0.2 off every 0.2 s, down to nothing within a second.
    rig.runFor(0.25);
    // At 1.45 s no drop shows yet, and by 1.65 s just one has, which gives 0.8.
    EXPECT_NEAR(AudioSystem::masterVolume(), 1, 1e-5);
    rig.runFor(0.2);
    EXPECT_NEAR(AudioSystem::masterVolume(), 0.8, 1e-5);
    rig.runFor(0.85);
    // Five drops of 0.2 are over before this check at 2.5 s.
    EXPECT_NEAR(AudioSystem::masterVolume(), 0, 1e-5);
    while (rig.scene() == "Game" && rig.h.engine->time().realtime() - boarded < 5) rig.h.frames(1);
    EXPECT_EQ(rig.scene(), "FinalCinematic");
    // The loop above gives up after 5 s, so a scene that fails to change fails here instead of
    // hanging.
    EXPECT_NEAR(rig.h.engine->time().realtime() - boarded, 3.85, 0.05);
    // The cinematic restores the stored volume (none stored: 1) and shows the totals once.
    rig.h.frames(1);
    EXPECT_FLOAT_EQ(AudioSystem::masterVolume(), 1);
    EXPECT_EQ(rig.find<Text>("Canvas/SurvivedPanel/Box/TimeValue")->text, "00:02:05");
    EXPECT_FALSE(rig.prefs->hasKey("totalMoney"));
    EXPECT_FALSE(rig.prefs->hasKey("totalTime"));
}

TEST(Ending, ABoardedPlayerIsOutOfTheMonstersReachUntilTheCinematic) {
    ShippedRig rig("Game");
    rig.find<wakeUpEvent>("WakeUp")->SkipTutorial();
    auto* pc = rig.find<playerController>("Player");
    ASSERT_NE(pc, nullptr);
    GameObject* player = rig.h.engine->find("Player");
    GameObject* ghoul = rig.h.engine->find("Ghoul");
    ASSERT_NE(ghoul, nullptr);
    rig.h.engine->find("Boat/DoorCollider")->setActive(false);  // the engine already repaired
    player->setPosition({15, 0, -3.45f});
    rig.h.frames(1);
    // Makes sure that boarding really happened; otherwise the checks below would say nothing about
    // a boarded player.
    ASSERT_TRUE(rig.prefs->hasKey("totalTime"));
    // Read after the boarding frame, so a push from the closing door would show as a change in z.
    const Vec3 aboard = player->position();
    // The shut door does not push the player back out, and the ghoul right there cannot catch them.
    ghoul->setPosition(aboard);
    ghoul->setActive(true);
    rig.runFor(1.0);
    EXPECT_NEAR(player->position().z, aboard.z, 1e-4);
    EXPECT_FALSE(pc->isDead);
    EXPECT_FALSE(pc->canMove);
    while (rig.scene() == "Game" && rig.h.now() < 10) rig.h.frames(1);
    EXPECT_EQ(rig.scene(), "FinalCinematic");
}

// Boarding is refused to a player who is already caught: no total is stored and the door collider
// stays as the test left it.
TEST(Ending, APlayerCaughtBeforeBoardingDoesNotEscape) {
    ShippedRig rig("Game");
    rig.find<wakeUpEvent>("WakeUp")->SkipTutorial();
    auto* pc = rig.find<playerController>("Player");
    ASSERT_NE(pc, nullptr);
    rig.h.engine->find("Boat/DoorCollider")->setActive(false);
    pc->isDead = true;  // caught a moment ago, still sliding
    rig.h.engine->find("Player")->setPosition({15, 0, -3.45f});
    // Longer than the 3.85 s that a real boarding takes to change scene.
    rig.runFor(5.0);
    EXPECT_FALSE(rig.prefs->hasKey("totalTime"));
    EXPECT_FALSE(rig.h.engine->find("Boat/DoorCollider")->activeSelf());
    EXPECT_EQ(rig.scene(), "Game");
}

TEST(FinalCinematic, ShowsTheStoredTotalsThenForgetsThemAndLeadsBackToTheMenu) {
    ShippedRig rig("FinalCinematic", [](Prefs& p) {
        p.setString("totalMoney", "315");
        p.setString("totalTime", "00:12:41");
        p.setFloat("volumeAudio", 0.4f);
    });
    EXPECT_FLOAT_EQ(AudioSystem::masterVolume(), 0.4f);
    EXPECT_EQ(rig.find<Text>("Canvas/SurvivedPanel/Box/MoneyValue")->text, "315");
    EXPECT_EQ(rig.find<Text>("Canvas/SurvivedPanel/Box/TimeValue")->text, "00:12:41");
    EXPECT_FALSE(rig.prefs->hasKey("totalMoney"));
    EXPECT_FALSE(rig.prefs->hasKey("totalTime"));
    // A second store opened on the same folder reads what was written to disk, not what the first
    // one holds in memory.
    Prefs onDisk(rig.dir.path() / "prefs");
    EXPECT_FALSE(onDisk.hasKey("totalMoney")) << "saved, so a crash cannot show them twice";
    GameObject* panel = rig.h.engine->find("Canvas/SurvivedPanel");
    // The panel is due 5 s into the scene, so it is checked just before and just after.
    rig.runFor(4.9);
    EXPECT_FALSE(panel->activeSelf());
    rig.runFor(0.15);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(UISystem::selected(), rig.h.engine->find("Canvas/SurvivedPanel/Box/MainMenu"))
        << "focus for keys and pads";
    // Hidden by hand, so that the cinematic must be what shows it again, about 4 s after the
    // panel.
    rig.h.engine->input().pointerVisible = false;
    rig.runFor(3.9);
    EXPECT_FALSE(rig.h.engine->input().pointerVisible);
    rig.runFor(0.15);
    EXPECT_TRUE(rig.h.engine->input().pointerVisible);
    // Calls the button's method directly. The black screen comes up at once and the menu loads
    // between 2.25 and 2.35 s later.
    rig.find<finalCinematicEvents>("Cinematic")->MainMenu();
    EXPECT_TRUE(rig.h.engine->find("Canvas/BlackScreen")->activeSelf());
    rig.runFor(2.25);
    EXPECT_EQ(rig.scene(), "FinalCinematic");
    rig.runFor(0.1);
    EXPECT_EQ(rig.scene(), "MainMenu");
}

TEST(FinalCinematic, WithoutAStoredResultTheTextsAreEmpty) {
    // No seed is given, so the scene meets a store in which both totals are missing.
    ShippedRig rig("FinalCinematic");
    EXPECT_EQ(rig.find<Text>("Canvas/SurvivedPanel/Box/MoneyValue")->text, "");
    EXPECT_EQ(rig.find<Text>("Canvas/SurvivedPanel/Box/TimeValue")->text, "");
}

TEST(WakeUp, PlayedThroughItStoresTheSkipFlagAndNeverPassesPhaseOne) {
    ShippedRig rig("Game");
    auto* wake = rig.find<wakeUpEvent>("WakeUp");
    ASSERT_NE(wake, nullptr);
    EXPECT_EQ(wake->canSkipTuto, 0);
    bool sawPhaseOne = false;
    // These are times on the harness clock, queued before the run, one for each moment at which
    // the opening waits for F.
    for (double at : {6.5, 12.5, 17.0}) {
        rig.h.input.hold(at, Key::F, 0.1);
    }
    while (rig.h.engine->time().realtime() < 22) {
        rig.h.frames(1);
        // Checked on every frame, because a phase that came and went would not show in the final
        // value.
        sawPhaseOne |= wake->phaseNum == 1;
    }
    EXPECT_FALSE(sawPhaseOne);
    EXPECT_EQ(wake->phaseNum, 4);
    Prefs onDisk(rig.dir.path() / "prefs");
    EXPECT_EQ(onDisk.getInt(kCanSkipTutorialKey, 0), 1) << "stored and flushed";
}

TEST(WakeUp, ALaterRunOffersTheSkipAndTheSkipWritesNothing) {
    ShippedRig rig("Game", [](Prefs& p) { p.setInt(kCanSkipTutorialKey, 1); });
    auto* wake = rig.find<wakeUpEvent>("WakeUp");
    EXPECT_EQ(wake->canSkipTuto, 1);
    EXPECT_TRUE(rig.h.engine->find("Canvas/StoryUI/SkipPrompt")->activeSelf());
    // The stored flag has done its work by now. Deleting it means that a write by the skip would
    // show up in the last check.
    rig.prefs->deleteKey(kCanSkipTutorialKey);
    rig.h.input.pressVirtual(rig.h.now() + 0.001, VirtualButton::Start);
    rig.runFor(2);
    EXPECT_TRUE(wake->wakeUpStarted);
    EXPECT_TRUE(rig.find<playerController>("Player")->enabled());
    EXPECT_FALSE(rig.prefs->hasKey(kCanSkipTutorialKey));
}

// A skip bound to a button may come before the wake-up's first frame: the
// camera still goes back to the player and the opening does not replay over it.
TEST(WakeUp, ASkipBeforeTheFirstFrameKeepsTheCameraOnThePlayer) {
    ShippedRig rig("Game", {}, /*runFirstFrame=*/false);
    auto* wake = rig.find<wakeUpEvent>("WakeUp");
    // Guards the point of the test: the skip has to come before the script's own start.
    ASSERT_FALSE(wake->hasStarted());
    wake->SkipTutorial();
    rig.runFor(1);
    EXPECT_EQ(rig.h.engine->find("Main Camera")->getComponent<FollowCamera>()->follow.get(),
              rig.h.engine->find("Player"));
    EXPECT_FALSE(rig.h.engine->find("Canvas/StoryUI/CrowCall")->activeSelf());
    // The black screen must be on its way out, or the player would be left in the dark.
    EXPECT_LT(rig.find<Image>("Canvas/StoryUI/BlackScreen")->alpha(), 1);
    EXPECT_TRUE(rig.find<playerController>("Player")->enabled());
}

TEST(WakeUp, ThePromptsOfTheGameSceneFollowTheStoredScheme) {
    struct Case {
        int scheme;
        const char *skip, *getUp, *walk, *hold;
    };
    // Each row lists the texts expected for one stored scheme. Schemes 1 and 2 share the skip text
    // but differ in their sprite numbers.
    const Case cases[] = {
        {0, "SKIP [ESC]", "GET UP <sprite=4>",
         "Don't you know how to walk?<br>Use the <sprite=1><sprite=0><sprite=2><sprite=3> keys.", "Hold <sprite=4>"},
        {1, "SKIP [START]", "GET UP <sprite=8>", "Don't you know how to walk?<br>Use the <sprite=12> joystick.",
         "Hold <sprite=8>"},
        {2, "SKIP [START]", "GET UP <sprite=13>", "Don't you know how to walk?<br>Use the <sprite=17> joystick.",
         "Hold <sprite=13>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scheme);
        // Every case builds a new rig, because the scheme has to be in the store before the scene
        // loads.
        ShippedRig rig("Game", [&](Prefs& p) { p.setInt("SelectedOption", c.scheme); });
        EXPECT_EQ(rig.find<Text>("Canvas/StoryUI/SkipPrompt")->text, c.skip);
        EXPECT_EQ(rig.find<Text>("Canvas/StoryUI/GetUpPrompt")->text, c.getUp);
        EXPECT_EQ(rig.find<Text>("Canvas/StoryUI/Lines/WalkPrompt")->text, c.walk);
        EXPECT_EQ(rig.find<Text>("Canvas/StoryUI/EngineRepair/Hold")->text, c.hold);
    }
}

TEST(WakeUp, AGamepadStartSkipsAndSouthGetsUp) {
    {
        // The flag is stored first so that the skip is on offer.
        ShippedRig rig("Game", [](Prefs& p) { p.setInt(kCanSkipTutorialKey, 1); });
        rig.h.input.gamepad(0, true);
        rig.h.input.pressPad(rig.h.now() + 0.05, PadButton::Start);
        rig.runFor(0.2);
        EXPECT_TRUE(rig.find<wakeUpEvent>("WakeUp")->wakeUpStarted);
    }
    {
        ShippedRig rig("Game");
        rig.h.input.gamepad(0, true);
        // South is held from 6.2 to 6.3 s on the harness clock, and the run ends just after, while
        // the phase is still 2.
        rig.h.input.holdPad(6.2, PadButton::South, 0.1);
        rig.runFor(6.5);
        EXPECT_EQ(rig.find<wakeUpEvent>("WakeUp")->phaseNum, 2);
    }
}

}  // namespace
}  // namespace dusk::test
