// The wardrobe: its open and close inputs with their cool-downs, walking away,
// and the outfit buttons: buying with iris coins, wearing, and ownership kept
// in the prefs store across runs.
#include "menus/closet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "menus/closetMouseOver.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderers.h"
#include "platform/ui/UI.h"
#include "player/moneyCount.h"
#include "player/playerController.h"
#include "support/Harness.h"
#include "support/TestAssets.h"

namespace dusk::test {
namespace {

// Counts over the whole play log, so exact totals hold only if the log starts empty for each rig.
// The Escape and gamepad test depends on this, since it builds two rigs in turn and expects one
// close sound from each.
int playedCount(const std::string& clipName) {
    int n = 0;
    for (const auto& r : AudioSystem::played()) n += r.clip == clipName;
    return n;
}

// Points into the play log itself, so read it at once and call again after the next sound. It is
// null while nothing has been played.
const AudioSystem::PlayRecord* last() {
    const auto& all = AudioSystem::played();
    return all.empty() ? nullptr : &all.back();
}

// A hand-built wardrobe with a player, a panel and five outfit buttons, wired the way the
// components expect. Tests drive it through input and clicks, or call the components directly,
// then read the public pointers. A second rig on the same prefs file acts as a new run.
struct WardrobeRig {
    explicit WardrobeRig(const std::filesystem::path& prefsFile) : prefs(prefsFile) {
        Engine& e = *h.engine;
        e.prefs = &prefs;
        e.beginBatch();
        GameObject* manager = e.create("GameManager");
        money = manager->addComponent<moneyCount>();
        player = e.create("Player");
        player->tag = "Player";
        player->addComponent<CharacterMover>()->radius = 0.3f;
        pc = player->addComponent<playerController>();
        // The order is shared with the preview images below: 0 is the top, 1 the body and 2 to 5
        // the four trouser pieces. Tests index both arrays by these positions, so reorder them
        // together.
        const char* parts[] = {"Top", "Body", "Pant1", "Pant2", "Leg1", "Leg2"};
        for (int i = 0; i < 6; ++i) bodyParts[i] = e.create(parts[i], player)->addComponent<SpriteRenderer>();

        GameObject* wardrobe = e.create("Wardrobe");
        wardrobe->localPosition = {-10, 0, 0};
        // The box reaches one unit each way from x = -10, so near() puts the player either at its
        // centre or ten units off, well clear of the edge.
        auto* volume = wardrobe->addComponent<BoxCollider>();
        volume->isTrigger = true;
        volume->size = {2, 2, 2};
        door = wardrobe->addComponent<Animator>();
        door->controller =
            controllerFromJson("testWardrobeDoor", R"({"parameters": [{"name": "isOpen", "type": "flag"}],
            "defaultState": "shut", "states": [{"name": "shut", "length": 1}], "transitions": []})");
        wardrobe->addComponent<AudioSource>();
        c = wardrobe->addComponent<closet>();
        c->open = testClip("wardrobeOpen");
        c->close = testClip("wardrobeClose");
        c->playerController = pc;
        outline = e.create("Outline", wardrobe);
        outline->setActive(false);
        c->outline = outline;

        GameObject* canvas = e.create("Canvas");
        canvas->addComponent<Canvas>();
        panel = e.create("ClosetUI", canvas);
        panel->setActive(false);
        // The panel has no parameters or transitions, so it changes state only when code plays
        // openShop or closeShop by name. That is why tests check its state, while for the door
        // they check the isOpen flag.
        panelAnim = panel->addComponent<Animator>();
        panelAnim->controller = controllerFromJson("testClosetPanel", R"({"parameters": [], "defaultState": "closeShop",
            "states": [{"name": "openShop", "length": 0.2}, {"name": "closeShop", "length": 0.3}], "transitions": []})");
        c->closetUI = panel;
        c->closetUIAnim = panelAnim;
        const char* previews[] = {"TopImg", "BodyImg", "Pant1Img", "Pant2Img", "Leg1Img", "Leg2Img"};
        for (int i = 0; i < 6; ++i) previewImages[i] = e.create(previews[i], panel)->addComponent<Image>();

        // One group of five: outfits 6..10, tops, the first always owned.
        for (int i = 0; i < 5; ++i) {
            GameObject* b = e.create("Outfit" + std::to_string(6 + i), panel);
            // Buttons are 60 wide at a spacing of 80, from x = 200 to x = 520, so neighbours do
            // not overlap.
            b->localPosition = {200.0f + 80 * i, 300, 0};
            b->addComponent<RectTransform>()->size = {60, 60};
            b->addComponent<Image>();
            auto* button = b->addComponent<Button>();
            // The binding is text: the object's path, then component and method. It must match the
            // names given to the canvas, panel and button here, as must the path in pressOutfit().
            button->onClick.bindings.push_back("Canvas/ClosetUI/" + b->name + "/closetMouseOver.BuySkin");
            b->addComponent<AudioSource>();
            GameObject* price = e.create("Price", b);
            GameObject* check = e.create("Check", b);
            check->setActive(false);
            auto* o = b->addComponent<closetMouseOver>();
            o->clothID = 6 + i;
            o->top = true;
            o->newSprite = testSprite("shirt" + std::to_string(6 + i));
            o->price = price;
            o->check = check;
            o->moneyCount = money;
            o->buy = testClip("outfitBuy");
            o->equip = testClip("outfitEquip");
            o->cantBuy = testClip("outfitCantBuy");
            o->playerTop = bodyParts[0]->gameObject();
            o->playerBody = bodyParts[1]->gameObject();
            o->playerPant1 = bodyParts[2]->gameObject();
            o->playerPant2 = bodyParts[3]->gameObject();
            o->playerLeg1 = bodyParts[4]->gameObject();
            o->playerLeg2 = bodyParts[5]->gameObject();
            o->topImg = previewImages[0];
            o->bodyImg = previewImages[1];
            o->pant1Img = previewImages[2];
            o->pant2Img = previewImages[3];
            o->leg1Img = previewImages[4];
            o->leg2Img = previewImages[5];
            outfits[i] = o;
        }
        // This needs a second pass because an outfit links to the check marks of outfits created
        // after it. Skipping itself leaves exactly four: outfit 8 (i = 2) gets the marks of 6, 7,
        // 9 and 10.
        for (int i = 0; i < 5; ++i) {
            Ref<GameObject>* others[] = {&outfits[i]->otherCheck1, &outfits[i]->otherCheck2, &outfits[i]->otherCheck3,
                                         &outfits[i]->otherCheck4};
            int k = 0;
            for (int j = 0; j < 5; ++j)
                if (j != i) *others[k++] = outfits[j]->check;
        }
        c->uiFirstButton = outfits[0]->gameObject();
        e.endBatch();
        h.frames(1);
    }
    // Runs before any member is destroyed, so the engine drops its pointer to the store while both
    // still exist.
    ~WardrobeRig() { h.engine->prefs = nullptr; }

    // For tests that need the outfits started but not the wardrobe opened, so no cool-down or door
    // state is involved.
    void showPanel() {
        panel->setActive(true);  // the buttons start with the panel's first showing
        h.frames(1);
    }
    // The player is moved outright, and the short run then gives the trigger time to notice the
    // change before the test goes on.
    void near(bool in) {
        player->setPosition(in ? Vec3{-10, 0, 0} : Vec3{0, 0, 0});
        h.run(0.04);
    }
    // The press is stamped slightly ahead of the current time, so it falls inside the run that
    // follows. About 0.03 s passes per call, which the cool-down tests have to count.
    void press(Key k) {
        h.input.press(h.now() + 0.01, k);
        h.run(0.03);
    }
    bool pressOutfit(int id) { return UISystem::click("Canvas/ClosetUI/Outfit" + std::to_string(id)); }

    // Declared before the harness so that it is built first and destroyed last; the engine holds a
    // plain pointer to it.
    Prefs prefs;
    Harness h{0.02};
    moneyCount* money = nullptr;
    GameObject* player = nullptr;
    playerController* pc = nullptr;
    SpriteRenderer* bodyParts[6] = {};
    Image* previewImages[6] = {};
    closet* c = nullptr;
    Animator* door = nullptr;
    GameObject* outline = nullptr;
    GameObject* panel = nullptr;
    Animator* panelAnim = nullptr;
    closetMouseOver* outfits[5] = {};
};

TEST(Wardrobe, FNearItOpensTheDoorAndThePanel) {
    TempDir dir;
    WardrobeRig rig(dir.path() / "prefs");
    rig.near(true);
    EXPECT_TRUE(rig.c->atRange);
    EXPECT_TRUE(rig.outline->activeSelf());
    rig.press(Key::F);
    EXPECT_TRUE(rig.c->doorOpen);
    EXPECT_TRUE(rig.c->closetOpen);
    EXPECT_TRUE(rig.panel->activeSelf());
    EXPECT_TRUE(rig.door->getBool("isOpen"));
    EXPECT_TRUE(rig.panelAnim->isInState("openShop"));
    EXPECT_TRUE(rig.h.engine->input().pointerVisible);
    EXPECT_TRUE(rig.pc->pauseDelay);
    EXPECT_EQ(playedCount("wardrobeOpen"), 1);
    EXPECT_EQ(UISystem::selected(), rig.outfits[0]->gameObject());
    // The press that opened it does not press the first outfit: it waits 0.2 s.
    EXPECT_FALSE(rig.outfits[0]->getComponent<Button>()->interactable);
    EXPECT_FALSE(rig.c->newCD);
    // The F guard and the first button's lock end together, 0.2 s after opening.
    rig.h.run(0.2);
    EXPECT_TRUE(rig.c->newCD);
    EXPECT_TRUE(rig.outfits[0]->getComponent<Button>()->interactable);
}

TEST(Wardrobe, FClosesOnlyAfterTheFirstTwoTenths) {
    TempDir dir;
    WardrobeRig rig(dir.path() / "prefs");
    rig.near(true);
    rig.press(Key::F);
    rig.h.run(0.05);
    rig.press(Key::F);  // about 0.1 s after opening
    EXPECT_TRUE(rig.c->doorOpen);
    // The ignored press must not count as a new start: with this wait about 0.25 s have passed
    // since the opening, enough for F to close.
    rig.h.run(0.15);
    rig.press(Key::F);
    EXPECT_FALSE(rig.c->doorOpen);
    EXPECT_FALSE(rig.door->getBool("isOpen"));
    EXPECT_TRUE(rig.panelAnim->isInState("closeShop"));
    EXPECT_EQ(playedCount("wardrobeClose"), 1);
    EXPECT_FALSE(rig.h.engine->input().pointerVisible);
    EXPECT_TRUE(rig.c->closetOpen);  // the panel stays up while it closes
    // The hiding comes 0.3 s after the close, and the player's pause delay is released with it,
    // not when the door shuts.
    rig.h.run(0.3);
    EXPECT_FALSE(rig.c->closetOpen);
    EXPECT_FALSE(rig.panel->activeSelf());
    EXPECT_FALSE(rig.pc->pauseDelay);
}

TEST(Wardrobe, EscapeAndTheGamepadEastClose) {
    for (bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "east" : "Escape");
        TempDir dir;
        WardrobeRig rig(dir.path() / "prefs");
        rig.h.input.gamepad(0, true);
        rig.near(true);
        rig.press(Key::F);
        rig.h.run(0.1);
        // Inside the open press's 0.3 s cool-down neither closes it.
        if (pad)
            rig.h.input.pressPad(rig.h.now() + 0.01, PadButton::East);
        else
            rig.h.input.press(rig.h.now() + 0.01, Key::Escape);
        rig.h.run(0.03);
        EXPECT_TRUE(rig.c->doorOpen);
        // The first try came about 0.14 s after the opening press, the next comes at about 0.47 s.
        // A single close sound at the end shows the early press was dropped, not kept for later.
        rig.h.run(0.3);
        if (pad)
            rig.h.input.pressPad(rig.h.now() + 0.01, PadButton::East);
        else
            rig.h.input.press(rig.h.now() + 0.01, Key::Escape);
        rig.h.run(0.03);
        EXPECT_FALSE(rig.c->doorOpen);
        EXPECT_EQ(playedCount("wardrobeClose"), 1);
    }
}

TEST(Wardrobe, EscapeNearTheClosedWardrobeReplaysTheCloseWithoutTheDoor) {
    TempDir dir;
    WardrobeRig rig(dir.path() / "prefs");
    rig.near(true);
    rig.h.engine->input().pointerVisible = true;
    // The panel's default state is closeShop, so it is put in openShop first; otherwise the check
    // below would pass even if Escape did nothing.
    rig.panelAnim->play("openShop");
    rig.press(Key::Escape);
    EXPECT_TRUE(rig.panelAnim->isInState("closeShop"));
    EXPECT_FALSE(rig.h.engine->input().pointerVisible);
    EXPECT_EQ(playedCount("wardrobeClose"), 0);
    EXPECT_FALSE(rig.c->doorOpen);
}

TEST(Wardrobe, WalkingAwayClosesItAndAQuickReturnKeepsThePanel) {
    TempDir dir;
    WardrobeRig rig(dir.path() / "prefs");
    rig.near(true);
    rig.press(Key::F);
    // Long enough for both opening cool-downs to run out, so the close that follows comes from
    // leaving the range alone.
    rig.h.run(0.4);
    rig.near(false);
    EXPECT_FALSE(rig.c->doorOpen);
    EXPECT_FALSE(rig.c->atRange);
    EXPECT_FALSE(rig.outline->activeSelf());
    EXPECT_EQ(playedCount("wardrobeClose"), 1);
    // Back and open again before the old close has hidden the panel.
    rig.near(true);
    rig.press(Key::F);
    ASSERT_TRUE(rig.c->doorOpen);
    // Reopening took roughly 0.1 s, inside the 0.3 s the old close needs to hide the panel. This
    // run goes past that moment, so a hide left pending would show here.
    rig.h.run(0.5);
    EXPECT_TRUE(rig.c->closetOpen);
    EXPECT_TRUE(rig.panel->activeSelf());
}

TEST(Wardrobe, ClosedWithinTwoTenthsTheNextOpeningStillGuardsF) {
    TempDir dir;
    WardrobeRig rig(dir.path() / "prefs");
    rig.near(true);
    rig.press(Key::F);
    rig.c->CloseCloset();  // as the trophy scare does
    EXPECT_TRUE(rig.outfits[0]->getComponent<Button>()->interactable);
    // Well past the 0.2 s mark of the first opening. F's guard must still be down, because the
    // opening that would have lifted it was cut short.
    rig.h.run(0.5);
    EXPECT_FALSE(rig.c->newCD);
    rig.press(Key::F);
    EXPECT_TRUE(rig.c->doorOpen);  // not closed again by the same press
}

TEST(Wardrobe, AnOutfitCostsOneCoinAndIsWornOnTheSecondPress) {
    TempDir dir;
    WardrobeRig rig(dir.path() / "prefs");
    rig.near(true);
    rig.press(Key::F);
    // Waits out the 0.2 s during which the first button is locked after opening.
    rig.h.run(0.25);
    closetMouseOver* o = rig.outfits[2];  // outfit 8
    EXPECT_EQ(o->buyed, 0);
    EXPECT_TRUE(o->price->activeSelf());

    ASSERT_TRUE(rig.pressOutfit(8));  // no coin
    ASSERT_TRUE(last());
    EXPECT_EQ(last()->clip, "outfitCantBuy");
    EXPECT_FLOAT_EQ(last()->pitch, 0.2f);
    EXPECT_FLOAT_EQ(last()->volume, 0.5f);
    EXPECT_EQ(o->buyed, 0);

    // Two coins, so that one is left over: the purchase must take exactly one, and wearing the
    // outfit afterwards must take none.
    rig.money->numIrisCoin = 2;
    rig.pressOutfit(8);
    EXPECT_EQ(rig.money->numIrisCoin, 1);
    EXPECT_EQ(o->buyed, 1);
    EXPECT_EQ(rig.prefs.getInt("unlocked8"), 1);
    EXPECT_FALSE(o->price->activeSelf());
    EXPECT_EQ(last()->clip, "outfitBuy");
    // The refusal just before played at pitch 0.2 and volume 0.5, so a setting carried over from
    // it would show here.
    EXPECT_FLOAT_EQ(last()->pitch, 1);
    EXPECT_FLOAT_EQ(last()->volume, 0.22f);
    EXPECT_EQ(rig.bodyParts[0]->sprite, nullptr);  // not worn yet
    EXPECT_FALSE(o->check->activeSelf());

    // Stands in for another outfit being worn. Wearing outfit 8 must clear this mark through its
    // links to the other four.
    rig.outfits[0]->check->setActive(true);
    rig.pressOutfit(8);
    EXPECT_EQ(rig.money->numIrisCoin, 1);
    EXPECT_EQ(rig.bodyParts[0]->sprite, o->newSprite);
    EXPECT_EQ(rig.previewImages[0]->sprite, o->newSprite);
    EXPECT_TRUE(o->check->activeSelf());
    EXPECT_FALSE(rig.outfits[0]->check->activeSelf());
    EXPECT_EQ(last()->clip, "outfitEquip");
    EXPECT_FLOAT_EQ(last()->volume, 1);
    // Pressing a worn outfit again is neither a purchase nor a removal: it plays the equip sound
    // once more and the coins stay as they are.
    rig.pressOutfit(8);
    EXPECT_EQ(playedCount("outfitEquip"), 2);
    EXPECT_EQ(rig.money->numIrisCoin, 1);
}

TEST(Wardrobe, PantsDressFourPiecesAndTheirPreviews) {
    TempDir dir;
    WardrobeRig rig(dir.path() / "prefs");
    rig.showPanel();
    closetMouseOver* o = rig.outfits[0];  // outfit 6, always owned
    // The rig makes every outfit a top, so this one is switched to trousers. Being owned already,
    // it is worn on the first call to BuySkin().
    o->top = false;
    o->pants = true;
    o->newSpritePant1 = testSprite("pant1");
    o->newSpritePant2 = testSprite("pant2");
    o->newSpriteLeg1 = testSprite("leg1");
    o->newSpriteLeg2 = testSprite("leg2");
    o->BuySkin();
    const Sprite* want[] = {testSprite("pant1"), testSprite("pant2"), testSprite("leg1"), testSprite("leg2")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rig.bodyParts[2 + i]->sprite, want[i]) << i;
        EXPECT_EQ(rig.previewImages[2 + i]->sprite, want[i]) << i;
    }
    // The top stays bare, which shows that trousers touch only their own four pieces.
    EXPECT_EQ(rig.bodyParts[0]->sprite, nullptr);
}

// Three rigs use one file in turn, each in its own scope so that it is gone before the next one
// reads the file.
TEST(Wardrobe, OwnershipOutlivesTheRunAndOutfits1_6_11AreAlwaysOwned) {
    TempDir dir;
    const auto file = dir.path() / "prefs";
    {
        WardrobeRig rig(file);
        rig.showPanel();
        // The rig has buttons only for outfits 6 to 10, yet 1 and 11 are stored as unlocked too,
        // so the grant does not depend on their buttons existing.
        for (int id : {1, 6, 11}) EXPECT_EQ(rig.prefs.getInt("unlocked" + std::to_string(id)), 1) << id;
        EXPECT_EQ(rig.outfits[0]->buyed, 1);  // outfit 6
        EXPECT_FALSE(rig.outfits[0]->price->activeSelf());
        rig.money->numIrisCoin = 1;
        rig.outfits[4]->BuySkin();  // outfit 10
        // Written out explicitly, so the next rig finds the purchase in the file.
        rig.prefs.save();
    }
    {
        WardrobeRig rig(file);  // a new run
        rig.showPanel();
        EXPECT_EQ(rig.outfits[4]->buyed, 1);
        EXPECT_FALSE(rig.outfits[4]->price->activeSelf());
        EXPECT_EQ(rig.outfits[3]->buyed, 0);
        EXPECT_EQ(rig.bodyParts[0]->sprite, nullptr);  // what is worn starts over
        rig.prefs.deleteAll();                         // the save reset
        rig.prefs.save();
    }
    {
        WardrobeRig rig(file);
        rig.showPanel();
        // After the reset the bought outfit is locked again, while outfit 6 is granted anew at the
        // start.
        EXPECT_EQ(rig.outfits[4]->buyed, 0);
        EXPECT_EQ(rig.outfits[0]->buyed, 1);
    }
}

}  // namespace
}  // namespace dusk::test
