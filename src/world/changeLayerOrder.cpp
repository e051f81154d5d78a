/*
 * Reorders flat sprites by comparing z positions every frame. changeLayerOrder gathers the enemy's
 * sprites at start and shifts them all by one step when the player crosses the enemy's depth, with
 * playerInFront remembering the side. ChangeOrderInLayer needs no such memory, because it writes
 * one of two absolute orders.
 */
#include "world/changeLayerOrder.h"

#include "platform/core/Engine.h"
#include "platform/render/Renderers.h"
#include "world/sceneRefs.h"

namespace dusk {
namespace {
constexpr float delayedChange = 0.34f;

// Takes the object's own renderers first, then goes down through its children at any depth.
void collectRenderers(GameObject& o, std::vector<Ref<SpriteRenderer>>& out) {
    for (SpriteRenderer* r : o.getComponents<SpriteRenderer>()) out.emplace_back(r);
    for (GameObject* child : o.children()) collectRenderers(*child, out);
}
}  // namespace

void changeLayerOrder::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("player", player);
    v("enemy", enemy);
    v("layerOrderChange", layerOrderChange);
    v("delayed", delayed);
    v("enemyRenderers", enemyRenderers);
    v("playerInFront", playerInFront);
}

void changeLayerOrder::start() {
    // Hidden parts count too, so a sprite shown later sorts with the rest.
    enemyRenderers.clear();
    if (GameObject* e = objectOf(enemy)) collectRenderers(*e, enemyRenderers);
}

void changeLayerOrder::update() {
    GameObject* p = objectOf(player);
    GameObject* e = objectOf(enemy);
    if (!p || !e) return;
    // The camera looks along +z, so the smaller z is nearer to it.
    const bool nearer = p->position().z < e->position().z;
    // The shifts are relative, so they may happen only on a change of side; otherwise the orders
    // would drift by a step each frame.
    if (nearer == playerInFront) return;
    playerInFront = nearer;
    // With a step of 20, a sprite at order 5 goes to -15 when the player comes nearer and back to
    // 5 afterwards.
    const int step = nearer ? -layerOrderChange : layerOrderChange;
    for (const Ref<SpriteRenderer>& r : enemyRenderers) {
        // The step is captured by value, so if the player crosses back within the delay, both
        // shifts still run and cancel out.
        if (delayed)
            invoke(delayedChange, [r, step] { r->sortingOrder += step; });
        else
            r->sortingOrder += step;
    }
}

static const TypeRegistrar<changeLayerOrder> regChangeLayerOrder("changeLayerOrder");

void ChangeOrderInLayer::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("offset", offset);
    v("lowLayer", lowLayer);
    v("highLayer", highLayer);
    v("ownSprite", ownSprite);
    v("playerObject", playerObject);
}

void ChangeOrderInLayer::start() {
    if (!ownSprite) ownSprite = getComponent<SpriteRenderer>();
    if (!playerObject) playerObject = engine().findWithTag("Player");
}

void ChangeOrderInLayer::update() {
    GameObject* p = objectOf(playerObject);
    if (!p || !gameObject()) return;
    // With offset 0.5 and this object at z 2, the player must be beyond 2.5 to select highLayer;
    // exactly 2.5 gives lowLayer.
    ownSprite->sortingOrder = p->position().z > gameObject()->position().z + offset ? highLayer : lowLayer;
}

static const TypeRegistrar<ChangeOrderInLayer> regChangeOrderInLayer("ChangeOrderInLayer");

}  // namespace dusk
