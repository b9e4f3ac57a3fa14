// Requests to the app's own host activity (advertisements, customer service, privacy and
// more-games pages). Fire and forget: a failed call is logged by the host and the caller
// carries on with its next step, so no game flow ever stops on it.
#pragma once

#include <string_view>

namespace rt {

struct HostActivity {
    // Asks the activity to run `method`; true when the host took it.
    static bool Call(std::string_view method);
    // "ShowAD": the gameplay scene asks for an advertisement at set-up, every 30 s of
    // play, on pause, on the restart, menu and next requests, and on each result.
    static bool ShowAD() { return Call("ShowAD"); }
};

}  // namespace rt
