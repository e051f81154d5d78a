#pragma once
// Crop plots. The five kinds share one implementation, CropPlot, driven by a
// row of the kinds' table (seed count, inputs, water thresholds and costs,
// growth time, stage states, pay and its growth, seed return); kind 5 runs
// the same steps over a longer cycle of three harvests with two regrowths.
#include <array>

#include "platform/core/Component.h"

namespace dusk {

class Animator;
class AudioClip;
class AudioSource;
class Material;
class ParticleEffect;
class moneyCount;
class shopManager;
struct ActionUse;

// What differs between the kinds of crop.
struct CropKind {
    int number;  // 1..5: the seed count used is numSeeds<number>
    const ActionUse* plantInput;
    const ActionUse* waterInput;             // watering and harvest
    int waterings;                           // growth waterings until ripe
    std::array<float, 4> threshold;          // water needed to start watering i
    std::array<float, 4> cost;               // water taken by watering i
    float growthTime;                        // seconds per growth step
    std::array<const char*, 5> stageStates;  // played at planting and after each growth step
    int startingPay;
    // Pay growth at a harvest after d new crop-yield levels: d * payPerLevel / payDivisor, once d >= minLevels.
    int payPerLevel, payDivisor, minLevels;
    bool seedReturns;  // kind 1: the seed comes back, with a bonus seed draw
    // Kind 5 only: two regrowths after the first harvest.
    int harvests;
    float regrowThreshold, regrowCost, regrowTime;
};

const CropKind& cropKind(int number);

class CropPlot : public Behaviour {
public:
    // Scene references.
    Ref<GameObject> This;  // the soil; its MeshRenderer shows the soil state
    Ref<GameObject> crop1, crop2, crop3, crop4;
    Ref<GameObject> getableCrop;
    Ref<GameObject> fruit;  // kind 5
    Ref<Animator> plantAnim;
    Ref<Animator> coinUI;
    Ref<GameObject> gameManager;  // carries moneyCount
    Ref<GameObject> squareOutline;
    Ref<dusk::shopManager> shopManager;  // numOfUpgrade4
    const Material* Dirt = nullptr;
    const Material* CroppedDirt = nullptr;
    const Material* WetCroppedDirt = nullptr;
    Ref<ParticleEffect> plantCropParticle, waterCropParticle;
    Ref<ParticleEffect> coinParticle1, coinParticle2;
    Ref<AudioSource> source, source3D;
    const AudioClip* plantingCrop = nullptr;
    const AudioClip* wateringCan = nullptr;
    const AudioClip* getPlant = nullptr;
    const AudioClip* pop = nullptr;
    Ref<GameObject> playerTransform;  // kind 1: parent of the bonus badge
    Ref<GameObject> x2sprite;         // kind 1: the bonus badge template

    // State.
    bool cropable = true;
    bool wetable1 = false, wetable2 = false, wetable3 = false, wetable4 = false, wetable5 = false, wetable6 = false;
    bool getable = false;
    bool getable1 = false, getable2 = false, getable3 = false;
    int harvestReward = 0;
    int rewardLevelSeen = 0;
    int harvestReward1 = 0, harvestReward2 = 0, harvestReward3 = 0;
    int rewardLevelSeen1 = 0, rewardLevelSeen2 = 0, rewardLevelSeen3 = 0;
    float RandNum = 0;

    const CropKind& kind() const { return kind_; }

    void reflect(FieldVisitor& v) override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

protected:
    explicit CropPlot(const CropKind& kind);

private:
    void plant(dusk::moneyCount& m);
    void water(dusk::moneyCount& m, int i);
    void harvest(dusk::moneyCount& m);
    void harvestFruit(dusk::moneyCount& m, int n);
    void waterRegrowth(dusk::moneyCount& m, int n);
    void bonusSeed(dusk::moneyCount& m);
    void payOut(dusk::moneyCount& m, int pay);
    void setSoil(const Material* material);
    void playStage(int stage);  // 1-based index into the kind's stage states
    void playPop();
    Sequence growthTimer(int i);
    Sequence regrowthTimer(int n);
    Sequence regrowWateringDue(int n);
    Sequence restTimer();

    bool& wetable(int i);
    Ref<GameObject>& stageObject(int i);
    bool& getableFruit(int n);
    int& harvestRewardOf(int n);
    int& rewardLevelSeenOf(int n);

    const CropKind& kind_;
};

class plantCrop : public CropPlot {
public:
    plantCrop() : CropPlot(cropKind(1)) {}
};
class plantCrop2 : public CropPlot {
public:
    plantCrop2() : CropPlot(cropKind(2)) {}
};
class plantCrop3 : public CropPlot {
public:
    plantCrop3() : CropPlot(cropKind(3)) {}
};
class plantCrop4 : public CropPlot {
public:
    plantCrop4() : CropPlot(cropKind(4)) {}
};
class plantCrop5 : public CropPlot {
public:
    plantCrop5() : CropPlot(cropKind(5)) {}
};

}  // namespace dusk
