#pragma once
// One outfit button of the wardrobe: the first press buys the outfit for one
// iris coin (kept in the prefs store as "unlocked" + its number), later
// presses wear it. Outfits 1, 6 and 11 are always owned.
#include "platform/core/Component.h"

namespace dusk {

class AudioClip;
class AudioSource;
class Image;
class Sprite;
class moneyCount;

class closetMouseOver : public Behaviour {
public:
    int clothID = 0;
    int buyed = 0;
    bool top = false, body = false, pants = false;
    const Sprite* newSprite = nullptr;
    const Sprite* newSpritePant1 = nullptr;
    const Sprite* newSpritePant2 = nullptr;
    const Sprite* newSpriteLeg1 = nullptr;
    const Sprite* newSpriteLeg2 = nullptr;
    Ref<GameObject> playerTop, playerBody, playerPant1, playerPant2, playerLeg1, playerLeg2;
    Ref<Image> topImg, bodyImg, pant1Img, pant2Img, leg1Img, leg2Img;
    Ref<GameObject> price;
    Ref<GameObject> check;
    Ref<GameObject> otherCheck1, otherCheck2, otherCheck3, otherCheck4;
    Ref<dusk::moneyCount> moneyCount;
    Ref<AudioSource> buttonAudio;  // the button's own, taken at start
    const AudioClip* buy = nullptr;
    const AudioClip* equip = nullptr;
    const AudioClip* cantBuy = nullptr;

    void reflect(FieldVisitor& v) override;
    void start() override;

    void BuySkin();
    // Selection and hover change nothing on an outfit button.
    void Selected() {}

private:
    void wear();
};

}  // namespace dusk
