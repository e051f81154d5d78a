#pragma once
// The trigger on the way out of the cabin: the first time the player walks
// into it the run begins (survival clock, day and night, the crow's lessons,
// the candles, the ghoul's first visit and, much later, the wendigo).
#include "platform/core/Component.h"

namespace dusk {

class Animator;
class AudioSource;
class lightCycle;
class playerController;

class startGameEvent : public Behaviour {
public:
    Ref<GameObject> tutorialEvent;  // carries `tutorialEvent`, disabled until the run begins
    Ref<GameObject> startTrigger;   // its box collider is switched off once fired
    Ref<AudioSource> tensionSound, monsterLeave;
    Ref<GameObject> monster;  // the ghoul, carrying `enemyController`
    Ref<Animator> waypoint1, waypoint2;
    Ref<dusk::playerController> playerController;
    Ref<dusk::lightCycle> lightCycle;
    Ref<GameObject> wendigo;
    Ref<GameObject> candleEvent;  // carries `candleMonster`
    Ref<GameObject> randomSound1;

    void reflect(FieldVisitor& v) override;
    void onTriggerEnter(Collider& other) override;

    // The run's events, as the first entry of the player starts them.
    void beginRun();

private:
    Sequence ghoulVisit();
    Sequence wendigoRelease();
    bool fired_ = false;
};

}  // namespace dusk
