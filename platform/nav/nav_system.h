// The engine's navigation service: it builds the mesh from the loaded scenes' static
// geometry (NavGeometry components, plus any boxes given to build()) the first time
// something needs it after the geometry changed, and moves every NavMeshAgent once
// per frame, before Update, on scaled time. Add it with Engine::addSystem(&NavSystem::get()).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/nav/nav_mesh.h"

namespace rt {

class NavWorld;

class NavSystem final : public System {
public:
    static NavSystem& get();  // the one navigation world; lives for the whole run

    void preUpdate(float dt) override;  // dt: scaled seconds; nothing moves at 0
    void sceneUnloading(Scene& s) override;

    // Read at the next build. Changing them takes effect after markDirty().
    NavBuildSettings settings;

    // Boxes given by code (tests, tools), used beside the scenes' NavGeometry until
    // clear(). Builds now; false, with a log line, when no walkable area results.
    bool build(const std::vector<NavBox>& boxes);
    // Forgets the boxes given to build() and the mesh; the cache of built meshes stays.
    void clear();
    void clearCache();  // the next build of any geometry runs Recast again (benches)
    // The geometry changed: the mesh is rebuilt when next needed (agents are re-placed).
    void markDirty();
    // True when a mesh exists, built now if the geometry changed.
    bool ready();

    struct BuildStats {
        double milliseconds = 0;  // wall time of the last build (a cache hit is a reload)
        int boxes = 0;
        int polygons = 0;
        bool fromCache = false;
        int builds = 0;           // builds and reloads since start
    };
    const BuildStats& lastBuild() const;
    // Agents in the crowd now (enabled agents that were placed on the mesh).
    size_t crowdAgentCount() const;
    // Every box the next build would use: the scenes' NavGeometry then build()'s boxes.
    std::vector<NavBox> collectBoxes() const;

    NavWorld& world() { return *world_; }  // internal to platform/nav

private:
    NavSystem();
    ~NavSystem() override;
    std::unique_ptr<NavWorld> world_;
};

}  // namespace rt
