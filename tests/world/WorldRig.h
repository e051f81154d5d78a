#pragma once
// Small pieces for the world tests: animator controllers and clips made on
// the spot, a walking "Player" body, and a fixed-step engine.
#include <string>

#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Asset.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderers.h"
#include "support/Harness.h"
#include "support/TestAssets.h"

namespace dusk::test {

// A controller with the given states (no frames) and the given parameters.
inline const AnimatorController* statesController(const std::string& name, const std::string& states,
                                                  const std::string& parameters = "") {
    return controllerFromJson(name, R"({"parameters": [)" + parameters + R"(], "defaultState": "idle",
        "states": [{"name": "idle", "length": 1, "loop": true})" +
                                        states + R"(], "transitions": []})");
}

inline int playedCount(const std::string& clip) {
    int n = 0;
    for (const auto& r : AudioSystem::played()) n += r.clip == clip;
    return n;
}

// A character mover tagged "Player" that walks by being moved each frame.
inline GameObject* makePlayerBody(Engine& e, Vec3 at) {
    GameObject* p = e.create("Player");
    p->tag = "Player";
    p->localPosition = at;
    auto* mover = p->addComponent<CharacterMover>();
    mover->radius = 0.3f;
    mover->height = 1.8f;
    return p;
}

inline BoxCollider* makeTrigger(GameObject* o, Vec3 size) {
    auto* box = o->addComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    return box;
}

}  // namespace dusk::test
