// Builds Detour navigation mesh data from boxes with Recast (private to platform/nav).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/nav/nav_mesh.h"

namespace rt {

struct NavMeshData {
    std::vector<unsigned char> bytes;  // one Detour tile, ready for dtNavMesh::init
    int polygons = 0;
};

// The crowd's avoidance qualities Low, Medium, Good, High (NavMeshAgent.obstacleAvoidance):
// the adaptive sampling's divisions, rings and depth; more velocity samples cost more.
struct AvoidanceShape {
    unsigned char divs, rings, depth;
};
inline constexpr AvoidanceShape kAvoidanceShapes[4] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
inline constexpr float kAvoidanceVelocityBias = 0.5f;

// False with err set when the boxes give no walkable area or a build step fails.
bool buildNavMeshData(const std::vector<NavBox>& boxes, const NavBuildSettings& s, NavMeshData& out, std::string& err);

// A hash of everything a build reads: the boxes and the build settings.
uint64_t navGeometryHash(const std::vector<NavBox>& boxes, const NavBuildSettings& s);

}  // namespace rt
