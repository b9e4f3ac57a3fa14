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

namespace rt::app {

void installSystems() {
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

}  // namespace rt::app
