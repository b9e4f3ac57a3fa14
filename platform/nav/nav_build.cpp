// Voxelises boxes with Recast and turns the walkable surface into a one-tile Detour mesh.
// Boxes are solid: besides their faces, each one fills the columns it covers, so the
// floor under a thick wall or a parked car is not walkable space.
#include "platform/nav/nav_build.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

namespace rt {

namespace {

struct HfFree { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct ChfFree { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct CsetFree { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PmeshFree { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct DmeshFree { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };

// Largest grid side; beyond it the cell size grows so a huge level cannot exhaust memory.
constexpr int kMaxGridSide = 2048;

void corners(const NavBox& b, Vec3 out[8]) {
    Vec3 h = b.size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        Vec3 l{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        out[i] = b.center + b.rotation * l;
    }
}

// The 12 triangles of a box over its 8 corners (bit 0: +x, bit 1: +y, bit 2: +z).
constexpr int kBoxTris[12][3] = {
    {0, 2, 6}, {0, 6, 4},  // -x
    {1, 5, 7}, {1, 7, 3},  // +x
    {0, 4, 5}, {0, 5, 1},  // -y
    {2, 3, 7}, {2, 7, 6},  // +y
    {0, 1, 3}, {0, 3, 2},  // -z
    {4, 6, 7}, {4, 7, 5},  // +z
};

// Fills every column whose centre lies inside the box with one span from the box's
// bottom to its top, as non-walkable solid. Its top face's own triangles, rasterised
// beside it, decide whether the top is walkable (spans with tops within the merge
// threshold keep the walkable flag).
void fillSolid(rcContext& ctx, rcHeightfield& hf, const NavBox& b, const Vec3 c[8], int mergeThr) {
    Vec3 lo = c[0], hi = c[0];
    for (int i = 1; i < 8; ++i) {
        lo = {std::min(lo.x, c[i].x), std::min(lo.y, c[i].y), std::min(lo.z, c[i].z)};
        hi = {std::max(hi.x, c[i].x), std::max(hi.y, c[i].y), std::max(hi.z, c[i].z)};
    }
    const float cs = hf.cs, ch = hf.ch;
    int x0 = std::max(0, int(std::floor((lo.x - hf.bmin[0]) / cs)));
    int x1 = std::min(hf.width - 1, int(std::floor((hi.x - hf.bmin[0]) / cs)));
    int z0 = std::max(0, int(std::floor((lo.z - hf.bmin[2]) / cs)));
    int z1 = std::min(hf.height - 1, int(std::floor((hi.z - hf.bmin[2]) / cs)));
    // Local coordinates along a vertical line: u(y) = a + k*y with k = R^T * up, per axis.
    Quat inv = b.rotation.inverse();
    Vec3 k = inv * Vec3::up();
    Vec3 h = b.size * 0.5f;
    const float kk[3] = {k.x, k.y, k.z}, hh[3] = {h.x, h.y, h.z};
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            Vec3 p{hf.bmin[0] + (x + 0.5f) * cs, 0.0f, hf.bmin[2] + (z + 0.5f) * cs};
            Vec3 a = inv * (p - b.center);
            const float aa[3] = {a.x, a.y, a.z};
            float ylo = -1e30f, yhi = 1e30f;
            bool inside = true;
            for (int i = 0; i < 3 && inside; ++i) {
                if (std::fabs(kk[i]) < 1e-6f) {
                    inside = std::fabs(aa[i]) <= hh[i];
                    continue;
                }
                float t0 = (-hh[i] - aa[i]) / kk[i], t1 = (hh[i] - aa[i]) / kk[i];
                if (t0 > t1) std::swap(t0, t1);
                ylo = std::max(ylo, t0);
                yhi = std::min(yhi, t1);
                inside = ylo <= yhi;
            }
            if (!inside) continue;
            int smin = int(std::floor((ylo - hf.bmin[1]) / ch));
            int smax = int(std::ceil((yhi - hf.bmin[1]) / ch));
            smin = std::clamp(smin, 0, RC_SPAN_MAX_HEIGHT - 1);
            smax = std::clamp(smax, smin + 1, RC_SPAN_MAX_HEIGHT);
            rcAddSpan(&ctx, hf, x, z, (unsigned short)smin, (unsigned short)smax, RC_NULL_AREA, mergeThr);
        }
}

}  // namespace

uint64_t navGeometryHash(const std::vector<NavBox>& boxes, const NavBuildSettings& s) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    auto mix = [&](const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) { h ^= b[i]; h *= 1099511628211ull; }
    };
    for (const NavBox& b : boxes) {
        mix(&b.center, sizeof b.center);
        mix(&b.size, sizeof b.size);
        mix(&b.rotation, sizeof b.rotation);
        unsigned char w = b.walkable;
        mix(&w, 1);
    }
    const float f[] = {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.maxClimb, s.maxSlope};
    mix(f, sizeof f);
    return h;
}

bool buildNavMeshData(const std::vector<NavBox>& boxes, const NavBuildSettings& s, NavMeshData& out, std::string& err) {
    out = {};
    std::vector<Vec3> verts;
    verts.reserve(boxes.size() * 8);
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    bool anyWalkable = false;
    for (const NavBox& b : boxes) {
        if (!(b.size.x > 0 && b.size.y > 0 && b.size.z > 0)) continue;  // flat or inverted boxes add nothing
        Vec3 c[8];
        corners(b, c);
        for (Vec3 v : c) {
            lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
            hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
        }
        anyWalkable |= b.walkable;
    }
    if (!anyWalkable) {
        err = "no walkable box (floors need NavGeometry with walkable set)";
        return false;
    }

    rcConfig cfg{};
    cfg.cs = std::max(s.cellSize, 0.01f);
    cfg.ch = std::max(s.cellHeight, 0.01f);
    float side = std::max(hi.x - lo.x, hi.z - lo.z);
    if (side / cfg.cs > kMaxGridSide) cfg.cs = side / kMaxGridSide;
    cfg.walkableSlopeAngle = s.maxSlope;
    cfg.walkableHeight = std::max(3, int(std::ceil(s.agentHeight / cfg.ch)));
    cfg.walkableClimb = std::max(0, int(std::floor(s.maxClimb / cfg.ch)));
    cfg.walkableRadius = std::max(0, int(std::ceil(s.agentRadius / cfg.cs)));
    cfg.maxEdgeLen = int(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;     // cells: islands smaller than this are dropped
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    // Headroom above the highest top so its walkable surface has clearance.
    const float bmin[3] = {lo.x - cfg.cs, lo.y - cfg.ch, lo.z - cfg.cs};
    const float bmax[3] = {hi.x + cfg.cs, hi.y + s.agentHeight + cfg.ch, hi.z + cfg.cs};
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    std::unique_ptr<rcHeightfield, HfFree> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        err = "could not allocate the voxel grid";
        return false;
    }

    // Walkable boxes first, obstacles after: a span merged into a higher one takes the
    // walkable flag of either when their tops meet, so an obstacle added later caps the
    // floor under it with its own (non-walkable) top.
    for (int pass = 0; pass < 2; ++pass) {
        for (const NavBox& b : boxes) {
            if (b.walkable != (pass == 0)) continue;
            if (!(b.size.x > 0 && b.size.y > 0 && b.size.z > 0)) continue;
            Vec3 c[8];
            corners(b, c);
            float v[8 * 3];
            for (int i = 0; i < 8; ++i) { v[i * 3] = c[i].x; v[i * 3 + 1] = c[i].y; v[i * 3 + 2] = c[i].z; }
            int tris[12 * 3];
            for (int t = 0; t < 12; ++t) {
                int i0 = kBoxTris[t][0], i1 = kBoxTris[t][1], i2 = kBoxTris[t][2];
                // Wind each face outwards whatever the box's handedness after rotation.
                Vec3 n = cross(c[i1] - c[i0], c[i2] - c[i0]);
                Vec3 mid = (c[i0] + c[i1] + c[i2]) / 3.0f;
                if (dot(n, mid - b.center) < 0) std::swap(i1, i2);
                tris[t * 3] = i0; tris[t * 3 + 1] = i1; tris[t * 3 + 2] = i2;
            }
            unsigned char areas[12] = {};
            if (b.walkable) rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, v, 8, tris, 12, areas);
            fillSolid(ctx, *hf, b, c, cfg.walkableClimb);
            if (!rcRasterizeTriangles(&ctx, v, 8, tris, areas, 12, *hf, cfg.walkableClimb)) {
                err = "rasterising failed";
                return false;
            }
        }
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    std::unique_ptr<rcCompactHeightfield, ChfFree> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
        err = "compacting the voxel grid failed";
        return false;
    }
    hf.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        err = "building regions failed";
        return false;
    }
    std::unique_ptr<rcContourSet, CsetFree> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        err = "tracing contours failed";
        return false;
    }
    std::unique_ptr<rcPolyMesh, PmeshFree> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        err = "building polygons failed";
        return false;
    }
    std::unique_ptr<rcPolyMeshDetail, DmeshFree> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        err = "building the detail mesh failed";
        return false;
    }
    if (pmesh->npolys == 0) {
        err = "the walkable boxes leave no walkable area (too small, too steep or covered)";
        return false;
    }
    if (pmesh->nverts >= 0xffff) {
        err = "the mesh has too many vertices for one tile";
        return false;
    }
    // The default query filter passes only polygons with a flag set.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = 1;

    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.maxClimb;
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) {
        err = "creating the mesh data failed";
        return false;
    }
    out.bytes.assign(data, data + size);
    out.polygons = pmesh->npolys;
    dtFree(data);
    return true;
}

}  // namespace rt
