#pragma once
// The ghoul: runs at the player on the walkable-area map, walks its ring of
// patrol points while the player hides in the cabin or while it leaves, and
// ends the run on touch.
#include <vector>

#include "platform/core/Component.h"

namespace dusk {

class Animator;
class AudioSource;
class NavAgent;
class loop1;

class enemyController : public Behaviour {
public:
    // The map's horizontal limits: past them the ghoul is gone.
    static constexpr float mapMinX = -60;
    static constexpr float mapMaxX = 60;

    Ref<NavAgent> agent;  // taken at start
    Ref<GameObject> player;
    bool followPlayer = true;
    bool goHome = false;
    std::vector<Ref<GameObject>> waypoints;
    int waypointIndex = 0;
    Ref<GameObject> monster;
    Ref<Animator> body;
    Ref<AudioSource> attackSource;
    Ref<GameObject> playerController;  // carries playerController
    Ref<GameObject> gameOverPanel;
    Ref<GameObject> retryFirstButton;
    Ref<Animator> waypoint1, waypoint2;
    Ref<dusk::loop1> loop1;
    Ref<GameObject> loop1Item;
    bool attacked = false;

    void reflect(FieldVisitor& v) override;
    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;

private:
    Sequence afterCatch();
};

}  // namespace dusk
