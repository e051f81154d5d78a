#pragma once
// The workbench shop: its sixteen purchases (each bound to one panel button)
// and the panel itself, which opens at the workbench, refreshes its prices,
// caps and tints every frame while shown, and closes again.
//
// Panel states: Closed -> Opening (0.2 s) -> Open -> Closing (0.3 s) -> Closed.
// Closing cancels an opening still under way, so `isOpen` is only ever true
// while the panel is shown.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace dusk {

class Animator;
class AudioClip;
class AudioSource;
class Light;
class Text;
class lantern;
class moneyCount;
class oilBar;
class pauseGame;
class playerController;

class shopManager : public Behaviour {
public:
    // Prices and counters.
    int costOfUpgrade1 = 10, costOfUpgrade2 = 10, costOfUpgrade3 = 10, costOfUpgrade4 = 10;
    int numOfUpgrade1 = 0, numOfUpgrade2 = 0, numOfUpgrade3 = 0, numOfUpgrade4 = 0;
    int costOfKey1 = 10, costOfKey2 = 10, costOfKey3 = 10, costOfKey4 = 10;
    int costOfSeed1 = 10, costOfSeed2 = 10, costOfSeed3 = 10, costOfSeed4 = 10;
    int costOfMotor = 10;
    int numOfMotor = 0;  // motors carried; the boat engine takes them
    int costOfOil = 120;
    int filledAlready = 0;  // 1 after an oil purchase until the oil is at or below 95 again
    int costOfLanterns = 240;
    int numOfLanterns = 0;
    int costOfBag = 60;
    int numOfBag = 0;
    int maxSeeds = 5;  // seeds of one kind that may be held for a seed purchase

    // What the purchases change.
    Ref<GameObject> gameManager;  // carries moneyCount
    Ref<GameObject> getWaterScript;
    Ref<GameObject> playerControllerScript;
    Ref<dusk::lantern> lantern;
    Ref<dusk::oilBar> oilBar;
    Ref<GameObject> lock1_1, lock1_2, lock2_1, lock2_2, lock3_1, lock3_2, lock4_1, lock4_2;
    Ref<GameObject> buttonU1, buttonU2, buttonU3, buttonU4;
    Ref<GameObject> buttonK1, buttonK2, buttonK3, buttonK4;
    Ref<GameObject> buttonS1, buttonS2, buttonS3, buttonS4;
    Ref<GameObject> buttonM, buttonOil, buttonLanterns, buttonBag;
    Ref<GameObject> uiButtonSeed1, uiButtonSeed2, uiButtonSeed3, uiButtonSeed4;
    Ref<GameObject> seed2Icon, seed3Icon, seed4Icon, seed5Icon;
    std::vector<Ref<Light>> lanterns;
    std::vector<Ref<GameObject>> lanternsOn;
    Ref<Light> playerLight;
    Ref<GameObject> boatOffLight1, boatOffLight2, boatOnLight1, boatOnLight2, boatLight;
    Ref<GameObject> oilEdge;
    Ref<AudioSource> source;
    const AudioClip* buyUpgradeSound = nullptr;
    const AudioClip* buyKeySound = nullptr;
    const AudioClip* buySeedSound = nullptr;
    const AudioClip* buyMotorSound = nullptr;
    Ref<Animator> bandejaPlay;  // the tray

    // The panel.
    bool atWorkbenchRange = false;
    bool showShop = false;
    bool isOpen = false;
    bool shopReady = true;
    Ref<GameObject> ShopUI;
    Ref<Animator> shopUIanimator;
    Ref<GameObject> outline;  // carries the workbench's Outline
    Ref<dusk::pauseGame> pauseGame;
    Ref<dusk::playerController> playerController;
    Ref<GameObject> uiFirstButton;
    const AudioClip* openShopSound = nullptr;
    const AudioClip* closeShopSound = nullptr;
    Ref<Text> textCostOfUpgrade1, textCostOfUpgrade2, textCostOfUpgrade3, textCostOfUpgrade4;
    Ref<Text> textCostOfKey1, textCostOfKey2, textCostOfKey3, textCostOfKey4;
    Ref<Text> textCostOfSeed1, textCostOfSeed2, textCostOfSeed3, textCostOfSeed4;
    Ref<Text> textCostOfMotor, textCostOfLanterns, textCostOfBag;
    Ref<Text> priceU1, priceU2, priceU3, priceU4, priceBag, priceLanterns;
    Ref<GameObject> coinIcon1, coinIcon2, coinIcon3, coinIcon4, coinIcon5, coinIcon6;

    void reflect(FieldVisitor& v) override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void OpenShop();
    void CloseShop();

    void buyUpgrade1();
    void buyUpgrade2();
    void buyUpgrade3();
    void buyUpgrade4();
    void buyKey1();
    void buyKey2();
    void buyKey3();
    void buyKey4();
    void buySeed1();
    void buySeed2();
    void buySeed3();
    void buySeed4();
    void buyMotor();
    void buyOil();
    void buyLanterns();
    void buyBag();

private:
    struct Upgrade {
        int shopManager::*cost;
        int shopManager::*counter;
        Ref<GameObject> shopManager::*button;
        Ref<Text> shopManager::*priceLabel;
        Ref<Text> shopManager::*capLabel;
        Ref<GameObject> shopManager::*coinIcon;
    };
    struct Key {
        int shopManager::*cost;
        Ref<GameObject> shopManager::*gate1;
        Ref<GameObject> shopManager::*gate2;
        Ref<GameObject> shopManager::*button;
        Ref<GameObject> shopManager::*seedButton;
        Ref<GameObject> shopManager::*seedFocus;
        Ref<Text> shopManager::*priceLabel;
    };
    struct Seed {
        int shopManager::*cost;
        int moneyCount::*held;
        Ref<GameObject> shopManager::*button;
        Ref<GameObject> shopManager::*icon;
        Ref<Text> shopManager::*priceLabel;
    };
    static const Upgrade upgrades[4];
    static const Key keys[4];
    static const Seed seeds[4];

    Ref<moneyCount> money() const;
    // Takes the price: count down, totalMoney up.
    void pay(int price);
    void refuse();
    void trayBought();
    void playOn(const AudioClip* clip, float volume, bool stopFirst);

    // Before the upgrade's own effect; false when refused.
    bool buyUpgrade(int index);
    void buyKey(int index);
    void buySeed(int index);

    void refreshPanel();
    Sequence oilRefill();

    InvokeHandle opening_;
    InvokeHandle closing_;
};

}  // namespace dusk
