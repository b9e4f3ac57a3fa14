// The camera-range zone.
#include "missions/camracontrol.h"

#include "missions/hero_contact.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"

namespace rt {

void camracontrol::OnTriggerEnter(Collider& other) {
    if (!isHeroCollider(&other)) return;
    GameObject* holder = Camra.get();
    if (!holder) return;
    Camera* cam = holder->GetComponent<Camera>();
    if (!cam) {
        Log::warning("camracontrol: '" + holder->name + "' has no camera");
        return;
    }
    // Two separate tests, not an else: with both flags set, 50 is written first and 100 replaces
    // it; with neither set, the camera keeps its current range.
    if (inner) cam->farClipPlane = kInnerFar;
    if (outer) cam->farClipPlane = kOuterFar;
}

}  // namespace rt
