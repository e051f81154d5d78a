// The cabin's safe zone (safeZone): the chasers lose the player inside and the
// cabin turns see-through.
#include <gtest/gtest.h>

#include "platform/render/Renderers.h"
#include "platform/render/Sprite.h"
#include "threats/MonsterRig.h"
#include "threats/enemyController.h"
#include "threats/safeZone.h"
#include "threats/wendigoController.h"

namespace dusk {
namespace {
using test::MonsterRig;

// Returns the registered material if the name is known and registers a new one otherwise. The
// fixture is built anew for each test, so this keeps one object per name, and partsShow can
// compare plain pointers.
const Material* material(const char* name) {
    if (const auto* m = Assets::find<Material>(name)) return m;
    return static_cast<const Material*>(Assets::add(std::make_unique<Material>(name)));
}

// Builds a small cabin with its zone, a ghoul with a four-point ring and a wendigo, all around the
// player from MonsterRig. The tests only move the player, or another body, in and out of the
// zone's box and then read the chasers' followPlayer, the animator flags and the parts' materials.
struct SafeZone : ::testing::Test {
    MonsterRig rig;
    safeZone* zone = nullptr;
    enemyController* ghoul = nullptr;
    GameObject* ghoulObject = nullptr;
    wendigoController* wendigo = nullptr;
    Animator* fireplace = nullptr;
    Animator* note = nullptr;
    MeshRenderer* parts[3] = {};
    Animator* fades[3] = {};
    const Material* opaque[3] = {material("testFrontOpaque"), material("testRoofOpaque"), material("testDoorOpaque")};
    const Material* faded[3] = {material("testFrontFade"), material("testRoofFade"), material("testDoorFade")};
    std::vector<GameObject*> ring;

    SafeZone() {
        Engine& e = *rig.h.engine;
        // The zone and the monsters get their references after addComponent, so all the wiring
        // happens inside one batch, before endBatch and the first frame.
        e.beginBatch();
        GameObject* cabin = e.create("Cabin");
        cabin->setPosition({-6, 0, 8});
        auto* volume = cabin->addComponent<BoxCollider>();
        volume->isTrigger = true;
        // Taking size as full edge lengths, the box around the cabin at (-6, 0, 8) spans x -9 to
        // -3, y 0 to 2 and z 5.5 to 10.5. The tests' inside spot (-6, 0, 8) is its middle in x and
        // z; z = 0 and z = -4 are well outside.
        volume->size = {6, 2, 5};
        volume->center = {0, 1, 0};
        zone = cabin->addComponent<safeZone>();
        const auto* fade = test::controllerWith("testCabinFade", R"({"name": "inside", "type": "flag"})");
        const char* names[3] = {"Front", "Roof", "Door"};
        for (int i = 0; i < 3; ++i) {
            GameObject* part = e.create(names[i], cabin);
            parts[i] = part->addComponent<MeshRenderer>();
            parts[i]->material = opaque[i];
            fades[i] = rig.animator(part, fade);
        }
        zone->cabinFront = parts[0]->gameObject();
        zone->cabinRoof = parts[1]->gameObject();
        zone->cabinDoor = parts[2]->gameObject();
        zone->cabinFrontAnim = fades[0];
        zone->cabinRoofAnim = fades[1];
        zone->cabinDoorAnim = fades[2];
        zone->cabinFrontOpaque = opaque[0];
        zone->cabinRoofOpaque = opaque[1];
        zone->cabinDoorOpaque = opaque[2];
        zone->cabinFrontFade = faded[0];
        zone->cabinRoofFade = faded[1];
        zone->cabinDoorFade = faded[2];
        // The fireplace's flag is "Inside" while the cabin parts use "inside". The tests read each
        // flag in its own spelling, so keep both as they are.
        fireplace = rig.animator(e.create("Fireplace", cabin),
                                 test::controllerWith("testFireplace", R"({"name": "Inside", "type": "flag"})"));
        zone->fireplaceAnim = fireplace;
        // This flag works the other way round from the rest: it starts true because the player
        // starts outside, and it must drop while they are in the cabin.
        note =
            rig.animator(e.create("ClownNote"),
                         test::controllerWith("testNote", R"({"name": "outside", "type": "flag", "default": true})"));
        zone->clownNoteAnim = note;

        ghoulObject = e.create("Ghoul");
        ghoulObject->setPosition({20, 0, -5});
        ghoulObject->addComponent<NavAgent>()->speed = 3;
        ghoul = ghoulObject->addComponent<enemyController>();
        ghoul->player = rig.player;
        // The four points lie 6 units west, north, east and south of the cabin's centre, outside
        // the zone's box.
        for (Vec3 p : {Vec3{-12, 0, 8}, Vec3{-6, 0, 14}, Vec3{0, 0, 8}, Vec3{-6, 0, 2}}) {
            GameObject* point = e.create("Point", nullptr);
            point->setPosition(p);
            ring.push_back(point);
            ghoul->waypoints.emplace_back(point);
        }
        zone->enemy = ghoulObject;
        GameObject* deer = e.create("Wendigo");
        deer->setPosition({25, 0, 15});
        // With speed 0 the wendigo stays where it is put, and a timeToIdle of 100 is far longer
        // than the 15 s or so that the longest test here runs. Only the zone should then change
        // its followPlayer.
        deer->addComponent<NavAgent>()->speed = 0;
        wendigo = deer->addComponent<wendigoController>();
        wendigo->player = rig.player;
        wendigo->timeToIdle = 100;
        zone->wendigo = deer;
        e.endBatch();
        rig.player->setPosition({-6, 0, -4});
    }
    // All three parts must match, so a cabin that has turned only partly counts as neither faded
    // nor opaque. The array reference makes the compiler insist on exactly three looks.
    bool partsShow(const Material* const (&looks)[3]) const {
        return parts[0]->material == looks[0] && parts[1]->material == looks[1] && parts[2]->material == looks[2];
    }
};

TEST_F(SafeZone, InsideTheChasersLetGoAndTheCabinTurnsSeeThrough) {
    rig.run(0.2);
    EXPECT_NEAR(ghoulObject->getComponent<NavAgent>()->destination().x, -6, 1e-3) << "chasing outside";
    rig.player->setPosition({-6, 0, 8});
    rig.run(0.1);
    EXPECT_FALSE(ghoul->followPlayer);
    EXPECT_FALSE(wendigo->followPlayer);
    EXPECT_TRUE(partsShow(faded));
    for (auto* f : fades) EXPECT_TRUE(f->getBool("inside"));
    EXPECT_TRUE(fireplace->getBool("Inside"));
    EXPECT_FALSE(note->getBool("outside"));
}

TEST_F(SafeZone, InsideTheGhoulWalksItsRingAndTurnsToThePlayerTheMomentTheyStepOut) {
    ghoulObject->setPosition({-6, 0, -2});
    rig.player->setPosition({-6, 0, 8});
    rig.run(0.1);
    auto* agent = ghoulObject->getComponent<NavAgent>();
    // Sending the ghoul to the first ring point by hand gives the walk a known start, about 11.7
    // units away, or some 4 s at speed 3.
    agent->setDestination(ring[0]->position());
    rig.run(15);
    EXPECT_NE(ghoul->waypointIndex, 0) << "walking its ring";
    rig.player->setPosition({-6, 0, 0});
    rig.run(0.05);
    EXPECT_TRUE(ghoul->followPlayer);
    EXPECT_TRUE(wendigo->followPlayer);
    // The ring's points have z 8, 14, 8 and 2, so a destination with z = 0 can only be the
    // player's new position. The 0.05 s run leaves no room for a slow reaction.
    EXPECT_NEAR(agent->destination().z, 0, 1e-3) << "at once";
}

TEST_F(SafeZone, LeavingClearsTheFadeFlagsAtOnceAndTheWallsTurnOpaque0p3sLater) {
    rig.player->setPosition({-6, 0, 8});
    rig.run(0.1);
    rig.player->setPosition({-6, 0, -4});
    // A single frame is all the flags get: they must change on leaving, while the materials wait.
    rig.h.frames(1);
    const double out = rig.clock();
    EXPECT_FALSE(fireplace->getBool("Inside"));
    for (auto* f : fades) EXPECT_FALSE(f->getBool("inside"));
    EXPECT_TRUE(note->getBool("outside"));
    // The two checks bracket the 0.3 s delay: at 0.28 s after leaving the walls must still be
    // faded, and 0.04 s later, at 0.32 s, they must be opaque.
    rig.run(out + 0.28 - rig.clock());
    EXPECT_TRUE(partsShow(faded)) << "still see-through";
    rig.run(0.04);
    EXPECT_TRUE(partsShow(opaque));
}

TEST_F(SafeZone, SteppingBackInBeforeTheWallsTurnedKeepsThemSeeThrough) {
    rig.player->setPosition({-6, 0, 8});
    rig.run(0.1);
    rig.player->setPosition({-6, 0, -4});
    // 0.1 s outside is shorter than the 0.3 s delay, so the change to opaque is still pending when
    // the player returns. The 0.5 s run afterwards goes past the moment it was due, which shows
    // that going back in cancels it.
    rig.run(0.1);
    rig.player->setPosition({-6, 0, 8});
    rig.run(0.5);
    EXPECT_TRUE(partsShow(faded));
}

TEST_F(SafeZone, OnlyThePlayerCounts) {
    GameObject* crow = rig.h.engine->create("Crow");
    // The crow can enter the volume as a moving body just like the player, so the zone has to tell
    // who entered and not merely that something did.
    crow->addComponent<CharacterMover>();
    crow->setPosition({-6, 0, 8});
    rig.run(0.2);
    EXPECT_TRUE(ghoul->followPlayer);
    EXPECT_TRUE(partsShow(opaque));
}

}  // namespace
}  // namespace dusk
