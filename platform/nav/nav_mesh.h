// The level's walkable surface as game code sees it: the boxes it is built from,
// the build settings, and queries for the nearest walkable point and for paths.
// The mesh itself is owned by NavSystem (nav_system.h) and built when first needed.
#pragma once

#include <limits>
#include <vector>

#include "platform/core/math.h"

namespace rt {

// One box of static level geometry in world space. Floors and ramps are walkable
// boxes; walls and props are obstacles: they block, and their tops are not walked on.
struct NavBox {
    Vec3 center;
    Vec3 size{1, 1, 1};     // full edge lengths, m
    Quat rotation;          // a ramp is a box tilted about a horizontal axis
    bool walkable = false;  // the top may be walked on where it is no steeper than maxSlope
};

// How the mesh is built and agents are placed; read at the next build.
struct NavBuildSettings {
    float cellSize = 0.2f;       // m, horizontal voxel size; smaller is finer and slower
    float cellHeight = 0.1f;     // m, vertical voxel size
    float agentRadius = 0.5f;    // m, the walkable area keeps this far from walls and edges
    float agentHeight = 2.0f;    // m, headroom needed to walk under something
    float maxClimb = 0.4f;       // m, the highest step walked up
    float maxSlope = 45.0f;      // degrees, the steepest walkable slope
    int maxAgents = 128;         // crowd capacity, fixed at build: a mission fields a few dozen agents;
                                 // crowd stress benches raise it (Detour keeps ~1.7 KB per slot)
    float maxAgentRadius = 2.0f; // m, larger agent radii are clamped to this
    Vec3 placementExtents{2, 4, 2};     // m, half-extents searched when an agent is placed or warped
    Vec3 destinationExtents{3, 10, 3};  // m, half-extents searched around a destination
};

struct NavMeshHit {
    Vec3 position;  // the point on the mesh
    float distance = std::numeric_limits<float>::infinity();  // m, from the point asked about
    bool hit = false;
};

enum class NavMeshPathStatus { Complete, Partial, Invalid };

struct NavMeshPath {
    std::vector<Vec3> corners;  // from the start to the end of the path, on the mesh
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;  // Partial: the end is the nearest reachable point
    float length() const;       // m, along the corners
};

class NavMesh {
public:
    // The nearest point of the mesh within maxDistance (m) of point. False when there
    // is none or no mesh can be built.
    static bool SamplePosition(Vec3 point, NavMeshHit& hit, float maxDistance);
    // The shortest path between the points, both first moved to the nearest point of the
    // mesh (within the destination extents). False, with status Invalid, when either end
    // is off the mesh; a reachable part of the way gives status Partial.
    static bool CalculatePath(Vec3 from, Vec3 to, NavMeshPath& path);
    // True when a mesh exists (built now if the geometry changed since the last build).
    static bool available();
};

}  // namespace rt
