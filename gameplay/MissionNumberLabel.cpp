/*
 * Each frame turns the shared mission index into a number counted from 1, and rewrites the Text on
 * the same object only when the number or the wording has changed.
 */
#include "gameplay/MissionNumberLabel.h"

#include "gameplay/GameDialogs_AR.h"
#include "gameplay/GlobalScripts.h"
#include "platform/core/object.h"
#include "platform/ui/Text.h"

namespace rt {

void MissionNumberLabel::Update() {
    int index = GlobalScripts::CurrLevelIndex;
    if (wrapAfter >= 0 && index > wrapAfter) index = 0;
    const GameDialogs_AR* d = GameDialogs_AR::instance.get();
    const GameObject* success = d ? d->successPanel.get() : nullptr;
    const bool won = !wonKey.empty() && success && success->activeInHierarchy();
    if (index + 1 == shown_ && won == shownWon_) return;
    Text* t = gameObject().GetComponent<Text>();
    // Leaving before shown_ is updated makes the next frame look for the Text again.
    if (!t) return;
    shown_ = index + 1;
    shownWon_ = won;
    t->setKey(won ? wonKey : key, {{"{n}", std::to_string(shown_)}});
}

}  // namespace rt
