// Fades and locks a whole UI subtree: alpha multiplies every graphic below, interactable
// off disables every button below, blocksRaycasts off lets pointer hits pass through.
#pragma once

#include "platform/core/component.h"
#include "platform/core/describe.h"

namespace rt {

class CanvasGroup final : public Component {
public:
    float alpha = 1;               // 0..1
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;  // this group's values replace those of groups above

    static void describe(Describe<CanvasGroup>& d) {
        d.field<&CanvasGroup::alpha>("alpha");
        d.field<&CanvasGroup::interactable>("interactable");
        d.field<&CanvasGroup::blocksRaycasts>("blocksRaycasts");
        d.field<&CanvasGroup::ignoreParentGroups>("ignoreParentGroups");
    }
};

}  // namespace rt
