/*
 * Runs rod building and fishing as a small state machine driven by the trigger volume. While the
 * player stays inside and the interact action tests true, the stay handler calls the step whose
 * phase flag is set. A step clears its flag, turns the volume off and starts a timed sequence;
 * when that ends, the next flag is set and the volume comes back on. After a catch is taken the
 * loop returns to the waiting phase, not to building. The roll made while reeling in is stored,
 * because the catch is looked up again when it is taken.
 */
#include "fishing/fishingSite.h"

#include <charconv>
#include <string>

#include "input/InputActions.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderers.h"
#include "player/moneyCount.h"

namespace dusk {
namespace {
constexpr int sticksForRod = 8;
constexpr int fibresForRod = 6;
constexpr double noMaterialsBlinkTime = 1;
// Shorter than buildTime, so the rope and hook appear 1.3 s before casting becomes possible.
constexpr double lineDelay = 0.5;
constexpr double buildTime = 1.8;
constexpr float biteMin = 30, biteMax = 50;
constexpr double landingTime = 2;
constexpr double resetTime = 0.5;

// One row per kind of catch. The objects and the flag are pointers to members, so the shared
// static rows hold no instance; the caller applies them with this->*.
struct Catch {
    const char* log;
    Ref<GameObject> fishingSite::*onLine;
    int reward;
    Ref<GameObject> fishingSite::*trophy;
    bool fishingSite::*flag;  // null for rubbish
};

// By catchRoll 0..9: one rubbish, three small, four medium, two trout.
const Catch& catchFor(int roll) {
    static const Catch rubbish{"Basura!", &fishingSite::wheelTire, 0, &fishingSite::trophyTrash, nullptr};
    static const Catch small{"Pez pequeño", &fishingSite::fish1, 120, &fishingSite::trophySmall,
                             &fishingSite::smallCatched};
    static const Catch mid{"Pez mediano", &fishingSite::fish2, 220, &fishingSite::trophyMid, &fishingSite::midCatched};
    static const Catch big{"Trucha!", &fishingSite::fish3, 320, &fishingSite::trophyBig, &fishingSite::bigCatched};
    // Upper bounds are tested in rising order, so each line relies on the ones before it. A roll
    // of 7 fails the test for 3, passes the one for 7 and gives the medium fish worth 220; 8 and 9
    // fall through to the trout.
    if (roll <= 0) return rubbish;
    if (roll <= 3) return small;
    if (roll <= 7) return mid;
    return big;
}

// An unset reference is reported instead of dereferenced, so the calling step still runs to its
// end.
void shown(const Ref<GameObject>& o, bool on) {
    if (o)
        o->setActive(on);
    else
        reportEmptyRef(typeid(GameObject));
}

bool isPlayer(const Collider& c) { return c.gameObject() && c.gameObject()->tag == "Player"; }

// A real number as the log writes it: the shortest text that reads back the same.
std::string realText(float value) {
    char buf[32];
    // to_chars writes no terminating zero, so the string must be built from the range up to end.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}
}  // namespace

void fishingSite::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("faseCompra", faseCompra);
    v("faseWaiting", faseWaiting);
    v("faseFishing", faseFishing);
    v("faseCatch", faseCatch);
    v("faseTake", faseTake);
    v("moneyCount", moneyCount);
    v("needs", needs);
    v("needsObj", needsObj);
    v("outline1", outline1);
    v("outline2", outline2);
    v("fishingRod", fishingRod);
    v("fishingRodAnim", fishingRodAnim);
    v("rope", rope);
    v("hook", hook);
    v("fish1", fish1);
    v("fish2", fish2);
    v("fish3", fish3);
    v("wheelTire", wheelTire);
    v("fishSplash", fishSplash);
    v("splashPart", splashPart);
    v("fishSplashPart", fishSplashPart);
    v("splashExit", splashExit);
    v("getFish", getFish);
    v("getCoin", getCoin);
    v("fishingRodAudio", fishingRodAudio);
    v("buildFish", buildFish);
    v("throwFish", throwFish);
    v("takeFish", takeFish);
    v("noMaterials", noMaterials);
    v("takeFishSfx", takeFishSfx);
    v("takeTrashSfx", takeTrashSfx);
    v("strugglingAudio", strugglingAudio);
    v("coinUI", coinUI);
    v("trophySmall", trophySmall);
    v("trophyMid", trophyMid);
    v("trophyBig", trophyBig);
    v("trophyTrash", trophyTrash);
    v("smallCatched", smallCatched);
    v("midCatched", midCatched);
    v("bigCatched", bigCatched);
    v("noMaterialsCooldown", noMaterialsCooldown);
    v("playerInRange", playerInRange);
    v("catchRoll", catchRoll);
}

void fishingSite::setTrigger(bool on) {
    // An object without a collider is left as it is.
    if (auto* volume = getComponent<Collider>()) volume->setEnabled(on);
}

void fishingSite::outlines(bool on) {
    shown(outline1, on);
    shown(outline2, on);
}

void fishingSite::onTriggerEnter(Collider& other) {
    // Phases that await no input are ignored, so a sequence has to set its phase flag before it
    // turns the volume back on.
    if (!isPlayer(other) || !awaitingInput()) return;
    playerInRange = true;
    needs->setBool("popUp", true);
    outlines(true);
}

void fishingSite::onTriggerExit(Collider& other) {
    if (!isPlayer(other) || !awaitingInput()) return;
    playerInRange = false;
    needs->setBool("popUp", false);
    outlines(false);
}

void fishingSite::onTriggerStay(Collider& other) {
    if (!isPlayer(other) || !uses::fishingInteract.test()) return;
    if (faseCompra) {
        // With whole counts this means at least 8 sticks and 6 fibres: 8 > 7 and 6 > 5 pass, while
        // 8 sticks with 5 fibres are refused.
        if (moneyCount->numStick > sticksForRod - 1 && moneyCount->numFiber > fibresForRod - 1) {
            build();
        } else if (!noMaterialsCooldown) {
            // The interact action stays true while the gamepad button is held, so this flag keeps
            // the refusal sound and blink from restarting on every call.
            noMaterialsCooldown = true;
            fishingRodAudio->playOneShot(noMaterials);
            outlines(false);
            startSequence(noMaterialsBlink());
        }
    }
    // One press cannot run through several phases here, because each step leaves the setting of
    // the next input phase to a sequence that waits first.
    if (faseWaiting) cast();
    if (faseCatch) reelIn();
    if (faseTake) takeCatch();
}

Sequence fishingSite::noMaterialsBlink() {
    co_await wait(noMaterialsBlinkTime);
    // The player may have left during the wait, and then the outlines must stay off.
    if (playerInRange) outlines(true);
    noMaterialsCooldown = false;
}

void fishingSite::build() {
    faseCompra = false;
    setTrigger(false);
    needs->setBool("popUp", false);
    // The only caller has just checked both counts, so neither goes below zero.
    moneyCount->numStick -= sticksForRod;
    moneyCount->numFiber -= fibresForRod;
    fishingRodAnim->play("fishingRodBuild");
    fishingRodAudio->playOneShot(buildFish);
    // This sequence and rodReady below start together and run side by side; their delays both
    // count from the build, not one after the other.
    startSequence(showLine());
    if (auto* rod = fishingRod ? fishingRod->getComponent<SpriteRenderer>() : nullptr) rod->setEnabled(true);
    outlines(false);
    startSequence(rodReady());
}

Sequence fishingSite::showLine() {
    co_await wait(lineDelay);
    shown(rope, true);
    shown(hook, true);
}

Sequence fishingSite::rodReady() {
    co_await wait(buildTime);
    // The flag goes first: the enter handler would ignore the player if the volume came on with no
    // input phase set.
    faseWaiting = true;
    shown(needsObj, false);
    setTrigger(true);
}

void fishingSite::cast() {
    faseWaiting = false;
    setTrigger(false);
    fishingRodAnim->setTrigger("throw");
    fishingRodAudio->playOneShot(throwFish);
    outlines(false);
    splashPart->play();
    // awaitingInput() leaves this phase out, so the trigger handlers do nothing until the bite.
    faseFishing = true;
    startSequence(bite());
}

Sequence fishingSite::bite() {
    // Drawn once and kept, so the log reports the same time that was waited.
    const float t = engine().random().range(biteMin, biteMax);
    co_await wait(t);
    log("Hokeed at " + realText(t) + " seconds");
    fishingRodAnim->setTrigger("hokeed");
    shown(strugglingAudio, true);
    fishSplash->play("fishSplashParticle");
    fishSplashPart->play();
    faseFishing = false;
    faseCatch = true;
    setTrigger(true);
}

void fishingSite::reelIn() {
    faseCatch = false;
    setTrigger(false);
    fishingRodAnim->setTrigger("catch");
    fishingRodAudio->playOneShot(takeFish);
    shown(strugglingAudio, false);
    outlines(false);
    fishSplashPart->stop();
    fishSplash->setTrigger("catched");
    splashExit->play();
    // The roll stays in the field through the landing delay, so takeCatch() finds the same row,
    // hides the same object and pays for the same fish.
    catchRoll = engine().random().range(0, 10);
    const Catch& c = catchFor(catchRoll);
    log(c.log);
    shown(this->*c.onLine, true);
    startSequence(landing());
}

Sequence fishingSite::landing() {
    co_await wait(landingTime);
    faseCatch = false;
    faseTake = true;
    setTrigger(true);
}

void fishingSite::takeCatch() {
    faseTake = false;
    setTrigger(false);
    outlines(false);
    const Catch& c = catchFor(catchRoll);
    log(c.log);
    shown(this->*c.onLine, false);
    // Rubbish has a null flag pointer, which must not be applied to this; it pays nothing and
    // marks nothing.
    if (!c.flag) {
        getFish->play();
        takeTrashSfx->play();
    } else {
        // A roll of 5, for instance, selects the medium fish and adds 220.
        moneyCount->count += c.reward;
        getFish->play();
        getCoin->play();
        takeFishSfx->play();
        coinUI->play("moneyRiseAnim");
        this->*c.flag = true;
    }
    // Shown for rubbish too; catching the same kind again just leaves its trophy on.
    shown(this->*c.trophy, true);
    startSequence(resetForCast());
}

Sequence fishingSite::resetForCast() {
    co_await wait(resetTime);
    // Going back to waiting rather than to building means further casts cost no sticks or fibres.
    faseWaiting = true;
    setTrigger(true);
}

static const TypeRegistrar<fishingSite> regfishingSite("fishingSite");

}  // namespace dusk
