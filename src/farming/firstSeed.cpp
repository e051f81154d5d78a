/*
 * Gives the player the first bag of seeds and makes the cabin door usable. While the player stands
 * in the trigger the outline is lit, until the pickup input fires; then the seeds are counted, the
 * objects are switched over and a delayed removal is started. References go through the farm
 * helpers, so an empty one is logged and the steps after it still run.
 */
#include "farming/firstSeed.h"

#include "farming/SceneRefs.h"
#include "input/InputActions.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderers.h"
#include "player/moneyCount.h"

namespace dusk {
namespace {
constexpr int seedsInTheFirstBag = 5;
constexpr double removeDelay = 0.3;
}  // namespace

void firstSeed::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("gameManager", gameManager);
    v("seed1Icon", seed1Icon);
    v("outlineObj", outlineObj);
    v("thisOne", thisOne);
    v("sprite", sprite);
    v("shadow", shadow);
    v("doorTriggerExt", doorTriggerExt);
    v("doorTriggerInt", doorTriggerInt);
    v("doorColl", doorColl);
}

void firstSeed::setOutline(bool on) {
    if (Outline* o = farm::componentOn<Outline>(outlineObj)) o->setEnabled(on);
}

void firstSeed::onTriggerStay(Collider& other) {
    if (other.gameObject()->tag != "Player") return;
    if (uses::firstSeedPickup.test()) {
        if (moneyCount* m = farm::componentOn<moneyCount>(gameManager)) m->numSeeds1 += seedsInTheFirstBag;
        farm::setShown(seed1Icon, true);
        if (AudioSource* s = farm::componentOn<AudioSource>(thisOne)) s->play();
        // Switched off at once because the object stays for another 0.3 s, and a further stay call
        // in that time could hand out five more seeds.
        if (BoxCollider* box = farm::componentOn<BoxCollider>(thisOne)) box->setEnabled(false);
        farm::setShown(sprite, false);
        farm::setShown(shadow, false);
        farm::setShown(doorTriggerExt, true);
        farm::setShown(doorTriggerInt, true);
        farm::setShown(doorColl, false);
        startSequence(destroyLater());
    }
    setOutline(true);
}

void firstSeed::onTriggerExit(Collider& /*other*/) { setOutline(false); }

Sequence firstSeed::destroyLater() {
    co_await wait(removeDelay);
    // The reference is resolved after the wait, so an object already gone by then is simply
    // skipped.
    if (GameObject* o = thisOne.get()) engine().destroy(o);
}

static const TypeRegistrar<firstSeed> regFirstSeed("firstSeed");

}  // namespace dusk
