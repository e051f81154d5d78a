/*
 * Builds a small shop scene in code and wires it into one shopManager, so that tests can play the
 * shop without loading a scene from disk. The constructor creates and connects the objects in one
 * batch and then runs a frame, so a test starts from a scene that is already going. From there the
 * helpers act as a player would: they move in or out of the workbench trigger, press F to open the
 * panel and click buttons by scene path. The lookup helpers read results back by name under the
 * panel, so the names given at creation are shared by the bindings, the wiring and the lookups.
 */
#include <memory>

#include "shop/ShopRig.h"
#include "support/TestAssets.h"

namespace dusk::test {
namespace {

// One row of the button table. The name serves as the object's name under the panel and as its
// card's item text, the operation is the shopManager method that a click calls, and the field is a
// pointer to the member that receives the new button.
struct ButtonSpec {
    const char* name;
    const char* operation;
    Ref<GameObject> shopManager::*field;
};

// A new button needs a row here, and its operation must match a shopManager method by spelling,
// because the click binding is built from that text.
const ButtonSpec kButtons[] = {
    {"BuyUpgrade1", "buyUpgrade1", &shopManager::buttonU1},
    {"BuyUpgrade2", "buyUpgrade2", &shopManager::buttonU2},
    {"BuyUpgrade3", "buyUpgrade3", &shopManager::buttonU3},
    {"BuyUpgrade4", "buyUpgrade4", &shopManager::buttonU4},
    {"BuyKey1", "buyKey1", &shopManager::buttonK1},
    {"BuyKey2", "buyKey2", &shopManager::buttonK2},
    {"BuyKey3", "buyKey3", &shopManager::buttonK3},
    {"BuyKey4", "buyKey4", &shopManager::buttonK4},
    {"BuySeed1", "buySeed1", &shopManager::buttonS1},
    {"BuySeed2", "buySeed2", &shopManager::buttonS2},
    {"BuySeed3", "buySeed3", &shopManager::buttonS3},
    {"BuySeed4", "buySeed4", &shopManager::buttonS4},
    {"BuyMotor", "buyMotor", &shopManager::buttonM},
    {"BuyOil", "buyOil", &shopManager::buttonOil},
    {"BuyLanterns", "buyLanterns", &shopManager::buttonLanterns},
    {"BuyBag", "buyBag", &shopManager::buttonBag},
};

}  // namespace

ShopRig::ShopRig() {
    Engine& e = *h.engine;
    // Wiring goes on until endBatch and no frame runs before that, so the shop has its references
    // by the first frame.
    e.beginBatch();

    manager = e.create("GameManager");
    money = manager->addComponent<moneyCount>();
    money->maxWater = 100;

    player = e.create("Player");
    player->tag = "Player";
    player->addComponent<CharacterMover>()->radius = 0.3f;
    pc = player->addComponent<playerController>();
    pc->speed = pc->regularSpeed = 5;
    pc->moneyCount = manager;
    playerLight = e.create("Lantern", player)->addComponent<Light>();
    lamp = player->addComponent<dusk::lantern>();

    pause = e.create("PauseHandler")->addComponent<pauseGame>();
    // The pause handler and the player controller point at each other, so both must exist before
    // either link is set. The shop link follows further down, once the workbench is built.
    pause->playerController = pc;
    pc->pauseGame = pause;

    well = e.create("Well")->addComponent<getWater>();

    workbench = e.create("Workbench");
    // The trigger is two units wide around x = 10, so it spans 9 to 11 and leaves the origin,
    // where leaveWorkbench puts the player, well outside.
    workbench->localPosition = {10, 0, 0};
    auto* trigger = workbench->addComponent<BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = {2, 2, 2};
    shop = workbench->addComponent<shopManager>();
    outline = workbench->addComponent<Outline>();
    outline->setEnabled(false);
    source = workbench->addComponent<AudioSource>();
    tray = workbench->addComponent<Animator>();
    // A stand-alone controller with no parameters or transitions: the tray changes state when code
    // plays one by name.
    tray->controller = controllerFromJson("testTray", R"({"parameters": [], "defaultState": "bandejaIdle",
        "states": [{"name": "bandejaIdle", "length": 1}, {"name": "bandejaMov1", "length": 0.3},
                   {"name": "bandejaMov2", "length": 0.3}, {"name": "bandejaMov3", "length": 0.3}],
        "transitions": []})");
    pause->shopManager = shop;

    GameObject* canvas = e.create("Canvas");
    canvas->addComponent<Canvas>();
    GameObject* hud = e.create("Hud", canvas);
    oil = hud->addComponent<oilBar>();
    oil->oilAmount = 100;
    GameObject* oilEdge = e.create("OilEdge", hud);
    oilEdge->setActive(false);

    panel = e.create("ShopUI", canvas);
    // The panel starts hidden, as a closed shop would be. Its children can still be created and
    // found while it is inactive, which the wiring below relies on.
    panel->setActive(false);
    panelAnim = panel->addComponent<Animator>();
    panelAnim->controller = controllerFromJson("testShopPanel", R"({"parameters": [], "defaultState": "closeShop",
        "states": [{"name": "openShop", "length": 0.2}, {"name": "closeShop", "length": 0.3}],
        "transitions": []})");
    GameObject* big = e.create("BigIcon", panel);
    big->addComponent<Image>();
    big->setActive(false);
    Text* itemName = e.create("ItemName", panel)->addComponent<Text>();
    Text* itemDescription = e.create("ItemDescription", panel)->addComponent<Text>();
    Text* itemAmount = e.create("ItemAmount", panel)->addComponent<Text>();

    float x = 100;
    for (const ButtonSpec& b : kButtons) {
        GameObject* o = e.create(b.name, panel);
        // The step comes before the use, so the first button sits at x = 160 and the sixteenth at
        // 100 + 16 * 60 = 1060. Buttons are 50 wide and 60 apart, so neighbours do not overlap.
        o->localPosition = {x += 60, 300, 0};
        o->addComponent<RectTransform>()->size = {50, 50};
        auto* img = o->addComponent<Image>();
        auto* button = o->addComponent<Button>();
        button->targetImage = img;
        // A binding is text of the form object path, component, method: the first row gives
        // "Workbench/shopManager.buyUpgrade1". Renaming the workbench object would break every
        // purchase click.
        button->onClick.bindings.push_back(std::string("Workbench/shopManager.") + b.operation);
        // The mouseOver named here is added just below. That works because the binding is stored
        // as text at this point.
        button->onSelect.bindings.push_back(std::string("Canvas/ShopUI/") + b.name + "/mouseOver.Selected");
        auto* card = o->addComponent<mouseOver>();
        // The cards share one big icon and three texts, so the panel describes one item at a time.
        card->bigIcon = big;
        card->itemName = itemName;
        card->itemDescription = itemDescription;
        card->itemAmount = itemAmount;
        card->textBoxItemName = b.name;
        card->bandejaPlay = tray;
        // Writes through the row's pointer to member: for the BuyOil row this is shop->buttonOil =
        // o.
        shop->*b.field = o;
        e.create("Price", o)->addComponent<Text>();
        e.create("Max", o)->addComponent<Text>();
        e.create("Coin", o);
    }
    // Seed buttons wait behind their keys.
    for (const char* s : {"BuySeed1", "BuySeed2", "BuySeed3", "BuySeed4"}) panel->findChild(s)->setActive(false);

    // Finds a child of a button by two names. Both must exist, since the result is dereferenced at
    // once.
    auto labelOf = [&](const char* button, const char* which) { return panel->findChild(button)->findChild(which); };
    shop->textCostOfUpgrade1 = labelOf("BuyUpgrade1", "Price")->getComponent<Text>();
    shop->textCostOfUpgrade2 = labelOf("BuyUpgrade2", "Price")->getComponent<Text>();
    shop->textCostOfUpgrade3 = labelOf("BuyUpgrade3", "Price")->getComponent<Text>();
    shop->textCostOfUpgrade4 = labelOf("BuyUpgrade4", "Price")->getComponent<Text>();
    // Mind the names: the priceU fields take the Max label, while the Price label went to the
    // textCostOfUpgrade fields above.
    shop->priceU1 = labelOf("BuyUpgrade1", "Max")->getComponent<Text>();
    shop->priceU2 = labelOf("BuyUpgrade2", "Max")->getComponent<Text>();
    shop->priceU3 = labelOf("BuyUpgrade3", "Max")->getComponent<Text>();
    shop->priceU4 = labelOf("BuyUpgrade4", "Max")->getComponent<Text>();
    shop->coinIcon1 = labelOf("BuyUpgrade1", "Coin");
    shop->coinIcon2 = labelOf("BuyUpgrade2", "Coin");
    shop->coinIcon3 = labelOf("BuyUpgrade3", "Coin");
    shop->coinIcon4 = labelOf("BuyUpgrade4", "Coin");
    shop->textCostOfKey1 = labelOf("BuyKey1", "Price")->getComponent<Text>();
    shop->textCostOfKey2 = labelOf("BuyKey2", "Price")->getComponent<Text>();
    shop->textCostOfKey3 = labelOf("BuyKey3", "Price")->getComponent<Text>();
    shop->textCostOfKey4 = labelOf("BuyKey4", "Price")->getComponent<Text>();
    shop->textCostOfSeed1 = labelOf("BuySeed1", "Price")->getComponent<Text>();
    shop->textCostOfSeed2 = labelOf("BuySeed2", "Price")->getComponent<Text>();
    shop->textCostOfSeed3 = labelOf("BuySeed3", "Price")->getComponent<Text>();
    shop->textCostOfSeed4 = labelOf("BuySeed4", "Price")->getComponent<Text>();
    shop->textCostOfMotor = labelOf("BuyMotor", "Price")->getComponent<Text>();
    shop->textCostOfLanterns = labelOf("BuyLanterns", "Price")->getComponent<Text>();
    shop->priceLanterns = labelOf("BuyLanterns", "Max")->getComponent<Text>();
    // Coin icons 1 to 4 belong to the upgrades, 5 to the bag and 6 to the lanterns.
    shop->coinIcon6 = labelOf("BuyLanterns", "Coin");
    shop->textCostOfBag = labelOf("BuyBag", "Price")->getComponent<Text>();
    shop->priceBag = labelOf("BuyBag", "Max")->getComponent<Text>();
    shop->coinIcon5 = labelOf("BuyBag", "Coin");
    shop->uiButtonSeed1 = panel->findChild("BuySeed1");
    shop->uiButtonSeed2 = panel->findChild("BuySeed2");
    shop->uiButtonSeed3 = panel->findChild("BuySeed3");
    shop->uiButtonSeed4 = panel->findChild("BuySeed4");

    GameObject* hotbar = e.create("Hotbar", canvas);
    GameObject* icons[4];
    for (int i = 0; i < 4; ++i) {
        // Icons are numbered from Seed2, so index 0 is seed 2 and index 3 is seed 5.
        icons[i] = e.create("Seed" + std::to_string(i + 2), hotbar);
        icons[i]->setActive(false);
    }
    shop->seed2Icon = icons[0];
    shop->seed3Icon = icons[1];
    shop->seed4Icon = icons[2];
    shop->seed5Icon = icons[3];

    // Gates pair up by key: index i maps to lock (i / 2 + 1)_(i % 2 + 1), so Gate5 becomes
    // lock3_2. The order must stay, as tests reach the same gates through the gates array.
    Ref<GameObject> shopManager::*locks[8] = {&shopManager::lock1_1, &shopManager::lock1_2, &shopManager::lock2_1,
                                              &shopManager::lock2_2, &shopManager::lock3_1, &shopManager::lock3_2,
                                              &shopManager::lock4_1, &shopManager::lock4_2};
    for (int i = 0; i < 8; ++i) {
        GameObject* gate = e.create("Gate" + std::to_string(i));
        gates[i] = gate->addComponent<openDoor>();
        shop->*locks[i] = gate;
    }
    for (int i = 0; i < 2; ++i) {
        GameObject* post = e.create("LanternPost" + std::to_string(i));
        placedLanterns[i] = post->addComponent<Light>();
        placedLanterns[i]->range = 5;
        GameObject* lit = e.create("Lit", post);
        lit->setActive(false);
        // The two lists run in parallel: the same index gives a post's light and its lit object.
        shop->lanterns.push_back(placedLanterns[i]);
        shop->lanternsOn.push_back(lit);
    }
    GameObject* boat = e.create("Boat");
    for (const char* n : {"OffLight1", "OffLight2", "OnLight1", "OnLight2", "Light"}) {
        GameObject* o = e.create(n, boat);
        // A prefix test: names starting with "Off" are active, the others hidden, so the boat
        // begins unlit.
        o->setActive(std::string(n).rfind("Off", 0) == 0);
    }
    shop->boatOffLight1 = boat->findChild("OffLight1");
    shop->boatOffLight2 = boat->findChild("OffLight2");
    shop->boatOnLight1 = boat->findChild("OnLight1");
    shop->boatOnLight2 = boat->findChild("OnLight2");
    shop->boatLight = boat->findChild("Light");

    shop->gameManager = manager;
    shop->getWaterScript = well->gameObject();
    // This field takes the player object, while playerController takes the component on it.
    shop->playerControllerScript = player;
    shop->playerController = pc;
    shop->pauseGame = pause;
    shop->lantern = lamp;
    shop->oilBar = oil;
    shop->oilEdge = oilEdge;
    shop->playerLight = playerLight;
    shop->source = source;
    shop->buyUpgradeSound = testClip("buyUpgradeSound");
    shop->buyKeySound = testClip("buyKeySound");
    shop->buySeedSound = testClip("buySeedSound");
    shop->buyMotorSound = testClip("buyMotorSound");
    shop->openShopSound = testClip("openShopSound");
    shop->closeShopSound = testClip("closeShopSound");
    shop->bandejaPlay = tray;
    shop->ShopUI = panel;
    shop->shopUIanimator = panelAnim;
    // The outline field holds the workbench object, not its Outline component.
    shop->outline = workbench;
    shop->uiFirstButton = panel->findChild("BuyUpgrade1");
    shop->maxSeeds = 5;

    e.endBatch();
    h.frames(1);
}

bool ShopRig::press(const std::string& button) { return UISystem::click("Canvas/ShopUI/" + button); }

void ShopRig::enterWorkbench() {
    // Moving the player is not enough by itself; the short run lets the trigger report the entry.
    player->setPosition(workbench->position());
    h.run(0.04);
}

void ShopRig::leaveWorkbench() {
    player->setPosition({0, 0, 0});
    h.run(0.04);
}

// Walks to the workbench first if the player is out of range. The key press is set 0.01 s ahead so
// that it falls inside the run, and 0.3 s outlasts the 0.2 s opening clip.
void ShopRig::openPanel() {
    if (!shop->atWorkbenchRange) enterWorkbench();
    h.input.press(h.now() + 0.01, Key::F);
    h.run(0.3);
}

mouseOver* ShopRig::card(const std::string& button) const { return object(button)->getComponent<mouseOver>(); }
Image* ShopRig::image(const std::string& button) const { return object(button)->getComponent<Image>(); }
Text* ShopRig::label(const std::string& path) const { return object(path)->getComponent<Text>(); }
// Takes a path under the panel, such as "BuyBag/Price". A miss is recorded as a test failure with
// the path in its message, and null goes back to the caller.
GameObject* ShopRig::object(const std::string& path) const {
    GameObject* o = panel->findChild(path);
    EXPECT_TRUE(o) << path;
    return o;
}

// Gives the newest play record, or null when nothing has been played yet. The record belongs to
// the audio system, not to the caller.
const AudioSystem::PlayRecord* ShopRig::lastSound() const {
    const auto& all = AudioSystem::played();
    return all.empty() ? nullptr : &all.back();
}

}  // namespace dusk::test
