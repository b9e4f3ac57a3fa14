// The daily-reward button and its once-a-day gift.
#include "menus/DailyRewardScript.h"

#include <ctime>
#include <string>

#include "gameplay/Progress.h"
#include "gameplay/ProgressKeys.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace rt {

int DailyRewardScript::today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (now == std::time_t(-1) || !localtime_r(&now, &local)) return -1;
    // The local offset moves the day boundary to local midnight.
    return int((int64_t(now) + local.tm_gmtoff) / 86400);
}

bool DailyRewardScript::claimable() const {
    const int day = today();
    // Any other stored day than today, earlier or (a clock put back) later, lets today's gift go.
    return day >= 0 && Prefs::GetInt(keys::DailyGiftDay, -1) != day;
}

void DailyRewardScript::refresh() {
    const bool open = claimable();
    setActive(claimButton, open, "DailyRewardScript.claimButton");
    setActive(claimedNote, !open, "DailyRewardScript.claimedNote");
    if (auto* t = giftText.get()) t->text = "+" + std::to_string(giftCoins);
}

void DailyRewardScript::OnDailyRewardButtonClicked() {
    setActive(DailyReward, true, "DailyRewardScript.DailyReward");
    refresh();
}

void DailyRewardScript::ClaimDailyGift() {
    if (!claimable()) {
        Log::info("daily gift: already claimed today");
        refresh();
        return;
    }
    if (giftCoins <= 0) {
        Log::warning("daily gift: giftCoins must be above 0; nothing paid");
        return;
    }
    const int32_t now = progress::addCoins(giftCoins);
    Prefs::SetInt(keys::DailyGiftDay, today());
    Log::info("daily gift: +" + std::to_string(giftCoins) + " coins (" + std::to_string(now) + ")");
    if (auto* t = coinsText.get()) t->text = std::to_string(now);
    refresh();
}

}  // namespace rt
