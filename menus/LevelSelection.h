// The level list (the arena panel of mission selection): up to three entries open by the
// stored "LevelOpen" (kept in 1..3); an entry loads the scene whose name it passes.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/describe.h"

namespace rt {

class LevelSelection final : public Component {
public:
    static inline std::string levelLoaded;  // the scene this screen loaded last

    std::vector<ObjectRef<GameObject>> levelsContent;  // entries; first child: lock overlay
    int levelOpen = 0;                                 // open entries
    ObjectRef<GameObject> loading;                     // shown while the scene loads
    ObjectRef<GameObject> bg, scroll, btns;            // hidden while it loads
    AssetRef<AudioClip> buttonSound;

    void ChangeScene(std::string sceneName);
    void OnBtnBack();

    void Awake() override;
    void Update() override;

    static void describe(Describe<LevelSelection>& d) {
        d.field<&LevelSelection::levelsContent>("levelsContent");
        d.field<&LevelSelection::levelOpen>("levelOpen");
        d.field<&LevelSelection::loading>("loading");
        d.field<&LevelSelection::bg>("bg");
        d.field<&LevelSelection::scroll>("scroll");
        d.field<&LevelSelection::btns>("btns");
        d.field<&LevelSelection::buttonSound>("buttonSound");
        d.handler<&LevelSelection::ChangeScene>("ChangeScene");
        d.handler<&LevelSelection::OnBtnBack>("OnBtnBack");
        d.staticField<&LevelSelection::levelLoaded>("levelLoaded");
    }
};

}  // namespace rt
