/*
 * These helpers keep no state of their own: they work on the component or list passed in, the
 * stored preferences and the active scene. Whatever a screen leaves unset is skipped rather than
 * treated as an error.
 */
#include "menus/menu_common.h"

#include <algorithm>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/Button.h"

namespace rt::menus {

void playSound(Component& c, const AssetRef<AudioClip>& clip) {
    if (!clip) return;  // no clip set in the scene: a silent button
    if (auto* src = c.gameObject().GetComponent<AudioSource>()) {
        src->PlayOneShot(clip);
        return;
    }
    Log::warning(std::string(c.typeName()) + ": no audio source on '" + c.gameObject().name + "' for the button sound");
}

int32_t clampStored(std::string_view key, int32_t lo, int32_t hi) {
    int32_t v = Prefs::GetInt(key);
    // With bounds 1 and 5, an absent key reads 0 and is stored as 1, and 9 is stored as 5; 3 is
    // returned without a write.
    int32_t kept = v < lo ? lo : v > hi ? hi : v;
    if (kept != v) Prefs::SetInt(key, kept);
    return kept;
}

void unlockFirst(const std::vector<ObjectRef<GameObject>>& entries, int open) {
    // Zero and negatives are handled before the cast, since size_t(-1) would be huge and unlock
    // the whole list. With 5 entries, open = 7 gives 5.
    const size_t n = open <= 0 ? 0 : std::min(size_t(open), entries.size());
    // Entries from n on are left as the scene set them; nothing here locks one again.
    for (size_t i = 0; i < n; ++i) {
        GameObject* e = entries[i].get();
        if (!e) continue;
        if (auto* b = e->GetComponent<Button>()) b->interactable = true;
        if (GameObject* lock = e->transform().child(0)) lock->SetActive(false);
    }
}

void loadRelative(int offset, const char* who) {
    Scene* s = SceneManager::GetActiveScene();
    if (!s || s->buildIndex < 0) {
        Log::warning(std::string(who) + ": the active scene has no build index; nothing loaded");
        return;
    }
    SceneManager::LoadScene(s->buildIndex + offset);
}

}  // namespace rt::menus
