/*
 * Runs a locked gate from the player's trigger contact. Entering and leaving switch the outline
 * and the prompt; staying while the unlock input is active leads to rattle or open, depending on
 * haveKey. rattle blocks itself through canTry until its delay ends. open starts the animations at
 * once and queues the later effects, all counted from the same moment, so the constants are times
 * since opening and not gaps between steps.
 */
#include "world/openDoor.h"

#include "input/InputActions.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavSurface.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderers.h"
#include "world/sceneRefs.h"

namespace dusk {
namespace {
constexpr float retryDelay = 1;  // a held pad button rattles once a second
constexpr float openOutlineWidth = 3.5f;
constexpr float hideOutlineAt = 0.11f;
constexpr float spinAt = 1.73f;
constexpr float explosionAt = 2.5f;
constexpr float barriersGoAt = 2.8f;
constexpr float lastLockGoesAt = 5;

bool isPlayer(const Collider& other) { return other.gameObject() && other.gameObject()->tag == "Player"; }
}  // namespace

void openDoor::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("lock1", lock1);
    v("lock2", lock2);
    v("collider1", collider1);
    v("collider2", collider2);
    v("outlineDoor", outlineDoor);
    v("otherChains", otherChains);
    v("locker", locker);
    v("door1", door1);
    v("door2", door2);
    v("chains1", chains1);
    v("chains2", chains2);
    v("haveKey", haveKey);
    v("spinParcicle", spinParcicle);
    v("explotionParticule", explotionParticule);
    v("surface", surface);
    v("openSound", openSound);
    v("canTry", canTry);
    v("needs", needs);
}

void openDoor::setHighlight(bool on) {
    if (auto* outline = componentOf<Outline>(outlineDoor)) outline->setEnabled(on);
}

void openDoor::onTriggerEnter(Collider& other) {
    if (!isPlayer(other)) return;
    setHighlight(true);
    needs->setBool("popUp", true);
}

void openDoor::onTriggerExit(Collider& other) {
    if (!isPlayer(other)) return;
    setHighlight(false);
    needs->setBool("popUp", false);
}

void openDoor::onTriggerStay(Collider& other) {
    // The canTry test comes before the input, so a held button does nothing during the rattle's
    // delay.
    if (!isPlayer(other) || !canTry || !uses::gateUnlock.test()) return;
    if (haveKey)
        open();
    else
        rattle();
}

void openDoor::rattle() {
    // Cleared before anything plays; the delayed call below is what allows the next try.
    canTry = false;
    if (auto* source = getComponent<AudioSource>()) source->play();
    chains1->play("chainTryOpen");
    chains2->play("chainTryOpen");
    locker->play("lockerTryOpen");
    invoke(retryDelay, [this] { canTry = true; });
}

void openDoor::open() {
    auto* source = getComponent<AudioSource>();
    // The clip must be swapped before play further down, or the rattle sound would be heard.
    if (source) source->clip = openSound;
    // The trigger goes for good: the gate never reacts to the player again.
    if (auto* trigger = getComponent<BoxCollider>()) trigger->setEnabled(false);
    // Cleared here because the trigger that would report the player leaving has just been switched
    // off.
    needs->setBool("popUp", false);
    locker->play("LockOpen");
    door1->play("GateOpen");
    door2->play("GateOpen");
    chains1->play("ChainOpen");
    chains2->play("ChainOpen");
    setShown(lock2, false);
    setShown(otherChains, false);
    if (source) source->play();
    if (auto* outline = componentOf<Outline>(outlineDoor)) outline->width = openOutlineWidth;
    invoke(hideOutlineAt, [this] { setShown(outlineDoor, false); });
    invoke(spinAt, [this] { spinParcicle->play(); });
    invoke(explosionAt, [this] { explotionParticule->play(); });
    // The barriers are hidden before the rebuild, so the new map is made without them in the way.
    // An empty surface is reported and the gate still opens.
    invoke(barriersGoAt, [this] {
        setShown(collider1, false);
        setShown(collider2, false);
        if (NavSurface* map = surface.get())
            map->rebuild();
        else
            reportEmptyRef(typeid(NavSurface));
    });
    // The first lock outlasts the rest so that its opening animation can be seen.
    invoke(lastLockGoesAt, [this] { setShown(lock1, false); });
}

static const TypeRegistrar<openDoor> regOpenDoor("openDoor");

}  // namespace dusk
