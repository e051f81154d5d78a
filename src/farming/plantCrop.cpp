/*
 * Takes a plot from bare soil through planting, waterings and growth to a paid harvest, then back
 * to bare soil. onTriggerStay drives it: while the player stands in the trigger, it checks flags,
 * seeds, water and input and calls the matching step. Each step clears the flag that allowed it
 * and starts a timed sequence, and that sequence sets the flag for the next step. The flags are
 * therefore the plot's whole progress, and a plot whose timer is running offers nothing to do.
 * Seeds, water and money live in the moneyCount found on gameManager, shared by the plots that
 * point to it.
 */
#include "farming/plantCrop.h"

#include "farming/SceneRefs.h"
#include "input/InputActions.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderers.h"
#include "player/moneyCount.h"
#include "shop/shopManager.h"

namespace dusk {
namespace {
constexpr double restBeforeReplanting = 0.75;
constexpr double regrowWateringDelay = 0.2;  // kind 5: a harvest readies its regrowth watering this much later
constexpr float plantingVolume = 0.76f;
// The comparison includes the limit, so draws 0 to 35 win: 36 values out of 100.
constexpr int bonusSeedChance = 35;  // RandNum <= this out of [0, 100)
constexpr int bonusSeedCap = 10;     // bonus seeds won per run, over all kind 1 plots
constexpr double badgeLifetime = 1;

// clang-format off
const CropKind kinds[5] = {
    {1, &uses::plantSeed, &uses::waterCrop, 3, {1, 1, 1, 0}, {5, 5, 5, 0}, 10,
     {"Plant1_1", "Plant1_2", "Plant1_3", "Plant1_4", nullptr}, 3, 1, 2, 2, true, 1, 0, 0, 0},
    {2, &uses::plantSeed, &uses::waterCrop, 3, {1, 1, 1, 0}, {7, 7, 7, 0}, 20,
     {"Plant2_1", "Plant2_2", "Plant2_3", "Plant2_4", nullptr}, 10, 2, 1, 1, false, 1, 0, 0, 0},
    {3, &uses::plantSeedHeld, &uses::waterCrop, 3, {1, 8, 1, 0}, {9, 8, 8, 0}, 30,
     {"Plant3_1", "Plant3_2", "Plant3_3", "Plant3_4", nullptr}, 18, 3, 1, 1, false, 1, 0, 0, 0},
    {4, &uses::plantSeed, &uses::waterCrop, 2, {1, 1, 0, 0}, {14, 13, 0, 0}, 50,
     {"Plant4_1", "Plant4_2", "Plant4_3", nullptr, nullptr}, 32, 4, 1, 1, false, 1, 0, 0, 0},
    {5, &uses::plantSeed, &uses::waterCropHeld, 4, {1, 1, 1, 1}, {8, 8, 8, 8}, 21,
     {"Plant5_1", "Plant5_2", "Plant5_3", "Plant5_4", "Plant5_6"}, 30, 3, 1, 1, false, 3, 1, 6, 8},
};
// clang-format on

int& seedCount(moneyCount& m, int kind) {
    // Returned by reference, so the same lookup serves the test in onTriggerStay and the decrement
    // in plant. Any number outside 1 to 4 falls to the kind 5 seeds.
    switch (kind) {
        case 1:
            return m.numSeeds1;
        case 2:
            return m.numSeeds2;
        case 3:
            return m.numSeeds3;
        case 4:
            return m.numSeeds4;
        default:
            return m.numSeeds5;
    }
}

// Integer arithmetic, rounded down after the multiplication. Kind 1 gets 0 for one new level, 2 *
// 1 / 2 = 1 for two, and 3 * 1 / 2 = 1 for three; kind 3 gets 2 * 3 / 1 = 6 for two.
int payGrowth(const CropKind& k, int levels) {
    return levels >= k.minLevels ? levels * k.payPerLevel / k.payDivisor : 0;
}
}  // namespace

// Out-of-range numbers are clamped to the nearest row: 0 gives kind 1 and 9 gives kind 5. The
// result refers into a static table, which is why a plot can keep it as a reference. Another kind
// would need a row, a wider clamp here and its own case in seedCount.
const CropKind& cropKind(int number) { return kinds[number < 1 ? 0 : number > 5 ? 4 : number - 1]; }

CropPlot::CropPlot(const CropKind& kind) : kind_(kind) {
    harvestReward = kind.startingPay;
    harvestReward1 = harvestReward2 = harvestReward3 = kind.startingPay;
}

void CropPlot::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    // The set of visited fields follows the table row, so kind 4, with two waterings, has no crop3
    // or wetable3 entry. Plots with several harvests expose the numbered rewards and flags in
    // place of the single ones.
    const bool cycle = kind_.harvests > 1;
    v("This", This);
    v("crop1", crop1);
    v("crop2", crop2);
    if (kind_.waterings >= 3) v("crop3", crop3);
    if (kind_.waterings >= 4) v("crop4", crop4);
    v("getableCrop", getableCrop);
    if (cycle) v("fruit", fruit);
    v("plantAnim", plantAnim);
    v("coinUI", coinUI);
    v("gameManager", gameManager);
    v("squareOutline", squareOutline);
    v("shopManager", shopManager);
    v("Dirt", Dirt);
    v("CroppedDirt", CroppedDirt);
    v("WetCroppedDirt", WetCroppedDirt);
    v("plantCropParticle", plantCropParticle);
    v("waterCropParticle", waterCropParticle);
    v("coinParticle1", coinParticle1);
    v("coinParticle2", coinParticle2);
    v("source", source);
    v("source3D", source3D);
    v("plantingCrop", plantingCrop);
    v("wateringCan", wateringCan);
    v("getPlant", getPlant);
    v("pop", pop);
    if (kind_.seedReturns) {
        v("playerTransform", playerTransform);
        v("x2sprite", x2sprite);
    }
    v("cropable", cropable);
    v("wetable1", wetable1);
    v("wetable2", wetable2);
    if (kind_.waterings >= 3) v("wetable3", wetable3);
    if (kind_.waterings >= 4) v("wetable4", wetable4);
    if (cycle) {
        v("wetable5", wetable5);
        v("wetable6", wetable6);
        v("getable1", getable1);
        v("getable2", getable2);
        v("getable3", getable3);
        v("harvestReward1", harvestReward1);
        v("harvestReward2", harvestReward2);
        v("harvestReward3", harvestReward3);
        v("rewardLevelSeen1", rewardLevelSeen1);
        v("rewardLevelSeen2", rewardLevelSeen2);
        v("rewardLevelSeen3", rewardLevelSeen3);
    } else {
        v("getable", getable);
        v("harvestReward", harvestReward);
        v("rewardLevelSeen", rewardLevelSeen);
    }
    if (kind_.seedReturns) v("RandNum", RandNum);
}

// Indexes count from 1. Growth waterings use 1 up to the kind's waterings, and regrowth n uses
// waterings + n; with kind 5's four waterings that gives 5 and 6, so the two ranges do not
// overlap.
bool& CropPlot::wetable(int i) {
    switch (i) {
        case 1:
            return wetable1;
        case 2:
            return wetable2;
        case 3:
            return wetable3;
        case 4:
            return wetable4;
        case 5:
            return wetable5;
        default:
            return wetable6;
    }
}

Ref<GameObject>& CropPlot::stageObject(int i) {
    switch (i) {
        case 1:
            return crop1;
        case 2:
            return crop2;
        case 3:
            return crop3;
        default:
            return crop4;
    }
}

bool& CropPlot::getableFruit(int n) { return n == 1 ? getable1 : n == 2 ? getable2 : getable3; }
int& CropPlot::harvestRewardOf(int n) { return n == 1 ? harvestReward1 : n == 2 ? harvestReward2 : harvestReward3; }
int& CropPlot::rewardLevelSeenOf(int n) {
    return n == 1 ? rewardLevelSeen1 : n == 2 ? rewardLevelSeen2 : rewardLevelSeen3;
}

void CropPlot::onTriggerEnter(Collider& /*other*/) { farm::setShown(squareOutline, true); }
void CropPlot::onTriggerExit(Collider& /*other*/) { farm::setShown(squareOutline, false); }

// Runs repeatedly while something is inside the trigger, so the flags, not the input, must stop a
// step from repeating.
void CropPlot::onTriggerStay(Collider& other) {
    if (other.gameObject()->tag != "Player") return;
    moneyCount* m = farm::componentOn<moneyCount>(gameManager);
    if (!m) return;
    if (seedCount(*m, kind_.number) > 0 && cropable && kind_.plantInput->test()) plant(*m);
    // One press cannot run through several waterings: water clears flag i, and flag i + 1 is set
    // only when growthTimer ends. The first watering can still follow planting within the same
    // call, because plant has already set wetable1.
    for (int i = 1; i <= kind_.waterings; ++i)
        if (m->water >= kind_.threshold[i - 1] && wetable(i) && kind_.waterInput->test()) water(*m, i);
    if (kind_.harvests == 1) {
        if (getable && kind_.waterInput->test()) harvest(*m);
        return;
    }
    // The longer cycle: each harvest readies the regrowth watering that brings the next fruit.
    for (int n = 1; n <= kind_.harvests; ++n) {
        if (getableFruit(n) && kind_.waterInput->test()) harvestFruit(*m, n);
        const int regrowth = kind_.waterings + n;  // wetable5, wetable6
        if (n < kind_.harvests && m->water >= kind_.regrowThreshold && wetable(regrowth) && kind_.waterInput->test())
            waterRegrowth(*m, n);
    }
}

// Relies on the caller having checked that a seed is held. cropable stays false from here until
// restTimer ends after the last harvest, so a growing plot cannot be planted over.
void CropPlot::plant(moneyCount& m) {
    seedCount(m, kind_.number) -= 1;
    cropable = false;
    wetable1 = true;
    setSoil(CroppedDirt);
    farm::setShown(crop1, true);
    playStage(1);
    plantCropParticle->play();
    source->pitch = engine().random().range(0.98f, 1.02f);
    source->volume = plantingVolume;
    source->playOneShot(plantingCrop);
}

void CropPlot::water(moneyCount& m, int i) {
    // Cleared before the timer starts, so the next trigger call cannot pay for the same watering
    // or start a second timer.
    wetable(i) = false;
    m.water -= kind_.cost[i - 1];
    setSoil(WetCroppedDirt);
    startSequence(growthTimer(i));
    waterCropParticle->play();
    source->pitch = engine().random().range(0.88f, 1.12f);
    source->playOneShot(wateringCan);
}

// Finishes watering i by moving to stage i + 1. For kind 1, i = 1 sets wetable2, shows crop2,
// plays Plant1_2 and hides crop1; i = 3 is the last watering, so it sets getable, shows
// getableCrop and plays Plant1_4 instead.
Sequence CropPlot::growthTimer(int i) {
    co_await wait(kind_.growthTime);
    setSoil(CroppedDirt);
    if (i < kind_.waterings) {
        wetable(i + 1) = true;
        farm::setShown(stageObject(i + 1), true);
    } else {
        if (kind_.harvests > 1) {
            getable1 = true;
            farm::setShown(fruit, true);
        } else {
            getable = true;
        }
        farm::setShown(getableCrop, true);
    }
    playStage(i + 1);
    playPop();
    farm::setShown(stageObject(i), false);
}

// The raise is added before paying, so levels bought during growth count for this harvest. Storing
// the level seen keeps them from counting twice: kind 2 with two new levels pays 10 + 2 * 2 = 14,
// and pays 14 again next time if no more were bought.
void CropPlot::harvest(moneyCount& m) {
    const int levels = shopManager->numOfUpgrade4 - rewardLevelSeen;
    harvestReward += payGrowth(kind_, levels);
    rewardLevelSeen = shopManager->numOfUpgrade4;
    coinParticle1->play();
    coinParticle2->play();
    farm::setShown(getableCrop, false);
    setSoil(Dirt);
    payOut(m, harvestReward);
    source->pitch = 1;
    source->playOneShot(getPlant);
    if (kind_.seedReturns) {
        m.numSeeds1 += 1;
        bonusSeed(m);
    }
    getable = false;
    startSequence(restTimer());
}

// Each fruit keeps its own pay and level seen, so a level raises each of them once. At level 2 the
// first fruit pays 30 + 2 * 3 = 36; if level 3 is reached before the second is picked, that one
// pays 30 + 3 * 3 = 39. Only the last harvest clears the plant and rests the soil.
void CropPlot::harvestFruit(moneyCount& m, int n) {
    const int levels = shopManager->numOfUpgrade4 - rewardLevelSeenOf(n);
    harvestRewardOf(n) += payGrowth(kind_, levels);
    getableFruit(n) = false;
    rewardLevelSeenOf(n) = shopManager->numOfUpgrade4;
    if (n < kind_.harvests) {
        payOut(m, harvestRewardOf(n));
        startSequence(regrowWateringDue(n));
        playStage(5);
        farm::setShown(fruit, false);
        coinParticle1->play();
        coinParticle2->play();
        source->pitch = 1;
        source->playOneShot(getPlant);
        return;
    }
    coinParticle1->play();
    coinParticle2->play();
    farm::setShown(getableCrop, false);
    farm::setShown(fruit, false);
    setSoil(Dirt);
    payOut(m, harvestRewardOf(n));
    source->pitch = 1;
    source->playOneShot(getPlant);
    startSequence(restTimer());
}

void CropPlot::payOut(moneyCount& m, int pay) {
    m.count += pay;
    coinUI->play("moneyRiseAnim");
}

// onTriggerStay tests the regrowth watering right after the harvest, with the same input. Setting
// the flag there at once would let a single press harvest and water in one call.
Sequence CropPlot::regrowWateringDue(int n) {
    co_await wait(regrowWateringDelay);
    wetable(kind_.waterings + n) = true;
}

void CropPlot::waterRegrowth(moneyCount& m, int n) {
    wetable(kind_.waterings + n) = false;
    m.water -= kind_.regrowCost;
    setSoil(WetCroppedDirt);
    startSequence(regrowthTimer(n));
    waterCropParticle->play();
    source->pitch = engine().random().range(0.98f, 1.02f);
    source->playOneShot(wateringCan);
}

Sequence CropPlot::regrowthTimer(int n) {
    co_await wait(kind_.regrowTime);
    setSoil(CroppedDirt);
    // Regrowth n brings fruit n + 1: wetable5 leads to getable2 and wetable6 to getable3.
    getableFruit(n + 1) = true;
    farm::setShown(fruit, true);
    playStage(5);
    playPop();
}

// Comes on top of the seed harvest has just returned, so a draw of 20 yields two seeds and a draw
// of 60 one. The tenth win is still allowed with seed1Obtained at 9, and none after that. A
// missing badge template is reported, but the seed is granted and counted all the same.
void CropPlot::bonusSeed(moneyCount& m) {
    RandNum = static_cast<float>(engine().random().range(0, 100));
    if (RandNum <= bonusSeedChance && m.seed1Obtained <= bonusSeedCap - 1) {
        m.numSeeds1 += 1;
        if (GameObject* badge = x2sprite.get()) {
            GameObject* shown = engine().clone(*badge, playerTransform.get());
            shown->setActive(true);
            engine().destroy(shown, static_cast<float>(badgeLifetime));
        } else {
            reportEmptyRef(typeid(GameObject));
        }
        m.seed1Obtained += 1;
    }
}

Sequence CropPlot::restTimer() {
    co_await wait(restBeforeReplanting);
    cropable = true;
    if (kind_.seedReturns) RandNum = 0;
}

void CropPlot::setSoil(const Material* material) {
    if (MeshRenderer* soil = farm::componentOn<MeshRenderer>(This)) soil->material = material;
}

void CropPlot::playStage(int stage) {
    // stage counts from 1 while the array counts from 0. Unused entries are null, such as the
    // fifth for kinds 1 to 3, and play nothing.
    if (const char* state = kind_.stageStates[stage - 1]) plantAnim->play(state);
}

void CropPlot::playPop() {
    source3D->pitch = engine().random().range(0.8f, 1.2f);
    source3D->playOneShot(pop);
}

static const TypeRegistrar<plantCrop> regPlantCrop("plantCrop");
static const TypeRegistrar<plantCrop2> regPlantCrop2("plantCrop2");
static const TypeRegistrar<plantCrop3> regPlantCrop3("plantCrop3");
static const TypeRegistrar<plantCrop4> regPlantCrop4("plantCrop4");
static const TypeRegistrar<plantCrop5> regPlantCrop5("plantCrop5");

}  // namespace dusk
