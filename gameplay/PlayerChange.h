// The gameplay hero's set-up: of the hero models under the hero, the stored character
// ("SelectedHorse", when owned; else hero 0) is switched on and its skeleton avatar given
// to the hero's animator.
#pragma once

#include <string>
#include <vector>

#include "platform/core/describe.h"

namespace rt {

class PlayerChange final : public Component {
public:
    // The hero set-up of the running gameplay scene (the transformation reads its lists).
    static inline ObjectRef<PlayerChange> instance_playerchange;

    std::vector<ObjectRef<GameObject>> players;  // hero model per character index
    std::vector<std::string> avater;             // skeleton avatar name per character index

    // The character index in use after Start (a stored index without a model falls back to 0).
    int chosen() const { return chosen_; }
    // Switches on players[k] and gives the animator avater[k]; false (logged) when k has no model.
    bool apply(int k);

    void Start() override;
    void OnDestroy() override;

    static void describe(Describe<PlayerChange>& d) {
        d.staticField<&PlayerChange::instance_playerchange>("instance_playerchange");
        d.field<&PlayerChange::players>("players");
        d.field<&PlayerChange::avater>("avater");
    }

private:
    int chosen_ = -1;
};

}  // namespace rt
