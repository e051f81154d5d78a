#pragma once
// The shadow monster: risen from the bed by the candles, it hunts the player
// for the rest of a 30 s life, kills on touch, sinks into its shadow circle
// and resets the candles.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dusk {

class Animator;
class NavAgent;
class candleMonster;
class playerController;

class shadowMonsterController : public Behaviour {
public:
    Ref<NavAgent> agent;  // taken at start
    float normalSpeed = 0;
    Vec3 spawnPosition{};
    Ref<GameObject> player;
    Ref<GameObject> monster;
    bool followPlayer = false;
    bool runHide = true;
    Ref<dusk::playerController> playerController;
    Ref<dusk::candleMonster> candleMonster;
    Ref<Animator> shadowAnim;
    Ref<Animator> circleShadow;
    Ref<GameObject> circleShadowObj;
    Ref<Animator> shadowSound;
    Ref<GameObject> gameOverPanel;
    Ref<GameObject> retryFirstButton;

    void reflect(FieldVisitor& v) override;
    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;

private:
    void vanish();
    Sequence life();
    Sequence afterCatch();
    Sequence resetSequence();
};

}  // namespace dusk
