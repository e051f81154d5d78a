#pragma once
// The cabin's interior: inside it the ghoul and the wendigo lose the player,
// and the front wall, roof and door turn see-through so the player stays in view.
#include "platform/core/Component.h"

namespace dusk {

class Animator;
class Material;

class safeZone : public Behaviour {
public:
    Ref<GameObject> enemy;    // carries enemyController
    Ref<GameObject> wendigo;  // carries wendigoController
    Ref<Animator> fireplaceAnim;
    Ref<GameObject> cabinFront, cabinRoof, cabinDoor;  // carry a MeshRenderer
    Ref<Animator> cabinFrontAnim, cabinRoofAnim, cabinDoorAnim;
    const Material* cabinFrontOpaque = nullptr;
    const Material* cabinRoofOpaque = nullptr;
    const Material* cabinDoorOpaque = nullptr;
    const Material* cabinFrontFade = nullptr;
    const Material* cabinRoofFade = nullptr;
    const Material* cabinDoorFade = nullptr;
    Ref<Animator> clownNoteAnim;

    void reflect(FieldVisitor& v) override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    Sequence opaqueReturn();
};

}  // namespace dusk
