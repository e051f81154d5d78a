#pragma once
// A path agent: walks its object over the walkable-area map towards a
// destination, once per fixed step, at `speed` units per second, never
// leaving the map. A destination off the map becomes its nearest point.
// A new destination (or a rebuilt map) makes the path pending until the next
// fixed step plans it; while pending, remainingDistance() reads the straight
// distance, so a fresh order is never mistaken for an arrival. The object's
// height is left alone (the game is flat); moving the object by other means
// is taken as a warp.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Physics.h"

namespace dusk {

class NavSurface;

class NavAgent : public Component {
public:
    float speed = 3.5f;
    float stoppingDistance = 0;
    bool isStopped = false;

    void reflect(FieldVisitor& v) override {
        Component::reflect(v);
        v("speed", speed);
        v("stoppingDistance", stoppingDistance);
        v("isStopped", isStopped);
    }
    // "destination", "velocity", "remainingDistance", "hasPath", "pathPending".
    void inspect(FieldVisitor& v) override {
        Vec3 d = destination_, vel = velocity_;
        float left = remainingDistance();
        bool has = hasPath(), pending = pending_;
        v("destination", d);
        v("velocity", vel);
        v("remainingDistance", left);
        v("hasPath", has);
        v("pathPending", pending);
    }

    void setDestination(Vec3 target);
    Vec3 destination() const { return destination_; }
    bool hasPath() const { return !path_.empty(); }
    bool movesAsBody() const override { return true; }
    bool pathPending() const { return pending_; }
    // Whether the path ends short of the destination (something blocks the way). It then ends
    // at the reachable point nearest to the destination, and reaching it counts as arriving.
    bool pathPartial() const { return partial_; }
    // Along the path to its end; 0 with no path; the straight distance while a path is pending.
    float remainingDistance() const;
    // Units per second over the last fixed step; zero when it stood still.
    Vec3 velocity() const { return velocity_; }
    // Puts the agent at the map point nearest to p at once, keeping its destination.
    bool warp(Vec3 p);
    void resetPath();

    // Once per fixed step. Full path searches take one from the budget; without one a new
    // path stays pending (the old one is walked meanwhile) until a later step.
    void step(NavSurface& surface, float dt, int& searchBudget);
    void step(NavSurface& surface, float dt);

protected:
    void onAttach() override;
    void onDetach() override;

private:
    bool place(NavSurface& surface, Vec3 p);
    void plan(NavSurface& surface, int& searchBudget);
    // Walking the seam between two tiles can leave the corridor doubling back through a
    // neighbour, and the agent then swings across the seam; where the next corners are in
    // plain sight the corridor is cut short to the polygons a straight line crosses.
    void shortcut(NavSurface& surface);
    void updateCorners(NavSurface& surface);
    void writePosition(Vec3 p);

    Vec3 destination_{};
    Vec3 target_{};       // where the path ends (the nearest map point to the destination)
    Vec3 blockedGoal_{};  // the goal a partial path was planned for
    Vec3 navPos_{};       // on the map
    Vec3 lastWritten_{};
    Vec3 velocity_{};
    std::vector<unsigned int> path_;  // polygon refs from the current one to the target's
    float remaining_ = 0;
    unsigned int currentPoly_ = 0;
    uint64_t mapVersion_ = 0;
    bool placed_ = false;
    bool pending_ = false;
    bool partial_ = false;
    int extensions_ = 0;  // path-end extensions since the last full search
    bool hasDestination_ = false;
    bool warpRequested_ = false;
    Vec3 warpTo_{};
};

}  // namespace dusk
