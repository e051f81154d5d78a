/*
 * Builds the small farm scene that the farming tests play in, and checks that the farm prefabs
 * load with their references connected. The constructor loads the game's assets, joins a fixed set
 * of base objects with the caller's own into one scene text, builds it, and then looks up the
 * objects the tests use. One frame is run at the end so that components have started before a test
 * touches them. After that, tests move the player by setting its position and count sounds from
 * the shared audio log.
 */
#include "FarmRig.h"
#include "platform/scenes/ArtAssets.h"
#include "platform/scenes/SceneFile.h"

namespace dusk::test {
namespace {
// A list of JSON objects without the outer brackets and without a comma at the end; the
// constructor adds both as needed. The constructor finds GameManager, Cabin/Workbench and Player
// by these names and this nesting, so they must change together.
const char* const baseObjects = R"(
  {"name": "GameManager", "components": [{"type": "moneyCount", "fields": {"maxWater": 100}}]},
  {"name": "Cabin", "children": [{"name": "Workbench", "components": [{"type": "shopManager"}]},
                                 {"name": "DoorOutside", "active": false}, {"name": "DoorInside", "active": false}]},
  {"name": "Player", "tag": "Player", "position": [50, 0, 50],
   "components": [{"type": "CharacterMover", "fields": {"radius": 0.3}},
                  {"type": "playerController", "fields": {"canMove": false}}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Hud", "children": [
      {"name": "Money", "components": [{"type": "Animator", "fields": {"controller": "moneyRise"}}]},
      {"name": "Water", "children": [{"name": "Edge"}]}]},
    {"name": "Hotbar", "children": [{"name": "Pages", "children": [
      {"name": "Page1", "children": [{"name": "Slot1", "children": [{"name": "Icon", "active": false}]}]},
      {"name": "Page2", "children": [
        {"name": "Stick", "children": [{"name": "Icon", "active": false}]},
        {"name": "Fiber", "children": [{"name": "Icon", "active": false}]},
        {"name": "IrisCoin", "children": [{"name": "Icon", "active": false}]}]}]}]},
    {"prefab": "RecyclerPanel", "name": "RecyclerPanel"}
  ]},
  {"prefab": "RecyclerStation", "name": "Recycler", "position": [-20, 0, 0]})";
}  // namespace

FarmRig::FarmRig(const std::string& objects) {
    std::string error;
    // ASSERT macros cannot be used in a constructor, so a failure is recorded with its error text
    // and the setup goes on.
    EXPECT_TRUE(loadGameAssets(assetsDir(), error)) << error;
    const std::string text =
        std::string(R"({"objects": [)") + baseObjects + (objects.empty() ? "" : ",\n" + objects) + "]}";
    const PrefabDirectory prefabs(assetsDir() / "prefabs");
    EXPECT_TRUE(SceneFile::build(*h.engine, text, "farm-rig", prefabs, error)) << error;
    money = component<moneyCount>("GameManager");
    shop = component<shopManager>("Cabin/Workbench");
    player = object("Player");
    // The log is shared by all rigs, so it is emptied for played() to count from this rig on.
    // Doing it before the first frame keeps the sounds of that frame in the count.
    AudioSystem::clearPlayed();
    h.frames(1);  // start() runs: the can is full
}

// Sets only the position. The tests run a few frames afterwards so that the plot can notice the
// player.
void FarmRig::standAt(const std::string& path) {
    GameObject* o = object(path);
    EXPECT_NE(o, nullptr) << path;
    if (o) player->setPosition(o->position());
}

// The same far corner where baseObjects puts the player at the start.
void FarmRig::walkAway() { player->setPosition({50, 0, 50}); }

int FarmRig::played(const std::string& clip) {
    int n = 0;
    for (const auto& r : AudioSystem::played())
        if (r.clip == clip) ++n;
    return n;
}

}  // namespace dusk::test

namespace dusk::test {
namespace {

// Every farm prefab builds in the rig with all its references found.
TEST(FarmRigTest, EveryFarmPrefabLoadsWithItsReferences) {
    FarmRig rig(R"(
      {"prefab": "CropPlot1", "name": "Plot1"}, {"prefab": "CropPlot2", "name": "Plot2"},
      {"prefab": "CropPlot3", "name": "Plot3"}, {"prefab": "CropPlot4", "name": "Plot4"},
      {"prefab": "CropPlot5", "name": "Plot5"}, {"prefab": "Well", "name": "Well"},
      {"prefab": "Stick", "name": "Stick"},
      {"prefab": "ItemSpot", "name": "ItemSpot"})");
    // Must hold before the next check: with the fruit missing, an unset reference would equal the
    // null lookup and pass.
    ASSERT_NE(rig.object("Plot5/Fruit"), nullptr);
    EXPECT_EQ(rig.component<plantCrop5>("Plot5")->fruit.get(), rig.object("Plot5/Fruit"));
    EXPECT_EQ(rig.component<plantCrop>("Plot1")->x2sprite.get(), rig.object("Plot1/BonusBadge"));
    EXPECT_EQ(rig.component<plantCrop4>("Plot4")->crop3.get(), nullptr);
}

}  // namespace
}  // namespace dusk::test
