/*
 * Turns flat ground rectangles and solid colliders into a tiled Detour navmesh, answers point
 * queries on it and steps the agents over it. build() clips the ground to each tile, bakes it into
 * tile cache layers, then carves the colliders in as obstacles; rebuild() scans the colliders
 * again and changes only the obstacles that differ. Both raise version_ when polygon refs may have
 * changed. The point queries rely on query_ and filter_, which are set at the end of a successful
 * build(). NavSystem builds enabled surfaces on demand and passes every agent to the first built
 * one.
 */
#include "platform/nav/NavSurface.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Physics.h"

namespace dusk {
namespace {

static_assert(sizeof(dtPolyRef) == sizeof(unsigned int), "agents store 32-bit polygon refs");
static_assert(sizeof(dtObstacleRef) == sizeof(unsigned int));

// The one flag given to every polygon. MeshProcess sets it and build() makes filter_ ask for it;
// the two must agree, or queries would find no ground.
constexpr unsigned short kWalkFlag = 1;
// Sizes both the tile cache and the navmesh tile count, and caps the layers kept per tile in
// buildGroundLayers().
constexpr int kMaxLayersPerTile = 4;
constexpr int kMaxObstaclePieces = 8192;

// Layers are tiny and rebuilt often; keeping them uncompressed is the fastest "compressor".
struct CopyCompressor final : dtTileCacheCompressor {
    // The output is as long as the input, so a buffer of this size always passes the check in
    // compress().
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// Scratch memory for tile builds: one block reused, the rare overflow from the heap.
struct LinearAlloc final : dtTileCacheAlloc {
    // 2 << 20 bytes is 2 MiB. Blocks handed out stay valid until reset(), which the tile cache
    // calls as it starts on a tile.
    std::vector<unsigned char> block = std::vector<unsigned char>(2 << 20);
    size_t top = 0;
    void reset() override { top = 0; }
    void* alloc(const size_t size) override {
        // Rounds up to a multiple of 16 to keep later blocks aligned: 20 becomes 32, and 32 stays
        // 32.
        const size_t aligned = (size + 15) & ~size_t(15);
        if (top + aligned <= block.size()) {
            void* p = block.data() + top;
            top += aligned;
            return p;
        }
        return dtAlloc(size, DT_ALLOC_TEMP);
    }
    void free(void* ptr) override {
        auto* p = static_cast<unsigned char*>(ptr);
        // Memory from the block is given back only by reset(). The range check tells it apart from
        // overflow blocks, which came from dtAlloc and must go to dtFree.
        if (p >= block.data() && p < block.data() + block.size()) return;
        dtFree(ptr);
    }
};

// Runs for each tile as it becomes navmesh. All polygons share area 0, so no ground costs more to
// cross than other ground, and the flag makes them visible to filter_.
struct MeshProcess final : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            polyAreas[i] = 0;
            polyFlags[i] = kWalkFlag;
        }
    }
};

// Smallest power of two not below v: 400 gives 512, 512 stays 512, and anything up to 1 gives 1.
int nextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}
// Rounds down: 512 gives 9 and 400 gives 8, so build() passes its tile count through nextPow2()
// first.
int ilog2(int v) {
    int r = 0;
    while ((1 << (r + 1)) <= v) ++r;
    return r;
}

}  // namespace

// Owns the Detour objects and the helpers they use. The cache keeps pointers to alloc, compressor
// and process, so these must live as long as it does and must not move.
struct NavSurface::Internals {
    CopyCompressor compressor;
    LinearAlloc alloc;
    MeshProcess process;
    dtTileCache* cache = nullptr;
    dtNavMesh* mesh = nullptr;
    rcContext ctx{false};
    Vec3 origin{};
    float tileWorld = 0;
    // The destructor body runs before the members are destroyed, so the cache can still use its
    // helpers while it is freed. Both free calls accept null, which covers a build that stopped
    // halfway.
    ~Internals() {
        dtFreeTileCache(cache);
        dtFreeNavMesh(mesh);
    }
};

static const TypeRegistrar<NavSurface> navSurfaceReg("NavSurface");
static const TypeRegistrar<NavWalkable> navWalkableReg("NavWalkable");

void NavWalkable::onAttach() { Engine::current().registry<NavWalkable>().add(this); }
void NavWalkable::onDetach() {
    // The registry belongs to the engine, so when the engine is already gone there is nothing to
    // leave.
    if (Engine::exists()) Engine::current().registry<NavWalkable>().remove(this);
}

// query_ starts empty with its own deleter, because Detour objects must be released through
// Detour's free functions and not with delete.
NavSurface::NavSurface() : query_(nullptr, [](dtNavMeshQuery* q) { dtFreeNavMeshQuery(q); }) {}
// Defaulted here and not in the class, because destroying in_ needs the full definition of
// Internals.
NavSurface::~NavSurface() = default;

void NavSurface::onAttach() { Engine::current().registry<NavSurface>().add(this); }
void NavSurface::onDetach() {
    if (Engine::exists()) Engine::current().registry<NavSurface>().remove(this);
}

// A failed build() resets in_, so this is false both before the first build and after a failed
// one.
bool NavSurface::built() const { return in_ && in_->mesh; }

// Adds one rectangle per active NavWalkable and grows bmin and bmax around them all. The bounds
// mean something only if at least one quad was added; with none they keep their inverted start
// values, so build() tests for empty quads first.
void NavSurface::collectGround(std::vector<GroundQuad>& quads, Vec3& bmin, Vec3& bmax) const {
    auto addRect = [&](Vec3 c, Vec2 half, float yawDeg) {
        const float cy = std::cos(yawDeg * kDegToRad), sy = std::sin(yawDeg * kDegToRad);
        GroundQuad q;
        // The corners go round the rectangle in one fixed direction. Clipping keeps that
        // direction, and buildGroundLayers() depends on it to make triangles that face up.
        const float sx[4] = {-1, 1, 1, -1}, sz[4] = {-1, -1, 1, 1};
        for (int i = 0; i < 4; ++i) {
            const float lx = sx[i] * half.x, lz = sz[i] * half.y;
            // Same turn as colliders: local x lies along (cos, sin) on the ground.
            q.corners[i] = {c.x + lx * cy - lz * sy, c.y, c.z + lx * sy + lz * cy};
            bmin = {std::min(bmin.x, q.corners[i].x), std::min(bmin.y, c.y), std::min(bmin.z, q.corners[i].z)};
            bmax = {std::max(bmax.x, q.corners[i].x), std::max(bmax.y, c.y), std::max(bmax.z, q.corners[i].z)};
        }
        quads.push_back(q);
    };
    bmin = {1e30f, 1e30f, 1e30f};
    bmax = {-1e30f, -1e30f, -1e30f};
    for (NavWalkable* w : Engine::current().registry<NavWalkable>().snapshot()) {
        if (!w->isActiveAndEnabled()) continue;
        const GameObject* o = w->gameObject();
        const Vec3 s = o->lossyScale();
        float yaw = 0;
        // Adds up the turns of all ancestors: a child at 30 degrees under a parent at 45 lies at
        // 75. Only the y angles count, as the ground is taken as level.
        for (const GameObject* p = o; p; p = p->parent()) yaw += p->localEulerAngles.y;
        // The absolute value keeps a mirrored object (negative scale) from reversing the corner
        // order, which would turn its triangles face down.
        addRect(o->position(), {std::fabs(w->size.x * s.x) / 2, std::fabs(w->size.y * s.z) / 2}, yaw);
    }
    // With no active NavWalkable the surface's own size and center are used, without rotation or
    // scale.
    if (quads.empty() && size.x > 0 && size.y > 0) addRect(gameObject()->position() + center, size * 0.5f, 0);
}

// Turns each solid collider into obstacle pieces under its serial, the key by which rebuild()
// matches old and new. Shapes are widened by agentRadius because an agent is planned as a point,
// so its centre has to keep that far away.
void NavSurface::scanObstacles(std::map<uint64_t, std::vector<Piece>>& out) const {
    const Vec3 mid = (Vec3{in_->origin.x, 0, in_->origin.z} +
                      Vec3{in_->origin.x + tilesX_ * in_->tileWorld, 0, in_->origin.z + tilesZ_ * in_->tileWorld}) *
                     0.5f;
    // The sum of both map sides exceeds half the diagonal, so the sphere reaches every corner: a
    // map of 30 by 40 gives 71, where 25 would just do.
    const float reach = (tilesX_ + tilesZ_) * in_->tileWorld + 1;
    const float pieceMax = in_->tileWorld * 0.5f;
    const float bandHeight = bandMax_ - bandMin_;
    // A sphere probe that covers the whole map (and every height) gathers the solid colliders.
    for (Collider* c : Engine::current().physics().overlapSphere({mid.x, (bandMin_ + bandMax_) / 2, mid.z},
                                                                 std::max(reach, bandHeight), false)) {
        // Objects that move as bodies, agents among them, stay out of the map; carved in, they
        // would leave a hole where they stood at the last scan.
        if (Physics::objectMovesAsBody(c->gameObject())) continue;
        const Collider::Prism p = c->prism();
        // Skips what agents pass over or under. With ground at 0, maxClimb 0.5 and agentHeight 2
        // the band is -0.5 to 2, so a beam starting at 3 is ignored. What does overlap blocks the
        // whole band, however low it is.
        if (p.yMax < bandMin_ || p.yMin > bandMax_) continue;
        std::vector<Piece> pieces;
        if (p.circle) {
            // A cylinder's position is the centre of its base, hence bandMin_, while a box below
            // is placed by its middle. Its half holds radius and full height, and the third value
            // is unused.
            Piece pc{true, {p.c.x, bandMin_, p.c.y}, {p.radius + agentRadius, bandHeight, 0}, 0};
            pieces.push_back(pc);
        } else {
            // Split long walls: an obstacle may touch only a few tiles.
            const float hx = p.half.x + agentRadius, hz = p.half.y + agentRadius;
            // With tiles of 10, pieceMax is 5. A wall with hx 10 gets nx = 20 / 5 = 4 pieces of
            // half length 2.5, centred at -7.5, -2.5, 2.5 and 7.5. At least one piece is always
            // made, so no list is empty.
            const int nx = std::max(1, static_cast<int>(std::ceil(2 * hx / pieceMax)));
            const int nz = std::max(1, static_cast<int>(std::ceil(2 * hz / pieceMax)));
            const float px = hx / nx, pz = hz / nz;
            const float yaw = std::atan2(p.sinYaw, p.cosYaw);
            for (int i = 0; i < nx; ++i)
                for (int j = 0; j < nz; ++j) {
                    const float lx = -hx + px * (2 * i + 1), lz = -hz + pz * (2 * j + 1);
                    Piece pc{false,
                             {p.c.x + lx * p.cosYaw - lz * p.sinYaw, (bandMin_ + bandMax_) / 2,
                              p.c.y + lx * p.sinYaw + lz * p.cosYaw},
                             {px, bandHeight / 2, pz},
                             // The tile cache turns boxes the other way round.
                             -yaw};
                    pieces.push_back(pc);
                }
        }
        out.emplace(c->serial(), std::move(pieces));
    }
}

// Flattens the pieces into numbers that rebuild() can compare for equality. Rounding to a
// thousandth hides float noise, so 1.2341 and 1.2342 count as the same place. The agent radius is
// already in the sizes, so changing it changes the signature too.
std::vector<float> NavSurface::signatureOf(const std::vector<Piece>& pieces) {
    std::vector<float> s;
    for (auto& p : pieces) {
        s.push_back(p.cylinder ? 1.f : 0.f);
        for (float f : p.center) s.push_back(std::round(f * 1000) / 1000);
        for (float f : p.half) s.push_back(std::round(f * 1000) / 1000);
        s.push_back(std::round(p.yaw * 1000) / 1000);
    }
    return s;
}

// Queues every piece and records its ref in ob for later removal. On false, the pieces queued so
// far stay in place with their refs kept.
bool NavSurface::addPieces(const std::vector<Piece>& pieces, Obstacle& ob) {
    for (auto& p : pieces) {
        // The cache takes queued requests only once its pending tile rebuilds are done, one per
        // update, so a full queue may need as many updates as there are pending tiles.
        constexpr int maxAttempts = 2 + 64;
        for (int attempt = 0; attempt < maxAttempts; ++attempt) {
            dtObstacleRef ref = 0;
            const dtStatus st = p.cylinder ? in_->cache->addObstacle(p.center, p.half[0], p.half[1], &ref)
                                           : in_->cache->addBoxObstacle(p.center, p.half, p.yaw, &ref);
            if (dtStatusSucceed(st)) {
                ob.refs.push_back(ref);
                break;
            }
            // Only a full queue is worth another try. Any other failure, such as no obstacle slot
            // left, would not be cured by an update, so it ends the loop with the log line.
            if (dtStatusDetail(st, DT_BUFFER_TOO_SMALL) && attempt + 1 < maxAttempts) {
                // The request queue is full: let the cache take these requests first.
                in_->cache->update(0, in_->mesh);
                ++lastTilesRebuilt_;
                continue;
            }
            log("walkable-area map on " + gameObject()->path() + ": too many obstacles, some are left out");
            return false;
        }
    }
    return true;
}

// Removal is only a request: the ground under the obstacle comes back when the cache's update()
// rebuilds the tiles it touched.
void NavSurface::removeObstacle(Obstacle& ob) {
    for (unsigned int ref : ob.refs) {
        if (dtStatusDetail(in_->cache->removeObstacle(ref), DT_BUFFER_TOO_SMALL)) {
            in_->cache->update(0, in_->mesh);
            ++lastTilesRebuilt_;
            in_->cache->removeObstacle(ref);
        }
    }
    ob.refs.clear();
}

// Must follow a batch of added or removed obstacles, since until then the navmesh does not show
// them all. The guard bounds the loop should the cache never report that it is up to date.
void NavSurface::finishUpdates() {
    bool upToDate = false;
    // Each update call rebuilds at most one tile.
    for (int guard = 0; guard < 100000 && !upToDate; ++guard) {
        in_->cache->update(0, in_->mesh, &upToDate);
        if (!upToDate) ++lastTilesRebuilt_;
    }
}

// The ground layers of one tile, built in tile coordinates (x and z from 0 at the tile's
// bordered corner); the caller moves the headers into place.
std::vector<std::vector<unsigned char>> NavSurface::buildGroundLayers(const std::vector<std::vector<Vec3>>& polys,
                                                                      const rcConfig& cfg, float span, float yTop) {
    std::vector<std::vector<unsigned char>> out;
    std::vector<float> verts;
    std::vector<int> tris;
    for (auto& poly : polys) {
        const int base = static_cast<int>(verts.size() / 3);
        for (auto& v : poly) verts.insert(verts.end(), {v.x, v.y, v.z});
        // Counter-clockwise seen from above, so Recast takes the face as walkable ground.
        for (size_t i = 2; i < poly.size(); ++i)
            tris.insert(tris.end(), {base, base + static_cast<int>(i), base + static_cast<int>(i) - 1});
    }
    std::vector<unsigned char> areas(tris.size() / 3, RC_WALKABLE_AREA);
    // The box starts at the map's origin height, one unit under the lowest ground, and x and z
    // start at 0. Nothing here depends on which tile it is, which lets build() reuse the result.
    float bmin[3] = {0, in_->origin.y, 0};
    float bmax[3] = {span, yTop, span};
    rcHeightfield* hf = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcHeightfieldLayerSet* lset = rcAllocHeightfieldLayerSet();
    // Each step runs only if those before it worked. A failure yields an empty list, and the three
    // free calls below still run; they accept null.
    bool ok =
        hf && chf && lset && rcCreateHeightfield(&in_->ctx, *hf, cfg.width, cfg.height, bmin, bmax, cfg.cs, cfg.ch);
    ok = ok && rcRasterizeTriangles(&in_->ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(),
                                    areas.data(), static_cast<int>(areas.size()), *hf, cfg.walkableClimb);
    ok = ok && rcBuildCompactHeightfield(&in_->ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf);
    // Pulls the ground in from its outer edges by the agent's radius. Obstacles carved later carry
    // that margin in their own size.
    ok = ok && rcErodeWalkableArea(&in_->ctx, cfg.walkableRadius, *chf);
    ok = ok && rcBuildHeightfieldLayers(&in_->ctx, *chf, cfg.borderSize, cfg.walkableHeight, *lset);
    // Layers beyond the limit are dropped, since the cache and the navmesh were sized for
    // kMaxLayersPerTile per tile.
    for (int i = 0; ok && i < std::min(lset->nlayers, kMaxLayersPerTile); ++i) {
        const rcHeightfieldLayer& layer = lset->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tlayer = i;
        dtVcopy(header.bmin, layer.bmin);
        dtVcopy(header.bmax, layer.bmax);
        // These fit in a byte because a layer's size excludes the border and build() clamps the
        // tile to 200 cells.
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int dataSize = 0;
        if (dtStatusFailed(dtBuildTileCacheLayer(&in_->compressor, &header, layer.heights, layer.areas, layer.cons,
                                                 &data, &dataSize)))
            continue;
        // The blob is copied into a vector so that it can serve several tiles; Detour's own buffer
        // is then freed. It starts with the uncompressed header, which build() edits in place.
        out.emplace_back(data, data + dataSize);
        dtFree(data);
    }
    rcFreeHeightField(hf);
    rcFreeCompactHeightfield(chf);
    rcFreeHeightfieldLayerSet(lset);
    return out;
}

// Starts from nothing each time. On failure in_ and query_ end up empty, so built() is false and
// nearestPoint() refuses.
bool NavSurface::build() {
    in_ = std::make_unique<Internals>();
    // The query points into the mesh that was just destroyed with the old Internals, so it must
    // not outlive it.
    query_.reset();
    filter_.reset();
    obstacles_.clear();
    tilesX_ = tilesZ_ = 0;
    lastTilesRebuilt_ = 0;
    // Raised before anything can fail: refs into the old mesh are void even if no new map comes
    // out of this.
    ++version_;

    std::vector<GroundQuad> quads;
    Vec3 bmin, bmax;
    collectGround(quads, bmin, bmax);
    if (quads.empty()) {
        log("walkable-area map on " + gameObject()->path() + ": no walkable ground to build on");
        in_.reset();
        return false;
    }
    groundY_ = bmin.y;
    bandMin_ = bmin.y - maxClimb;
    bandMax_ = bmax.y + agentHeight;
    const float cs = std::max(0.02f, cellSize);
    // Cell height follows cell size but stays within 0.02 and 0.2: cells of 0.5 give 0.2, cells of
    // 0.1 give 0.1.
    const float ch = std::max(0.02f, std::min(cs, 0.2f));
    const int tileCellsClamped = std::clamp(tileCells, 8, 200);
    in_->tileWorld = tileCellsClamped * cs;
    in_->origin = {bmin.x, bmin.y - 1, bmin.z};
    // Rounds up so that the last tile covers the rest: with cells of 0.3 and 48 per tile a tile is
    // 14.4 wide, and 40 units of ground need 3.
    tilesX_ = std::max(1, static_cast<int>(std::ceil((bmax.x - bmin.x) / in_->tileWorld)));
    tilesZ_ = std::max(1, static_cast<int>(std::ceil((bmax.z - bmin.z) / in_->tileWorld)));
    const float yTop = bmax.y + agentHeight + 1;

    dtTileCacheParams tcp{};
    dtVcopy(tcp.orig, &in_->origin.x);
    tcp.cs = cs;
    tcp.ch = ch;
    tcp.width = tileCellsClamped;
    tcp.height = tileCellsClamped;
    tcp.walkableHeight = agentHeight;
    tcp.walkableRadius = agentRadius;
    tcp.walkableClimb = maxClimb;
    tcp.maxSimplificationError = 1.3f;
    tcp.maxTiles = tilesX_ * tilesZ_ * kMaxLayersPerTile;
    tcp.maxObstacles = kMaxObstaclePieces;
    in_->cache = dtAllocTileCache();
    if (!in_->cache || dtStatusFailed(in_->cache->init(&tcp, &in_->alloc, &in_->compressor, &in_->process))) {
        log("walkable-area map on " + gameObject()->path() + ": could not set up the tile cache");
        in_.reset();
        return false;
    }
    dtNavMeshParams np{};
    dtVcopy(np.orig, &in_->origin.x);
    np.tileWidth = in_->tileWorld;
    np.tileHeight = in_->tileWorld;
    // A 32-bit ref holds salt, tile and polygon numbers, and Detour insists on at least 10 salt
    // bits, which leaves 22 to share. A map of 10 by 10 tiles needs 400 slots, rounded to 512: 9
    // bits for tiles and 13 for polygons, or 8192 per tile.
    const int tileBits = std::min(ilog2(nextPow2(tilesX_ * tilesZ_ * kMaxLayersPerTile)), 14);
    np.maxTiles = 1 << tileBits;
    np.maxPolys = 1 << (22 - tileBits);
    in_->mesh = dtAllocNavMesh();
    if (!in_->mesh || dtStatusFailed(in_->mesh->init(&np))) {
        log("walkable-area map on " + gameObject()->path() + ": could not set up the navmesh");
        in_.reset();
        return false;
    }

    // Ground layers, one tile at a time.
    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = 45;
    // Rounded against the agent, so that the map never promises too much: with ch 0.2 a height of
    // 1.9 needs 10 cells, while a climb of 0.5 allows only 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(agentHeight / ch));
    cfg.walkableClimb = static_cast<int>(std::floor(maxClimb / ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(agentRadius / cs));
    cfg.tileSize = tileCellsClamped;
    // The tile is built with extra ground around it, so erosion does not mistake the tile's edge
    // for the edge of the ground. A radius of 0.5 at cells of 0.3 is 2 cells, giving a border of 5
    // and a width of 48 + 10 = 58.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    // Tiles whose ground looks the same (all the inner ones of a field) share one build: the
    // ground clipped to the tile, in tile coordinates, is the key.
    const float border = cfg.borderSize * cs;
    const float span = in_->tileWorld + 2 * border;
    std::map<std::vector<float>, std::vector<std::vector<unsigned char>>> shared;
    for (int tz = 0; tz < tilesZ_; ++tz) {
        for (int tx = 0; tx < tilesX_; ++tx) {
            const float x0 = in_->origin.x + tx * in_->tileWorld - border;
            const float z0 = in_->origin.z + tz * in_->tileWorld - border;
            std::vector<float> key;
            std::vector<std::vector<Vec3>> polys;
            for (auto& q : quads) {
                std::vector<Vec3> poly(q.corners, q.corners + 4);
                // Moves the ground into the tile's own coordinates, where equal tiles give equal
                // numbers.
                for (auto& v : poly) v = {v.x - x0, v.y, v.z - z0};
                // Clip to the tile square, one side at a time.
                auto clip = [&](auto inside, auto cross) {
                    // Walks the edges, keeping corners on the inner side and adding a point where
                    // an edge crosses the line. An edge from x = -2 to x = 6 crosses 0 at t = -2 /
                    // -8 = 0.25. The divisor cannot be zero, as cross is called only when the two
                    // ends lie on different sides.
                    std::vector<Vec3> out;
                    for (size_t i = 0; i < poly.size(); ++i) {
                        const Vec3 a = poly[i], b = poly[(i + 1) % poly.size()];
                        if (inside(a)) out.push_back(a);
                        if (inside(a) != inside(b)) out.push_back(cross(a, b));
                    }
                    poly = std::move(out);
                };
                auto at = [](Vec3 a, Vec3 b, float t) { return a + (b - a) * t; };
                clip([](Vec3 v) { return v.x >= 0; }, [&](Vec3 a, Vec3 b) { return at(a, b, a.x / (a.x - b.x)); });
                clip([&](Vec3 v) { return v.x <= span; },
                     [&](Vec3 a, Vec3 b) { return at(a, b, (a.x - span) / (a.x - b.x)); });
                clip([](Vec3 v) { return v.z >= 0; }, [&](Vec3 a, Vec3 b) { return at(a, b, a.z / (a.z - b.z)); });
                clip([&](Vec3 v) { return v.z <= span; },
                     [&](Vec3 a, Vec3 b) { return at(a, b, (a.z - span) / (a.z - b.z)); });
                // Fewer than three corners means the rectangle misses this tile.
                if (poly.size() < 3) continue;
                for (auto& v : poly) {
                    // Subtracting a different x0 for each tile leaves tiny float differences;
                    // without the rounding, tiles that look alike would miss each other in shared.
                    v = {std::round(v.x * 1000) / 1000, v.y, std::round(v.z * 1000) / 1000};
                    key.insert(key.end(), {v.x, v.y, v.z});
                }
                key.push_back(1e30f);  // polygon separator
                polys.push_back(std::move(poly));
            }
            if (polys.empty()) continue;
            auto found = shared.find(key);
            if (found == shared.end()) {
                found = shared.emplace(key, buildGroundLayers(polys, cfg, span, yTop)).first;
            }
            for (size_t i = 0; i < found->second.size(); ++i) {
                const auto& blob = found->second[i];
                // Each tile gets its own copy, as the cache takes ownership of the data. It must
                // come from dtAlloc because the cache releases it with dtFree; if addTile() fails,
                // ownership stays here and it is freed at once.
                auto* data = static_cast<unsigned char*>(dtAlloc(blob.size(), DT_ALLOC_PERM));
                std::memcpy(data, blob.data(), blob.size());
                auto* header = reinterpret_cast<dtTileCacheLayerHeader*>(data);
                header->tx = tx;
                header->ty = tz;
                // Shifts the layer from tile to world coordinates. With border 1.5, tiles of 14.4
                // and origin 0, tile 2 has x0 = 27.3, and the layer's own minimum of 1.5 lands on
                // 28.8, the tile's true corner.
                header->bmin[0] += x0;
                header->bmax[0] += x0;
                header->bmin[2] += z0;
                header->bmax[2] += z0;
                if (dtStatusFailed(
                        in_->cache->addTile(data, static_cast<int>(blob.size()), DT_COMPRESSEDTILE_FREE_DATA, nullptr)))
                    dtFree(data);
            }
        }
    }

    // Obstacles first, then every tile is turned into navmesh once with all of them.
    std::map<uint64_t, std::vector<Piece>> scanned;
    scanObstacles(scanned);
    // The cache takes 64 requests at a time and rebuilds the tiles each batch touched before
    // the next: batches of neighbours touch few tiles, so each tile is rebuilt about once.
    std::vector<std::pair<int, uint64_t>> order;
    for (auto& [serial, pieces] : scanned) {
        // The first piece stands for the whole collider. This only decides the order of adding, so
        // a rough cell is enough.
        const int tx = static_cast<int>((pieces[0].center[0] - in_->origin.x) / in_->tileWorld);
        const int tz = static_cast<int>((pieces[0].center[2] - in_->origin.z) / in_->tileWorld);
        // Rows of tiles, snaking, so consecutive tiles are neighbours.
        order.emplace_back(tz * (tilesX_ + 1) + (tz % 2 ? tilesX_ - tx : tx), serial);
    }
    // With three tiles per row, row 0 gets 0, 1, 2 from left to right and row 1 gets 7, 6, 5, so
    // the sweep goes from the last tile of row 0 to the one beside it in row 1.
    std::sort(order.begin(), order.end());
    for (auto& [cell, serial] : order) {
        auto& pieces = scanned[serial];
        Obstacle ob;
        ob.signature = signatureOf(pieces);
        addPieces(pieces, ob);
        obstacles_.emplace(serial, std::move(ob));
    }
    finishUpdates();
    // Adding a ground layer does not make navmesh by itself. Tiles that no obstacle touched have
    // none yet and are built here; a tile without ground simply stays empty.
    for (int tz = 0; tz < tilesZ_; ++tz)
        for (int tx = 0; tx < tilesX_; ++tx)
            if (!in_->mesh->getTileAt(tx, tz, 0)) {
                in_->cache->buildNavMeshTilesAt(tx, tz, in_->mesh);
                ++lastTilesRebuilt_;
            }

    query_.reset(dtAllocNavMeshQuery());
    if (!query_ || dtStatusFailed(query_->init(in_->mesh, 4096))) {
        log("walkable-area map on " + gameObject()->path() + ": could not set up path queries");
        in_.reset();
        query_.reset();
        return false;
    }
    filter_ = std::make_unique<dtQueryFilter>();
    filter_->setIncludeFlags(kWalkFlag);
    return true;
}

// Brings the obstacles up to date without reading the ground again, unless there is no map yet, in
// which case it does a full build.
void NavSurface::rebuild() {
    if (!built()) {
        build();
        return;
    }
    lastTilesRebuilt_ = 0;
    std::map<uint64_t, std::vector<Piece>> scanned;
    scanObstacles(scanned);
    bool changed = false;
    for (auto it = obstacles_.begin(); it != obstacles_.end();) {
        auto found = scanned.find(it->first);
        // Same serial and same signature: the obstacle stays and its tiles are not touched. One
        // that is gone or has changed is removed.
        if (found != scanned.end() && signatureOf(found->second) == it->second.signature) {
            ++it;
            continue;
        }
        removeObstacle(it->second);
        it = obstacles_.erase(it);
        changed = true;
    }
    for (auto& [serial, pieces] : scanned) {
        // A changed collider was erased in the loop above, so it counts as new here and is added
        // in its present shape. This loop must therefore come second.
        if (obstacles_.count(serial)) continue;
        Obstacle ob;
        ob.signature = signatureOf(pieces);
        addPieces(pieces, ob);
        obstacles_.emplace(serial, std::move(ob));
        changed = true;
    }
    // Leaves version_ alone when nothing moved, so the map does not count as rebuilt.
    if (!changed) return;
    finishUpdates();
    ++version_;
}

// Finds the map point closest to p, ignoring p.y: the probe sits at the lowest ground height. On
// false onMap is left unset.
bool NavSurface::nearestPoint(Vec3 p, Vec3& onMap) const {
    if (!query_) return false;
    const float probe[3] = {p.x, groundY_, p.z};
    const float reach = (tilesX_ + tilesZ_) * (in_ ? in_->tileWorld : 1);
    // Tries a small box first, because most of the cost lies in the number of polygons looked at;
    // the last box spans the whole map. A search that finds nothing still reports success, so ref
    // must be tested as well.
    for (float r : {1.f, 8.f, reach}) {
        const float ext[3] = {r, agentHeight + 1, r};
        dtPolyRef ref = 0;
        float pt[3];
        if (dtStatusSucceed(query_->findNearestPoly(probe, ext, filter_.get(), &ref, pt)) && ref) {
            onMap = {pt[0], pt[1], pt[2]};
            return true;
        }
    }
    return false;
}

bool NavSurface::isWalkable(Vec3 p) const {
    Vec3 q;
    if (!nearestPoint(p, q)) return false;
    const float dx = q.x - p.x, dz = q.z - p.z;
    // The limit is on the squared distance and equals 0.01 units: 0.008 off gives 0.000064 and
    // passes, 0.02 gives 0.0004 and fails. Height is not compared.
    return dx * dx + dz * dz < 1e-4f;
}

// Visits everything connected to from and keeps the point closest to goal on the ground plane.
// Returns false if from is no longer a valid ref, for example after its tile was rebuilt, or if
// nothing usable was found; use ref and point only on true.
bool NavSurface::nearestReachable(unsigned int from, Vec3 goal, unsigned int& ref, Vec3& point) const {
    if (!query_ || !in_ || !in_->mesh || !in_->mesh->isValidPolyRef(from)) return false;
    const dtNavMesh& mesh = *in_->mesh;
    const float g[3] = {goal.x, goal.y, goal.z};
    float best = 1e30f;
    ref = 0;
    // Breadth first over the polygons' links; the map holds a few thousand polygons at most.
    std::vector<dtPolyRef> open{from};
    // Kept sorted for the binary search below. A polygon is entered when it is queued, so it is
    // never queued twice even though neighbours link back to each other.
    std::vector<dtPolyRef> seen{from};
    for (size_t next = 0; next < open.size(); ++next) {
        const dtPolyRef r = open[next];
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        if (dtStatusFailed(mesh.getTileAndPolyByRef(r, &tile, &poly))) continue;
        // Polygons that the filter rejects are neither candidates nor passed through, as their
        // links are not followed.
        if (!(poly->flags & filter_->getIncludeFlags()) || (poly->flags & filter_->getExcludeFlags())) continue;
        float c[3];
        if (dtStatusSucceed(query_->closestPointOnPoly(r, g, c, nullptr))) {
            const float dx = c[0] - g[0], dz = c[2] - g[2];
            const float d = dx * dx + dz * dz;
            // Distances within 1e-6 count as equal and the lower ref wins, so a point on an edge
            // shared by two polygons gives the same answer whichever is visited first.
            if (d < best - 1e-6f || (d <= best + 1e-6f && r < ref)) {
                best = std::min(best, d);
                ref = r;
                point = {c[0], c[1], c[2]};
            }
        }
        for (unsigned int l = poly->firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
            const dtPolyRef n = tile->links[l].ref;
            if (!n) continue;
            auto at = std::lower_bound(seen.begin(), seen.end(), n);
            if (at != seen.end() && *at == n) continue;
            seen.insert(at, n);
            open.push_back(n);
        }
    }
    return ref != 0;
}

void NavSurface::stepAgents(const std::vector<NavAgent*>& agents, float dt) {
    if (agents.empty()) return;
    // Start from a different agent each step so that no one waits for a search for long.
    int budget = searchesPerStep;
    // With 3 agents, step 4 starts at index 1 and runs 1, 2, 0. The budget is shared by reference,
    // so those served first use it up, and the shifting start passes that advantage round.
    const size_t first = static_cast<size_t>(stepCount_++ % agents.size());
    for (size_t i = 0; i < agents.size(); ++i) {
        NavAgent* a = agents[(first + i) % agents.size()];
        if (a->isActiveAndEnabled()) a->step(*this, dt, budget);
    }
}

// ------------------------------------------------------------------ the system

class NavSystem final : public System {
public:
    void fixedStep(Engine& e) override {
        NavSurface* surface = nullptr;
        e.registry<NavSurface>().each([&](NavSurface& s) {
            if (!s.isActiveAndEnabled()) return;
            // A surface that could not be built is tried again on the next fixed step, so ground
            // added later is picked up. Every enabled surface is built, but only the first built
            // one carries the agents.
            if (!s.built()) s.build();
            if (!surface && s.built()) surface = &s;
        });
        if (!surface) return;
        surface->stepAgents(e.registry<NavAgent>().snapshot(), e.time().fixedDeltaTime());
    }
};
// Before physics contacts (which run after every system's fixed step).
static const SystemRegistrar<NavSystem> navSystemReg("nav", 10);

}  // namespace dusk
