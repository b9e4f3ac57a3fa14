// Whether a cut-scene has the screen and the player no control: an intro or cut-scene camera is
// on, or a sequence has hidden the hero or holds its stick. The hero takes no damage then,
// enemies hold back, and holding Skip runs the scene faster (CutSceneSkip, with its prompt).
#pragma once

#include "platform/core/describe.h"

namespace rt {

class CutScene {
public:
    static bool playing();
};

// Holding the Skip button while a cut-scene plays runs game time kFastForward times faster (the
// cut-scene's own time scales stay as its sequence sets them); `prompt` says so on screen.
class CutSceneSkip final : public Component {
public:
    static constexpr float kFastForward = 8;

    ObjectRef<GameObject> prompt;  // shown while a cut-scene plays

    void Update() override;
    void OnDisable() override;

    static void describe(Describe<CutSceneSkip>& d) { d.field<&CutSceneSkip::prompt>("prompt"); }
};

}  // namespace rt
