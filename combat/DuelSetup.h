// Turns a mission into the chained duel when its group switches on: the hero's duel Fighter
// (the free-roam attacks stand down), the hero's "Head"/"Body" boxes, the duel life bars in place
// of the hit-point bar, the large form standing down (the duel's attacks start from the small
// form's idle, so a hero changed mid-duel could neither strike nor react), and the chained-duel
// controller on the mission object, given this duel's fighters, arrow and statement. Missions
// whose group lacks it never see any of these. Fought from the level list, it stages arena k
// (GlobalScripts.CurrArena) instead: that arena's place and its own fighters, the hero on its
// "HeroSpot", with the arena's own opening shot in place of the mission's (`missionOnly` off).
#pragma once

#include <vector>

#include "combat/Fighter.h"
#include "combat/HulkTransformManager_AR.h"
#include "platform/core/describe.h"
#include "platform/ui/DeviceShown.h"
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
    // The controls hint and its words in an arena, which offers no spray and no large form.
    ObjectRef<InputPrompt> hint;
    std::string arenaKeyboard, arenaGamepad;  // text ids
    // The level list's arenas 1, 2, 3, switched off in the scene: each holds its fighters in
    // the order they are fought (the first switched on) and a child "HeroSpot" where the hero starts.
    std::vector<ObjectRef<GameObject>> arenas;
    // The mission's own pieces an arena does without: its intro (the arena brings its own),
    // the intro camera and what it follows. Switched off before they start.
    std::vector<ObjectRef<GameObject>> missionOnly;

    void OnEnable() override;
    void Start() override;  // after the mission set-up has placed the hero: the arena's spot

    static void describe(Describe<DuelSetup>& d) {
        d.field<&DuelSetup::fighter>("fighter");
        d.field<&DuelSetup::switchOn>("switchOn");
        d.field<&DuelSetup::switchOff>("switchOff");
        d.field<&DuelSetup::fighters>("fighters");
        d.field<&DuelSetup::arrow>("arrow");
        d.field<&DuelSetup::statement>("statement");
        d.field<&DuelSetup::largeForm>("largeForm");
        d.field<&DuelSetup::hint>("hint");
        d.field<&DuelSetup::arenaKeyboard>("arenaKeyboard");
        d.field<&DuelSetup::arenaGamepad>("arenaGamepad");
        d.field<&DuelSetup::arenas>("arenas");
        d.field<&DuelSetup::missionOnly>("missionOnly");
    }

private:
    GameObject* arena() const;  // the arena being fought, or null in the mission
};

}  // namespace rt
