// One place that knows every folder's register function; folders not in this build are skipped.
#include "app/register_all.h"

#if defined(RT_HAVE_RENDER) && __has_include("platform/render/register.h")
#include "platform/render/register.h"
#define RT_REG_RENDER 1
#endif
#if defined(RT_HAVE_UI) && __has_include("platform/ui/register.h")
#include "platform/ui/register.h"
#define RT_REG_UI 1
#endif
#if defined(RT_HAVE_AUDIO) && __has_include("platform/audio/register.h")
#include "platform/audio/register.h"
#define RT_REG_AUDIO 1
#endif
#if defined(RT_HAVE_INPUT) && __has_include("platform/input/register.h")
#include "platform/input/register.h"
#define RT_REG_INPUT 1
#endif
#if defined(RT_HAVE_PHYSICS) && __has_include("platform/physics/register.h")
#include "platform/physics/register.h"
#define RT_REG_PHYSICS 1
#endif
#if defined(RT_HAVE_NAV) && __has_include("platform/nav/register.h")
#include "platform/nav/register.h"
#define RT_REG_NAV 1
#endif
#if defined(RT_HAVE_ANIM) && __has_include("platform/anim/register.h")
#include "platform/anim/register.h"
#define RT_REG_ANIM 1
#endif
#if defined(RT_HAVE_KITS) && __has_include("platform/kits/register.h")
#include "platform/kits/register.h"
#define RT_REG_KITS 1
#endif
#if defined(RT_HAVE_GAMEPLAY) && __has_include("gameplay/register.h")
#include "gameplay/register.h"
#define RT_REG_GAMEPLAY 1
#endif
#if defined(RT_HAVE_MENUS) && __has_include("menus/register.h")
#include "menus/register.h"
#define RT_REG_MENUS 1
#endif
#if defined(RT_HAVE_MISSIONS) && __has_include("missions/register.h")
#include "missions/register.h"
#define RT_REG_MISSIONS 1
#endif
#if defined(RT_HAVE_COMBAT) && __has_include("combat/register.h")
#include "combat/register.h"
#define RT_REG_COMBAT 1
#endif
#if defined(RT_HAVE_STARTUP) && __has_include("startup/register.h")
#include "startup/register.h"
#define RT_REG_STARTUP 1
#endif

#ifdef RT_HAVE_AUDIO
#include "platform/audio/audio.h"
#endif
#ifdef RT_HAVE_INPUT
#include "platform/input/input_system.h"
#endif
#if defined(RT_HAVE_PHYSICS) && __has_include("platform/physics/physics_system.h")
#include "platform/physics/physics_system.h"
#define RT_SYS_PHYSICS 1
#endif
#if defined(RT_HAVE_NAV) && __has_include("platform/nav/nav_system.h")
#include "platform/nav/nav_system.h"
#define RT_SYS_NAV 1
#endif
#if defined(RT_HAVE_ANIM) && __has_include("platform/anim/anim_system.h")
#include "platform/anim/anim_system.h"
#define RT_SYS_ANIM 1
#endif
#include "platform/core/engine.h"

// What connectServices ties together.
#ifdef RT_HAVE_UI
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#endif
#ifdef RT_HAVE_AUDIO
#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#endif
#ifdef RT_HAVE_INPUT
#include "platform/input/input.h"
#endif
#ifdef RT_HAVE_RENDER
#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#endif
#ifdef RT_HAVE_ANIM
#include "platform/anim/animator.h"
#include "platform/anim/humanoid_rig.h"
#endif
#ifdef RT_HAVE_COMBAT
#include "combat/AnimatorCalls.h"
#endif
#include "platform/core/assets.h"
#include "platform/core/log.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace rt::app {

void installSystems() {
#ifdef __GLIBC__
    // Blocks of 128 KB and more are mapped on their own and handed back when freed. glibc
    // raises that bound after each large free (the glyph atlas build, the music synthesis, a
    // window's first targets), after which such blocks stay in the heap for good: about 2 MB
    // more resident through play for nothing (frames allocate nothing).
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    // Frame order among services: input first (edges of this frame), then physics,
    // navigation, animation and sound, as the engine calls their steps.
#ifdef RT_HAVE_INPUT
    static InputSystem input;
    Engine::addSystem(&input);
#endif
#ifdef RT_SYS_PHYSICS
    static PhysicsSystem physics;
    Engine::addSystem(&physics);
#endif
#ifdef RT_SYS_NAV
    Engine::addSystem(&NavSystem::get());
#endif
#ifdef RT_SYS_ANIM
    static AnimSystem anim;
    Engine::addSystem(&anim);
#endif
#ifdef RT_HAVE_AUDIO
    static AudioSystem audio;
    Engine::addSystem(&audio);
#endif
}

void registerAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
#ifdef RT_REG_RENDER
    registerRenderTypes();
#endif
#ifdef RT_REG_UI
    registerUiTypes();
#endif
#ifdef RT_REG_AUDIO
    registerAudioTypes();
#endif
#ifdef RT_REG_INPUT
    registerInputTypes();
#endif
#ifdef RT_REG_PHYSICS
    registerPhysicsTypes();
#endif
#ifdef RT_REG_NAV
    registerNavTypes();
#endif
#ifdef RT_REG_ANIM
    registerAnimTypes();
#endif
#ifdef RT_REG_KITS
    registerKitsTypes();
#endif
#ifdef RT_REG_GAMEPLAY
    registerGameplayTypes();
#endif
#ifdef RT_REG_MENUS
    registerMenusTypes();
#endif
#ifdef RT_REG_MISSIONS
    registerMissionsTypes();
#endif
#ifdef RT_REG_COMBAT
    registerCombatTypes();
#endif
#ifdef RT_REG_STARTUP
    registerStartupTypes();
#endif
}

// Ties the services to each other where none may depend on the other: button clicks make a
// sound, the on-screen stick drives the movement axes, floating bars follow the camera.
void connectServices() {
#if defined(RT_HAVE_COMBAT) && defined(RT_HAVE_ANIM)
    // Hits and deaths play on the character's animator.
    AnimatorCalls::onTrigger = [](GameObject& o, std::string_view t) {
        if (auto* a = o.GetComponent<Animator>()) a->SetTrigger(t);
    };
    AnimatorCalls::onInteger = [](GameObject& o, std::string_view n, int v) {
        if (auto* a = o.GetComponent<Animator>()) a->SetInteger(n, v);
    };
#endif
#if defined(RT_HAVE_ANIM) && defined(RT_HAVE_RENDER)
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
#endif
#if defined(RT_HAVE_UI) && defined(RT_HAVE_AUDIO)
    Button::clickSound = [](const std::string& clip) {
        if (clip.empty()) return;
        std::string err;
        auto c = Assets::load<AudioClip>(clip, err);
        if (!c) { Log::warning("button sound '" + clip + "': " + err); return; }
        Vec3 at;
#ifdef RT_HAVE_RENDER
        if (Camera* cam = Camera::main()) at = cam->transform().position();
#endif
        Audio::playClipAtPoint(c, at, 1.0f);
    };
#endif
#if defined(RT_HAVE_UI) && defined(RT_HAVE_INPUT)
    Joystick::axesChanged = [](float h, float v) {
        Input::injectAxis("Horizontal", h);
        Input::injectAxis("Vertical", v);
    };
#endif
#if defined(RT_HAVE_UI) && defined(RT_HAVE_RENDER)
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
#endif
}

}  // namespace rt::app
