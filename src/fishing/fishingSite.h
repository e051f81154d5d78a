#pragma once
// The fishing spot at the water: build the rod from 8 sticks and 6 fibres,
// cast, wait 30..50 s for a bite, reel in, and 2 s later take the catch.
//
// Five phase flags, at most one set at a time and none during the short
// transitions (building 1.8 s, landing 2 s, resetting 0.5 s). The site's
// trigger is off while no input is awaited, and switching it back on with the
// player inside gives a fresh enter.
#include "platform/core/Component.h"

namespace dusk {

class Animator;
class AudioClip;
class AudioSource;
class ParticleEffect;
class moneyCount;

class fishingSite : public Behaviour {
public:
    bool faseCompra = true;
    bool faseWaiting = false;
    bool faseFishing = false;
    bool faseCatch = false;
    bool faseTake = false;

    Ref<dusk::moneyCount> moneyCount;
    Ref<Animator> needs;
    Ref<GameObject> needsObj;
    Ref<GameObject> outline1, outline2;
    Ref<GameObject> fishingRod;  // its sprite renderer is switched on when built
    Ref<Animator> fishingRodAnim;
    Ref<GameObject> rope, hook;
    Ref<GameObject> fish1, fish2, fish3, wheelTire;
    Ref<Animator> fishSplash;
    Ref<ParticleEffect> splashPart, fishSplashPart, splashExit, getFish, getCoin;
    Ref<AudioSource> fishingRodAudio;
    const AudioClip* buildFish = nullptr;
    const AudioClip* throwFish = nullptr;
    const AudioClip* takeFish = nullptr;
    const AudioClip* noMaterials = nullptr;
    Ref<AudioSource> takeFishSfx, takeTrashSfx;
    Ref<GameObject> strugglingAudio;
    Ref<Animator> coinUI;
    Ref<GameObject> trophySmall, trophyMid, trophyBig, trophyTrash;
    bool smallCatched = false, midCatched = false, bigCatched = false;
    bool noMaterialsCooldown = false;
    bool playerInRange = false;
    int catchRoll = 0;

    void reflect(FieldVisitor& v) override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    bool awaitingInput() const { return faseCompra || faseWaiting || faseCatch || faseTake; }
    void setTrigger(bool on);
    void outlines(bool shown);
    void build();
    void cast();
    void reelIn();
    void takeCatch();
    Sequence noMaterialsBlink();
    Sequence showLine();
    Sequence rodReady();
    Sequence bite();
    Sequence landing();
    Sequence resetForCast();
};

}  // namespace dusk
