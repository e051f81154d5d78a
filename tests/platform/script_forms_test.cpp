// The scenario runner's reading forms: animator state and parameters, effects,
// camera shakes, the clock, audio, pointer, scene, focus, display, prefs, ads;
// counted sounds and log lines (since a time, in order, with wildcards); kept
// values; spawned prefabs; objects that exist or not; gamepads that stay gone.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/ads/AdSdk.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/display/Display.h"
#include "platform/nav/NavAgent.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/FollowCamera.h"
#include "platform/render/Renderers.h"
#include "platform/scenes/ScenarioScript.h"
#include "platform/scenes/SceneFile.h"
#include "platform/scenes/SceneList.h"
#include "platform/ui/UI.h"
#include "support/Harness.h"

namespace dusk {
namespace {

// Plays short scripts against a small scene built in code and checks both the count of failures
// and the text printed. SetUp registers and loads that scene, and run() parses a script, plays it
// at 50 frames a second and keeps its output. Many scripts end with steps that are meant to fail,
// so a runner that let everything pass would be noticed. This probe is the script's way into the
// scene: it has fields to read and set, operations to call, and counters for the gamepad. The last
// test needs no scene and checks only how lines are parsed.
struct formsProbe final : Behaviour {
    int count = 0;
    bool isDead = false;
    int padPresses = 0;
    bool sawPad = false;
    void update() override {
        InputState& in = engine().input();
        if (in.gamepad()) {
            // Stays true once a gamepad has been seen, even after it is gone, unlike the live
            // gamepadConnected value.
            sawPad = true;
            if (in.gamepad()->pressed(PadButton::South)) ++padPresses;
        }
    }
    void reflect(FieldVisitor& v) override {
        Behaviour::reflect(v);
        v("count", count);
        v("isDead", isDead);
        v("padPresses", padPresses);
        v("sawPad", sawPad);
        // With count at 0 this logs "Monster spawn time at 40 seconds". The varying number is
        // there for the wildcard checks.
        v.operation("spawnLog", [this] { log("Monster spawn time at " + std::to_string(40 + count) + " seconds"); });
        // Needs an object named Main Camera in the scene, because the result of find is used
        // without a test; build() creates it.
        v.operation("shake", [] {
            if (auto* cam = engine().find("Main Camera")->getComponent<FollowCamera>()) cam->addImpulse(1, 0.2f);
        });
    }
};
// This name is the one used in script paths such as Player/formsProbe.count and in the Crow
// prefab.
const TypeRegistrar<formsProbe> regFormsProbe("formsProbe");

// The one transition starts from "*", so the trigger leads to dead from whatever state is current.
// isRun is given no default and must read as false, while pace starts at 0.5.
const char* kRunController = R"({
  "parameters": [{"name": "isRun", "type": "flag"}, {"name": "pace", "type": "number", "default": 0.5},
                 {"name": "dead", "type": "trigger"}],
  "defaultState": "idle",
  "states": [{"name": "idle", "length": 1, "loop": true}, {"name": "dead", "length": 1}],
  "transitions": [{"from": "*", "to": "dead", "conditions": [{"parameter": "dead"}]}]
})";

// SetUp goes in a fixed order: the controller and the preferences must exist before the scene is
// loaded, because loading calls build(), which hands the controller to the Animator.
class ScriptForms : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        controller = AnimatorController::fromJson(kRunController, "run", "run.json", error);
        ASSERT_TRUE(controller) << error;
        prefsStore = std::make_unique<Prefs>(dir.path() / "prefs");
        // The engine gets a plain pointer; the fixture goes on owning the store.
        h.engine->prefs = prefsStore.get();
        // The function captures this fixture, so it may be called only while the fixture lives.
        // Each test registers it again with its own.
        SceneList::registerCodeScene("FormsArena", [this](Engine& e, const std::string&) {
            build(e);
            return true;
        });
        // The index 7 is what sceneIndex reads in the test of whole-game values.
        h.engine->scenes().add(7, "FormsArena");
        ASSERT_TRUE(h.engine->scenes().loadNow("FormsArena"));
        // Cleared after loading, so that lines logged while the scene was built do not enter the
        // counts.
        LogSink::clear();
    }
    void build(Engine& e) {
        GameObject* player = e.create("Player");
        player->addComponent<formsProbe>();
        GameObject* sprite = e.create("Sprite", player);
        sprite->addComponent<Animator>()->controller = controller.get();
        GameObject* dust = e.create("StepDust", player);
        auto* fx = dust->addComponent<ParticleEffect>();
        // Turned off so that the effect is idle until a test starts it.
        fx->playOnAwake = false;
        dust->addComponent<AudioSource>();
        e.create("Main Camera")->addComponent<FollowCamera>();
        e.create("Ghoul")->addComponent<NavAgent>();
        GameObject* canvas = e.create("Canvas");
        // The inner call runs first and makes PauseMenu under Canvas; Resume is then created under
        // that.
        e.create("Resume", e.create("PauseMenu", canvas))->addComponent<Button>();
    }
    // A script that does not parse fails the test and gives back an empty result, so the caller's
    // checks may still pass or fail, but the first parse error is already reported. Runs within
    // one test go on with the same engine, so changes made by one script or by the test are seen
    // by the next.
    ScriptResult run(const std::string& text, ScriptHooks hooks = defaultScriptHooks()) {
        std::vector<std::string> errors;
        auto s = parseScript(text, "t.script", errors);
        EXPECT_TRUE(s) << (errors.empty() ? "" : errors[0]);
        if (!s) return {};
        // Emptied before each run, so that a search in the text cannot find a line from an earlier
        // script.
        out.str("");
        return runScript(*h.engine, *s, 1.0 / 50.0, out, hooks);
    }
    test::TempDir dir;
    // Members are destroyed in reverse order, so the harness goes before the preferences and the
    // controller. The engine and the Animator hold plain pointers to them, so both must be
    // declared above it.
    std::unique_ptr<AnimatorController> controller;
    std::unique_ptr<Prefs> prefsStore;
    test::Harness h;
    std::ostringstream out;
};

TEST_F(ScriptForms, ComponentsShowTheirRunTimeState) {
    const ScriptResult r = run(R"(at 0.1 expect Player/Sprite/Animator.state == "idle"
at 0.1 expect not Player/Sprite/Animator.isRun
at 0.1 expect Player/Sprite/Animator.pace == 0.5
at 0.2 call Player/formsProbe.shake
at 0.2 call Player/formsProbe.shake
at 0.3 expect Main Camera/FollowCamera.impulses == 2
at 0.3 expect Main Camera/FollowCamera.shaking
at 0.3 expect not Player/StepDust/ParticleEffect.isPlaying
at 0.3 expect not Player/StepDust/AudioSource.isPlaying
at 0.3 expect Ghoul/NavAgent.velocity == [0, 0, 0]
at 0.3 expect not Player/formsProbe.isDead
at 0.4 expect Player/Sprite/Animator.state == "dead"
at 0.4 expect Player/StepDust/ParticleEffect.isPlaying
)");
    // Between the steps, what the game would do: the farmer dies, the dust starts.
    EXPECT_EQ(r.failures, 2) << out.str();
    EXPECT_NE(
        out.str().find("t.script:12: FAILED at 0.400 s: expect Player/Sprite/Animator.state == \"dead\": actual idle"),
        std::string::npos)
        << out.str();
    // Changes the game directly, between two scripts. The checks that failed before must now hold,
    // which shows that the values are read live.
    h.engine->find("Player/Sprite")->getComponent<Animator>()->setTrigger("dead");
    h.engine->find("Player/StepDust")->getComponent<ParticleEffect>()->play();
    h.engine->find("Ghoul")->getComponent<NavAgent>()->setDestination({4, 0, 2});
    const ScriptResult after = run(R"(at 0.1 expect Player/Sprite/Animator.state == dead
at 0.1 expect Player/StepDust/ParticleEffect.isPlaying
at 0.1 expect Ghoul/NavAgent.destination == [4, 0, 2]
at 0.1 print Player/Sprite/Animator.stateTime
)");
    EXPECT_EQ(after.failures, 0) << out.str();
    // A read-only value cannot be set.
    EXPECT_EQ(run("at 0 set Player/Sprite/Animator.state = walk\n").failures, 1);
    // The state can be read in an expectation but is not among the fields that set reaches, hence
    // this wording.
    EXPECT_NE(out.str().find("unknown field"), std::string::npos) << out.str();
}

TEST_F(ScriptForms, ValuesOfTheWholeGame) {
    // Audio and display are reached through static calls and not through the engine of this test,
    // so they are put into a known state first.
    AudioSystem::setPaused(false);
    Display::headless().configure({{1920, 1080, 60}, {1280, 720, 60}}, {1280, 720, 60}, false);
    // PauseMenu is switched off at 0.1 and Resume is still found at 0.2, so exists asks whether an
    // object is in the scene, not whether it is active.
    const ScriptResult r = run(R"(at 0 expect scene FormsArena
at 0 expect sceneIndex == 7
at 0 expect timeScale == 1
at 0 expect masterVolume == 1
at 0 expect not audioPaused
at 0 expect pointer shown
at 0 expect focus none
at 0 expect displayMode == "1280x720"
at 0 expect not fullScreen
at 0 expect not gamepadConnected
at 0.1 set Canvas/PauseMenu.active = false
at 0.2 expect exists Canvas/PauseMenu/Resume
at 0.2 expect Canvas/PauseMenu/Resume.parent == "Canvas/PauseMenu"
at 0.2 expect Canvas.parent == null
at 0.2 expect no object Canvas/ShopPanel
at 0.2 expect not exists Cabin
)");
    EXPECT_EQ(r.failures, 0) << out.str();

    UISystem::setSelected(h.engine->find("Canvas/PauseMenu/Resume"));
    h.engine->time().setTimeScale(0);
    AudioSystem::setPaused(true);
    h.engine->input().pointerVisible = false;
    // The last two lines are the ones meant to fail: the scene is still FormsArena, and PauseMenu
    // has no Quit.
    const ScriptResult paused = run(R"(at 0 expect focus Canvas/PauseMenu/Resume
at 0 expect timeScale == 0
at 0 expect audioPaused
at 0 expect pointer hidden
at 0 expect scene MainMenu
at 0 expect exists Canvas/PauseMenu/Quit
)");
    // Put back straight after the run, because the pause is not tied to this engine and would
    // carry over into later tests.
    AudioSystem::setPaused(false);
    EXPECT_EQ(paused.failures, 2) << out.str();
    EXPECT_NE(out.str().find("expect scene MainMenu: actual FormsArena"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("expect exists Canvas/PauseMenu/Quit: no object \"Canvas/PauseMenu/Quit\" (did you mean "
                             "\"Canvas/PauseMenu\"?)"),
              std::string::npos)
        << out.str();
}

TEST_F(ScriptForms, SoundsAndLogLinesAreCountedSinceATimeAndInOrder) {
    ScriptHooks hooks;
    std::vector<PlayedSound> played;
    // Captures the list by reference and returns a copy on each call, so sounds added while the
    // script plays are seen.
    hooks.soundsPlayed = [&] { return played; };
    LogSink::clear();
    log("Monster spawned!");
    played.push_back({"crowCaw", 1, 1, "Crow", 0});
    std::vector<std::string> errors;
    // Parsed here and played with ScriptPlayer instead of run(), because a sound has to be added
    // halfway. The early log line and the sound at 0 are there to be left out by since: crowCaw
    // counts 2 in all, but 1 since 0.5.
    auto s = parseScript(R"(at 0.5 call Player/formsProbe.spawnLog
at 1 expect log "Monster spawned!" count == 1
at 1 expect log Monster spawn time at * seconds
at 1 expect log "Monster spawn time at * seconds" count == 1 since 0.2
at 1 expect log "Monster spawned!" count == 0 since 0.2
at 1 expect no log "Monster spawned!" since 0.2
at 1 expect log "Monster spawned!" before "Monster spawn time at * seconds"
at 1 expect log "Monster spawn time at 40 seconds" after "Monster spawned!"
at 1 expect sound crowCaw count == 2
at 1 expect sound crowCaw count == 1 since 0.5
at 1 expect sound crowCaw count >= 3
at 1 expect log "Monster spawn time at * seconds" before "Monster spawned!"
at 1 expect log "Monster spawn time at * minutes"
)",
                         "t.script", errors);
    ASSERT_TRUE(s) << errors[0];
    ScriptPlayer player(*h.engine, *s, out, hooks);
    // The order a caller must keep: ask whether the script has finished, advance the engine one
    // frame, then let the player do the steps that are due. The sound goes in before afterFrame so
    // that the checks at 1 second find it.
    while (!player.finished(0.02)) {
        h.engine->frame(0.02);
        // Frames are 0.02 apart, so of 0.68, 0.70 and 0.72 only the middle one lies within 0.011.
        // A window wide enough for two frames would add the sound twice and spoil the count of 2.
        if (std::abs(h.engine->time().realtime() - 0.7) < 0.011) played.push_back({"crowCaw", 1, 1, "Crow", 0.7});
        player.afterFrame();
    }
    const ScriptResult r = player.finish();
    // Twelve of the thirteen steps are expectations; the call is not counted.
    EXPECT_EQ(r.expectations, 12);
    EXPECT_EQ(r.failures, 3) << out.str();
    for (const char* why :
         {"t.script:11: FAILED at 1.000 s: expect sound crowCaw count >= 3: \"crowCaw\" started 2 times",
          "t.script:12: FAILED at 1.000 s: expect log \"Monster spawn time at * seconds\" before "
          "\"Monster spawned!\": \"Monster spawned!\" came first",
          "t.script:13: FAILED at 1.000 s: expect log \"Monster spawn time at * minutes\": no such log "
          "line"})
        EXPECT_NE(out.str().find(why), std::string::npos) << why << "\n" << out.str();
}

TEST_F(ScriptForms, KeptValuesComparePrefsSeedAndSpawnBuilds) {
    PrefabMap prefabs;
    prefabs.prefabs["Crow"] = R"({"name": "Crow", "components": [{"type": "formsProbe", "fields": {"count": 7}}]})";
    ScriptHooks hooks = defaultScriptHooks();
    // Only a pointer is kept, so the map must outlive the runs that use these hooks.
    hooks.prefabs = &prefabs;
    std::vector<std::string> errors;
    // Count starts at 0, so A is 0, the set makes it 3, and B is 3. The last line asks for A + 4,
    // which is 4, and is the one failure. Player is moved to 1 0 0 before the second Crow is
    // spawned at 1 0 0 under it, so the spawn position is a world position and the local one comes
    // out as 0 0 0.
    auto s = parseScript(R"(# scene: FormsArena
# frame-time: 0.02
# seed: 11
prefs set canSkipTutorial1 1
prefs set volumeAudio 0.5
prefs set totalTime "01:02"
prefs delete numeroResolucion
at 0.1 keep A = Player/formsProbe.count
at 0.2 set Player/formsProbe.count = A + 3
at 0.3 expect Player/formsProbe.count == A + 3
at 0.3 expect Player/formsProbe.count > A
at 0.3 keep B = Player/formsProbe.count
at 0.4 expect Player/formsProbe.count == B
at 0.4 expect prefs canSkipTutorial1 == 1
at 0.4 expect prefs volumeAudio ~= 0.5
at 0.4 expect prefs totalTime == "01:02"
at 0.4 expect no prefs numeroResolucion
at 0.5 prefs set FirstTime 0
at 0.5 set Player.position = 1 0 0
at 0.6 expect prefs FirstTime == 0
at 0.6 spawn Crow as Crow2 at 3 0 1
at 0.6 spawn Crow at 1 0 0 under Player
at 0.7 expect Crow2.position == [3, 0, 1]
at 0.7 expect Crow2/formsProbe.count == 7
at 0.7 expect Player/Crow.position == [1, 0, 0]
at 0.7 expect Player/Crow.localPosition == [0, 0, 0]
at 0.7 screenshot farm.png
at 0.8 expect Player/formsProbe.count == A + 4
)",
                         "t.script", errors);
    ASSERT_TRUE(s) << errors[0];
    EXPECT_EQ(s->scene, "FormsArena");
    EXPECT_DOUBLE_EQ(*s->frameTime, 0.02);
    EXPECT_EQ(*s->seed, 11u);
    // The prefs lines without a time are setup and are kept apart from the timed steps. The one at
    // 0.5 is not among the four.
    ASSERT_EQ(s->setup.size(), 4u);
    // Gives the setup's delete a key to remove; otherwise the check two lines on would pass
    // without it.
    prefsStore->setInt("numeroResolucion", 2);
    // The checks that follow read the store before any frame has run, so the setup has to take
    // effect here and not during play.
    applyScriptSetup(*h.engine, *s);
    EXPECT_EQ(prefsStore->getInt("canSkipTutorial1"), 1);
    EXPECT_FALSE(prefsStore->hasKey("numeroResolucion"));
    const ScriptResult r = runScript(*h.engine, *s, 0.02, out, hooks);
    EXPECT_EQ(r.failures, 1) << out.str();
    EXPECT_NE(out.str().find("t.script:28: FAILED at 0.800 s: expect Player/formsProbe.count == A + 4: actual 3"),
              std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("t.script:27: screenshot farm.png: not taken (no window in a headless run)"),
              std::string::npos)
        << out.str();
    // The fallback is 1, so a 0 shows that the script's timed step really wrote the key.
    EXPECT_EQ(prefsStore->getInt("FirstTime", 1), 0);

    // A kept name used before it is kept, and a prefab that is not there.
    EXPECT_EQ(run("at 0.1 expect Player/formsProbe.count == C\nat 0.2 keep C = Player/formsProbe.count\n"
                  "at 0.3 spawn Crw at 0 0 0\n",
                  hooks)
                  .failures,
              2);
    // Steps go by time, so C is read at 0.1 and kept only at 0.2. That and the misspelt prefab are
    // the two failures; a spawn that cannot be done counts as one although it is not an
    // expectation.
    EXPECT_NE(out.str().find("\"C\" is not kept yet"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("no prefab \"Crw\" (did you mean \"Crow\"?)"), std::string::npos) << out.str();
}

TEST_F(ScriptForms, AGamepadTakenAwayStaysAway) {
    // The first press brings a gamepad by itself. After the disconnect neither a press nor a stick
    // move may bring it back, so padPresses stays at 1; only the connect step does, and the next
    // press makes it 2.
    const ScriptResult r = run(R"(at 0.1 press pad.South
at 0.2 expect gamepadConnected
at 0.2 expect Player/formsProbe.padPresses == 1
at 0.3 gamepad disconnect
at 0.4 press pad.South
at 0.4 stick left 1 0 for 0.2
at 0.7 expect not gamepadConnected
at 0.7 expect Player/formsProbe.padPresses == 1
at 0.8 gamepad connect
at 0.9 press pad.South
at 1.0 expect Player/formsProbe.padPresses == 2
)");
    EXPECT_EQ(r.failures, 0) << out.str();
}

TEST_F(ScriptForms, WhatTheAdSdkWasAskedAndShows) {
    AdSdk& ads = AdSdk::get();
    AdConfig config;
    std::string error;
    ASSERT_TRUE(AdConfig::parse(
        R"({"enabled": true, "sdkKey": "test-key_00000000000000000000000000000000000000000000000000000000000000000000000000000",
        "units": {"interstitial": "0a1b2c3d4e5f6071",
        "banner": "3d4e5f60718293a4"}, "test": {"fill": "always", "delaySeconds": 0}})",
        config, error))
        << error;
    ads.configure(config);
    ads.initialize();
    // Lets a few frames pass between initialize and the first request.
    h.run(0.05);
    ads.loadInterstitial("0a1b2c3d4e5f6071");
    ads.createBanner("3d4e5f60718293a4", AdPosition::BottomCenter);
    ads.showBanner("3d4e5f60718293a4");
    // Values can be written with dots or with spaces, and both ways read the same counters. The
    // interstitial has been loaded but not yet shown, so the last line fails with an actual value
    // of 0.
    const ScriptResult r = run(R"(at 0.1 expect ads.initialized
at 0.1 expect ads.interstitial.loads == 1
at 0.1 expect ads interstitial loaded == 1
at 0.1 expect ads.interstitial.ready
at 0.1 expect ads.banner.visible
at 0.1 expect ads banner shows == 1
at 0.1 expect ads.showing == ""
at 0.1 expect ads.rewarded.loads == 0
at 0.1 expect ads.interstitial.shows == 1
)");
    EXPECT_EQ(r.failures, 1) << out.str();
    EXPECT_NE(out.str().find("expect ads.interstitial.shows == 1: actual 0"), std::string::npos) << out.str();
    // After the ad is shown, the same counters must move on: it becomes the one showing, and
    // displayed counts 1.
    ads.showInterstitial("0a1b2c3d4e5f6071");
    EXPECT_EQ(
        run("at 0.05 expect ads.showing == interstitial\nat 0.05 expect ads.interstitial.displayed == 1\n").failures, 0)
        << out.str();
}

TEST(ScriptFormsParse, NewFormsReadAndBadOnesSayWhy) {
    using K = ScriptStep::Kind;
    // The kind tells which reader a line falls to. Scene, focus, pointer, clock and ads values
    // share the plain Expect kind with object fields, while exists, prefs, sound and log each have
    // their own.
    struct Good {
        const char* line;
        K kind;
    } good[] = {
        {"at 1 expect scene MainMenu", K::Expect},
        {"at 1 expect scene == MainMenu", K::Expect},
        {"at 1 expect focus Canvas/PauseMenu/Resume", K::Expect},
        {"at 1 expect pointer hidden", K::Expect},
        {"at 1 expect timeScale == 0", K::Expect},
        {"at 1 expect not audioPaused", K::Expect},
        {"at 1 expect ads.banner.visible", K::Expect},
        {"at 1 expect ads rewarded failed >= 2", K::Expect},
        {"at 1 expect exists Crow", K::ExpectExists},
        {"at 1 expect no object Crow", K::ExpectExists},
        {"at 1 expect prefs FirstTime == 0", K::ExpectPrefs},
        {"at 1 expect no prefs totalTime", K::ExpectPrefs},
        {"at 1 expect sound crowCaw count == 2 since 10", K::ExpectSound},
        {"at 1 expect log Monster spawned! count == 1", K::ExpectLog},
        {"at 1 keep A = Player.position.x", K::Keep},
        {"at 1 prefs set FirstTime 0", K::Prefs},
        {"at 1 prefs clear", K::Prefs},
        {"at 1 spawn Crow at 3 0 1", K::Spawn},
        {"at 1 spawn Crow as Crow2 at 3, 0, 1 under Farm", K::Spawn},
        {"at 1 screenshot shots/farm at night.png", K::Screenshot},
    };
    // Each line is parsed as a script of its own, so its step is the first one.
    for (const Good& g : good) {
        std::vector<std::string> errors;
        auto s = parseScript(g.line, "t.script", errors);
        ASSERT_TRUE(s) << g.line << ": " << errors[0];
        EXPECT_EQ(s->steps[0].kind, g.kind) << g.line;
    }
    std::vector<std::string> errors;
    auto s = parseScript("at 1 expect log Monster spawned! count == 1 since 2\nat 1 expect log a before b\n",
                         "t.script", errors);
    ASSERT_TRUE(s);
    // The text is written without quotes, so the parser must cut it off where the count begins and
    // still keep its spaces and exclamation mark.
    EXPECT_EQ(s->steps[0].value, "Monster spawned!");
    EXPECT_EQ(s->steps[0].countOp, "==");
    EXPECT_DOUBLE_EQ(*s->steps[0].since, 2);
    EXPECT_EQ(s->steps[1].value, "a");
    EXPECT_EQ(s->steps[1].before, "b");

    // One row for each way to go wrong, with a part of the message it must give. Some rows ask for
    // a suggestion as well, such as "set" for "put".
    struct Bad {
        const char* line;
        const char* why;
    } bad[] = {
        {"at 1 keep 3A = Player.position", "a kept name is a word"},
        {"at 1 keep A Player.position", "expected keep NAME = PATH"},
        {"at 1 expect Player.position == A +", "expected A, or A + - * / a number"},
        {"at 1 spawn Crow 3 0 1", "expected spawn PREFAB at X Y Z"},
        {"at 1 spawn Crow at 3 0", "expected z"},
        {"at 1 prefs put X 1", "expected prefs set KEY VALUE, prefs delete KEY or prefs clear (did you mean \"set\"?)"},
        {"at 1 expect sound crowCaw count 2", "expected count == N"},
        {"at 1 expect sound crowCaw count == 1.5", "a count is a whole number"},
        {"at 1 expect log \"x\" sinse 2", "unknown log detail \"sinse\" (did you mean \"since\"?)"},
        {"at 1 expect pointer gone", "expected expect pointer shown (or hidden)"},
        {"at 1 expect ads.banner.shwn", "expected ads.KIND.VALUE"},
        {"at 1 expect not Player/formsProbe.isDead == true", "expect not PATH takes no comparison"},
        {"at 1 screenshot", "expected a file"},
        {"press F", "expected \"at SECONDS step ...\", got \"press\""},
        {"# frame-time: fast", "# frame-time: needs a positive number"},
    };
    for (const Bad& b : bad) {
        // The list is shared by the rows and only its first entry is compared, so old errors must
        // go.
        errors.clear();
        // A is kept on a line before, so that "A +" is judged for its missing number and not for
        // an unknown name. That line is correct and adds no error of its own. A header row goes
        // without it and so stays at the top of its script.
        const std::string prefix = b.line[0] == '#' ? "" : "at 0 keep A = Player.position\n";
        EXPECT_FALSE(parseScript(prefix + b.line, "t.script", errors)) << b.line;
        // Stops here when there is no message, because the next line reads the first one.
        ASSERT_FALSE(errors.empty()) << b.line;
        EXPECT_NE(errors[0].find(b.why), std::string::npos) << b.line << "\n  got: " << errors[0];
    }
}

}  // namespace
}  // namespace dusk
