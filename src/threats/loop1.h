#pragma once
// The ghoul's visits: a wait of a few minutes, a warning, the ghoul placed at
// its spawn point, a visit, then the departure; the ghoul going off the map
// calls StartLoop1() again for the next one.
#include "platform/core/Component.h"

namespace dusk {

class Animator;
class AudioSource;
class clownController;

class loop1 : public Behaviour {
public:
    Ref<GameObject> enemy;  // carries enemyController
    Ref<GameObject> waypoint1Position;
    Ref<Animator> waypoint1, waypoint2;
    Ref<AudioSource> monsterComing;
    Ref<AudioSource> monsterLeave;
    Ref<dusk::clownController> clownController;
    bool ghoulAttacking = false;
    Ref<GameObject> clownNote;
    bool noteShown = false;

    void reflect(FieldVisitor& v) override;

    void StartLoop1();

private:
    Sequence waiting();
    Sequence arrival();
    Sequence visit();
    Sequence departureSound();
};

}  // namespace dusk
