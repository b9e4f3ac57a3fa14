// The host-activity calls of the game, on top of the desktop host stand-in.
#include "gameplay/HostActivity.h"

#include "platform/host/host.h"

namespace rt {

bool HostActivity::Call(std::string_view method) {
    // The host logs the call and any failure itself; nothing here waits for an answer.
    return Host::Call(method);
}

}  // namespace rt
