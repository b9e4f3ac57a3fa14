// The navigation world behind NavSystem (private to platform/nav): the Detour mesh and
// query, the crowd, the enabled agents and geometry, and the cache of built meshes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_system.h"

namespace rt {

class NavGeometry;
class NavMeshAgent;

class NavWorld {
public:
    explicit NavWorld(NavSystem& owner);
    ~NavWorld();

    // ---- geometry and the mesh
    void addGeometry(NavGeometry& g);
    void removeGeometry(NavGeometry& g);
    void setExtraBoxes(std::vector<NavBox> boxes) { extra_ = std::move(boxes); dirty_ = true; }
    void clear();
    void clearCache() { cache_.clear(); }
    void markDirty() { dirty_ = true; }
    // Builds if the geometry changed, then places agents waiting for the mesh.
    bool ensure();
    bool hasMesh() const { return mesh_ != nullptr; }
    std::vector<NavBox> collectBoxes() const;
    const NavSystem::BuildStats& stats() const { return stats_; }
    size_t crowdCount() const;

    // ---- queries
    // Nearest mesh point within the half-extents of p; 0 when none.
    dtPolyRef nearest(Vec3 p, Vec3 extents, Vec3& onMesh) const;
    bool samplePosition(Vec3 p, float maxDistance, NavMeshHit& hit);
    bool calculatePath(Vec3 from, Vec3 to, NavMeshPath& path);

    // ---- agents
    void addAgent(NavMeshAgent& a);
    void removeAgent(NavMeshAgent& a);
    void step(float dt);
    bool setDestination(NavMeshAgent& a, Vec3 dest);
    void setStopped(NavMeshAgent& a, bool stopped);
    bool warp(NavMeshAgent& a, Vec3 pos);
    void resetPath(NavMeshAgent& a);
    const dtCrowdAgent* crowdAgent(const NavMeshAgent& a) const;
    dtCrowdAgent* crowdAgent(const NavMeshAgent& a);
    float remainingDistance(const NavMeshAgent& a);

private:
    bool rebuild();
    // Corners of the path between the points into straight_; 0 when there is none.
    int straightPath(Vec3 from, Vec3 to, bool& partial);
    bool loadMesh(const std::vector<unsigned char>& bytes);
    void dropMesh();
    bool place(NavMeshAgent& a);
    void leaveCrowd(NavMeshAgent& a);
    void requestTarget(NavMeshAgent& a);
    void applyDestination(NavMeshAgent& a);
    void applyParams(NavMeshAgent& a, float maxSpeed);
    void beforeCrowd(NavMeshAgent& a);
    void afterCrowd(NavMeshAgent& a, float dt);
    void followObject(NavMeshAgent& a, dtCrowdAgent& ag);
    void writeObject(NavMeshAgent& a, const dtCrowdAgent& ag, float dt, bool turn);
    void turnObject(NavMeshAgent& a, const dtCrowdAgent& ag, float dt, bool turn);
    // m along the corridor from the agent to its path's end; corners beyond the crowd's
    // four are found only when the end is near enough to matter (limit).
    float corridorRemaining(dtCrowdAgent& ag, float limit);

    NavSystem& owner_;
    std::vector<NavGeometry*> geometry_;
    std::vector<NavBox> extra_;
    bool dirty_ = true;
    NavSystem::BuildStats stats_;

    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    dtQueryFilter filter_;
    // The last nearest-polygon answer: many agents chase the same point in one frame.
    struct Nearest {
        const dtNavMeshQuery* query = nullptr;
        Vec3 p, extents, on;
        uint64_t ref = 0;
    };
    mutable Nearest lastNearest_;
    int crowdCapacity_ = 0;
    float maxAgentRadius_ = 0;

    std::vector<NavMeshAgent*> agents_;  // enabled agents, on the mesh or waiting for it
    bool anyWaiting_ = false;

    struct CacheEntry { uint64_t hash; std::vector<unsigned char> bytes; int polygons; };
    std::vector<CacheEntry> cache_;  // most recent last

    // Scratch for queries and corner walks, sized once.
    std::vector<dtPolyRef> pathPolys_;
    std::vector<float> straight_;
    std::vector<unsigned char> straightFlags_;
    std::vector<dtPolyRef> straightPolys_;
};

}  // namespace rt
