// The world's pieces in the real game scene: every reference of every world
// behaviour is set, the gates are the shop's keys' gates, and the cabin's
// triggers point at each other.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "farming/firstSeed.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderers.h"
#include "platform/scenes/ArtAssets.h"
#include "platform/scenes/SceneFile.h"
#include "platform/ui/UI.h"
#include "shop/shopManager.h"
#include "support/Harness.h"
#include "world/cabinDoor.h"
#include "world/lantern.h"
#include "world/openDoor.h"

namespace dusk::test {
namespace {

// Names every reference field of a component that is left empty.
class EmptyRefs : public NullFieldVisitor {
public:
    // Names pile up over every visit call, so each component needs a fresh visitor.
    std::vector<std::string> empty;
    // reflect calls this for each field. The field arrives as a variant of pointers, and the
    // lambda picks the emptiness test from the pointed-to type at compile time.
    void visit(const char* name, FieldRef f) override {
        const bool isEmpty = std::visit(
            [](auto* x) {
                using T = std::remove_pointer_t<decltype(x)>;
                // Object references convert to bool, while component and asset slots are asked for
                // their pointer. Any other kind of field, such as a number, counts as filled.
                if constexpr (std::is_same_v<T, Ref<GameObject>>)
                    return !*x;
                else if constexpr (std::is_same_v<T, ComponentRefSlot> || std::is_same_v<T, AssetSlot>)
                    return !x->get();
                else
                    return false;
            },
            f);
        if (isEmpty) empty.push_back(name);
    }
};

// Loads the real assets and then builds Game.json into the harness engine. A constructor cannot
// use the ASSERT macros, which return from the function, so failures are recorded with EXPECT and
// each test asserts loaded before touching the scene.
struct GameScene {
    GameScene() {
        std::string error;
        EXPECT_TRUE(loadGameAssets(assetsDir(), error)) << error;
        const PrefabDirectory prefabs(assetsDir() / "prefabs");
        loaded = SceneFile::buildFile(*h.engine, assetsDir() / "scenes" / "Game.json", prefabs, error);
        EXPECT_TRUE(loaded) << error;
    }
    // Gathers the components of one type in the engine's object order, several from one object if
    // it has them, and gives an empty vector if there are none. Inactive objects count too: the
    // cabin triggers start inactive and are still found through it.
    template <class T>
    std::vector<T*> all() {
        std::vector<T*> out;
        for (auto& o : h.engine->allObjects())
            for (T* t : o->getComponents<T>()) out.push_back(t);
        return out;
    }
    Harness h;
    bool loaded = false;
};

TEST(WorldInTheGameScene, EveryWorldReferenceIsSet) {
    GameScene s;
    ASSERT_TRUE(s.loaded);
    // These strings must equal what typeName returns; a component whose name is not listed is
    // skipped.
    const std::set<std::string> world = {
        "lightCycle",           "AudioManager",    "lantern", "oilBar",    "openDoor",      "cabinDoor",
        "cabinDoorInterior",    "CabinDoorMiddle", "UIhider", "grassPush", "leafParticles", "lineRenderer",
        "randomSoundEveryTime", "matScroll",       "vibrate"};
    // The counts guard against an empty pass: if a behaviour vanished from the scene, the loop
    // would find no empty reference and report nothing.
    std::map<std::string, int> seen;
    for (auto& o : s.h.engine->allObjects())
        for (auto& c : o->components()) {
            const std::string type = c->typeName();
            if (!world.count(type)) continue;
            ++seen[type];
            EmptyRefs refs;
            c->reflect(refs);
            // The path and type in the message identify the object to repair in the scene.
            EXPECT_TRUE(refs.empty.empty()) << o->path() << " " << type << ": " << ::testing::PrintToString(refs.empty);
        }
    for (const char* type : {"lightCycle", "AudioManager", "lantern", "oilBar", "cabinDoor", "cabinDoorInterior",
                             "CabinDoorMiddle", "UIhider"})
        EXPECT_EQ(seen[type], 1) << type;
    // Four keys with two gates each make eight.
    EXPECT_EQ(seen["openDoor"], 8);
    EXPECT_GE(seen["randomSoundEveryTime"], 1);
}

TEST(WorldInTheGameScene, EachKeyOpensTwoGatesAndTheCabinTriggersPair) {
    GameScene s;
    ASSERT_TRUE(s.loaded);
    auto shops = s.all<shopManager>();
    ASSERT_EQ(shops.size(), 1u);
    shopManager& shop = *shops[0];
    // A set of pointers drops duplicates, so its size of eight shows that no two locks lead to the
    // same gate.
    std::set<openDoor*> gates;
    for (Ref<GameObject>* lock : {&shop.lock1_1, &shop.lock1_2, &shop.lock2_1, &shop.lock2_2, &shop.lock3_1,
                                  &shop.lock3_2, &shop.lock4_1, &shop.lock4_2}) {
        // The reference is asserted before it is dereferenced, so an unset lock fails the test
        // instead of crashing it.
        ASSERT_TRUE(*lock);
        auto* gate = (*lock)->getComponent<openDoor>();
        ASSERT_NE(gate, nullptr) << (*lock)->path();
        // A gate that began with its key would open without a purchase.
        EXPECT_FALSE(gate->haveKey);
        gates.insert(gate);
    }
    EXPECT_EQ(gates.size(), 8u);
    // Comparing addresses shows that the shop refers to the scene's own lantern, not to another
    // instance.
    EXPECT_EQ(shop.lantern.get(), s.all<lantern>()[0]);
    EXPECT_EQ(shop.oilBar.get(), s.all<oilBar>()[0]);

    cabinDoor* outside = s.all<cabinDoor>()[0];
    cabinDoorInterior* inside = s.all<cabinDoorInterior>()[0];
    // Each trigger stores the other's object, so the check follows the reference to the component
    // and must land on the partner. Both directions are tested because one could be wrong alone.
    EXPECT_EQ(outside->interiorTrigger->getComponent<cabinDoorInterior>(), inside);
    EXPECT_EQ(inside->exteriorTrigger->getComponent<cabinDoor>(), outside);
    // Both sides must drive one door; two different objects would let their closed states describe
    // different things.
    EXPECT_EQ(outside->door.get(), inside->door.get());
    EXPECT_TRUE(outside->closed);
    EXPECT_TRUE(inside->closed);
    // Until the first seeds the doorway is blocked for the player, but never on the monsters' map.
    GameObject* block = s.h.engine->find("Cabin/DoorBlock");
    ASSERT_NE(block, nullptr);
    auto* box = block->getComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    // A trigger collider would let the player walk through, so the block has to be solid.
    EXPECT_FALSE(box->isTrigger);
    EXPECT_TRUE(box->kinematic);
    auto seeds = s.all<firstSeed>();
    ASSERT_EQ(seeds.size(), 1u);
    // firstSeed must hold this very block and these two triggers, since it is the link between
    // planting and the doorway.
    EXPECT_EQ(seeds[0]->doorColl.get(), block);
    EXPECT_EQ(seeds[0]->doorTriggerExt.get(), outside->gameObject());
    EXPECT_EQ(seeds[0]->doorTriggerInt.get(), inside->gameObject());
    // The triggers start inactive while the block stands, so neither side can work the door yet.
    EXPECT_FALSE(outside->gameObject()->activeSelf());
    EXPECT_FALSE(inside->gameObject()->activeSelf());
}

}  // namespace
}  // namespace dusk::test
