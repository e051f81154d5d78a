#include "threats/enemyController.h"

namespace dusk {

void enemyController::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("goHome", goHome);
}

static const TypeRegistrar<enemyController> regEnemyController("enemyController");

}  // namespace dusk
