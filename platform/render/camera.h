// Cameras: perspective (or orthographic) views of the scene. Of the enabled cameras on active
// objects, the one with the highest depth renders; on equal depth the one enabled last wins,
// so switching a cut-scene camera on takes over the view and switching it off hands it back.
#pragma once

#include <array>
#include <vector>

#include "platform/core/describe.h"
#include "platform/core/object.h"

namespace rt {

enum class CameraClear { Skybox, SolidColor };
template <> struct EnumNames<CameraClear> {
    static constexpr std::array<const char*, 2> names{"Skybox", "SolidColor"};
};

struct CameraRay {
    Vec3 origin;
    Vec3 direction;  // unit
};

class Camera final : public Component {
public:
    float fieldOfView = 60;         // vertical, degrees
    float nearClipPlane = 0.3f;     // metres, > 0
    float farClipPlane = 1000;      // metres, > near
    CameraClear clearFlags = CameraClear::Skybox;  // sky gradient of RenderSettings, or clearColor
    Color clearColor{0.19f, 0.30f, 0.47f, 1};
    float depth = 0;                // higher draws on top: the highest one renders
    bool orthographic = false;
    float orthographicSize = 5;     // half the view height, metres

    // The camera that renders now, or null.
    static Camera* current();
    // The enabled camera tagged "MainCamera" (sound position, world-to-screen), else current().
    static Camera* main();
    static const std::vector<Camera*>& enabledCameras();

    // The window the cameras project to, in pixels (set by the screen each frame; 1280x720 headless).
    static void setScreenSize(int width, int height);
    static int screenWidth();
    static int screenHeight();

    // World to view space: the camera looks along its forward (+z), right is +x, up is +y.
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    Mat4 viewProjection() const;  // for the current screen size
    // Screen pixels from the top-left; z is the distance in front of the camera (negative behind).
    Vec3 worldToScreenPoint(Vec3 world) const;
    CameraRay screenPointToRay(Vec2 screen) const;

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

    static void describe(Describe<Camera>& d) {
        d.field<&Camera::fieldOfView>("fieldOfView");
        d.field<&Camera::nearClipPlane>("nearClipPlane");
        d.field<&Camera::farClipPlane>("farClipPlane");
        d.field<&Camera::clearFlags>("clearFlags");
        d.field<&Camera::clearColor>("clearColor");
        d.field<&Camera::depth>("depth");
        d.field<&Camera::orthographic>("orthographic");
        d.field<&Camera::orthographicSize>("orthographicSize");
    }

private:
    uint64_t enableOrder_ = 0;
};

}  // namespace rt
