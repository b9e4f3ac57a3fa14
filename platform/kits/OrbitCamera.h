// The third-person camera: it orbits a pivot above the character, turned by the right stick or
// by the mouse while its right button is held, pulls in towards the pivot when a wall would come
// between, and eases after the character each frame once everything has moved.
#pragma once

#include <string>
#include <vector>

#include "platform/core/describe.h"

namespace rt {

class OrbitCamera final : public Component {
public:
    ObjectRef<GameObject> target;        // nothing to orbit: the camera stays where it is
    Vec3 pivotOffset{0, 1.5f, 0};        // m above the target's origin: the point looked at
    float distance = 4.5f;               // m from the pivot when nothing is in the way
    float minDistance = 0.6f;            // m, the closest a wall may push the camera in
    float yaw = 0;                       // degrees about world up (0 looks along +z)
    float pitch = 15;                    // degrees; positive looks down on the character
    float minPitch = -25, maxPitch = 70;
    float stickSpeed = 160;              // degrees/s at a full push of the right stick
    float mouseSensitivity = 0.25f;      // degrees per pixel while the right mouse button is held
    bool invertY = false;
    float collisionRadius = 0.25f;       // m, the camera's own size against walls
    std::vector<std::string> ignoreLayers{"Player", "Enemy", "Hitbox", "Ignore Raycast", "UI", "Trigger"};
    float followSharpness = 14;          // 1/s: share of the gap to the target closed per second
    float zoomOutSharpness = 6;          // 1/s: how fast the camera backs out again after a wall
    bool startBehindTarget = true;       // yaw starts at the target's facing
    // Who the target fights (empty when none): the orbit turns so it stays in view, over the
    // target's shoulder for kFrameSeconds after each exchange (frame()), or side-on to both for
    // as long as sideOn is set.
    ObjectRef<GameObject> opponent;
    bool sideOn = false;
    void frame(GameObject* o) {
        opponent = o;
        frameLeft_ = kFrameSeconds;
    }
    static constexpr float kFrameSeconds = 2.5f;
    static constexpr float kOpponentRange = 6;     // m: an opponent further off is not framed
    static constexpr float kShoulderDegrees = 35;  // the opponent this far off the camera's line past the target
    static constexpr float kFrameSharpness = 2.5f; // 1/s: share of the yaw gap closed while framing
    static constexpr float kCrampedShare = 0.3f;   // pulled in below this share of the distance: swing round
    static constexpr float kClearShare = 0.75f;    // ...and keep swinging until this share is clear (or no side is clearer)
    static constexpr float kProbeDegrees = 30;     // how far round the clearer side is looked for
    static constexpr float kSwingSpeed = 120;      // degrees/s

    // Places the camera where it wants to be now, without easing (after a teleport).
    void snap() { placed_ = false; }
    void setAngles(float yawDegrees, float pitchDegrees);
    // A jolt of a heavy blow: the camera trembles up to `metres` off its place, dying out over
    // `seconds` of game time (a stronger shake replaces a weaker one).
    void shake(float metres, float seconds);
    // The mask of layers walls are looked for on.
    int collisionMask() const;

    void Start() override;
    void LateUpdate() override;

    static void describe(Describe<OrbitCamera>& d) {
        d.field<&OrbitCamera::target>("target");
        d.field<&OrbitCamera::pivotOffset>("pivotOffset");
        d.field<&OrbitCamera::distance>("distance");
        d.field<&OrbitCamera::minDistance>("minDistance");
        d.field<&OrbitCamera::yaw>("yaw");
        d.field<&OrbitCamera::pitch>("pitch");
        d.field<&OrbitCamera::minPitch>("minPitch");
        d.field<&OrbitCamera::maxPitch>("maxPitch");
        d.field<&OrbitCamera::stickSpeed>("stickSpeed");
        d.field<&OrbitCamera::mouseSensitivity>("mouseSensitivity");
        d.field<&OrbitCamera::invertY>("invertY");
        d.field<&OrbitCamera::collisionRadius>("collisionRadius");
        d.field<&OrbitCamera::ignoreLayers>("ignoreLayers");
        d.field<&OrbitCamera::followSharpness>("followSharpness");
        d.field<&OrbitCamera::zoomOutSharpness>("zoomOutSharpness");
        d.field<&OrbitCamera::startBehindTarget>("startBehindTarget");
        d.handler<&OrbitCamera::snap>("snap");
    }

private:
    void frameOpponent(const GameObject& t, float dt);
    float wantedDistance() const;
    float clearance(float yawDegrees, float far) const;  // m the camera can stand back along that yaw
    Vec3 pivot_;
    float frameLeft_ = 0;  // s the opponent is still framed over the shoulder
    float shakeAmp_ = 0, shakeLeft_ = 0, shakeLength_ = 0;
    float current_ = 0;  // m from the pivot now
    bool placed_ = false;
    bool swinging_ = false;  // swinging round from a wall, until kClearShare of the distance is clear
    int mask_ = -1;
};

}  // namespace rt
