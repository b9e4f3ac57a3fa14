// Plane extraction from the combined matrix and box/sphere tests against the six planes.
#include "platform/render/frustum.h"

namespace rt {

Frustum Frustum::fromMatrix(const Mat4& vp) {
    // Row i of the matrix (column-major storage).
    auto row = [&](int i) { return Vec4{vp.m[i], vp.m[4 + i], vp.m[8 + i], vp.m[12 + i]}; };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto plane = [](Vec4 a, Vec4 b, float s) {
        Vec3 n{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z};
        float d = a.w + s * b.w;
        float l = n.length();
        return l > 1e-12f ? Plane{n / l, d / l} : Plane{};
    };
    Frustum f;
    f.planes[0] = plane(r3, r0, 1);
    f.planes[1] = plane(r3, r0, -1);
    f.planes[2] = plane(r3, r1, 1);
    f.planes[3] = plane(r3, r1, -1);
    f.planes[4] = plane(r3, r2, 1);
    f.planes[5] = plane(r3, r2, -1);
    return f;
}

bool Frustum::intersectsBox(Vec3 mn, Vec3 mx) const {
    for (const Plane& p : planes) {
        // The box corner furthest along the plane normal: if even it is outside, the box is.
        Vec3 c{p.normal.x >= 0 ? mx.x : mn.x, p.normal.y >= 0 ? mx.y : mn.y, p.normal.z >= 0 ? mx.z : mn.z};
        if (dot(p.normal, c) + p.d < 0) return false;
    }
    return true;
}

bool Frustum::intersectsSphere(Vec3 c, float r) const {
    for (const Plane& p : planes)
        if (dot(p.normal, c) + p.d < -r) return false;
    return true;
}

void transformBox(const Mat4& m, Vec3 mn, Vec3 mx, Vec3& outMin, Vec3& outMax) {
    // Per axis: the translation plus the extreme contribution of each column (Arvo's method).
    float lo[3] = {m.m[12], m.m[13], m.m[14]}, hi[3] = {m.m[12], m.m[13], m.m[14]};
    const float a[3] = {mn.x, mn.y, mn.z}, b[3] = {mx.x, mx.y, mx.z};
    for (int col = 0; col < 3; ++col)
        for (int r = 0; r < 3; ++r) {
            float e = m.m[col * 4 + r] * a[col], f = m.m[col * 4 + r] * b[col];
            lo[r] += e < f ? e : f;
            hi[r] += e < f ? f : e;
        }
    outMin = {lo[0], lo[1], lo[2]};
    outMax = {hi[0], hi[1], hi[2]};
}

}  // namespace rt
