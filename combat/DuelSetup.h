// Turns a mission into the chained duel when its group switches on: the hero's duel Fighter
// (the free-roam attacks stand down), the hero's "Head"/"Body" boxes, the duel life bars in place
// of the hit-point bar, the large form standing down (the duel's attacks start from the small
// form's idle, so a hero changed mid-duel could neither strike nor react), and the chained-duel
// controller on the mission object, given this duel's fighters, arrow and statement. Missions
// whose group lacks it never see any of these.
#pragma once

#include <vector>

#include "combat/Fighter.h"
#include "combat/HulkTransformManager_AR.h"
#include "platform/core/describe.h"
#include "platform/ui/Text.h"

namespace rt {

class DuelSetup final : public Component {
public:
    ObjectRef<Fighter> fighter;                   // the hero's, disabled in the scene
    std::vector<ObjectRef<GameObject>> switchOn;  // the hero's duel boxes, the life bars ...
    std::vector<ObjectRef<GameObject>> switchOff; // what the duel does not use (the hit-point bar)
    std::vector<ObjectRef<GameObject>> fighters;  // in the order they are fought; the first active
    ObjectRef<GameObject> arrow;                  // carries the TargetPod
    ObjectRef<Text> statement;
    ObjectRef<HulkTransformManager_AR> largeForm;  // the hero's; off for the duel

    void OnEnable() override;

    static void describe(Describe<DuelSetup>& d) {
        d.field<&DuelSetup::fighter>("fighter");
        d.field<&DuelSetup::switchOn>("switchOn");
        d.field<&DuelSetup::switchOff>("switchOff");
        d.field<&DuelSetup::fighters>("fighters");
        d.field<&DuelSetup::arrow>("arrow");
        d.field<&DuelSetup::statement>("statement");
        d.field<&DuelSetup::largeForm>("largeForm");
    }
};

}  // namespace rt
