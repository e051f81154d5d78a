#include "platform/nav/NavAgent.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/nav/NavSurface.h"

namespace dusk {
namespace {
constexpr int kMaxPath = 256;
constexpr int kMaxCorners = 32;
constexpr int kMaxVisited = 16;
constexpr int kMaxExtensions = 25;  // path-end extensions between two full searches
constexpr float kArrived = 1e-3f;

float flatDistance(Vec3 a, Vec3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// The corridor's start moved through `visited`: drop what lies behind, keep what lies ahead.
void mergeStartMoved(std::vector<unsigned int>& path, const dtPolyRef* visited, int nvisited) {
    int furthestPath = -1, furthestVisited = -1;
    for (int i = static_cast<int>(path.size()) - 1; i >= 0 && furthestPath < 0; --i)
        for (int j = nvisited - 1; j >= 0; --j)
            if (path[i] == visited[j]) {
                furthestPath = i;
                furthestVisited = j;
            }
    if (furthestPath < 0) return;
    std::vector<unsigned int> merged;
    for (int j = nvisited - 1; j >= furthestVisited; --j) merged.push_back(visited[j]);
    merged.insert(merged.end(), path.begin() + furthestPath + 1, path.end());
    path = std::move(merged);
}
}  // namespace

static const TypeRegistrar<NavAgent> navAgentReg("NavAgent");

void NavAgent::onAttach() { Engine::current().registry<NavAgent>().add(this); }
void NavAgent::onDetach() {
    if (Engine::exists()) Engine::current().registry<NavAgent>().remove(this);
}

void NavAgent::setDestination(Vec3 target) {
    // The same order again (a chaser whose quarry stands still) keeps the path it has.
    if (hasDestination_ && !pending_ && !path_.empty() && target == destination_) return;
    destination_ = target;
    hasDestination_ = true;
    pending_ = true;
}

void NavAgent::resetPath() {
    hasDestination_ = false;
    pending_ = false;
    partial_ = false;
    path_.clear();
    remaining_ = 0;
}

float NavAgent::remainingDistance() const {
    if (pending_) {
        const Vec3 from = placed_ ? navPos_ : (gameObject() ? gameObject()->position() : Vec3{});
        return flatDistance(from, destination_);
    }
    return path_.empty() ? 0.f : remaining_;
}

bool NavAgent::warp(Vec3 p) {
    warpRequested_ = true;
    warpTo_ = p;
    // Shown at once; the next fixed step snaps it onto the map.
    if (GameObject* o = gameObject()) {
        o->setPosition({p.x, o->position().y, p.z});
        lastWritten_ = o->position();
    }
    return true;
}

void NavAgent::writePosition(Vec3 p) {
    GameObject* o = gameObject();
    o->setPosition({p.x, o->position().y, p.z});
    lastWritten_ = o->position();
}

bool NavAgent::place(NavSurface& surface, Vec3 p) {
    Vec3 onMap;
    if (!surface.nearestPoint(p, onMap)) {
        placed_ = false;
        return false;
    }
    const float probe[3] = {onMap.x, onMap.y, onMap.z};
    const float ext[3] = {0.05f, surface.agentHeight + 1, 0.05f};
    dtPolyRef ref = 0;
    float pt[3];
    surface.query()->findNearestPoly(probe, ext, &surface.filter(), &ref, pt);
    if (!ref) {
        placed_ = false;
        return false;
    }
    currentPoly_ = ref;
    navPos_ = {pt[0], pt[1], pt[2]};
    placed_ = true;
    writePosition(navPos_);
    return true;
}

void NavAgent::plan(NavSurface& surface, int& searchBudget) {
    if (!placed_ || !hasDestination_) {
        pending_ = false;
        path_.clear();
        return;
    }
    dtNavMeshQuery* q = surface.query();
    Vec3 end;
    if (!surface.nearestPoint(destination_, end)) {
        pending_ = false;
        path_.clear();
        return;
    }
    const float endProbe[3] = {end.x, end.y, end.z};
    const float ext[3] = {0.05f, surface.agentHeight + 1, 0.05f};
    dtPolyRef endRef = 0;
    float endPt[3];
    q->findNearestPoly(endProbe, ext, &surface.filter(), &endRef, endPt);
    if (!endRef) {
        pending_ = false;
        path_.clear();
        return;
    }
    // A blocked goal that has not moved: the way to the nearest reachable point still holds.
    if (!path_.empty() && partial_ && flatDistance(blockedGoal_, {endPt[0], endPt[1], endPt[2]}) < 1e-3f) {
        pending_ = false;
        updateCorners(surface);
        return;
    }
    // A chaser re-aims every frame; while the goal stays on the path, the path still holds.
    if (!path_.empty() && !partial_ && path_.front() == currentPoly_) {
        auto on = std::find(path_.begin(), path_.end(), endRef);
        if (on != path_.end()) {
            path_.erase(on + 1, path_.end());
            target_ = {endPt[0], endPt[1], endPt[2]};
            pending_ = false;
            updateCorners(surface);
            return;
        }
    }
    // A goal that only slid a little: walk the path's end over to it instead of searching anew.
    // Now and then a real search straightens out what many such extensions have bent, at most
    // one such search a step, and only as the step's first, so they never pile up.
    const bool searchDue = extensions_ >= kMaxExtensions && searchBudget >= surface.searchesPerStep;
    if (!path_.empty() && !partial_ && path_.front() == currentPoly_ && !searchDue) {
        const float from[3] = {target_.x, target_.y, target_.z};
        float reached[3];
        dtPolyRef visited[kMaxVisited];
        int nvisited = 0;
        if (dtStatusSucceed(q->moveAlongSurface(path_.back(), from, endPt, &surface.filter(), reached, visited,
                                                &nvisited, kMaxVisited)) &&
            nvisited > 0 && visited[nvisited - 1] == endRef) {
            std::vector<dtPolyRef> extended = path_;
            for (int k = 1; k < nvisited; ++k) {
                auto seen = std::find(extended.begin(), extended.end(), visited[k]);
                if (seen != extended.end())
                    extended.erase(seen + 1, extended.end());
                else
                    extended.push_back(visited[k]);
            }
            if (extended.size() <= static_cast<size_t>(kMaxPath) && extended.back() == endRef) {
                path_ = std::move(extended);
                target_ = {endPt[0], endPt[1], endPt[2]};
                pending_ = false;
                ++extensions_;
                updateCorners(surface);
                return;
            }
        }
    }
    // Searches are shared out over steps; meanwhile the agent keeps walking its old path.
    if (searchBudget <= 0) return;
    --searchBudget;
    extensions_ = 0;
    pending_ = false;
    const float start[3] = {navPos_.x, navPos_.y, navPos_.z};
    dtPolyRef polys[kMaxPath];
    int n = 0;
    const dtStatus st = q->findPath(currentPoly_, endRef, start, endPt, &surface.filter(), polys, &n, kMaxPath);
    if (dtStatusFailed(st) || n == 0) {
        path_.clear();
        return;
    }
    path_.assign(polys, polys + n);
    target_ = {endPt[0], endPt[1], endPt[2]};
    partial_ = polys[n - 1] != endRef;
    if (partial_) {
        // Blocked: walk to the reachable point closest to the goal and stand there. The search's
        // own partial end is only the polygon its estimate liked best, which changes with where
        // the agent stands: an agent walking to it would swing between two ends for ever.
        blockedGoal_ = {endPt[0], endPt[1], endPt[2]};
        unsigned int nearRef = 0;
        Vec3 near;
        if (surface.nearestReachable(currentPoly_, blockedGoal_, nearRef, near) && nearRef != endRef) {
            const float nearPt[3] = {near.x, near.y, near.z};
            const dtStatus again =
                q->findPath(currentPoly_, nearRef, start, nearPt, &surface.filter(), polys, &n, kMaxPath);
            if (dtStatusSucceed(again) && n > 0 && polys[n - 1] == nearRef) {
                path_.assign(polys, polys + n);
                target_ = near;
            }
        }
        if (target_.x == endPt[0] && target_.z == endPt[2]) {
            float closest[3];
            if (dtStatusSucceed(q->closestPointOnPoly(path_.back(), endPt, closest, nullptr)))
                target_ = {closest[0], closest[1], closest[2]};
        }
    }
    updateCorners(surface);
}

void NavAgent::shortcut(NavSurface& surface) {
    if (path_.size() < 2) return;
    dtNavMeshQuery* q = surface.query();
    float corners[4 * 3];
    unsigned char flags[4];
    int n = 0;
    const float start[3] = {navPos_.x, navPos_.y, navPos_.z};
    const float end[3] = {target_.x, target_.y, target_.z};
    q->findStraightPath(start, end, path_.data(), static_cast<int>(path_.size()), corners, flags, nullptr, &n, 4);
    if (n < 2) return;
    const float* far = &corners[(n - 1) * 3];
    float t = 0, normal[3];
    dtPolyRef ray[kMaxPath];
    int nray = 0;
    if (dtStatusFailed(q->raycast(path_.front(), start, far, &surface.filter(), &t, normal, ray, &nray, kMaxPath)) ||
        nray == 0 || t < 0.99f)
        return;
    if ((flags[n - 1] & DT_STRAIGHTPATH_END) && t > 1) {
        // The end is in plain sight: the ray's polygons are the corridor (up to the path's own
        // last polygon when the ray crosses it; the end may lie on a border between two).
        auto last = std::find(ray, ray + nray, path_.back());
        path_.assign(ray, last != ray + nray ? last + 1 : ray + nray);
        return;
    }
    // Keep the corridor from the furthest polygon the ray shares with it.
    for (int i = static_cast<int>(path_.size()) - 1; i >= 0; --i)
        for (int j = nray - 1; j >= 0; --j)
            if (path_[i] == ray[j]) {
                if (i <= j) return;  // nothing saved
                std::vector<unsigned int> merged(ray, ray + j);
                merged.insert(merged.end(), path_.begin() + i, path_.end());
                path_ = std::move(merged);
                return;
            }
}

void NavAgent::updateCorners(NavSurface& surface) {
    float corners[kMaxCorners * 3];
    int n = 0;
    const float start[3] = {navPos_.x, navPos_.y, navPos_.z};
    const float end[3] = {target_.x, target_.y, target_.z};
    surface.query()->findStraightPath(start, end, path_.data(), static_cast<int>(path_.size()), corners, nullptr,
                                      nullptr, &n, kMaxCorners);
    float total = 0;
    Vec3 prev = navPos_;
    for (int i = 0; i < n; ++i) {
        const Vec3 c{corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]};
        total += flatDistance(prev, c);
        prev = c;
    }
    if (n == kMaxCorners) total += flatDistance(prev, target_);  // beyond the corners we asked for
    if (n == 0) total = flatDistance(navPos_, target_);
    remaining_ = total;
}

void NavAgent::step(NavSurface& surface, float dt) {
    int unlimited = 1 << 30;
    step(surface, dt, unlimited);
}

void NavAgent::step(NavSurface& surface, float dt, int& searchBudget) {
    velocity_ = {};
    GameObject* o = gameObject();
    const Vec3 now = o->position();
    const bool movedByOthers = placed_ && flatDistance(now, lastWritten_) > 1e-4f;
    if (!placed_ || movedByOthers || warpRequested_ || mapVersion_ != surface.version()) {
        const Vec3 at = warpRequested_ ? warpTo_ : (movedByOthers || !placed_ ? now : navPos_);
        warpRequested_ = false;
        mapVersion_ = surface.version();
        path_.clear();
        if (!place(surface, at)) return;
        if (hasDestination_) pending_ = true;
    }
    if (pending_) plan(surface, searchBudget);
    if (path_.empty()) return;
    if (isStopped || speed <= 0 || dt <= 0) return;
    shortcut(surface);
    updateCorners(surface);
    float budget = std::min(speed * dt, remaining_ - stoppingDistance);
    if (remaining_ <= kArrived || budget <= 0) return;

    // The point `budget` further along the straight path.
    float corners[kMaxCorners * 3];
    int n = 0;
    const float start[3] = {navPos_.x, navPos_.y, navPos_.z};
    const float end[3] = {target_.x, target_.y, target_.z};
    dtNavMeshQuery* q = surface.query();
    q->findStraightPath(start, end, path_.data(), static_cast<int>(path_.size()), corners, nullptr, nullptr, &n,
                        std::min(kMaxCorners, 4));
    Vec3 goal = navPos_, prev = navPos_;
    float left = budget;
    for (int i = 0; i < n && left > 0; ++i) {
        const Vec3 c{corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]};
        const float d = flatDistance(prev, c);
        if (d <= left) {
            goal = c;
            left -= d;
        } else {
            goal = prev + (c - prev) * (left / d);
            left = 0;
        }
        prev = c;
    }
    const float goalPt[3] = {goal.x, goal.y, goal.z};
    float result[3];
    dtPolyRef visited[kMaxVisited];
    int nvisited = 0;
    if (dtStatusFailed(q->moveAlongSurface(path_.front(), start, goalPt, &surface.filter(), result, visited, &nvisited,
                                           kMaxVisited)))
        return;
    mergeStartMoved(path_, visited, nvisited);
    if (path_.empty()) return;
    currentPoly_ = path_.front();
    float h = result[1];
    q->getPolyHeight(currentPoly_, result, &h);
    const Vec3 next{result[0], h, result[2]};
    const float moved = flatDistance(navPos_, next);
    velocity_ = Vec3{next.x - navPos_.x, 0, next.z - navPos_.z} / dt;
    navPos_ = next;
    remaining_ = std::max(0.f, remaining_ - moved);
    writePosition(navPos_);
}

}  // namespace dusk
