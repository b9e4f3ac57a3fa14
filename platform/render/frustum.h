// View-frustum culling: the renderer skips objects whose world box lies outside the camera's view.
#pragma once

#include "platform/core/math.h"

namespace rt {

struct Plane {
    Vec3 normal;    // unit, pointing into the frustum
    float d = 0;    // dot(normal, p) + d >= 0 for points inside
};

struct Frustum {
    Plane planes[6];  // left, right, bottom, top, near, far

    // Planes of projection * view (OpenGL clip space, -w <= x, y, z <= w).
    static Frustum fromMatrix(const Mat4& viewProjection);
    // Conservative: true for every box that touches the frustum (and a few near its corners).
    bool intersectsBox(Vec3 min, Vec3 max) const;
    bool intersectsSphere(Vec3 centre, float radius) const;
};

// The world box around an object-space box under a transform.
void transformBox(const Mat4& m, Vec3 min, Vec3 max, Vec3& outMin, Vec3& outMax);

}  // namespace rt
