#pragma once
// A small farm built in code for the monsters: flat walkable ground wide
// enough to walk off past x = +-60, the player with its controller, and the
// game-over panel with its retry button. Each monster is added by the test.
#include <initializer_list>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/Audio.h"
#include "platform/core/Asset.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavSurface.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UI.h"
#include "player/playerController.h"
#include "support/Harness.h"

namespace dusk::test {

// Registers a controller once per process under its name.
inline const AnimatorController* monsterController(const std::string& name, const std::string& json) {
    if (const auto* found = Assets::find<AnimatorController>(name)) return found;
    std::string error;
    auto made = AnimatorController::fromJson(json, name, name + ".json", error);
    EXPECT_TRUE(made) << error;
    if (!made) return nullptr;
    return static_cast<const AnimatorController*>(Assets::add(std::move(made)));
}

// A controller with these parameters (JSON list items) and empty states of these names, the first
// the default: enough for the flags, triggers and states a behaviour sets and plays.
inline const AnimatorController* controllerWith(const std::string& name, const std::string& parameters,
                                                std::initializer_list<const char*> states = {"idle"}) {
    std::string list;
    for (const char* st : states)
        list += std::string(list.empty() ? "" : ", ") + R"({"name": ")" + st + R"(", "length": 0})";
    return monsterController(name, R"({"parameters": [)" + parameters + R"(], "defaultState": ")" + *states.begin() +
                                       R"(", "states": [)" + list + R"(], "transitions": []})");
}

struct MonsterRig {
    explicit MonsterRig(double frameTime = 0.02) : h(frameTime) {
        Engine& e = *h.engine;
        e.beginBatch();
        GameObject* ground = e.create("Ground");
        surface = ground->addComponent<NavSurface>();
        surface->size = {140, 40};
        player = e.create("Player");
        player->tag = "Player";
        player->setPosition({0, 0, -10});
        mover = player->addComponent<CharacterMover>();
        mover->radius = 0.3f;
        pc = player->addComponent<playerController>();
        pc->regularSpeed = 5;
        pc->speed = 5;
        canvas = e.create("Canvas");
        canvas->addComponent<Canvas>();
        gameOver = e.create("GameOver", canvas);
        gameOver->setActive(false);
        retry = e.create("Retry", gameOver);
        retry->addComponent<Button>();
        e.endBatch();
    }

    AudioSource* sound(const std::string& name, GameObject* parent = nullptr) {
        auto* s = h.engine->create(name, parent)->addComponent<AudioSource>();
        s->clip = AudioClip::placeholder();
        return s;
    }
    Animator* animator(GameObject* on, const AnimatorController* c) {
        auto* a = on->addComponent<Animator>();
        a->controller = c;
        return a;
    }
    // Starts what was built since the last call, without running a frame.
    void activate(GameObject* root) { h.engine->activateNow(root); }

    void run(double seconds) { h.run(seconds); }
    double clock() const { return h.engine->time().time(); }
    // Runs frame by frame until `done` holds or `limit` seconds passed; returns the clock then.
    template <class F>
    double runUntil(F done, double limit) {
        const double end = clock() + limit;
        while (!done() && clock() < end) h.frames(1);
        return clock();
    }
    static int playsOf(const std::string& sourcePath) {
        int n = 0;
        for (const auto& p : AudioSystem::played())
            if (p.source == sourcePath) ++n;
        return n;
    }

    Harness h;
    NavSurface* surface = nullptr;
    GameObject* player = nullptr;
    CharacterMover* mover = nullptr;
    playerController* pc = nullptr;
    GameObject* canvas = nullptr;
    GameObject* gameOver = nullptr;
    GameObject* retry = nullptr;
};

}  // namespace dusk::test
