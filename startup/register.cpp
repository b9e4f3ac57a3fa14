// The start-up layer's types, one line each.
#include "startup/register.h"

#include "gameplay/AGameUtils.h"
#include "platform/core/describe.h"
#include "startup/Brisaltlocal.h"
#include "startup/FuLLInster_ImageSaver.h"
#include "startup/LoadingBarSweep.h"
#include "startup/StartupConfig.h"

namespace rt {

void registerStartupTypes() {
    StartupConfig::applyDefault();
    Registry::add<Brisaltlocal>("Brisaltlocal");
    Registry::add<LoadingBarSweep>("LoadingBarSweep");
    Registry::add<FuLLInster_ImageSaver>("FuLLInster_ImageSaver");
}

}  // namespace rt
