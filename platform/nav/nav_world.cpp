// The navigation world's mesh side: geometry lists, building and caching the mesh,
// loading it with its crowd, and the path and nearest-point queries.
#include "platform/nav/nav_world.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCommon.h>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/nav/nav_build.h"
#include "platform/nav/nav_geometry.h"
#include "platform/nav/nav_mesh_agent.h"

namespace rt {

namespace {

// Keeps one Detour mesh, with its query and crowd, in step with the registered geometry. Changes
// set dirty_, and ensure(), which samplePosition() and calculatePath() call first, rebuilds from
// the collected boxes or from cached bytes and then places waiting agents. Paths are straightened
// into scratch buffers shared by all callers, so corners must be copied out before the next path
// query and calls must not overlap between threads.
constexpr int kQueryNodes = 4096;       // search nodes for path queries
constexpr int kMaxPathPolys = 512;      // polygons in one planned path
constexpr int kMaxCorners = 256;        // corners in one straightened path
constexpr size_t kCacheEntries = 4;     // built meshes kept: a few scenes' worth

Vec3 vec(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace

NavWorld::NavWorld(NavSystem& owner) : owner_(owner) {
    agents_.reserve(size_t(std::max(owner_.settings.maxAgents, 1)));
    geometry_.reserve(256);
    // Detour writes through raw pointers up to the limits it is given, so these sizes must match
    // the constants passed in straightPath(). A corner takes three floats.
    pathPolys_.resize(kMaxPathPolys);
    straight_.resize(kMaxCorners * 3);
    straightFlags_.resize(kMaxCorners);
    straightPolys_.resize(kMaxCorners);
}

NavWorld::~NavWorld() { dropMesh(); }

// ---- geometry and the mesh ----------------------------------------------------

void NavWorld::addGeometry(NavGeometry& g) {
    // slot_ is the object's index in geometry_, negative while it is not registered, so a second
    // add is ignored.
    if (g.slot_ >= 0) return;
    g.slot_ = int(geometry_.size());
    geometry_.push_back(&g);
    dirty_ = true;
}

void NavWorld::removeGeometry(NavGeometry& g) {
    if (g.slot_ < 0) return;
    // The last entry takes the freed slot, so nothing else shifts but the order changes: removing
    // A from A, B, C leaves C, B. If g is itself the last entry it is written onto itself, which
    // is why its slot_ is reset only afterwards.
    NavGeometry* last = geometry_.back();
    geometry_[size_t(g.slot_)] = last;
    last->slot_ = g.slot_;
    geometry_.pop_back();
    g.slot_ = -1;
    dirty_ = true;
}

std::vector<NavBox> NavWorld::collectBoxes() const {
    std::vector<NavBox> boxes;
    boxes.reserve(geometry_.size() + extra_.size());
    for (NavGeometry* g : geometry_) boxes.push_back(g->worldBox());
    boxes.insert(boxes.end(), extra_.begin(), extra_.end());
    return boxes;
}

void NavWorld::clear() {
    extra_.clear();
    // The crowd is about to be freed, so indexes into it are dropped and the agents wait for the
    // next mesh.
    for (NavMeshAgent* a : agents_) {
        a->crowdIndex_ = -1;
        a->needsPlacing_ = true;
    }
    anyWaiting_ = !agents_.empty();
    dropMesh();
    dirty_ = true;
}

void NavWorld::dropMesh() {
    // The crowd and the query point to the mesh, so they are freed before it. Detour's free
    // functions accept null, so this also works on a half-loaded mesh.
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
    crowd_ = nullptr;
    query_ = nullptr;
    mesh_ = nullptr;
    lastNearest_ = {};  // a new query object may come back at the same address
}

bool NavWorld::ensure() {
    if (dirty_) rebuild();
    if (anyWaiting_ && crowd_) {
        // Cleared before the loop, so a flag raised during placing would last until the next call.
        anyWaiting_ = false;
        for (size_t i = 0; i < agents_.size(); ++i)
            if (agents_[i]->needsPlacing_) place(*agents_[i]);
    }
    return mesh_ != nullptr;
}

bool NavWorld::rebuild() {
    // Cleared before building, so a failed build is not repeated on every call; it is tried again
    // once something sets the flag.
    dirty_ = false;
    const NavBuildSettings& s = owner_.settings;
    auto t0 = std::chrono::steady_clock::now();
    std::vector<NavBox> boxes = collectBoxes();
    uint64_t hash = navGeometryHash(boxes, s);
    // Every agent leaves the old crowd; they are placed again on the new mesh.
    for (NavMeshAgent* a : agents_) {
        a->crowdIndex_ = -1;
        a->needsPlacing_ = true;
    }
    anyWaiting_ = !agents_.empty();
    dropMesh();

    const CacheEntry* hit = nullptr;
    for (auto it = cache_.begin(); it != cache_.end(); ++it)
        if (it->hash == hash) {
            // A hit on B in A, B, C, D gives A, C, D, B, so the front stays the least recently
            // used. Entries move, so the pointer is taken afterwards.
            std::rotate(it, it + 1, cache_.end());  // most recent last
            hit = &cache_.back();
            break;
        }
    const bool cached = hit != nullptr;
    NavMeshData built;
    if (!hit) {
        if (boxes.empty()) return false;  // nothing to build from: quietly no mesh (menus)
        std::string err;
        if (!buildNavMeshData(boxes, s, built, err)) {
            Log::warning("nav: no navigation mesh from " + std::to_string(boxes.size()) + " boxes: " + err);
            return false;
        }
        if (cache_.size() >= kCacheEntries) cache_.erase(cache_.begin());
        cache_.push_back({hash, std::move(built.bytes), built.polygons});
        // Taken after push_back, which may move the entries to new storage.
        hit = &cache_.back();
    }
    if (!loadMesh(hit->bytes)) {
        Log::error("nav: the built navigation mesh could not be loaded");
        dropMesh();
        return false;
    }
    auto t1 = std::chrono::steady_clock::now();
    // Reached only after a successful load, so a failed attempt leaves the figures of the last
    // good build.
    stats_.milliseconds = std::chrono::duration<double, std::milli>(t1 - t0).count();
    stats_.boxes = int(boxes.size());
    stats_.polygons = hit->polygons;
    stats_.fromCache = cached;
    ++stats_.builds;
    return true;
}

bool NavWorld::loadMesh(const std::vector<unsigned char>& bytes) {
    const NavBuildSettings& s = owner_.settings;
    mesh_ = dtAllocNavMesh();
    if (!mesh_) return false;
    // The mesh gets its own copy from Detour's allocator, because DT_TILE_FREE_DATA makes it
    // release the block with dtFree. The cached bytes stay untouched for later reloads.
    auto* data = static_cast<unsigned char*>(dtAlloc(int(bytes.size()), DT_ALLOC_PERM));
    if (!data) return false;
    std::memcpy(data, bytes.data(), bytes.size());
    if (dtStatusFailed(mesh_->init(data, int(bytes.size()), DT_TILE_FREE_DATA))) {
        // The mesh owns the block only once init succeeds. The mesh object itself is left for
        // rebuild() to drop.
        dtFree(data);
        return false;
    }
    query_ = dtAllocNavMeshQuery();
    if (!query_ || dtStatusFailed(query_->init(mesh_, kQueryNodes))) return false;
    crowdCapacity_ = std::max(1, s.maxAgents);
    // The crowd derives its grid cell size from this radius and divides by it, so zero must not
    // get through.
    maxAgentRadius_ = std::max(0.05f, s.maxAgentRadius);
    crowd_ = dtAllocCrowd();
    if (!crowd_ || !crowd_->init(crowdCapacity_, maxAgentRadius_, mesh_)) return false;
    for (int i = 0; i < 4; ++i) {
        // Each profile starts as a copy of profile 0. Changing 0 on the first pass does not
        // disturb the later ones, as the same four fields are set every time.
        dtObstacleAvoidanceParams p = *crowd_->getObstacleAvoidanceParams(0);
        p.velBias = kAvoidanceVelocityBias;
        p.adaptiveDivs = kAvoidanceShapes[i].divs;
        p.adaptiveRings = kAvoidanceShapes[i].rings;
        p.adaptiveDepth = kAvoidanceShapes[i].depth;
        crowd_->setObstacleAvoidanceParams(i, &p);
    }
    return true;
}

size_t NavWorld::crowdCount() const {
    size_t n = 0;
    for (NavMeshAgent* a : agents_) n += a->crowdIndex_ >= 0;
    return n;
}

// ---- queries ------------------------------------------------------------------

dtPolyRef NavWorld::nearest(Vec3 p, Vec3 extents, Vec3& onMesh) const {
    if (!query_) return 0;
    Nearest& last = lastNearest_;
    if (last.query == query_ && last.p == p && last.extents == extents) {
        onMesh = last.on;
        return dtPolyRef(last.ref);
    }
    dtPolyRef ref = 0;
    float out[3];
    // The search can succeed with no polygon in the box, leaving ref at 0, so both are tested.
    // Misses are not remembered and are searched again.
    if (dtStatusFailed(query_->findNearestPoly(&p.x, &extents.x, &filter_, &ref, out)) || !ref) return 0;
    onMesh = vec(out);
    last = {query_, p, extents, onMesh, uint64_t(ref)};
    return ref;
}

bool NavWorld::samplePosition(Vec3 p, float maxDistance, NavMeshHit& hit) {
    hit = {};
    // The negated comparison refuses NaN as well as zero and negative distances.
    if (!ensure() || !(maxDistance > 0)) return false;
    Vec3 on;
    if (!nearest(p, {maxDistance, maxDistance, maxDistance}, on)) return false;
    float d = distance(p, on);
    // The search box reaches beyond maxDistance at its corners: with 1, a point 0.9 away on two
    // axes is inside the box but about 1.27 off.
    if (d > maxDistance) return false;
    hit = {on, d, true};
    return true;
}

int NavWorld::straightPath(Vec3 from, Vec3 to, bool& partial) {
    partial = false;
    const Vec3 ext = owner_.settings.destinationExtents;
    Vec3 s, e;
    dtPolyRef sr = nearest(from, ext, s), er = nearest(to, ext, e);
    if (!sr || !er) return 0;
    int n = 0;
    dtStatus st = query_->findPath(sr, er, &s.x, &e.x, &filter_, pathPolys_.data(), &n, kMaxPathPolys);
    if (dtStatusFailed(st) || n == 0) return 0;
    // The polygon test also catches a route cut off at kMaxPathPolys, whose last polygon is not
    // the target's.
    partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || pathPolys_[size_t(n - 1)] != er;
    if (pathPolys_[size_t(n - 1)] != er) {
        float c[3];
        // The route stops short of the target, so its end becomes the point of the last polygon
        // nearest to it.
        query_->closestPointOnPoly(pathPolys_[size_t(n - 1)], &e.x, c, nullptr);
        e = vec(c);
    }
    int m = 0;
    query_->findStraightPath(&s.x, &e.x, pathPolys_.data(), n, straight_.data(), straightFlags_.data(),
                             straightPolys_.data(), &m, kMaxCorners);
    return m;
}

bool NavWorld::calculatePath(Vec3 from, Vec3 to, NavMeshPath& path) {
    // Reset first, so every failure below leaves an empty, Invalid path instead of the caller's
    // earlier result.
    path.corners.clear();
    path.status = NavMeshPathStatus::Invalid;
    if (!ensure()) return false;
    bool partial = false;
    int m = straightPath(from, to, partial);
    if (m == 0) return false;
    path.corners.reserve(size_t(m));
    for (int i = 0; i < m; ++i) path.corners.push_back(vec(&straight_[size_t(i) * 3]));
    path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    return true;
}

}  // namespace rt
