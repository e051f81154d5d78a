/*
 * Plays a scare once, after all three catch flags of fishingSite are set and the player has spent
 * remainingTime inside the trigger. update runs the countdown and calls startScare, which takes
 * over the camera, closes the closet and shop, and leaves the later changes to sequences.
 */
#include "fishing/fishScreamer.h"

#include "fishing/fishingSite.h"
#include "menus/closet.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/render/FollowCamera.h"
#include "shop/shopManager.h"

namespace dusk {
namespace {
constexpr double firstSlowdown = 5, secondSlowdown = 8, trophiesStill = 11;
constexpr float firstSpeed = 0.5f, secondSpeed = 0.23f;

bool isPlayer(const Collider& c) { return c.gameObject() && c.gameObject()->tag == "Player"; }
}  // namespace

void fishScreamer::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("fishingSite", fishingSite);
    v("closet", closet);
    v("shopManager", shopManager);
    v("remainingTime", remainingTime);
    v("insideHouse", insideHouse);
    v("played", played);
    v("music", music);
    v("fishAnim", fishAnim);
    v("cam", cam);
    v("newFollowObj", newFollowObj);
    v("startFollow", startFollow);
    v("timeToRecoverCam", timeToRecoverCam);
}

// Remembered before startScare replaces the follow target, so returnCamera can restore it.
void fishScreamer::start() { startFollow = cam->follow; }

void fishScreamer::update() {
    const bool armed = fishingSite->smallCatched && fishingSite->midCatched && fishingSite->bigCatched;
    // Time outside only pauses the countdown: with 10 s set and 4 s spent inside, 6 s remain on
    // return.
    if (armed && insideHouse) remainingTime -= engine().time().deltaTime();
    if (remainingTime <= 0 && !played) startScare();
}

void fishScreamer::startScare() {
    // remainingTime stays at or below zero from now on, so without this flag every later frame
    // would start the scare again.
    played = true;
    music->play();
    fishAnim->setBool("active", true);
    // These sequences run side by side, each wait counted from the scare's start: half speed at 5
    // s, 0.23 at 8 s, and the active flag off at 11 s.
    startSequence(slowTo(firstSlowdown, firstSpeed));
    startSequence(slowTo(secondSlowdown, secondSpeed));
    startSequence(stopTrophies());
    cam->follow = newFollowObj;
    startSequence(returnCamera());
    closet->CloseCloset();
    shopManager->CloseShop();
}

Sequence fishScreamer::slowTo(double after, float speed) {
    co_await wait(after);
    fishAnim->speed = speed;
}

Sequence fishScreamer::stopTrophies() {
    co_await wait(trophiesStill);
    fishAnim->setBool("active", false);
}

Sequence fishScreamer::returnCamera() {
    co_await wait(timeToRecoverCam);
    cam->follow = startFollow;
}

void fishScreamer::onTriggerEnter(Collider& other) {
    if (isPlayer(other)) insideHouse = true;
}

void fishScreamer::onTriggerExit(Collider& other) {
    if (isPlayer(other)) insideHouse = false;
}

static const TypeRegistrar<fishScreamer> regfishScreamer("fishScreamer");

}  // namespace dusk
