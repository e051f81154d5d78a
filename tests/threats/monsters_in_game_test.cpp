// The monsters as the game scene places them: the ghoul's ring and trails lie
// on the walkable-area map, the leave markers carry the ring past the map's
// limits, and the monsters' homes are reachable.
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavSurface.h"
#include "support/Harness.h"
#include "support/TestAssets.h"
#include "threats/enemyController.h"

namespace dusk {
namespace {

// Every test here gets a freshly built game scene, with map and ghoul looked up once in SetUp. A
// failed ASSERT in SetUp keeps the test body from running, so the tests use both pointers without
// checking them again.
struct GameScene : ::testing::Test {
    test::Harness h{0.02};
    NavSurface* map = nullptr;
    enemyController* ghoul = nullptr;

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(test::buildGameScene(*h.engine, error)) << error;
        h.frames(2);  // the map is built before the first fixed step
        GameObject* mapObject = h.engine->find("WalkableMap");
        ASSERT_TRUE(mapObject);
        map = mapObject->getComponent<NavSurface>();
        ASSERT_TRUE(map && map->built());
        GameObject* ghoulObject = h.engine->find("Ghoul");
        ASSERT_TRUE(ghoulObject);
        ghoul = ghoulObject->getComponent<enemyController>();
        ASSERT_TRUE(ghoul);
    }
};

TEST_F(GameScene, TheGhoulsRingAndTheMonstersHomesAreOnTheMap) {
    ASSERT_EQ(ghoul->waypoints.size(), 4u);
    for (const auto& point : ghoul->waypoints) {
        ASSERT_TRUE(point);
        EXPECT_TRUE(map->isWalkable(point->position())) << point->path();
    }
    for (const char* place : {"GhoulSpawn", "DeerWaypoint", "ShadowMonster", "Wendigo"}) {
        GameObject* o = h.engine->find(place);
        ASSERT_TRUE(o) << place;
        EXPECT_TRUE(map->isWalkable(o->position())) << place;
    }
}

TEST_F(GameScene, WhileLeavingTheRingLiesPastTheMapsLimits) {
    for (const char* marker : {"GhoulWaypoints/West", "GhoulWaypoints/East"})
        h.engine->find(marker)->getComponent<Animator>()->setBool("leave", true);
    // The ring's points follow the markers' animation, so the test gives it 1.5 s to move them
    // before reading any position.
    h.run(1.5);
    for (const auto& point : ghoul->waypoints) {
        Vec3 onMap;
        // The test checks the nearest spot on the map, not the point itself: a point far outside
        // is no use if the closest walkable spot still lies within mapMinX and mapMaxX.
        ASSERT_TRUE(map->nearestPoint(point->position(), onMap));
        EXPECT_TRUE(onMap.x < enemyController::mapMinX || onMap.x > enemyController::mapMaxX)
            << point->path() << " leads only to x = " << onMap.x;
    }
    // Told to stay, the markers bring the ring back around the cabin.
    for (const char* marker : {"GhoulWaypoints/West", "GhoulWaypoints/East"})
        h.engine->find(marker)->getComponent<Animator>()->setBool("leave", false);
    h.run(0.2);
    // The ring is centred on x = -6, so this accepts x between -12 and 0: a point at -11 gives 5
    // and passes, one at 1 gives 7 and fails.
    for (const auto& point : ghoul->waypoints) EXPECT_LT(std::abs(point->position().x + 6), 6) << point->path();
}

TEST_F(GameScene, AGhoulThatIsToldToLeaveWalksOffTheMapPastTheLockedGates) {
    GameObject* ghoulObject = ghoul->gameObject();
    ghoulObject->setActive(true);
    ghoul->followPlayer = false;
    int changes = 0;
    // The loop's step saves the index before the next frame runs, so each pass compares the values
    // on either side of one frame. 600 frames of 0.02 s are 12 s of walking.
    for (int i = 0, last = ghoul->waypointIndex; i < 50 * 12; ++i, last = ghoul->waypointIndex) {
        h.frames(1);
        if (ghoul->waypointIndex != last) ++changes;
    }
    EXPECT_GE(changes, 3) << "walking its ring";
    ghoul->goHome = true;
    for (const char* marker : {"GhoulWaypoints/West", "GhoulWaypoints/East"})
        h.engine->find(marker)->getComponent<Animator>()->setBool("leave", true);
    // Stops as soon as the ghoul switches itself off. The cap of 3000 frames, 60 s, makes a stuck
    // ghoul fail the test instead of hanging it.
    for (int i = 0; i < 60 * 50 && ghoulObject->activeSelf(); ++i) h.frames(1);
    EXPECT_FALSE(ghoulObject->activeSelf())
        << "still on the map at " << ghoulObject->position().x << ", " << ghoulObject->position().z;
    EXPECT_TRUE(h.engine->find("GhoulVisits/Tracks")->activeSelf());
}

}  // namespace
}  // namespace dusk
