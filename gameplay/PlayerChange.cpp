#include "gameplay/PlayerChange.h"

#include "gameplay/Progress.h"
#include "gameplay/ProgressKeys.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace rt {
namespace {

// The animator is found by type name, so the hero set-up does not depend on the
// animation library: any component named "Animator" with an "avatar" field takes it.
void giveAvatar(GameObject& hero, const std::string& avatar) {
    for (auto& c : hero.components()) {
        const TypeInfo* t = c->type();
        if (!t || t->name != "Animator") continue;
        if (const FieldInfo* f = t->field("avatar")) {
            std::string err = f->set(*c, Value(avatar), nullptr);
            if (!err.empty()) Log::warning("PlayerChange: avatar '" + avatar + "' not taken: " + err);
        }
        return;
    }
}

}  // namespace

void PlayerChange::Start() {
    instance_playerchange = this;
    const int stored = Prefs::GetInt(keys::SelectedHorse);
    int k = stored;
    // Only an owned hero is played.
    if (!progress::heroOwned(k)) {
        Log::warning("PlayerChange: hero " + std::to_string(k) + " is not owned; playing hero 0");
        k = 0;
    }
    // A stored index the hero has no model for still gives a visible hero: the first one.
    if (!apply(k)) {
        Log::warning("PlayerChange: using character 0 instead");
        apply(0);
    }
    // The store names the hero on the field, so the large form's way back (which reads
    // "SelectedHorse") returns to it.
    if (chosen_ >= 0 && chosen_ != stored) Prefs::SetInt(keys::SelectedHorse, chosen_);
}

bool PlayerChange::apply(int k) {
    if (!inList(players, k, "PlayerChange", "hero model")) return false;
    if (inList(avater, k, "PlayerChange", "avatar") && !avater[size_t(k)].empty())
        giveAvatar(gameObject(), avater[size_t(k)]);
    setActive(players[size_t(k)], true, "hero model");
    chosen_ = k;
    return true;
}

void PlayerChange::OnDestroy() {
    if (instance_playerchange.get() == this) instance_playerchange.reset();
}

}  // namespace rt
