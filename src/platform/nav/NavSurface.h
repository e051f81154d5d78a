#pragma once
// The walkable-area map the monsters' path agents walk on.
//
// The ground is the union of the NavWalkable rectangles in the scene (or, when
// there are none, the surface's own rectangle around its object). Every solid,
// shown collider whose height reaches the ground band is an obstacle, grown by
// the agent radius, except those on objects that move as bodies (the player,
// the agents themselves). The map is a tiled navmesh kept in a tile cache: the
// ground of every tile is rasterised once, obstacles are tile-cache obstacles,
// and rebuild() diffs the colliders against the last build so that only the
// tiles an opened gate or a hidden door touched are rebuilt.
// Agents keep their destination across a rebuild and find a new path.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;
class dtTileCache;
struct rcConfig;

namespace dusk {

// A rectangle of walkable ground centred on its object (size in x and z, turned by the object's yaw).
class NavWalkable : public Component {
public:
    Vec2 size{10, 10};
    void reflect(FieldVisitor& v) override {
        Component::reflect(v);
        v("size", size);
    }

protected:
    void onAttach() override;
    void onDetach() override;
};

class NavAgent;

class NavSurface : public Component {
public:
    // Used when the scene has no NavWalkable: a rectangle around the object's position (+ center).
    Vec3 center{};
    Vec2 size{120, 80};
    float agentRadius = 0.4f;
    float agentHeight = 2.0f;
    float maxClimb = 0.4f;
    float cellSize = 0.2f;
    int tileCells = 32;  // cells along a tile's side
    // Full path searches per fixed step, shared by all agents (the rest wait a step or two).
    int searchesPerStep = 6;

    void reflect(FieldVisitor& v) override {
        Component::reflect(v);
        v("center", center);
        v("size", size);
        v("agentRadius", agentRadius);
        v("agentHeight", agentHeight);
        v("maxClimb", maxClimb);
        v("cellSize", cellSize);
        v("tileCells", tileCells);
        v("searchesPerStep", searchesPerStep);
        v.operation("rebuild", [this] { rebuild(); });
    }

    NavSurface();
    ~NavSurface() override;

    // Builds the whole map from the scene as it is now (the nav system does it before the first fixed step).
    bool build();
    // Brings the map up to date with colliders shown, hidden, moved or resized since the last build.
    void rebuild();
    bool built() const;
    // Incremented by every build or rebuild that changed the map; agents replan when it moves.
    uint64_t version() const { return version_; }

    // The nearest point on the map to p (searching ever wider), or false when the map is empty.
    bool nearestPoint(Vec3 p, Vec3& onMap) const;
    // Whether p stands on the map (within a cell of it on the ground plane).
    bool isWalkable(Vec3 p) const;
    // Of all the map one can walk to from polygon `from`, the point nearest to `goal` on the
    // ground plane (ties go to the lower polygon ref, so the answer does not depend on where
    // in that part of the map the walker stands). False when `from` is no polygon.
    bool nearestReachable(unsigned int from, Vec3 goal, unsigned int& ref, Vec3& point) const;
    size_t obstacleCount() const { return obstacles_.size(); }
    int tileCount() const { return tilesX_ * tilesZ_; }
    // Tiles rebuilt by the last build or rebuild.
    int lastTilesRebuilt() const { return lastTilesRebuilt_; }

    // Moves the agents one fixed step (the nav system calls it).
    void stepAgents(const std::vector<NavAgent*>& agents, float dt);

    // For agents.
    dtNavMeshQuery* query() const { return query_.get(); }
    const dtQueryFilter& filter() const { return *filter_; }
    float groundY() const { return groundY_; }

protected:
    void onAttach() override;
    void onDetach() override;

private:
    struct Piece {
        bool cylinder;
        float center[3];
        float half[3];  // cylinder: radius in [0], height in [1]
        float yaw;
    };
    struct Obstacle {
        std::vector<float> signature;
        std::vector<unsigned int> refs;
    };
    struct GroundQuad {
        Vec3 corners[4];
    };
    struct Internals;

    std::vector<std::vector<unsigned char>> buildGroundLayers(const std::vector<std::vector<Vec3>>& polys,
                                                              const rcConfig& cfg, float span, float yTop);
    void collectGround(std::vector<GroundQuad>& quads, Vec3& bmin, Vec3& bmax) const;
    void scanObstacles(std::map<uint64_t, std::vector<Piece>>& out) const;
    bool addPieces(const std::vector<Piece>& pieces, Obstacle& ob);
    void removeObstacle(Obstacle& ob);
    void finishUpdates();
    static std::vector<float> signatureOf(const std::vector<Piece>& pieces);

    std::unique_ptr<Internals> in_;
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query_;
    std::unique_ptr<dtQueryFilter> filter_;
    std::map<uint64_t, Obstacle> obstacles_;  // by collider serial
    int tilesX_ = 0, tilesZ_ = 0;
    float groundY_ = 0;
    float bandMin_ = 0, bandMax_ = 0;
    uint64_t version_ = 0;
    int lastTilesRebuilt_ = 0;
    uint64_t stepCount_ = 0;
};

}  // namespace dusk
