#pragma once
// The cabin's candle timer: it burns down while the player is inside and
// recovers outside; the three candles go out at 66, 33 and 0, and the last one
// raises the shadow monster from the bed.
#include "platform/core/Component.h"

namespace dusk {

class Animator;
class AudioSource;

class candleMonster : public Behaviour {
public:
    static constexpr float minFloatValue = -60;
    static constexpr float maxFloatValue = 100;

    float timer = 100;
    bool timeWorking = true;
    bool insideHouse = false;
    bool restartCandle = false;
    Ref<GameObject> candleLight1, candleLight2, candleLight3;
    Ref<GameObject> smokePart1, smokePart2, smokePart3;
    Ref<AudioSource> source;  // taken at start
    bool candle1Sounded = false, candle2Sounded = false, candle3Sounded = false;
    Ref<GameObject> shadowMonster;  // carries shadowMonsterController
    Ref<Animator> shadowMonsterAnim;
    Ref<GameObject> shadowBed;
    Ref<Animator> shadowBedAnim;
    Ref<Animator> shadowSound;

    void reflect(FieldVisitor& v) override;
    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    Sequence huntStart();
};

}  // namespace dusk
