/*
 * Sells and equips one outfit. start() loads whether the outfit is owned, BuySkin() either spends
 * a coin or passes on to wear(), and wear() puts the sprites on both the player's renderers and
 * the panel's images. Ownership is held in buyed while the game runs and mirrored in the prefs
 * store under a key built from clothID. The sounds share one AudioSource, so its pitch is set
 * before each of them.
 */
#include "menus/closetMouseOver.h"

#include <string>

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderers.h"
#include "platform/ui/UI.h"
#include "player/moneyCount.h"

namespace dusk {
namespace {
constexpr int alwaysOwned[] = {1, 6, 11};

// Outfit 7 is kept under "unlocked7"; changing this form would lose purchases already stored.
std::string keyFor(int id) { return "unlocked" + std::to_string(id); }

void shown(const Ref<GameObject>& o, bool on) {
    if (o)
        o->setActive(on);
    else
        reportEmptyRef(typeid(GameObject));
}

// An empty part and a part without a SpriteRenderer are reported alike, and the remaining parts
// are still dressed.
void dress(const Ref<GameObject>& part, const Sprite* sprite) {
    SpriteRenderer* r = part ? part->getComponent<SpriteRenderer>() : nullptr;
    if (r)
        r->sprite = sprite;
    else
        reportEmptyRef(typeid(SpriteRenderer));
}
}  // namespace

void closetMouseOver::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("clothID", clothID);
    v("buyed", buyed);
    v("top", top);
    v("body", body);
    v("pants", pants);
    v("newSprite", newSprite);
    v("newSpritePant1", newSpritePant1);
    v("newSpritePant2", newSpritePant2);
    v("newSpriteLeg1", newSpriteLeg1);
    v("newSpriteLeg2", newSpriteLeg2);
    v("playerTop", playerTop);
    v("playerBody", playerBody);
    v("playerPant1", playerPant1);
    v("playerPant2", playerPant2);
    v("playerLeg1", playerLeg1);
    v("playerLeg2", playerLeg2);
    v("topImg", topImg);
    v("bodyImg", bodyImg);
    v("pant1Img", pant1Img);
    v("pant2Img", pant2Img);
    v("leg1Img", leg1Img);
    v("leg2Img", leg2Img);
    v("price", price);
    v("check", check);
    v("otherCheck1", otherCheck1);
    v("otherCheck2", otherCheck2);
    v("otherCheck3", otherCheck3);
    v("otherCheck4", otherCheck4);
    v("moneyCount", moneyCount);
    v("buttonAudio", buttonAudio);
    v("buy", buy);
    v("equip", equip);
    v("cantBuy", cantBuy);
    v.operation("BuySkin", [this] { BuySkin(); });
    v.operation("Selected", [this] { Selected(); });
}

void closetMouseOver::start() {
    Prefs* prefs = engine().prefs;
    // The free outfits are written before the read below, so a button with clothID 6 finds itself
    // owned even in a fresh store. Without a store, buyed starts at 0 for every outfit.
    if (prefs)
        for (int id : alwaysOwned) prefs->setInt(keyFor(id), 1);
    buyed = prefs ? prefs->getInt(keyFor(clothID), 0) : 0;
    if (buyed == 1) shown(price, false);
    buttonAudio = getComponent<AudioSource>();
}

void closetMouseOver::BuySkin() {
    if (buyed == 0) {
        // With no coins nothing changes but the pitch, lowered for the refusal sound. With 3 coins
        // the press leaves 2, marks the outfit owned and returns; the next press reaches wear().
        if (moneyCount->numIrisCoin <= 0) {
            buttonAudio->pitch = 0.2f;
            buttonAudio->playOneShot(cantBuy, 0.5f);
            return;
        }
        moneyCount->numIrisCoin -= 1;
        buyed = 1;
        if (Prefs* prefs = engine().prefs) prefs->setInt(keyFor(clothID), 1);
        // Undoes the 0.2 that an earlier refusal may have left on the source.
        buttonAudio->pitch = 1;
        buttonAudio->playOneShot(buy, 0.22f);
        shown(price, false);
        return;  // worn only on a second press
    }
    wear();
}

// The three flags are independent, so one outfit can cover several parts. Top and body share
// newSprite, while pants need four sprites, two for the pants and two for the legs.
void closetMouseOver::wear() {
    if (top) {
        dress(playerTop, newSprite);
        topImg->sprite = newSprite;
    }
    if (body) {
        dress(playerBody, newSprite);
        bodyImg->sprite = newSprite;
    }
    if (pants) {
        dress(playerPant1, newSpritePant1);
        dress(playerPant2, newSpritePant2);
        dress(playerLeg1, newSpriteLeg1);
        dress(playerLeg2, newSpriteLeg2);
        pant1Img->sprite = newSpritePant1;
        pant2Img->sprite = newSpritePant2;
        leg1Img->sprite = newSpriteLeg1;
        leg2Img->sprite = newSpriteLeg2;
    }
    // An outfit with no flag set changes no check mark and plays no sound.
    if (top || body || pants) {
        shown(check, true);
        // Clears the marks of the rival outfits so that this one alone stays checked among them;
        // empty slots are skipped without a report.
        for (const Ref<GameObject>* other : {&otherCheck1, &otherCheck2, &otherCheck3, &otherCheck4})
            if (*other) (*other)->setActive(false);
        buttonAudio->pitch = 1;
        buttonAudio->playOneShot(equip, 1);
    }
}

static const TypeRegistrar<closetMouseOver> regclosetMouseOver("closetMouseOver");

}  // namespace dusk
