#include "platform/kits/register.h"

#include "platform/core/describe.h"
#include "platform/kits/FollowCamera.h"

namespace rt {

void registerKitsTypes() { Registry::add<FollowCamera>("FollowCamera"); }

}  // namespace rt
