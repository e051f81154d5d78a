// The fishing site's phases, materials, catches and trophies, and the trophy
// scare that all three fish kinds arm.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fishing/fishScreamer.h"
#include "fishing/fishingSite.h"
#include "menus/closet.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/physics/Physics.h"
#include "platform/render/FollowCamera.h"
#include "platform/render/Renderers.h"
#include "player/moneyCount.h"
#include "player/playerController.h"
#include "shop/shopManager.h"
#include "support/Harness.h"
#include "support/TestAssets.h"

namespace dusk::test {
namespace {

// Adds each comparison as 0 or 1. Tests that build a new rig for each row expect counts from zero,
// so they rely on the record starting empty with every rig.
int playedCount(const std::string& clipName) {
    int n = 0;
    for (const auto& r : AudioSystem::played()) n += r.clip == clipName;
    return n;
}

// Matches whole lines. The count matters because a catch logs its line twice, once at the reel-in
// and once when it is taken.
int loggedCount(const std::string& line) {
    int n = 0;
    for (const auto& l : LogSink::lines()) n += l == line;
    return n;
}

// Builds a fishing site piece by piece, with just the parts it needs and no farm scene around it.
// The helpers below drive it through its phases: build() pays for the rod, and castAndLand() goes
// from a built rod to a fish ready to be taken.
struct FishingRig {
    FishingRig() {
        Engine& e = *h.engine;
        // All objects are created and linked inside one batch, and the first frame runs only after
        // it ends, so the site never runs a frame half wired.
        e.beginBatch();
        GameObject* manager = e.create("GameManager");
        money = manager->addComponent<moneyCount>();
        player = e.create("Player");
        player->tag = "Player";
        player->addComponent<CharacterMover>()->radius = 0.3f;

        GameObject* spot = e.create("FishingSite");
        // The volume is 3 wide around x = 20, from 18.5 to 21.5, so a player at the origin is well
        // outside it.
        spot->localPosition = {20, 0, 0};
        volume = spot->addComponent<BoxCollider>();
        volume->isTrigger = true;
        volume->size = {3, 2, 3};
        site = spot->addComponent<fishingSite>();
        site->moneyCount = money;
        // Makes a child of the site that starts shown or hidden. Parts whose appearance is tested
        // start hidden, so that finding them active proves the site switched them on.
        auto object = [&](const char* name, bool shown) {
            GameObject* o = e.create(name, spot);
            o->setActive(shown);
            return o;
        };
        GameObject* bubble = object("Needs", true);
        site->needsObj = bubble;
        site->needs = bubble->addComponent<Animator>();
        // The controllers here are cut down to the parameters and states that are needed, with no
        // transitions, so an animator stays in the state it was put in.
        site->needs->controller = controllerFromJson("testNeeds", R"({"parameters": [{"name": "popUp", "type": "flag"}],
            "defaultState": "idle", "states": [{"name": "idle", "length": 1}], "transitions": []})");
        site->outline1 = object("Outline1", false);
        site->outline2 = object("Outline2", false);
        GameObject* rod = object("Rod", true);
        // The rod's object is active but its picture is off; buying the rod turns the renderer on.
        rod->addComponent<SpriteRenderer>()->setEnabled(false);
        site->fishingRod = rod;
        site->fishingRodAnim = rod->addComponent<Animator>();
        site->fishingRodAnim->controller = controllerFromJson("testRod", R"({"parameters": [
                {"name": "throw", "type": "trigger"}, {"name": "hokeed", "type": "trigger"},
                {"name": "catch", "type": "trigger"}],
            "defaultState": "idle", "states": [{"name": "idle", "length": 1}, {"name": "fishingRodBuild", "length": 1}],
            "transitions": []})");
        site->rope = object("Rope", false);
        site->hook = object("Hook", false);
        site->fish1 = object("Fish1", false);
        site->fish2 = object("Fish2", false);
        site->fish3 = object("Fish3", false);
        site->wheelTire = object("Tyre", false);
        GameObject* splash = object("Splash", true);
        site->fishSplash = splash->addComponent<Animator>();
        site->fishSplash->controller =
            controllerFromJson("testSplash", R"({"parameters": [{"name": "catched", "type": "trigger"}],
            "defaultState": "idle", "states": [{"name": "idle", "length": 1}, {"name": "fishSplashParticle", "length": 1}],
            "transitions": []})");
        // Pairs each particle field with an object name, so that five effects share one setup
        // through pointers to members.
        for (auto [field, name] : {std::pair{&fishingSite::splashPart, "SplashPart"},
                                   {&fishingSite::fishSplashPart, "FishSplashPart"},
                                   {&fishingSite::splashExit, "SplashExit"},
                                   {&fishingSite::getFish, "GetFish"},
                                   {&fishingSite::getCoin, "GetCoin"}}) {
            auto* p = object(name, true)->addComponent<ParticleEffect>();
            // Keeps the effects quiet when the scene starts, until the site plays them.
            p->playOnAwake = false;
            site->*field = p;
        }
        site->fishingRodAudio = spot->addComponent<AudioSource>();
        site->buildFish = testClip("buildFish");
        site->throwFish = testClip("throwFish");
        site->takeFish = testClip("takeFish");
        site->noMaterials = testClip("noMaterials");
        site->takeFishSfx = object("TakeFish", true)->addComponent<AudioSource>();
        site->takeFishSfx->clip = testClip("takeFishSfx");
        site->takeTrashSfx = object("TakeTrash", true)->addComponent<AudioSource>();
        site->takeTrashSfx->clip = testClip("takeTrashSfx");
        // The struggling sound is switched through its object's active state, so a plain hidden
        // object is enough to test it.
        site->strugglingAudio = object("Struggling", false);
        site->coinUI = object("Coin", true)->addComponent<Animator>();
        // The rise state is there so that a paid catch can be told from trash by the coin's
        // animation.
        site->coinUI->controller = controllerFromJson("testCoin", R"({"parameters": [], "defaultState": "idle",
            "states": [{"name": "idle", "length": 1}, {"name": "moneyRiseAnim", "length": 0.6}], "transitions": []})");
        site->trophySmall = object("TrophySmall", false);
        site->trophyMid = object("TrophyMid", false);
        site->trophyBig = object("TrophyBig", false);
        site->trophyTrash = object("TrophyTrash", false);
        e.endBatch();
        h.frames(1);
    }

    void enter() {
        // Moves the player in one jump; the short run gives the physics time to report the entry.
        // Leaving works the same way.
        player->setPosition(site->gameObject()->position());
        h.run(0.04);
    }
    void leave() {
        player->setPosition({0, 0, 0});
        h.run(0.04);
    }
    void pressF() {
        // The press lies 0.01 seconds ahead and the run lasts 0.05, so the press is always handled
        // before this returns.
        h.input.press(h.now() + 0.01, Key::F);
        h.run(0.05);
    }
    // From a built rod: cast, wait out the bite, reel in, land.
    void castAndLand() {
        // The player must be inside the volume, with the rod waiting. A bite comes after 30 to 50
        // seconds, so 51 covers the longest wait, and 2.1 covers the landing.
        pressF();
        h.run(51);
        pressF();
        h.run(2.1);
    }
    void build() {
        // Exactly the price of the rod, 8 sticks and 6 fibres. Building is over within 1.9
        // seconds, which leaves the site waiting for a cast.
        money->numStick = 8;
        money->numFiber = 6;
        enter();
        pressF();
        h.run(1.9);
    }

    // Owns the engine and with it the scene; the pointers below only refer to objects in it and
    // are of no use once it is gone.
    Harness h{0.02};
    GameObject* player = nullptr;
    moneyCount* money = nullptr;
    fishingSite* site = nullptr;
    BoxCollider* volume = nullptr;
};

TEST(FishingSite, PhasesTurnTheTriggerOnOnlyWhileInputIsAwaited) {
    FishingRig rig;
    rig.money->numStick = 8;
    rig.money->numFiber = 6;
    rig.enter();
    EXPECT_TRUE(rig.site->playerInRange);
    EXPECT_TRUE(rig.site->outline1->activeSelf());
    EXPECT_TRUE(rig.site->needs->getBool("popUp"));

    // The five phase flags and the collider's state, in the order in which the site goes through
    // them. In the steps between phases all five are off and so is the collider, which keeps a
    // press from being taken up there.
    struct Expect {
        const char* phase;
        bool compra, waiting, fishing, catching, take, volumeOn;
    };
    auto check = [&](const Expect& x) {
        // Adds the phase's name to a failure, as every check reports from the same lines.
        SCOPED_TRACE(x.phase);
        EXPECT_EQ(rig.site->faseCompra, x.compra);
        EXPECT_EQ(rig.site->faseWaiting, x.waiting);
        EXPECT_EQ(rig.site->faseFishing, x.fishing);
        EXPECT_EQ(rig.site->faseCatch, x.catching);
        EXPECT_EQ(rig.site->faseTake, x.take);
        EXPECT_EQ(rig.volume->enabled(), x.volumeOn);
    };
    check({"buy", true, false, false, false, false, true});
    rig.pressF();
    check({"building", false, false, false, false, false, false});
    EXPECT_EQ(rig.money->numStick, 0);
    EXPECT_EQ(rig.money->numFiber, 0);
    EXPECT_TRUE(rig.site->fishingRod->getComponent<SpriteRenderer>()->enabled());
    EXPECT_TRUE(rig.site->fishingRodAnim->isInState("fishingRodBuild"));
    EXPECT_EQ(playedCount("buildFish"), 1);
    EXPECT_FALSE(rig.site->rope->activeSelf());
    // The rope and the hook appear during the building, between 0.05 and 0.55 seconds after the
    // press.
    rig.h.run(0.5);
    EXPECT_TRUE(rig.site->rope->activeSelf());
    EXPECT_TRUE(rig.site->hook->activeSelf());
    rig.h.run(1.3);
    check({"waiting", false, true, false, false, false, true});
    EXPECT_FALSE(rig.site->needsObj->activeSelf());
    EXPECT_TRUE(rig.site->outline1->activeSelf());  // a fresh enter as the volume came back on

    rig.pressF();
    check({"fishing", false, false, true, false, false, false});
    EXPECT_EQ(playedCount("throwFish"), 1);
    EXPECT_FALSE(rig.site->outline1->activeSelf());
    rig.leave();  // leaving while the line is out changes nothing
    // Negative until the bite is seen, which serves both as the loop's condition and as the sign
    // of a bite that never came.
    double biteAt = -1;
    const double castAt = rig.h.now();
    // Goes frame by frame to time the bite. At 0.02 seconds each, 2600 frames make 52 seconds, a
    // little more than the longest wait.
    for (int i = 0; i < 2600 && biteAt < 0; ++i) {
        rig.h.frames(1);
        if (rig.site->faseCatch) biteAt = rig.h.now();
    }
    ASSERT_GT(biteAt, 0);
    // The clock was read about 0.08 seconds after the cast, since pressF() and leave() each run on
    // a little. A wait of 30 may therefore measure as 29.92, which the slack of 0.1 allows.
    EXPECT_GE(biteAt - castAt, 30 - 0.1);
    EXPECT_LE(biteAt - castAt, 50 + 0.1);
    check({"bitten", false, false, false, true, false, true});
    EXPECT_TRUE(rig.site->strugglingAudio->activeSelf());
    EXPECT_TRUE(rig.site->fishSplash->isInState("fishSplashParticle"));
    bool hookedLogged = false;
    // Only the beginning and end of the line are compared, because the number between them depends
    // on the draw.
    for (const auto& l : LogSink::lines()) hookedLogged |= l.rfind("Hokeed at ", 0) == 0 && l.ends_with(" seconds");
    EXPECT_TRUE(hookedLogged);

    rig.h.run(5);  // a bitten fish waits
    EXPECT_TRUE(rig.site->faseCatch);
    // The player walked off during the wait and has to be back in the volume for the press to reel
    // in.
    rig.enter();
    rig.pressF();
    check({"landing", false, false, false, false, false, false});
    EXPECT_FALSE(rig.site->strugglingAudio->activeSelf());
    rig.h.run(2);
    check({"take", false, false, false, false, true, true});
    rig.pressF();
    check({"resetting", false, false, false, false, false, false});
    rig.h.run(0.5);
    // The cycle goes back to waiting, not to buying: the rod is paid for once.
    check({"waiting again", false, true, false, false, false, true});
}

TEST(FishingSite, MissingMaterialsPlayTheClipAndBlinkTheOutlines) {
    // One stick short, one fibre short, and nothing at all, so each material is shown to be
    // required by itself.
    const std::pair<int, int> short_[] = {{7, 6}, {8, 5}, {0, 0}};
    for (auto [sticks, fibres] : short_) {
        SCOPED_TRACE(testing::Message() << sticks << " sticks, " << fibres << " fibres");
        FishingRig rig;
        rig.money->numStick = sticks;
        rig.money->numFiber = fibres;
        rig.enter();
        rig.pressF();
        EXPECT_TRUE(rig.site->faseCompra);
        // A refused purchase takes nothing, not even the material of which there was enough.
        EXPECT_EQ(rig.money->numStick, sticks);
        EXPECT_EQ(rig.money->numFiber, fibres);
        EXPECT_EQ(playedCount("noMaterials"), 1);
        EXPECT_FALSE(rig.site->outline1->activeSelf());
        rig.pressF();  // inside the second: no repeat
        EXPECT_EQ(playedCount("noMaterials"), 1);
        // Lets the one-second blink end, which brings the outline back and makes the next press
        // count again.
        rig.h.run(1);
        EXPECT_TRUE(rig.site->outline1->activeSelf());
        rig.pressF();
        EXPECT_EQ(playedCount("noMaterials"), 2);
        // Leaves while the outlines are blinked off, so the end of the blink has to check whether
        // the player is still there.
        rig.leave();
        rig.h.run(1.1);
        EXPECT_FALSE(rig.site->outline1->activeSelf());  // back only if still in range
    }
}

TEST(FishingSite, EachCatchPaysShowsItsTrophyAndSetsItsFlag) {
    // One value of the roll and all that should come of it. The flag is a pointer to the site's
    // member and is null for trash, which sets none; it also decides which sound and coin
    // animation are expected.
    struct Case {
        int roll;
        const char* log;
        int reward;
        const char* trophy;
        bool fishingSite::*flag;
    };
    // Takes both ends of each range: 0 is trash, 1 to 3 small, 4 to 7 medium, 8 and 9 big. A limit
    // shifted by one would fail a row.
    const Case cases[] = {
        {0, "Basura!", 0, "TrophyTrash", nullptr},
        {1, "Pez pequeño", 120, "TrophySmall", &fishingSite::smallCatched},
        {3, "Pez pequeño", 120, "TrophySmall", &fishingSite::smallCatched},
        {4, "Pez mediano", 220, "TrophyMid", &fishingSite::midCatched},
        {7, "Pez mediano", 220, "TrophyMid", &fishingSite::midCatched},
        {8, "Trucha!", 320, "TrophyBig", &fishingSite::bigCatched},
        {9, "Trucha!", 320, "TrophyBig", &fishingSite::bigCatched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roll);
        FishingRig rig;
        rig.build();
        rig.castAndLand();
        ASSERT_TRUE(rig.site->faseTake);
        rig.site->catchRoll = c.roll;  // the draw made at the reel-in, set to each row
        // Starts from a sum other than zero, so that a reward which replaced the money instead of
        // adding to it would be noticed: 5 and 120 must make 125.
        rig.money->count = 5;
        rig.pressF();
        EXPECT_EQ(rig.money->count, 5 + c.reward);
        EXPECT_TRUE(rig.h.logged(c.log));
        EXPECT_TRUE(rig.site->gameObject()->findChild(c.trophy)->activeSelf());
        // Goes through all three flags, so one set for the wrong fish is caught too. For trash
        // none equals null, and all must be off.
        for (bool fishingSite::*f : {&fishingSite::smallCatched, &fishingSite::midCatched, &fishingSite::bigCatched})
            EXPECT_EQ(rig.site->*f, f == c.flag);
        EXPECT_EQ(playedCount(c.flag ? "takeFishSfx" : "takeTrashSfx"), 1);
        EXPECT_EQ(rig.site->coinUI->isInState("moneyRiseAnim"), c.flag != nullptr);
    }
}

TEST(FishingSite, UnderAFixedSeedTheDrawDecidesTheCatchAndItsLineIsLoggedTwice) {
    // Indexed by the roll, in step with the rewards below: one entry for trash, three for small,
    // four for medium and two for big.
    const char* texts[] = {"Basura!",     "Pez pequeño", "Pez pequeño", "Pez pequeño", "Pez mediano",
                           "Pez mediano", "Pez mediano", "Pez mediano", "Trucha!",     "Trucha!"};
    const int rewards[] = {0, 120, 120, 120, 220, 220, 220, 220, 320, 320};
    for (uint64_t seed : {1u, 7u, 42u}) {
        SCOPED_TRACE(seed);
        FishingRig rig;
        // Set before the cast, so both the waiting time and the catch are drawn from this seed.
        rig.h.engine->random().setSeed(seed);
        rig.build();
        rig.pressF();
        rig.h.run(51);
        rig.pressF();
        const int roll = rig.site->catchRoll;
        // The roll indexes two arrays of ten, so the range is asserted before either is read.
        ASSERT_GE(roll, 0);
        ASSERT_LT(roll, 10);
        EXPECT_EQ(loggedCount(texts[roll]), 1);
        rig.h.run(2.1);
        // The difference is taken across the last press alone, so just what the taking pays is
        // measured.
        const int before = rig.money->count;
        rig.pressF();
        EXPECT_EQ(loggedCount(texts[roll]), 2);
        EXPECT_EQ(rig.money->count - before, rewards[roll]);
    }
}

TEST(FishingSite, HoldingTheGamepadSouthRunsThroughEveryPhase) {
    FishingRig rig;
    rig.money->numStick = 8;
    rig.money->numFiber = 6;
    rig.enter();
    // The button is held past the end of the test, 54.2 seconds in, so each phase has to act on a
    // held button without a new press.
    rig.h.input.holdPad(rig.h.now() + 0.01, PadButton::South, 60);
    rig.h.run(2.2);
    EXPECT_TRUE(rig.site->faseFishing);  // built, then cast as soon as the volume was back
    rig.h.run(52);
    // Even the shortest bite, after 30 seconds, leaves no time for a second one, as that needs 30
    // more after the landing. The site must be between catches or waiting for the second bite.
    EXPECT_TRUE(rig.site->faseWaiting || rig.site->faseFishing);  // reeled in, taken, cast again
    // A full catch logs its line twice, so two lines mean that one fish was reeled in and taken.
    EXPECT_GE(loggedCount("Basura!") + loggedCount("Pez pequeño") + loggedCount("Pez mediano") + loggedCount("Trucha!"),
              2);
}

// ---- the trophy scare ----

struct ScreamerRig {
    // Sets up the house with its trophies, camera, wardrobe and shop. The argument is the
    // countdown in seconds, set before the first frame, so a test can begin with one that has
    // already run out.
    ScreamerRig(float remaining = 10) {
        Engine& e = *h.engine;
        e.beginBatch();
        player = e.create("Player");
        player->tag = "Player";
        player->addComponent<CharacterMover>()->radius = 0.3f;
        pc = player->addComponent<playerController>();
        GameObject* spot = e.create("FishingSite");
        site = spot->addComponent<fishingSite>();
        // The site is here for its three catch flags alone, which the tests set by hand, so its
        // own behaviour is switched off.
        site->setEnabled(false);
        GameObject* house = e.create("House");
        // The house is 4 wide around x = 30, from 28 to 32, and the player starts at the origin,
        // outside it.
        house->localPosition = {30, 0, 0};
        auto* volume = house->addComponent<BoxCollider>();
        volume->isTrigger = true;
        volume->size = {4, 2, 4};
        screamer = house->addComponent<fishScreamer>();
        screamer->remainingTime = remaining;
        screamer->timeToRecoverCam = 3;
        screamer->fishingSite = site;
        screamer->music = house->addComponent<AudioSource>();
        screamer->music->clip = testClip("scareMusic");
        GameObject* trophies = e.create("Trophies", house);
        screamer->fishAnim = trophies->addComponent<Animator>();
        screamer->fishAnim->controller =
            controllerFromJson("testTrophies", R"({"parameters": [{"name": "active", "type": "flag"}],
            "defaultState": "idle", "states": [{"name": "idle", "length": 1}], "transitions": []})");
        // The camera starts on the player and turns to the trophies during the scare.
        screamer->newFollowObj = trophies;
        GameObject* camObject = e.create("Camera");
        screamer->cam = camObject->addComponent<FollowCamera>();
        screamer->cam->follow = player;

        GameObject* wardrobe = e.create("Wardrobe");
        wardrobe->addComponent<Animator>();
        wardrobe->addComponent<AudioSource>();
        wardrobeUI = e.create("WardrobeUI");
        wardrobeUI->addComponent<Animator>();
        // Starts hidden, as it is while the wardrobe is closed; the last test checks that it ends
        // that way.
        wardrobeUI->setActive(false);
        closetBehaviour = wardrobe->addComponent<closet>();
        closetBehaviour->closetUI = wardrobeUI;
        closetBehaviour->closetUIAnim = wardrobeUI->getComponent<Animator>();
        closetBehaviour->playerController = pc;
        screamer->closet = closetBehaviour;
        shop = e.create("Workbench")->addComponent<shopManager>();
        shop->playerController = pc;
        screamer->shopManager = shop;
        e.endBatch();
        h.frames(1);
    }
    // Jumps between the middle of the house and the origin, then runs 0.04 seconds so that the
    // entry or exit is noticed. That time counts towards the countdown.
    void inside(bool in) {
        player->setPosition(in ? Vec3{30, 0, 0} : Vec3{0, 0, 0});
        h.run(0.04);
    }
    void catchAll() { site->smallCatched = site->midCatched = site->bigCatched = true; }

    Harness h{0.02};
    GameObject* player = nullptr;
    playerController* pc = nullptr;
    fishingSite* site = nullptr;
    fishScreamer* screamer = nullptr;
    closet* closetBehaviour = nullptr;
    GameObject* wardrobeUI = nullptr;
    shopManager* shop = nullptr;
};

TEST(FishScreamer, OnlyAllThreeFishKindsArmIt) {
    struct Case {
        bool small, mid, big;
        bool counts;
    };
    // One kind alone, each of the three pairs, and all three. Each kind is left out of some row,
    // so none can turn out to be optional.
    const Case cases[] = {{true, false, false, false},
                          {true, true, false, false},
                          {false, true, true, false},
                          {true, false, true, false},
                          {true, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.small << c.mid << c.big);
        ScreamerRig rig;
        rig.site->smallCatched = c.small;
        rig.site->midCatched = c.mid;
        rig.site->bigCatched = c.big;
        rig.inside(true);
        rig.h.run(1);
        // The countdown stays at exactly 10 unless it is armed, so any drop at all is proof that
        // it runs.
        EXPECT_EQ(rig.screamer->remainingTime < 10, c.counts);
    }
}

TEST(FishScreamer, TheCountdownPausesOutsideTheHouse) {
    ScreamerRig rig;
    rig.catchAll();
    rig.inside(true);
    rig.h.run(3);
    const float afterInside = rig.screamer->remainingTime;
    // The 0.04 seconds of inside() add to the 3 run here, leaving about 6.96.
    EXPECT_NEAR(afterInside, 10 - 3.04, 0.05);
    rig.inside(false);
    rig.h.run(5);
    EXPECT_NEAR(rig.screamer->remainingTime, afterInside, 0.05);
    EXPECT_FALSE(rig.screamer->played);
    rig.inside(true);
    // Together with the entry this makes 7.54 seconds, enough for the 6.96 that were left but not
    // for a fresh 10. The countdown must have gone on from where it paused.
    rig.h.run(7.5);
    EXPECT_TRUE(rig.screamer->played);
}

TEST(FishScreamer, TheScareRunsOnceWithItsMusicTrophiesAndCamera) {
    ScreamerRig rig(0.5f);
    rig.catchAll();
    rig.inside(true);
    // With the entry, 0.54 seconds have passed against a countdown of 0.5, so the scare has only
    // just begun.
    rig.h.run(0.5);
    ASSERT_TRUE(rig.screamer->played);
    EXPECT_EQ(playedCount("scareMusic"), 1);
    EXPECT_TRUE(rig.screamer->fishAnim->getBool("active"));
    EXPECT_EQ(rig.screamer->cam->follow.get(), rig.screamer->newFollowObj.get());
    // Just past the 3 seconds of timeToRecoverCam: the camera is back on the player while the
    // trophies still move at full speed.
    rig.h.run(3);
    EXPECT_EQ(rig.screamer->cam->follow.get(), rig.player);
    EXPECT_FLOAT_EQ(rig.screamer->fishAnim->speed, 1);
    // The trophies slow down in two steps, to half speed by about 5 seconds into the scare and to
    // 0.23 by about 8, and stop being active by about 11.
    rig.h.run(2);
    EXPECT_FLOAT_EQ(rig.screamer->fishAnim->speed, 0.5f);
    rig.h.run(3);
    EXPECT_FLOAT_EQ(rig.screamer->fishAnim->speed, 0.23f);
    EXPECT_TRUE(rig.screamer->fishAnim->getBool("active"));
    rig.h.run(3);
    EXPECT_FALSE(rig.screamer->fishAnim->getBool("active"));
    EXPECT_FLOAT_EQ(rig.screamer->fishAnim->speed, 0.23f);  // nothing sets it back
    // The player is still inside and all three flags are still set, so everything that armed the
    // scare holds and it must not repeat.
    rig.h.run(30);
    EXPECT_EQ(playedCount("scareMusic"), 1);
}

TEST(FishScreamer, ANonPositiveDelayStartsTheScareAtOnceArmedOrNot) {
    ScreamerRig rig(0);
    // Nobody has entered the house and no fish has been caught; the expired countdown is enough.
    rig.h.frames(1);
    EXPECT_TRUE(rig.screamer->played);
}

TEST(FishScreamer, TheScareClosesAnOpenWardrobeAndShop) {
    ScreamerRig rig(0.3f);
    rig.catchAll();
    rig.shop->OpenShop();
    // Set directly, because this wardrobe has no trigger volume for the player to walk into.
    rig.closetBehaviour->atRange = true;
    rig.h.input.press(rig.h.now() + 0.01, Key::F);
    rig.h.run(0.05);
    ASSERT_TRUE(rig.closetBehaviour->doorOpen);
    // Both must really be open first, or the checks after the scare would prove nothing. The shop
    // is showing by now, though its opening may not have finished.
    ASSERT_TRUE(rig.shop->showShop);
    rig.inside(true);
    // The countdown is 0.3 seconds, so this run takes in the scare, which closes both right away.
    rig.h.run(0.4);
    ASSERT_TRUE(rig.screamer->played);
    EXPECT_FALSE(rig.closetBehaviour->doorOpen);
    EXPECT_FALSE(rig.shop->showShop);
    // Leaves time for any delayed step of the opening to come through, so a close that did not
    // cancel it would be seen here.
    rig.h.run(0.5);
    EXPECT_FALSE(rig.shop->isOpen);  // the opening was called off by the close
    EXPECT_FALSE(rig.closetBehaviour->closetOpen);
    EXPECT_FALSE(rig.wardrobeUI->activeSelf());
    EXPECT_FALSE(rig.h.engine->input().pointerVisible);
}

}  // namespace
}  // namespace dusk::test
