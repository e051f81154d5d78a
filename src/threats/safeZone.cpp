/*
 * Reacts to the player crossing the cabin's trigger by switching two things together: whether the
 * monsters follow, and how the front wall, roof and door are drawn. Entry puts the fade materials
 * on at once, while exit starts the animations first and leaves the opaque materials to
 * opaqueReturn(). That delayed step is the one sequence here, so entry can cancel it by stopping
 * them all.
 */
#include "threats/safeZone.h"

#include "platform/anim/Animator.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderers.h"
#include "threats/enemyController.h"
#include "threats/sceneRefs.h"
#include "threats/wendigoController.h"

namespace dusk {
namespace {
// Seconds the fade materials stay on after the player leaves, giving the animations time to run
// before the opaque ones replace them.
constexpr double fadeOutlast = 0.3;

bool isPlayer(const Collider& c) { return c.gameObject()->tag == "Player"; }

void giveMaterial(const Ref<GameObject>& object, const Material* material) {
    // A missing object or renderer is reported by componentOn and the swap is skipped; a null
    // material is assigned as it is.
    if (auto* mesh = componentOn<MeshRenderer>(object)) mesh->material = material;
}
}  // namespace

void safeZone::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("enemy", enemy);
    v("wendigo", wendigo);
    v("fireplaceAnim", fireplaceAnim);
    v("cabinFront", cabinFront);
    v("cabinRoof", cabinRoof);
    v("cabinDoor", cabinDoor);
    v("cabinFrontAnim", cabinFrontAnim);
    v("cabinRoofAnim", cabinRoofAnim);
    v("cabinDoorAnim", cabinDoorAnim);
    v("cabinFrontOpaque", cabinFrontOpaque);
    v("cabinRoofOpaque", cabinRoofOpaque);
    v("cabinDoorOpaque", cabinDoorOpaque);
    v("cabinFrontFade", cabinFrontFade);
    v("cabinRoofFade", cabinRoofFade);
    v("cabinDoorFade", cabinDoorFade);
    v("clownNoteAnim", clownNoteAnim);
}

void safeZone::onTriggerEnter(Collider& other) {
    if (!isPlayer(other)) return;
    if (auto* ghoul = componentOn<enemyController>(enemy)) ghoul->followPlayer = false;
    // A wendigo that was following keeps its last destination until it is within 0.1 of it, and
    // only then turns to its waypoint.
    if (auto* deer = componentOn<wendigoController>(wendigo)) deer->followPlayer = false;
    // Back in before the walls turned opaque: they stay see-through.
    stopAllSequences();
    cabinFrontAnim->setBool("inside", true);
    giveMaterial(cabinFront, cabinFrontFade);
    cabinRoofAnim->setBool("inside", true);
    giveMaterial(cabinRoof, cabinRoofFade);
    cabinDoorAnim->setBool("inside", true);
    giveMaterial(cabinDoor, cabinDoorFade);
    clownNoteAnim->setBool("outside", false);
}

void safeZone::onTriggerStay(Collider& other) {
    if (!isPlayer(other)) return;
    // The fireplace's parameter is spelled "Inside", the walls' "inside"; keep each as it is.
    fireplaceAnim->setBool("Inside", true);
}

void safeZone::onTriggerExit(Collider& other) {
    if (!isPlayer(other)) return;
    fireplaceAnim->setBool("Inside", false);
    // Both monsters are set to follow on exit, whether or not they did before the player went in.
    if (auto* ghoul = componentOn<enemyController>(enemy)) ghoul->followPlayer = true;
    if (auto* deer = componentOn<wendigoController>(wendigo)) deer->followPlayer = true;
    cabinFrontAnim->setBool("inside", false);
    cabinRoofAnim->setBool("inside", false);
    cabinDoorAnim->setBool("inside", false);
    startSequence(opaqueReturn());
    clownNoteAnim->setBool("outside", true);
}

Sequence safeZone::opaqueReturn() {
    co_await wait(fadeOutlast);
    giveMaterial(cabinFront, cabinFrontOpaque);
    giveMaterial(cabinRoof, cabinRoofOpaque);
    giveMaterial(cabinDoor, cabinDoorOpaque);
}

static const TypeRegistrar<safeZone> reg("safeZone");

}  // namespace dusk
