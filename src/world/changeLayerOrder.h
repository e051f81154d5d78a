#pragma once
// Draw order of flat sprites standing in depth: an enemy's sprites go behind
// or in front of the player as the player crosses its depth, and a prop swaps
// between two orders around its own depth.
#include <vector>

#include "platform/core/Component.h"

namespace dusk {

class SpriteRenderer;

class changeLayerOrder : public Behaviour {
public:
    Ref<GameObject> player, enemy;
    int layerOrderChange = 20;
    bool delayed = false;
    std::vector<Ref<SpriteRenderer>> enemyRenderers;  // taken at start from the enemy's tree
    bool playerInFront = false;

    void reflect(FieldVisitor& v) override;
    void start() override;
    void update() override;
};

class ChangeOrderInLayer : public Behaviour {
public:
    float offset = 0;
    int lowLayer = 0, highLayer = 1;
    Ref<SpriteRenderer> ownSprite;  // taken at start
    Ref<GameObject> playerObject;   // found by the "Player" tag at start

    void reflect(FieldVisitor& v) override;
    void start() override;
    void update() override;
};

}  // namespace dusk
