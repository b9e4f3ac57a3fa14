// One place that knows every folder's register function and the services installed in the frame.
#include "app/register_all.h"

#include "platform/anim/humanoid_rig.h"
#include "platform/anim/register.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/register.h"
#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/kits/register.h"
#include "platform/nav/nav_system.h"
#include "platform/nav/register.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/register.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/register.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/register.h"
#include "combat/register.h"
#include "gameplay/register.h"
#include "menus/register.h"
#include "missions/register.h"
#include "startup/register.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace rt::app {

void installSystems() {
#ifdef __GLIBC__
    // Blocks of 128 KB and more are mapped on their own and handed back when freed. glibc
    // raises that bound after each large free (the glyph atlas build, an effect being made, a
    // window's first targets), after which such blocks stay in the heap for good: about 2 MB
    // more resident through play for nothing (frames allocate nothing).
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    // Frame order among services: input first (edges of this frame), then physics,
    // navigation and sound, as the engine calls their steps (animation adds itself when its
    // types register).
    static InputSystem input;
    Engine::addSystem(&input);
    static PhysicsSystem physics;
    Engine::addSystem(&physics);
    Engine::addSystem(&NavSystem::get());
    static AudioSystem audio;
    Engine::addSystem(&audio);
}

void registerAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    registerRenderTypes();
    registerUiTypes();
    registerAudioTypes();
    registerPhysicsTypes();
    registerNavTypes();
    registerAnimTypes();
    registerKitsTypes();
    registerGameplayTypes();
    registerMenusTypes();
    registerMissionsTypes();
    registerCombatTypes();
    registerStartupTypes();
}

// Ties the services to each other where none may depend on the other: button clicks make a
// sound, the on-screen stick drives the movement axes, floating bars follow the camera.
void connectServices() {
    // A humanoid's body segments are drawn as the meshes and materials the rig names.
    HumanoidRig::onBuilt = [](HumanoidRig& rig) {
        for (const auto& seg : rig.segments()) {
            GameObject* o = seg.shape.get();
            if (!o || o->GetComponent<MeshRenderer>()) continue;
            auto* mr = o->AddComponent<MeshRenderer>();
            mr->mesh = seg.mesh;
            if (!seg.material.empty()) mr->materials = {Assets::ref<Material>(seg.material)};
        }
        // One soft shadow under the whole figure, not one per body part.
        if (!rig.gameObject().GetComponent<BlobShadow>()) rig.gameObject().AddComponent<BlobShadow>();
    };
    Button::clickSound = [](const std::string& clip) {
        if (clip.empty()) return;
        std::string err;
        auto c = Assets::load<AudioClip>(clip, err);
        if (!c) { Log::warning("button sound '" + clip + "': " + err); return; }
        Vec3 at;
        if (Camera* cam = Camera::main()) at = cam->transform().position();
        Audio::playClipAtPoint(c, at, 1.0f);
    };
    Joystick::axesChanged = [](float h, float v) {
        Input::injectAxis("Horizontal", h);
        Input::injectAxis("Vertical", v);
    };
    Canvas::worldToScreen = [](Vec3 world, Vec2& pixel, float& pixelsPerMetre) {
        Camera* cam = Camera::main();
        if (!cam) return false;
        Vec3 p = cam->worldToScreenPoint(world);
        if (p.z <= 0) return false;
        Vec3 q = cam->worldToScreenPoint(world + cam->transform().up());
        pixel = {p.x, p.y};
        pixelsPerMetre = Vec2{q.x - p.x, q.y - p.y}.length();
        return true;
    };
}

}  // namespace rt::app
