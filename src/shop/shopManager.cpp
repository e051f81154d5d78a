/*
 * Runs the workbench shop: a trigger zone allows opening, update() turns input into OpenShop() and
 * CloseShop(), and the buy methods trade money for upgrades, keys, seeds and supplies. `showShop`,
 * `isOpen` and `shopReady` track the panel while delayed callbacks finish its opening and closing.
 * Money lives in the moneyCount component on `gameManager`; a purchase checks price and limits,
 * then refuses, or pays and changes its targets. refreshPanel() repaints prices and greying every
 * frame while the panel is shown. Tables of member pointers let numbered fields share one routine.
 */
#include "shop/shopManager.h"

#include <cmath>
#include <string>

#include "farming/getWater.h"
#include "input/InputActions.h"
#include "input/PointerModes.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderers.h"
#include "platform/ui/UI.h"
#include "player/moneyCount.h"
#include "player/pauseGame.h"
#include "player/playerController.h"
#include "shop/mouseOver.h"
#include "world/lantern.h"
#include "world/openDoor.h"

namespace dusk {
namespace {
constexpr int upgradeLevels = 10;
constexpr int motorsCarried = 2;
constexpr int lanternLevels = 3;
constexpr int bagLevels = 3;
constexpr float oilRefillAgainAt = 95;
constexpr double openingTime = 0.2;
constexpr double closingTime = 0.3;
constexpr double lanternRelightDelay = 0.15;
constexpr float maxWaterPerCanUpgrade = 24;
constexpr int refillSpeedPerWellUpgrade = 3;
constexpr float runMultiplierPerWalkUpgrade = 0.019f;
constexpr float speedPerWalkUpgrade = 0.13f;
constexpr int lanternPriceGrowth = 10;
const Color greyedOut{0.35f, 0.35f, 0.35f, 1};

void shown(const Ref<GameObject>& o, bool on) {
    if (o)
        o->setActive(on);
    else
        reportEmptyRef(typeid(GameObject));
}

// The card on an item button; its numbers are written by the purchases and the refresh.
mouseOver& cardOf(const Ref<GameObject>& button) {
    // Callers get a reference in every case: an unset button, or one without a card, is reported
    // and the write goes to the sink object. That is why the purchases use the result unchecked.
    mouseOver* card = button ? button->getComponent<mouseOver>() : nullptr;
    if (!card) {
        reportEmptyRef(typeid(mouseOver));
        return *nullSink<mouseOver>();
    }
    return *card;
}

// Greying changes the colour and nothing else. The button still takes clicks, which is how an
// unaffordable purchase reaches refuse().
void tint(const Ref<GameObject>& button, bool grey) {
    Image* image = button ? button->getComponent<Image>() : nullptr;
    if (image) image->color = grey ? greyedOut : Color::white();
}

void say(const Ref<Text>& label, const std::string& text) { label->text = text; }
}  // namespace

// A row holds cost, level counter, button, price label, cap label and coin icon as pointers to
// members, so `this->*u.cost` picks the field on this shop. Row 0 is upgrade 1. Keep the order:
// buyUpgrade() treats row 2 as the one that changes the player's pace.
const shopManager::Upgrade shopManager::upgrades[4] = {
    {&shopManager::costOfUpgrade1, &shopManager::numOfUpgrade1, &shopManager::buttonU1,
     &shopManager::textCostOfUpgrade1, &shopManager::priceU1, &shopManager::coinIcon1},
    {&shopManager::costOfUpgrade2, &shopManager::numOfUpgrade2, &shopManager::buttonU2,
     &shopManager::textCostOfUpgrade2, &shopManager::priceU2, &shopManager::coinIcon2},
    {&shopManager::costOfUpgrade3, &shopManager::numOfUpgrade3, &shopManager::buttonU3,
     &shopManager::textCostOfUpgrade3, &shopManager::priceU3, &shopManager::coinIcon3},
    {&shopManager::costOfUpgrade4, &shopManager::numOfUpgrade4, &shopManager::buttonU4,
     &shopManager::textCostOfUpgrade4, &shopManager::priceU4, &shopManager::coinIcon4},
};

// A row holds the cost, two gates, the key's button, the seed button it uncovers, the object that
// then takes focus, and the price label. Key and seed rows are paired by number: buying row 0
// shows `buttonS1`.
const shopManager::Key shopManager::keys[4] = {
    {&shopManager::costOfKey1, &shopManager::lock1_1, &shopManager::lock1_2, &shopManager::buttonK1,
     &shopManager::buttonS1, &shopManager::uiButtonSeed1, &shopManager::textCostOfKey1},
    {&shopManager::costOfKey2, &shopManager::lock2_1, &shopManager::lock2_2, &shopManager::buttonK2,
     &shopManager::buttonS2, &shopManager::uiButtonSeed2, &shopManager::textCostOfKey2},
    {&shopManager::costOfKey3, &shopManager::lock3_1, &shopManager::lock3_2, &shopManager::buttonK3,
     &shopManager::buttonS3, &shopManager::uiButtonSeed3, &shopManager::textCostOfKey3},
    {&shopManager::costOfKey4, &shopManager::lock4_1, &shopManager::lock4_2, &shopManager::buttonK4,
     &shopManager::buttonS4, &shopManager::uiButtonSeed4, &shopManager::textCostOfKey4},
};

// Shop seed numbers are one behind the money record's: row 0 sells into `numSeeds2` and row 3 into
// `numSeeds5`. `numSeeds1` has no row, so it is not sold here.
const shopManager::Seed shopManager::seeds[4] = {
    {&shopManager::costOfSeed1, &moneyCount::numSeeds2, &shopManager::buttonS1, &shopManager::seed2Icon,
     &shopManager::textCostOfSeed1},
    {&shopManager::costOfSeed2, &moneyCount::numSeeds3, &shopManager::buttonS2, &shopManager::seed3Icon,
     &shopManager::textCostOfSeed2},
    {&shopManager::costOfSeed3, &moneyCount::numSeeds4, &shopManager::buttonS3, &shopManager::seed4Icon,
     &shopManager::textCostOfSeed3},
    {&shopManager::costOfSeed4, &moneyCount::numSeeds5, &shopManager::buttonS4, &shopManager::seed5Icon,
     &shopManager::textCostOfSeed4},
};

void shopManager::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("costOfUpgrade1", costOfUpgrade1);
    v("costOfUpgrade2", costOfUpgrade2);
    v("costOfUpgrade3", costOfUpgrade3);
    v("costOfUpgrade4", costOfUpgrade4);
    v("numOfUpgrade1", numOfUpgrade1);
    v("numOfUpgrade2", numOfUpgrade2);
    v("numOfUpgrade3", numOfUpgrade3);
    v("numOfUpgrade4", numOfUpgrade4);
    v("costOfKey1", costOfKey1);
    v("costOfKey2", costOfKey2);
    v("costOfKey3", costOfKey3);
    v("costOfKey4", costOfKey4);
    v("costOfSeed1", costOfSeed1);
    v("costOfSeed2", costOfSeed2);
    v("costOfSeed3", costOfSeed3);
    v("costOfSeed4", costOfSeed4);
    v("costOfMotor", costOfMotor);
    v("numOfMotor", numOfMotor);
    v("costOfOil", costOfOil);
    v("filledAlready", filledAlready);
    v("costOfLanterns", costOfLanterns);
    v("numOfLanterns", numOfLanterns);
    v("costOfBag", costOfBag);
    v("numOfBag", numOfBag);
    v("maxSeeds", maxSeeds);

    v("gameManager", gameManager);
    v("getWaterScript", getWaterScript);
    v("playerControllerScript", playerControllerScript);
    v("lantern", lantern);
    v("oilBar", oilBar);
    v("lock1_1", lock1_1);
    v("lock1_2", lock1_2);
    v("lock2_1", lock2_1);
    v("lock2_2", lock2_2);
    v("lock3_1", lock3_1);
    v("lock3_2", lock3_2);
    v("lock4_1", lock4_1);
    v("lock4_2", lock4_2);
    v("buttonU1", buttonU1);
    v("buttonU2", buttonU2);
    v("buttonU3", buttonU3);
    v("buttonU4", buttonU4);
    v("buttonK1", buttonK1);
    v("buttonK2", buttonK2);
    v("buttonK3", buttonK3);
    v("buttonK4", buttonK4);
    v("buttonS1", buttonS1);
    v("buttonS2", buttonS2);
    v("buttonS3", buttonS3);
    v("buttonS4", buttonS4);
    v("buttonM", buttonM);
    v("buttonOil", buttonOil);
    v("buttonLanterns", buttonLanterns);
    v("buttonBag", buttonBag);
    v("uiButtonSeed1", uiButtonSeed1);
    v("uiButtonSeed2", uiButtonSeed2);
    v("uiButtonSeed3", uiButtonSeed3);
    v("uiButtonSeed4", uiButtonSeed4);
    v("seed2Icon", seed2Icon);
    v("seed3Icon", seed3Icon);
    v("seed4Icon", seed4Icon);
    v("seed5Icon", seed5Icon);
    v("lanterns", lanterns);
    v("lanternsOn", lanternsOn);
    v("playerLight", playerLight);
    v("boatOffLight1", boatOffLight1);
    v("boatOffLight2", boatOffLight2);
    v("boatOnLight1", boatOnLight1);
    v("boatOnLight2", boatOnLight2);
    v("boatLight", boatLight);
    v("oilEdge", oilEdge);
    v("source", source);
    v("buyUpgradeSound", buyUpgradeSound);
    v("buyKeySound", buyKeySound);
    v("buySeedSound", buySeedSound);
    v("buyMotorSound", buyMotorSound);
    v("bandejaPlay", bandejaPlay);

    v("atWorkbenchRange", atWorkbenchRange);
    v("showShop", showShop);
    v("isOpen", isOpen);
    v("shopReady", shopReady);
    v("ShopUI", ShopUI);
    v("shopUIanimator", shopUIanimator);
    v("outline", outline);
    v("pauseGame", pauseGame);
    v("playerController", playerController);
    v("uiFirstButton", uiFirstButton);
    v("openShopSound", openShopSound);
    v("closeShopSound", closeShopSound);
    v("textCostOfUpgrade1", textCostOfUpgrade1);
    v("textCostOfUpgrade2", textCostOfUpgrade2);
    v("textCostOfUpgrade3", textCostOfUpgrade3);
    v("textCostOfUpgrade4", textCostOfUpgrade4);
    v("textCostOfKey1", textCostOfKey1);
    v("textCostOfKey2", textCostOfKey2);
    v("textCostOfKey3", textCostOfKey3);
    v("textCostOfKey4", textCostOfKey4);
    v("textCostOfSeed1", textCostOfSeed1);
    v("textCostOfSeed2", textCostOfSeed2);
    v("textCostOfSeed3", textCostOfSeed3);
    v("textCostOfSeed4", textCostOfSeed4);
    v("textCostOfMotor", textCostOfMotor);
    v("textCostOfLanterns", textCostOfLanterns);
    v("textCostOfBag", textCostOfBag);
    v("priceU1", priceU1);
    v("priceU2", priceU2);
    v("priceU3", priceU3);
    v("priceU4", priceU4);
    v("priceBag", priceBag);
    v("priceLanterns", priceLanterns);
    v("coinIcon1", coinIcon1);
    v("coinIcon2", coinIcon2);
    v("coinIcon3", coinIcon3);
    v("coinIcon4", coinIcon4);
    v("coinIcon5", coinIcon5);
    v("coinIcon6", coinIcon6);

    v.operation("OpenShop", [this] { OpenShop(); });
    v.operation("CloseShop", [this] { CloseShop(); });
    v.operation("buyUpgrade1", [this] { buyUpgrade1(); });
    v.operation("buyUpgrade2", [this] { buyUpgrade2(); });
    v.operation("buyUpgrade3", [this] { buyUpgrade3(); });
    v.operation("buyUpgrade4", [this] { buyUpgrade4(); });
    v.operation("buyKey1", [this] { buyKey1(); });
    v.operation("buyKey2", [this] { buyKey2(); });
    v.operation("buyKey3", [this] { buyKey3(); });
    v.operation("buyKey4", [this] { buyKey4(); });
    v.operation("buySeed1", [this] { buySeed1(); });
    v.operation("buySeed2", [this] { buySeed2(); });
    v.operation("buySeed3", [this] { buySeed3(); });
    v.operation("buySeed4", [this] { buySeed4(); });
    v.operation("buyMotor", [this] { buyMotor(); });
    v.operation("buyOil", [this] { buyOil(); });
    v.operation("buyLanterns", [this] { buyLanterns(); });
    v.operation("buyBag", [this] { buyBag(); });
}

Ref<moneyCount> shopManager::money() const {
    // An unset `gameManager` or a missing component gives an empty Ref. The component is looked up
    // on each call and not cached.
    if (!gameManager) return {};
    return Ref<moneyCount>(gameManager->getComponent<moneyCount>());
}

// ---- the panel ----

void shopManager::update() {
    const InputState& in = engine().input();
    const bool fHeld = uses::shopOpen.keyboard[0](in);
    // 1. Open: F held, or the gamepad's south pressed this frame.
    if (atWorkbenchRange && !isOpen && shopReady && (fHeld || uses::shopOpen.gamepad(in)) && !pauseGame->isPaused &&
        !playerController->isDead)
        OpenShop();
    // 2. Close: F held, or the gamepad's east held, once fully open.
    if (isOpen && shopReady && (uses::shopClose.keyboard[0](in) || uses::shopClose.gamepad(in))) CloseShop();
    // 3. The touch layer's "Start".
    if (isOpen && uses::shopClose.keyboard[1](in)) CloseShop();
    // `showShop` turns true as soon as OpenShop() runs, 0.2 s before `isOpen`, so the labels are
    // current during the opening animation. Testing it after the input steps means a shop opened
    // in this frame is painted in this frame.
    if (showShop) refreshPanel();
}

void shopManager::refreshPanel() {
    Ref<moneyCount> m = money();
    const int count = m->count;
    for (const Upgrade& u : upgrades) {
        const int level = this->*u.counter;
        const int price = this->*u.cost;
        // Below the cap the label shows the price of the next level; at the cap a second label
        // reads "MAX" and the coin is hidden. Purchases rely on this repaint and do not touch the
        // price labels themselves.
        if (level < upgradeLevels) {
            say(this->*u.priceLabel, std::to_string(price));
        } else {
            say(this->*u.capLabel, "MAX");
            shown(this->*u.coinIcon, false);
        }
        // Grey matches the two grounds on which buyUpgrade() refuses: too little money, or level
        // 10 reached.
        tint(this->*u.button, count < price || level == upgradeLevels);
    }
    if (numOfBag < bagLevels) {
        say(textCostOfBag, std::to_string(costOfBag));
    } else {
        say(priceBag, "MAX");
        shown(coinIcon5, false);
    }
    for (const Key& k : keys) {
        say(this->*k.priceLabel, std::to_string(this->*k.cost));
        tint(this->*k.button, count < this->*k.cost);
    }
    for (const Seed& s : seeds) {
        // A pointer to member needs the plain pointer from get(), which is why it is tested here;
        // without a record the count is 0.
        const int held = m.get() ? m.get()->*s.held : 0;
        say(this->*s.priceLabel, std::to_string(this->*s.cost));
        // Overwritten from the money record each time, because seed counts can also change outside
        // the shop.
        cardOf(this->*s.button).numberLevel = static_cast<float>(held);
        tint(this->*s.button, count < this->*s.cost || held == maxSeeds);
    }
    say(textCostOfMotor, std::to_string(costOfMotor));
    say(textCostOfLanterns, std::to_string(costOfLanterns));

    const float oil = oilBar->oilAmount;
    // Rounded up, so 0.2 of oil still reads 1 and 0 means that none is left.
    cardOf(buttonOil).numberLevel = std::ceil(oil);
    cardOf(buttonM).numberLevel = static_cast<float>(numOfMotor);
    tint(buttonM, count < costOfMotor || numOfMotor == motorsCarried);
    tint(buttonOil, count < costOfOil || filledAlready == 1);
    // Allows the next oil purchase once the level has dropped: at 96 a filled lantern stays
    // blocked, at 95 it is free again. This runs after the tint above, so the button brightens on
    // the following repaint.
    if (oil <= oilRefillAgainAt) filledAlready = 0;

    tint(buttonLanterns, count < costOfLanterns || numOfLanterns == lanternLevels);
    if (numOfLanterns < lanternLevels) {
        say(textCostOfLanterns, std::to_string(costOfLanterns));
    } else {
        say(priceLanterns, "MAX");
        shown(coinIcon6, false);
    }
    tint(buttonBag, count < costOfBag || numOfBag == bagLevels);
}

void shopManager::OpenShop() {
    closing_.cancel();  // a close still finishing must not hide the panel just opened
    showShop = true;
    UISystem::clearSelection();
    UISystem::setSelected(uiFirstButton.get());
    // For the next 0.2 s the shop is neither ready nor open. update() requires `shopReady` for
    // opening and for closing with F or the gamepad, so a held key cannot act again during the
    // animation.
    shopReady = false;
    opening_.cancel();
    opening_ = invoke(openingTime, [this] {
        isOpen = true;
        shopReady = true;
    });
    showPointer();
    shown(ShopUI, true);
    shopUIanimator->play("openShop");
    playOn(openShopSound, 0.35f, false);
    // Holds off sprints while the panel is up; CloseShop() ends this through pauseCD(), 0.3 s
    // after closing.
    playerController->pauseDelay = true;
}

void shopManager::CloseShop() {
    // An opening still under way is called off: it would mark the hidden panel open.
    opening_.cancel();
    showShop = false;
    shopReady = false;
    hidePointer();
    shopUIanimator->play("closeShop");
    closing_.cancel();
    // The panel stays active for 0.3 s so that its closing animation can be seen. `shopReady`
    // returns only when it is hidden, which keeps update() from reopening it halfway.
    closing_ = invoke(closingTime, [this] {
        shown(ShopUI, false);
        shopReady = true;
    });
    // Tested before `isOpen` is cleared below. Leaving the zone also calls this method when the
    // shop was never opened, and then no closing sound plays.
    if (isOpen) playOn(closeShopSound, 0.35f, false);
    playerController->pauseCD();
    isOpen = false;
}

void shopManager::onTriggerEnter(Collider& other) {
    // Other colliders may cross the zone; an object without the "Player" tag neither lights the
    // outline nor enables the shop.
    if (!other.gameObject() || other.gameObject()->tag != "Player") return;
    Outline* highlight = outline ? outline->getComponent<Outline>() : nullptr;
    if (highlight) highlight->setEnabled(true);
    atWorkbenchRange = true;
}

void shopManager::onTriggerExit(Collider& other) {
    if (!other.gameObject() || other.gameObject()->tag != "Player") return;
    Outline* highlight = outline ? outline->getComponent<Outline>() : nullptr;
    if (highlight) highlight->setEnabled(false);
    atWorkbenchRange = false;
    // Called whether or not `isOpen` is set, so a panel still in its opening 0.2 s is closed as
    // well.
    CloseShop();
}

// ---- purchases ----

void shopManager::pay(int price) {
    Ref<moneyCount> m = money();
    // Moves the price from money in hand to money spent, so their sum, the run's earnings, stays
    // the same: 50 and 20 become 35 and 35 after a price of 15. Funds are not checked here;
    // callers must do that first.
    m->count -= price;
    m->totalMoney += price;
}

void shopManager::playOn(const AudioClip* clip, float volume, bool stopFirst) {
    if (stopFirst) source->stop();
    // Pitch and volume are set on every call because the source is shared and refuse() leaves its
    // pitch at 0.2.
    source->pitch = 1;
    source->volume = volume;
    source->playOneShot(clip);
}

void shopManager::refuse() {
    source->stop();
    // A refusal is the seed sound played at a fifth of its normal pitch, so it needs no clip of
    // its own.
    source->pitch = 0.2f;
    source->volume = 0.6f;
    source->playOneShot(buySeedSound);
    bandejaPlay->play("bandejaMov1");
}

void shopManager::trayBought() { bandejaPlay->play("bandejaMov2"); }

bool shopManager::buyUpgrade(int index) {
    const Upgrade& u = upgrades[index];
    // References, not copies: raising `price` and `level` below changes the shop's own fields.
    int& price = this->*u.cost;
    int& level = this->*u.counter;
    // The refusal comes before any change, and the false result tells the caller to skip the
    // upgrade's effect.
    if (money()->count < price || level > upgradeLevels - 1) {
        refuse();
        return false;
    }
    if (index == 2) {  // a sprint or slowdown in progress ends before the new pace is set
        Ref<dusk::playerController> pc(
            playerControllerScript ? playerControllerScript->getComponent<dusk::playerController>() : nullptr);
        // Without this, buyUpgrade3() would add to a sprinting speed and store it as the regular
        // pace: 8.2 + 0.13 instead of 5 + 0.13.
        pc->speed = pc->regularSpeed;
    }
    pay(price);
    level += 1;
    cardOf(this->*u.button).numberLevel += 1;
    // Uses the level just raised, so the steps grow by 4 each time: a price of 10 at level 0
    // becomes 14, then 22, then 34.
    price += 4 * level;
    return true;
}

void shopManager::buyUpgrade1() {
    if (!shopReady) return;  // the panel is still opening or closing: not even a refusal
    if (!buyUpgrade(0)) return;
    // Raises the capacity but adds no water, so the gauge drops to a smaller share: a full 48 of
    // 48 becomes 48 of 72, about two thirds.
    money()->maxWater += maxWaterPerCanUpgrade;
    playOn(buyUpgradeSound, 0.8f, false);
    trayBought();
}

void shopManager::buyUpgrade2() {
    if (!buyUpgrade(1)) return;
    auto* well = getWaterScript ? getWaterScript->getComponent<getWater>() : nullptr;
    // The lookup can fail, so the result is wrapped in a Ref and reached through its `->` instead
    // of through a raw null pointer.
    Ref<getWater>(well)->refillSpeed += refillSpeedPerWellUpgrade;
    playOn(buyUpgradeSound, 0.8f, false);
    trayBought();
}

void shopManager::buyUpgrade3() {
    if (!buyUpgrade(2)) return;
    auto* found = playerControllerScript ? playerControllerScript->getComponent<dusk::playerController>() : nullptr;
    Ref<dusk::playerController> pc(found);
    // Walk and sprint both gain: from speed 5 and multiplier 1.64, one purchase gives 5.13 and
    // 1.659, so a sprint goes from 8.2 to about 8.51.
    pc->runSpeedMultiplier += runMultiplierPerWalkUpgrade;
    pc->speed += speedPerWalkUpgrade;
    // Exhaustion sets the speed back to `regularSpeed`, so without this line the gain would be
    // lost after the next sprint.
    pc->regularSpeed = pc->speed;
    playOn(buyUpgradeSound, 0.8f, false);
    trayBought();
}

void shopManager::buyUpgrade4() {
    // The crop plots read the new level at their next harvest.
    if (!buyUpgrade(3)) return;
    playOn(buyUpgradeSound, 0.8f, false);
    trayBought();
}

void shopManager::buyKey(int index) {
    const Key& k = keys[index];
    const int price = this->*k.cost;
    if (money()->count < price) {
        refuse();
        return;
    }
    pay(price);
    // One key covers two gates, and the loop marks the door on both. It walks pointers to the Ref
    // members, so the same code serves all four rows.
    for (const Ref<GameObject>* gate : {&(this->*k.gate1), &(this->*k.gate2)}) {
        auto* door = *gate ? (*gate)->getComponent<openDoor>() : nullptr;
        Ref<openDoor>(door)->haveKey = true;
    }
    cardOf(this->*k.button).numberLevel += 1;
    playOn(buyKeySound, 0.2f, false);
    // Hiding the key's button is what keeps the key from being offered again; this method tests no
    // owned flag. The matching seed button is shown from here on.
    shown(this->*k.button, false);
    shown(this->*k.seedButton, true);
    trayBought();
    // The button just pressed is now hidden, so the selection moves to the seed's own control
    // instead of staying on an inactive object.
    UISystem::clearSelection();
    UISystem::setSelected((this->*k.seedFocus).get());
}

// Method names count from 1 and table rows from 0, here and in the seed methods below.
void shopManager::buyKey1() { buyKey(0); }
void shopManager::buyKey2() { buyKey(1); }
void shopManager::buyKey3() { buyKey(2); }
void shopManager::buyKey4() { buyKey(3); }

void shopManager::buySeed(int index) {
    const Seed& s = seeds[index];
    Ref<moneyCount> m = money();
    const int price = this->*s.cost;
    // `m` is tested first because the last condition reads through its plain pointer. With `>=`, a
    // count that is already above `maxSeeds` is refused too.
    if (!m || m->count < price || m.get()->*s.held >= maxSeeds) {
        refuse();
        return;
    }
    pay(price);
    // A reference into the money record, so the increment changes the player's real seed count and
    // the card then copies it.
    int& held = m.get()->*s.held;
    held += 1;
    cardOf(this->*s.button).numberLevel = static_cast<float>(held);
    shown(this->*s.icon, true);
    playOn(buySeedSound, 0.4f, false);
    trayBought();
}

void shopManager::buySeed1() { buySeed(0); }
void shopManager::buySeed2() { buySeed(1); }
void shopManager::buySeed3() { buySeed(2); }
void shopManager::buySeed4() { buySeed(3); }

void shopManager::buyMotor() {
    if (money()->count < costOfMotor || numOfMotor > motorsCarried - 1) {
        refuse();
        return;
    }
    mouseOver& card = cardOf(buttonM);
    // The card is set to the true count before both are raised, so they end equal: with one motor
    // held, the card goes to 1 and then to 2.
    card.numberLevel = static_cast<float>(numOfMotor);
    pay(costOfMotor);
    numOfMotor += 1;
    card.numberLevel += 1;
    playOn(buyMotorSound, 0.75f, true);
    trayBought();
}

void shopManager::buyOil() {
    if (money()->count < costOfOil || filledAlready > 0) {
        refuse();
        return;
    }
    pay(costOfOil);
    // Blocks a second purchase until refreshPanel() finds the oil at 95 or lower.
    filledAlready = 1;
    playOn(buyMotorSound, 0.75f, true);
    trayBought();
    oilBar->oilBarRefill();
    startSequence(oilRefill());
}

Sequence shopManager::oilRefill() {
    // The oil bar is refilled at once by buyOil(); the lantern itself and the edge marker follow
    // 0.15 s later.
    co_await wait(lanternRelightDelay);
    lantern->refillOil();
    shown(oilEdge, true);
}

void shopManager::buyLanterns() {
    if (money()->count < costOfLanterns || numOfLanterns > lanternLevels - 1) {
        refuse();
        return;
    }
    pay(costOfLanterns);
    numOfLanterns += 1;
    cardOf(buttonLanterns).numberLevel += 1;
    // A flat rise, unlike the upgrades: a price of 20 becomes 30, then 40.
    costOfLanterns += lanternPriceGrowth;
    for (const Ref<GameObject>& lit : lanternsOn) shown(lit, true);
    // Ranges of the placed lanterns and of the player's own light, by level.
    static constexpr float lanternRange[] = {5.6f, 6.5f, 7.4f};
    // Both tables are indexed by the level already raised, minus one: the first purchase gives
    // ranges of 5.6 and 6.2, the third 7.4 and 7.2. The limit test above keeps the index at 2 or
    // less, so a higher `lanternLevels` needs longer tables.
    static constexpr float playerRange[] = {6.2f, 6.7f, 7.2f};
    for (const Ref<Light>& light : lanterns) light->range = lanternRange[numOfLanterns - 1];
    playerLight->range = playerRange[numOfLanterns - 1];
    // The last level also changes the boat: its two unlit lights give way to the lit pair and the
    // boat's own light.
    if (numOfLanterns == lanternLevels) {
        shown(boatOffLight1, false);
        shown(boatOffLight2, false);
        shown(boatOnLight1, true);
        shown(boatOnLight2, true);
        shown(boatLight, true);
    }
    playOn(buyMotorSound, 0.8f, false);
    trayBought();
}

void shopManager::buyBag() {
    if (money()->count < costOfBag || numOfBag > bagLevels - 1) {
        refuse();
        return;
    }
    mouseOver& card = cardOf(buttonBag);
    // Matched to the real level before both go up by one, as for the motors.
    card.numberLevel = static_cast<float>(numOfBag);
    pay(costOfBag);
    numOfBag += 1;
    card.numberLevel += 1;
    playOn(buyMotorSound, 0.75f, true);
    trayBought();
    // The three tables share the index of the new level minus one. The first bag holds 10 seeds
    // and adds 10 to the price, the second holds 20 and adds 15, and the third holds 30 and adds
    // nothing, as no further level is sold. A price of 20 thus runs 30, 45, 45.
    static constexpr int seedsHeld[] = {10, 20, 30};
    static constexpr int priceGrowth[] = {10, 15, 0};
    static const char* const suffix[] = {"/10", "/20", "/30"};
    maxSeeds = seedsHeld[numOfBag - 1];
    costOfBag += priceGrowth[numOfBag - 1];
    // The limit on the seed cards is plain text, so it has to change along with `maxSeeds`;
    // otherwise a card would still read "10/10" when 20 fit.
    for (const Ref<GameObject>* seedButton : {&buttonS1, &buttonS2, &buttonS3, &buttonS4})
        cardOf(*seedButton).textBoxItemAmount = suffix[numOfBag - 1];
}

static const TypeRegistrar<shopManager> regshopManager("shopManager");

}  // namespace dusk
