// Whether a cut-scene has the screen and the player no control: an intro or cut-scene camera is
// on (a following one, or any drawn over the gameplay camera), or a sequence has hidden the hero or holds its stick. The hero takes no damage then,
// enemies hold back, the play HUD steps aside and holding Skip runs the scene faster (CutSceneSkip).
#pragma once

#include <vector>

#include "platform/core/describe.h"

namespace rt {

class CanvasGroup;

class CutScene {
public:
    static bool playing();
};

// While a cut-scene plays: the `hide` objects (the play HUD, the start button) are unseen and out
// of reach of pointers and keys, without being switched off, so whatever switches them by the
// mission's rules still does; `prompt` says that holding Skip runs game time kFastForward times
// faster (the cut-scene's own time scales stay as its sequence sets them). A Skip press that a
// menu took (Submit on a panel's focused button) does not skip until it is let go and pressed again.
class CutSceneSkip final : public Component {
public:
    static constexpr float kFastForward = 8;

    ObjectRef<GameObject> prompt;             // shown while a cut-scene plays
    std::vector<ObjectRef<GameObject>> hide;  // stepped aside while a cut-scene plays

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

    static void describe(Describe<CutSceneSkip>& d) {
        d.field<&CutSceneSkip::prompt>("prompt");
        d.field<&CutSceneSkip::hide>("hide");
    }

private:
    void setHidden(bool on);

    std::vector<ObjectRef<CanvasGroup>> groups_;  // our own group on each `hide` object
    bool hidden_ = false;
    bool armed_ = false;  // the Skip held now was pressed during a cut-scene, and no menu took it
};

}  // namespace rt
