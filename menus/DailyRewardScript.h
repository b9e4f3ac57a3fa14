// The main menu's reward panels: the daily-reward button opens its panel; the welcome panel
// makes itself known to the other menu components. What the panels grant is the panels' own
// buttons' business: neither component pays coins.
#pragma once

#include "platform/core/describe.h"
#include "platform/ui/Text.h"

namespace rt {

class DailyRewardScript final : public Component {
public:
    static inline ObjectRef<DailyRewardScript> DailyReward_ins;  // set when it starts

    ObjectRef<GameObject> DailyReward;  // the daily-reward panel

    void OnDailyRewardButtonClicked();

    void Start() override { DailyReward_ins = this; }
    void OnDestroy() override {
        if (DailyReward_ins.get() == this) DailyReward_ins.reset();
    }

    static void describe(Describe<DailyRewardScript>& d) {
        d.field<&DailyRewardScript::DailyReward>("DailyReward");
        d.handler<&DailyRewardScript::OnDailyRewardButtonClicked>("OnDailyRewardButtonClicked");
        d.staticField<&DailyRewardScript::DailyReward_ins>("DailyReward_ins");
    }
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
