#pragma once
// The night's two clowns: once a night the controller calls the balloon clown,
// then the crying clown, each deferred 25 s when a ghoul visit is under way.
#include "platform/core/Component.h"

namespace dusk {

class Animator;
class lightCycle;
class loop1;

class clownController : public Behaviour {
public:
    Ref<dusk::lightCycle> lightCycle;
    Ref<dusk::loop1> loop1;
    Ref<GameObject> clown;         // carries clown1; hidden until called
    Ref<GameObject> clownie;       // carries clown2; hidden until called
    Ref<GameObject> balloonClown;  // the balloon in the balloon clown's hand
    bool clownCalled = false;      // the day-and-night cycle clears it before every night
    bool haveBalloon = false;
    bool clownOnMap = false;  // the ghoul loop reads it
    Ref<Animator> anim;       // taken at start; frozen while a clown is on the map

    void reflect(FieldVisitor& v) override;
    void start() override;
    void update() override;

private:
    Sequence clownCall();
    Sequence cryingClownCall();
    Sequence balloonClownUnlock();
    Sequence cryingClownUnlock();
    void balloonClownArrives();
    void cryingClownArrives();
};

}  // namespace dusk
