// Chained gates (rattle without the key, the timed opening with it, the map
// rebuilt for path agents) and the cabin door's three triggers.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/nav/NavAgent.h"
#include "platform/nav/NavSurface.h"
#include "world/WorldRig.h"
#include "world/cabinDoor.h"
#include "world/openDoor.h"

namespace dusk::test {
namespace {

// Builds a chained gate and a cabin door out of real triggers, animators, sounds and a path map,
// then teleports a body through them and checks the outcome. GateRig and DoorRig wire everything
// inside one batch, run two frames and clear the play log, so a test starts from a settled scene.
// Teleports are followed by a few frames, since trigger entry and exit show up as the engine
// steps. The animators' controllers have no transitions, so the state or trigger seen in a check
// is what the scripts asked for.
const AnimatorController* gatePartsController() {
    return statesController("testGateParts", R"(, {"name": "lockerTryOpen", "length": 0.5},
        {"name": "LockOpen", "length": 1}, {"name": "GateOpen", "length": 1},
        {"name": "chainTryOpen", "length": 0.5}, {"name": "ChainOpen", "length": 1})",
                            R"({"name": "popUp", "type": "flag"})");
}

struct GateRig {
    GateRig() {
        Engine& e = *h.engine;
        e.beginBatch();
        GameObject* ground = e.create("Ground");
        surface = ground->addComponent<NavSurface>();
        surface->size = {40, 20};
        auto solid = [&](const char* name, Vec3 at, Vec3 size) {
            GameObject* o = e.create(name);
            o->setPosition(at);
            o->addComponent<BoxCollider>()->size = size;
            return o;
        };
        // Fences and barriers together fill z from -10 to 10, the full depth of the 40 by 20 map.
        // The one way across x = 0 is therefore where the two barriers stand, from -2 to 2.
        solid("FenceLeft", {0, 0, -6}, {1, 2, 8});
        solid("FenceRight", {0, 0, 6}, {1, 2, 8});
        barrier1 = solid("Barrier1", {0, 0, -1}, {1, 2, 2});
        barrier2 = solid("Barrier2", {0, 0, 1}, {1, 2, 2});

        GameObject* g = e.create("Gate");
        // The trigger reaches from x = -2.5 to -0.5, up to the face of the barriers. The player
        // starts at -8, well outside it, and walkIn puts them at its centre.
        g->setPosition({-1.5f, 0, 0});
        trigger = makeTrigger(g, {2, 2, 4});
        source = g->addComponent<AudioSource>();
        source->clip = testClip("testRattle", 0.3f);
        auto part = [&](const char* name) {
            auto* a = e.create(name, g)->addComponent<Animator>();
            // Locker, doors, chains and bubble all get the same controller, which holds the states
            // and the flag of every part; each uses just its own.
            a->controller = gatePartsController();
            return a;
        };
        gate = g->addComponent<openDoor>();
        gate->locker = part("Locker");
        gate->door1 = part("Door1");
        gate->door2 = part("Door2");
        gate->chains1 = part("Chains1");
        gate->chains2 = part("Chains2");
        gate->needs = part("Bubble");
        outlineObject = e.create("GateArt", g);
        outline = outlineObject->addComponent<Outline>();
        // Off at the start, so finding it enabled after walkIn shows that the gate switched it on.
        outline->setEnabled(false);
        gate->outlineDoor = outlineObject;
        gate->lock1 = lock1 = e.create("Lock1", g);
        gate->lock2 = lock2 = e.create("Lock2", g);
        gate->otherChains = chains = e.create("OtherChains", g);
        gate->collider1 = barrier1;
        gate->collider2 = barrier2;
        auto effect = [&](const char* name) {
            auto* p = e.create(name, g)->addComponent<ParticleEffect>();
            p->playOnAwake = false;
            return p;
        };
        gate->spinParcicle = spin = effect("Spin");
        gate->explotionParticule = burst = effect("Burst");
        gate->surface = surface;
        gate->openSound = testClip("testGateOpen", 0.3f);

        player = makePlayerBody(e, {-8, 0, 0});
        e.endBatch();
        h.frames(2);
        AudioSystem::clearPlayed();
    }
    // Puts the player in the middle of the gate's trigger and gives the engine three frames to
    // report the entry.
    void walkIn() {
        player->setPosition({-1.5f, 0, 0});
        h.frames(3);
    }
    // The initializer runs before the constructor body, which takes the engine from it at once.
    Harness h{1.0 / 60};
    NavSurface* surface;
    GameObject *barrier1, *barrier2, *outlineObject, *lock1, *lock2, *chains, *player;
    BoxCollider* trigger;
    AudioSource* source;
    openDoor* gate;
    Outline* outline;
    ParticleEffect *spin, *burst;
};

TEST(Gate, HighlightAndBubbleFollowThePlayer) {
    GateRig r;
    EXPECT_TRUE(r.gate->canTry);
    r.walkIn();
    EXPECT_TRUE(r.outline->enabled());
    EXPECT_TRUE(r.gate->needs->getBool("popUp"));
    r.player->setPosition({-8, 0, 0});
    r.h.frames(3);
    EXPECT_FALSE(r.outline->enabled());
    EXPECT_FALSE(r.gate->needs->getBool("popUp"));
}

TEST(Gate, WithoutTheKeyItRattles) {
    struct Case {
        const char* name;
        // A function rather than a list of times, because the presses are placed relative to the
        // clock of a rig that does not exist until the row runs.
        std::function<void(GateRig&)> input;
        int rattles;
    };
    // Held South tries again each second, at about 0, 1, 2 and 3 s, so four rattles in 3.5 s. F
    // counts once per press, and a press within a second of the last try is dropped: 0.5 s later
    // adds nothing, while presses 1.2 s apart all count.
    const Case table[] = {
        {"south held 3.5 s: once a second",
         [](GateRig& r) { r.h.input.holdPad(r.h.now() + 0.01, PadButton::South, 3.5); }, 4},
        {"F held 3.5 s: once", [](GateRig& r) { r.h.input.hold(r.h.now() + 0.01, Key::F, 3.5); }, 1},
        {"F twice within a second: once",
         [](GateRig& r) {
             r.h.input.press(r.h.now() + 0.01, Key::F);
             r.h.input.press(r.h.now() + 0.5, Key::F);
         },
         1},
        {"F pressed three times, 1.2 s apart: three",
         [](GateRig& r) {
             for (int i = 0; i < 3; ++i) r.h.input.press(r.h.now() + 0.01 + 1.2 * i, Key::F);
         },
         3},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        GateRig r;
        r.walkIn();
        c.input(r);
        // Past the end of the 3.5 s hold, so a rattle too many would also be caught.
        r.h.run(3.7);
        EXPECT_EQ(playedCount("testRattle"), c.rattles);
        EXPECT_EQ(r.gate->chains1->currentState(), "chainTryOpen");
        EXPECT_EQ(r.gate->chains2->currentState(), "chainTryOpen");
        EXPECT_EQ(r.gate->locker->currentState(), "lockerTryOpen");
        // A failed try must leave the lock, the barrier and the trigger in place, or the player
        // could not try again.
        EXPECT_TRUE(r.lock2->activeSelf());
        EXPECT_TRUE(r.barrier1->activeSelf());
        EXPECT_TRUE(r.trigger->enabled());
    }
}

TEST(Gate, WithTheKeyItOpensInFiveTimedSteps) {
    GateRig r;
    r.walkIn();
    r.gate->haveKey = true;
    // Kept from before the press, so that a rebuild shows as a changed version, whatever the
    // numbers are.
    const uint64_t mapBefore = r.surface->version();
    r.h.input.press(r.h.now() + 0.001, Key::F);
    // The steps are timed from the frame in which the gate took the press.
    for (int i = 0; i < 5 && r.trigger->enabled(); ++i) r.h.frames(1);
    const double t0 = r.h.now();
    EXPECT_FALSE(r.trigger->enabled());
    EXPECT_FALSE(r.gate->needs->getBool("popUp"));
    EXPECT_EQ(r.gate->locker->currentState(), "LockOpen");
    EXPECT_EQ(r.gate->door1->currentState(), "GateOpen");
    EXPECT_EQ(r.gate->door2->currentState(), "GateOpen");
    EXPECT_EQ(r.gate->chains1->currentState(), "ChainOpen");
    EXPECT_EQ(r.gate->chains2->currentState(), "ChainOpen");
    EXPECT_FALSE(r.lock2->activeSelf());
    EXPECT_FALSE(r.chains->activeSelf());
    // The source held the rattle clip until now; opening swaps in the gate's own sound and plays
    // it once.
    EXPECT_EQ(r.source->clip->name(), "testGateOpen");
    EXPECT_EQ(playedCount("testGateOpen"), 1);
    EXPECT_EQ(r.outline->width, 3.5f);
    // The highlight is still there at the press and goes with the first timed step, about 0.1 s
    // later.
    EXPECT_TRUE(r.outlineObject->activeSelf());

    struct Step {
        double at;
        bool outline, spin, burst, barriers, lock1;
    };
    // Times from the press; each row a moment just before or after a step.
    const Step steps[] = {
        {0.09, true, false, false, true, true},  {0.14, false, false, false, true, true},
        {1.70, false, false, false, true, true}, {1.76, false, true, false, true, true},
        {2.47, false, true, false, true, true},  {2.53, false, true, true, true, true},
        {2.77, false, true, true, true, true},   {2.83, false, true, true, false, true},
        {4.97, false, true, true, false, true},  {5.03, false, true, true, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        // Runs the time still missing to this row, counted from t0, so frame rounding does not
        // pile up from row to row.
        r.h.run(t0 + s.at - r.h.now());
        EXPECT_EQ(r.outlineObject->activeSelf(), s.outline);
        // An effect can stop emitting while its last particles are still in the air; either counts
        // as visible.
        EXPECT_EQ(r.spin->isPlaying() || r.spin->isAlive(), s.spin);
        EXPECT_EQ(r.burst->isPlaying() || r.burst->isAlive(), s.burst);
        EXPECT_EQ(r.barrier1->activeSelf(), s.barriers);
        EXPECT_EQ(r.barrier2->activeSelf(), s.barriers);
        // The rebuild has to come after the barriers are switched off, or the new map would still
        // have them as obstacles and the gate would stay shut for path agents.
        EXPECT_EQ(r.surface->version() != mapBefore, !s.barriers) << "the map is rebuilt with the barriers gone";
        EXPECT_EQ(r.lock1->activeSelf(), s.lock1);
    }
    // Open for good: the gate no longer reacts.
    AudioSystem::clearPlayed();
    // The player has not moved since walkIn, so the silence is due to the gate and not to
    // distance.
    r.h.input.press(r.h.now() + 0.01, Key::F);
    r.h.run(1.5);
    EXPECT_TRUE(AudioSystem::played().empty());
}

TEST(Gate, APathAgentPassesOnlyAfterTheRebuild) {
    GateRig r;
    GameObject* monster = r.h.engine->create("Monster");
    monster->setPosition({-10, 0, 0});
    monster->addComponent<CapsuleCollider>();
    auto* agent = monster->addComponent<NavAgent>();
    agent->speed = 6;
    agent->setDestination({10, 0, 0});
    // At speed 6 the agent could cover 24 units in 4 s, more than the 20 to its goal, so a monster
    // still at x < 0 was held back by the gate.
    r.h.run(4);
    EXPECT_LT(monster->position().x, 0) << "through a locked gate";
    r.walkIn();
    r.gate->haveKey = true;
    r.h.input.press(r.h.now() + 0.001, Key::F);
    // Just short of the 2.8 s at which the barriers go: the gate is already opening, but the map
    // has not changed.
    r.h.run(2.6);
    EXPECT_LT(monster->position().x, 0) << "before the barriers go";
    // No new destination is given, so the agent has to find the opened way by itself once the map
    // is rebuilt.
    r.h.run(6);
    EXPECT_LT(std::hypot(monster->position().x - 10, monster->position().z), 0.2f);
}

TEST(Gate, AFarmSizedMapKeepsEveryObstacle) {
    // As many fences, trees and rocks as the farm has, added in one build.
    Harness h;
    auto* map = h.engine->create("Map")->addComponent<NavSurface>();
    // The rocks stand from -19 to 19 in x and from -15 to 13.6 in z, all within the 42 by 34 map.
    // They are 0.6 wide and at least 2 apart, so none overlap and all 20 * 12 = 240 must be
    // counted.
    map->size = {42, 34};
    int count = 0;
    for (int x = 0; x < 20; ++x)
        for (int z = 0; z < 12; ++z, ++count) {
            GameObject* rock = h.engine->create("Rock");
            rock->setPosition({-19.0f + 2 * x, 0, -15.0f + 2.6f * z});
            rock->addComponent<BoxCollider>()->size = {0.6f, 1, 0.6f};
        }
    // No frame is run in this test, so the map is built by a direct call.
    ASSERT_TRUE(map->build());
    EXPECT_EQ(map->obstacleCount(), static_cast<size_t>(count));
    EXPECT_FALSE(h.logged("walkable-area map on Map: too many obstacles, some are left out"));
}

// ---------------------------------------------------------------- cabin door

const AnimatorController* doorController() {
    // With no transitions nothing in the animator uses up a trigger: one that is set stays set
    // until a script resets it, which is what the getTrigger checks rely on.
    return statesController(
        "testCabinDoor", "",
        R"({"name": "OpenFromOutside", "type": "trigger"}, {"name": "OpenFromInside", "type": "trigger"},
                               {"name": "CloseFromOutside", "type": "trigger"}, {"name": "CloseFromInside", "type": "trigger"})");
}

// The cabin lies at z > 0: outside trigger at z = -1, doorway at z = 0, inside trigger at z = 1.
struct DoorRig {
    // Along z the outside trigger covers -1.5 to -0.5, the doorway -0.3 to 0.3 and the inside
    // trigger 0.5 to 1.5. The gaps of 0.2 are narrower than the player, whose radius is 0.3, so a
    // player passing through is always touching at least one of them.
    DoorRig() {
        Engine& e = *h.engine;
        e.beginBatch();
        GameObject* doorObject = e.create("Door");
        door = doorObject->addComponent<Animator>();
        door->controller = doorController();
        source = doorObject->addComponent<AudioSource>();
        GameObject* out = e.create("DoorOutside");
        out->setPosition({0, 0, -1});
        makeTrigger(out, {2, 2, 1});
        GameObject* in = e.create("DoorInside");
        in->setPosition({0, 0, 1});
        makeTrigger(in, {2, 2, 1});
        GameObject* mid = e.create("DoorMiddle");
        makeTrigger(mid, {2, 2, 0.6f});
        outside = out->addComponent<cabinDoor>();
        inside = in->addComponent<cabinDoorInterior>();
        middle = mid->addComponent<CabinDoorMiddle>();
        // Both sides drive one animator and one source, and each holds the other's trigger object,
        // so that closed and middle can be kept the same on both.
        outside->door = inside->door = door;
        outside->source = inside->source = source;
        outside->openDoorSfx = inside->openDoorSfx = testClip("testDoorOpen", 0.3f);
        outside->closeDoorSfx = inside->closeDoorSfx = testClip("testDoorClose", 0.3f);
        outside->doorSmash = testClip("testDoorSmash", 0.3f);
        outside->interiorTrigger = in;
        inside->exteriorTrigger = out;
        middle->interior = in;
        middle->exterior = out;
        player = makePlayerBody(e, {0, 0, -6});
        e.endBatch();
        h.frames(2);
        AudioSystem::clearPlayed();
    }
    // Moves the player in one jump along the line through the door, so a test picks which triggers
    // are touched by z alone.
    void at(float z) {
        player->setPosition({0, 0, z});
        h.frames(3);
    }
    Harness h{1.0 / 60};
    Animator* door;
    AudioSource* source;
    cabinDoor* outside;
    cabinDoorInterior* inside;
    CabinDoorMiddle* middle;
    GameObject* player;
};

// Counts the plays of one clip and holds each to a volume and pitch range, since a single play may
// fall anywhere within it. With a count of 0 the ranges do not matter.
void expectSounds(const char* clip, int count, float vMin, float vMax, float pMin, float pMax) {
    int n = 0;
    for (const auto& rec : AudioSystem::played()) {
        if (rec.clip != clip) continue;
        ++n;
        EXPECT_GE(rec.volume, vMin);
        EXPECT_LE(rec.volume, vMax);
        EXPECT_GE(rec.pitch, pMin);
        EXPECT_LE(rec.pitch, pMax);
    }
    EXPECT_EQ(n, count) << clip;
}

TEST(CabinDoor, WalkingInThroughTheDoorwayAndOutAgain) {
    DoorRig r;
    EXPECT_TRUE(r.outside->closed);
    EXPECT_TRUE(r.inside->closed);
    r.at(-1.2f);  // outside trigger only
    EXPECT_FALSE(r.outside->closed);
    EXPECT_FALSE(r.inside->closed);
    EXPECT_TRUE(r.door->getTrigger("OpenFromOutside"));
    expectSounds("testDoorOpen", 1, 0.5f, 0.9f, 0.85f, 1.1f);
    // The player now covers -0.6 to 0, which reaches both the outside trigger and the doorway, so
    // both sides learn that someone is in the middle.
    r.at(-0.3f);  // outside trigger and doorway
    EXPECT_TRUE(r.outside->middle);
    EXPECT_TRUE(r.inside->middle);
    r.at(0.2f);  // doorway and inside trigger: the outside one is left while in the doorway
    // Leaving the outside trigger would normally close the door; the middle flag is what holds it
    // open.
    EXPECT_FALSE(r.outside->closed);
    r.at(1.2f);  // inside trigger alone
    // Out of the doorway the flag drops, but the inside trigger is still occupied, so the door
    // stays open and silent.
    EXPECT_FALSE(r.outside->middle);
    EXPECT_FALSE(r.outside->closed);
    expectSounds("testDoorClose", 0, 0, 1, 0, 2);
    r.at(4);  // out of the inside trigger, away from the doorway: it closes, twice over
    EXPECT_TRUE(r.outside->closed);
    EXPECT_TRUE(r.inside->closed);
    expectSounds("testDoorClose", 2, 0.5f, 0.9f, 0.8f, 1.1f);
    // The triggers are reset a moment after closing. OpenFromInside has to be down here, or
    // finding it set after the next entry would prove nothing.
    r.h.run(0.15);
    for (const char* t : {"CloseFromOutside", "CloseFromInside", "OpenFromInside"})
        EXPECT_FALSE(r.door->getTrigger(t)) << t;

    // From inside: the inside trigger opens it again.
    AudioSystem::clearPlayed();
    r.at(1.2f);
    EXPECT_FALSE(r.outside->closed);
    EXPECT_TRUE(r.door->getTrigger("OpenFromInside"));
    expectSounds("testDoorOpen", 1, 0.5f, 0.9f, 0.85f, 1.1f);
}

TEST(CabinDoor, LeavingTheSideTriggerAwayFromTheDoorwayClosesIt) {
    DoorRig r;
    r.at(-1.2f);
    // The player never reached the doorway, so middle is false and leaving the outside trigger
    // closes both sides at once.
    r.at(-6);
    EXPECT_TRUE(r.outside->closed);
    EXPECT_TRUE(r.inside->closed);
    expectSounds("testDoorClose", 2, 0.5f, 0.9f, 0.85f, 1.1f);
    r.h.run(0.15);
    for (const char* t : {"CloseFromOutside", "CloseFromInside", "OpenFromOutside"})
        EXPECT_FALSE(r.door->getTrigger(t)) << t;
}

TEST(CabinDoor, AClownBurstsTheClosedDoorOpenAndLeavesItOpen) {
    DoorRig r;
    GameObject* clown = r.h.engine->create("Clown");
    clown->tag = "Clown";
    clown->setPosition({0, 0, -6});
    auto* body = clown->addComponent<CapsuleCollider>();
    // Kinematic, so the clown goes where setPosition puts it and is not pushed about by the
    // physics.
    body->kinematic = true;
    r.h.frames(2);
    clown->setPosition({0, 0, -1.2f});
    r.h.frames(3);
    EXPECT_FALSE(r.outside->closed);
    EXPECT_FALSE(r.inside->closed);
    EXPECT_TRUE(r.door->getTrigger("OpenFromOutside"));
    // A clown gets the smash sound, in a narrow and louder volume range than the normal opening.
    expectSounds("testDoorSmash", 1, 0.9f, 0.95f, 0.85f, 1.1f);
    clown->setPosition({0, 0, -6});
    r.h.frames(3);
    // Unlike the player, a clown that leaves the outside trigger away from the doorway does not
    // close the door.
    EXPECT_FALSE(r.outside->closed);
    expectSounds("testDoorClose", 0, 0, 1, 0, 2);
    // The door is already open for a second clown.
    AudioSystem::clearPlayed();
    // The same clown stands in for the second one: closed is still false, so coming in again must
    // not smash the door.
    clown->setPosition({0, 0, -1.2f});
    r.h.frames(3);
    expectSounds("testDoorSmash", 0, 0, 1, 0, 2);
}

}  // namespace
}  // namespace dusk::test
