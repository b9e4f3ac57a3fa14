// The daily-reward button.
#include "menus/DailyRewardScript.h"

namespace rt {

void DailyRewardScript::OnDailyRewardButtonClicked() { setActive(DailyReward, true, "DailyRewardScript.DailyReward"); }

}  // namespace rt
