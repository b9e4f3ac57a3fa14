// One place that knows every folder's register function.
#include "app/register_all.h"

#ifdef RT_HAVE_RENDER
#include "platform/render/register.h"
#endif
#ifdef RT_HAVE_UI
#include "platform/ui/register.h"
#endif
#ifdef RT_HAVE_AUDIO
#include "platform/audio/register.h"
#endif
#ifdef RT_HAVE_INPUT
#include "platform/input/register.h"
#endif
#ifdef RT_HAVE_PHYSICS
#include "platform/physics/register.h"
#endif
#ifdef RT_HAVE_GAMEPLAY
#include "gameplay/register.h"
#endif

namespace rt::app {

void registerAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
#ifdef RT_HAVE_RENDER
    registerRenderTypes();
#endif
#ifdef RT_HAVE_UI
    registerUiTypes();
#endif
#ifdef RT_HAVE_AUDIO
    registerAudioTypes();
#endif
#ifdef RT_HAVE_INPUT
    registerInputTypes();
#endif
#ifdef RT_HAVE_PHYSICS
    registerPhysicsTypes();
#endif
#ifdef RT_HAVE_GAMEPLAY
    registerGameplayTypes();
#endif
}

}  // namespace rt::app
