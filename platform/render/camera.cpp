// Camera selection by depth and the view and projection matrices.
#include "platform/render/camera.h"

#include <algorithm>

namespace rt {

namespace {
// Enabled cameras register in one shared list of raw pointers and leave it when disabled or
// destroyed; current() and main() choose from it afresh on each call. Matrices are column-major
// and rebuilt per call from the transform and the shared screen size. Both screen conversions go
// through viewProjection, with pixels counted from the top left and y downwards.
std::vector<Camera*>& cameras() {
    static std::vector<Camera*> v;
    return v;
}
uint64_t enableCounter = 0;
int screenW = 1280, screenH = 720;
}  // namespace

void Camera::OnEnable() {
    // Renewed on every enable, so a camera switched off and on again wins ties of depth.
    enableOrder_ = ++enableCounter;
    auto& v = cameras();
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void Camera::OnDisable() {
    auto& v = cameras();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

Camera::~Camera() { OnDisable(); }

const std::vector<Camera*>& Camera::enabledCameras() { return cameras(); }

Camera* Camera::current() {
    Camera* best = nullptr;
    for (Camera* c : cameras())
        if (!best || c->depth > best->depth || (c->depth == best->depth && c->enableOrder_ > best->enableOrder_)) best = c;
    return best;
}

Camera* Camera::main() {
    Camera* best = nullptr;
    // Depth plays no part among tagged cameras; the latest enabled wins.
    for (Camera* c : cameras())
        if (c->gameObject().CompareTag("MainCamera") && (!best || c->enableOrder_ > best->enableOrder_)) best = c;
    return best ? best : current();
}

void Camera::setScreenSize(int w, int h) {
    // At least 1, as the sizes are divisors in the aspect ratio and in screenPointToRay.
    screenW = std::max(1, w);
    screenH = std::max(1, h);
}
int Camera::screenWidth() { return screenW; }
int Camera::screenHeight() { return screenH; }

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    Quat q = t.rotation();
    Vec3 p = t.position();
    Vec3 r = q * Vec3::right(), u = q * Vec3::up(), f = q * Vec3::forward();
    // GL looks down -z: the camera's forward becomes -z in view space.
    Mat4 v;
    // The rows are the camera's axes, which undoes its rotation, and the last column brings its
    // position to the origin.
    v.m[0] = r.x; v.m[4] = r.y; v.m[8] = r.z;  v.m[12] = -dot(r, p);
    v.m[1] = u.x; v.m[5] = u.y; v.m[9] = u.z;  v.m[13] = -dot(u, p);
    v.m[2] = -f.x; v.m[6] = -f.y; v.m[10] = -f.z; v.m[14] = dot(f, p);
    v.m[3] = 0; v.m[7] = 0; v.m[11] = 0; v.m[15] = 1;
    return v;
}

Mat4 Camera::projectionMatrix(float aspect) const {
    float n = std::max(1e-4f, nearClipPlane);
    // Keeps far beyond near, so the depth range cannot be zero or reversed.
    float f = std::max(n * 1.001f, farClipPlane);
    if (orthographic) {
        float h = orthographicSize;
        return Mat4::ortho(-h * aspect, h * aspect, -h, h, n, f);
    }
    return Mat4::perspective(clamp(fieldOfView, 1.0f, 179.0f), aspect, n, f);
}

Mat4 Camera::viewProjection() const {
    return projectionMatrix(float(screenW) / float(screenH)) * viewMatrix();
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    Mat4 vp = viewProjection();
    const float* m = vp.m;
    float x = m[0] * world.x + m[4] * world.y + m[8] * world.z + m[12];
    float y = m[1] * world.x + m[5] * world.y + m[9] * world.z + m[13];
    float w = m[3] * world.x + m[7] * world.y + m[11] * world.z + m[15];
    float dist = dot(world - transform().position(), transform().forward());
    if (orthographic) w = 1;
    // In perspective, w nears 0 for a point level with the camera; this keeps the division finite.
    // Points behind it still get pixels, so check for a negative dist.
    if (std::fabs(w) < 1e-6f) w = 1e-6f;
    // On a 1280 x 720 screen, x / w = 0.5 and y / w = 0.5 give pixel (960, 180).
    return {(x / w * 0.5f + 0.5f) * float(screenW), (0.5f - y / w * 0.5f) * float(screenH), dist};
}

CameraRay Camera::screenPointToRay(Vec2 s) const {
    Mat4 inv = viewProjection().inverse();
    float nx = s.x / float(screenW) * 2 - 1, ny = 1 - s.y / float(screenH) * 2;
    auto unproject = [&](float z) {
        const float* m = inv.m;
        float x = m[0] * nx + m[4] * ny + m[8] * z + m[12];
        float y = m[1] * nx + m[5] * ny + m[9] * z + m[13];
        float zz = m[2] * nx + m[6] * ny + m[10] * z + m[14];
        float w = m[3] * nx + m[7] * ny + m[11] * z + m[15];
        return Vec3{x, y, zz} / w;
    };
    // The ray runs from the near plane towards the far one, so its origin is not the camera's
    // position.
    Vec3 a = unproject(-1), b = unproject(1);
    return {a, (b - a).normalized()};
}

}  // namespace rt
