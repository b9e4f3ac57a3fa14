// The full-screen house interstitial's class-wide state. The main menu clears
// isLoadingScene when it starts; the interstitial reads it for its picture scale.
#pragma once

namespace rt {

struct FullInster_ImageController {
    // Set: the next start of the interstitial shows its picture at 0.8 scale, once.
    static inline bool isLoadingScene = false;
};

}  // namespace rt
