// The main menu's reward panels: the daily-reward button opens its panel, whose gift of coins
// can be claimed once per local calendar day (the day of the last claim is stored); the
// welcome panel makes itself known to the other menu components.
#pragma once

#include "platform/core/describe.h"
#include "platform/ui/Text.h"

namespace rt {

class DailyRewardScript final : public Component {
public:
    static inline ObjectRef<DailyRewardScript> DailyReward_ins;  // set when it starts

    ObjectRef<GameObject> DailyReward;  // the daily-reward panel
    int giftCoins = 200;                // coins, > 0: today's gift
    ObjectRef<GameObject> claimButton;  // shown while today's gift is still to claim
    ObjectRef<GameObject> claimedNote;  // shown once it is claimed: come back tomorrow
    ObjectRef<Text> giftText;           // "+<giftCoins>"
    ObjectRef<Text> coinsText;          // the menu's coin count, refreshed after a claim

    void OnDailyRewardButtonClicked();
    void ClaimDailyGift();
    // Days since 1970-01-01 in local time, now; -1 when the clock cannot be read.
    static int today();
    bool claimable() const;  // today's gift is not claimed yet

    void Start() override { DailyReward_ins = this; }
    void OnDestroy() override {
        if (DailyReward_ins.get() == this) DailyReward_ins.reset();
    }

    static void describe(Describe<DailyRewardScript>& d) {
        d.field<&DailyRewardScript::DailyReward>("DailyReward");
        d.field<&DailyRewardScript::giftCoins>("giftCoins");
        d.field<&DailyRewardScript::claimButton>("claimButton");
        d.field<&DailyRewardScript::claimedNote>("claimedNote");
        d.field<&DailyRewardScript::giftText>("giftText");
        d.field<&DailyRewardScript::coinsText>("coinsText");
        d.handler<&DailyRewardScript::OnDailyRewardButtonClicked>("OnDailyRewardButtonClicked");
        d.handler<&DailyRewardScript::ClaimDailyGift>("ClaimDailyGift");
        d.staticField<&DailyRewardScript::DailyReward_ins>("DailyReward_ins");
    }

private:
    void refresh();  // claim button or claimed note, by the stored day
};

class WelcomeReward final : public Component {
public:
    static inline ObjectRef<WelcomeReward> Welcome_ins;  // set when it starts

    ObjectRef<Text> cointext;
    ObjectRef<GameObject> Welcome, Rate, DailyRewardButton, DailyRewardPanel;

    void GetReward(int reward) {}  // the welcome gift is granted by nothing here

    void Start() override { Welcome_ins = this; }
    void OnDestroy() override {
        if (Welcome_ins.get() == this) Welcome_ins.reset();
    }

    static void describe(Describe<WelcomeReward>& d) {
        d.field<&WelcomeReward::cointext>("cointext");
        d.field<&WelcomeReward::Welcome>("Welcome");
        d.field<&WelcomeReward::Rate>("Rate");
        d.field<&WelcomeReward::DailyRewardButton>("DailyRewardButton");
        d.field<&WelcomeReward::DailyRewardPanel>("DailyRewardPanel");
        d.handler<&WelcomeReward::GetReward>("GetReward");
        d.staticField<&WelcomeReward::Welcome_ins>("Welcome_ins");
    }
};

}  // namespace rt
