// The main menu's reward corner (daily panel, welcome panel, watched-video count) and the
// tutorial's timed pick-up.
#include <limits>
#include <nlohmann/json.hpp>

#include "fixtures.h"
#include "menus/DailyRewardScript.h"
#include "menus/Playtutorial.h"
#include "menus/WatchVideoCaller.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/time.h"
#include "platform/prefs/prefs.h"

namespace rt::test {

TEST_F(MenusTest, DailyGiftIsPaidOncePerDay) {
    Prefs::SetInt("coins", 120);
    load(4);
    frames(1);
    // The panels register themselves in static handles when the scene starts, hence the frame
    // before this.
    auto* daily = DailyRewardScript::DailyReward_ins.get();
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(&daily->gameObject(), &at("UiCanvas/Rewards"));
    ASSERT_NE(WelcomeReward::Welcome_ins.get(), nullptr);
    EXPECT_EQ(WelcomeReward::Welcome_ins->Rate.get(), &at("UiCanvas/MenuColumn/FeedBack"));

    const std::string panel = "UiCanvas/Rewards/DailyRewardPanel";
    EXPECT_FALSE(on(panel));
    tap("UiCanvas/Rewards/DailyRewardButton");
    EXPECT_TRUE(on(panel));
    EXPECT_EQ(text(panel + "/Panel/Gift/Amount"), "+200");
    EXPECT_FALSE(on(panel + "/Panel/ClaimedNote"));
    tap(panel + "/Panel/Claim");
    // 120 stored coins plus the gift of 200. The label must follow at once, as no frame runs
    // between the claim and the check.
    EXPECT_EQ(Prefs::GetInt("coins"), 320);
    EXPECT_EQ(text("UiCanvas/CoinPill/Coins"), "320");
    EXPECT_EQ(Prefs::GetInt("DailyGiftDay"), DailyRewardScript::today());
    EXPECT_FALSE(on(panel + "/Panel/Claim"));
    EXPECT_TRUE(on(panel + "/Panel/ClaimedNote"));
    // Called directly because the Claim button is now hidden; the handler itself has to refuse a
    // second payment.
    daily->ClaimDailyGift();  // the same day again
    EXPECT_EQ(Prefs::GetInt("coins"), 320);

    // A later day (stored yesterday) pays again, once; so does a clock put back.
    for (int stored : {DailyRewardScript::today() - 1, DailyRewardScript::today() + 3}) {
        // Any stored day other than today makes the gift due, so a date three days ahead does not
        // lock the player out until it is reached.
        SCOPED_TRACE(stored);
        const int before = Prefs::GetInt("coins");
        Prefs::SetInt("DailyGiftDay", stored);
        // Claim was hidden by the previous payment; opening the panel again is what brings it
        // back.
        tap(panel + "/Panel/Close");
        tap("UiCanvas/Rewards/DailyRewardButton");
        EXPECT_TRUE(on(panel + "/Panel/Claim"));
        tap(panel + "/Panel/Claim");
        // The second claim must add nothing: the total below is 200 above the start, not 400.
        daily->ClaimDailyGift();
        EXPECT_EQ(Prefs::GetInt("coins"), before + 200);
        EXPECT_EQ(Prefs::GetInt("DailyGiftDay"), DailyRewardScript::today());
    }
    tap(panel + "/Panel/Close");
    EXPECT_FALSE(on("UiCanvas/Rewards/DailyRewardPanel"));
    const int coins = Prefs::GetInt("coins");
    tap("UiCanvas/Rewards/WatchVideo");  // asks for a video; only the reward event counts
    frames(1);
    EXPECT_EQ(Prefs::GetInt("coins"), coins);
    EXPECT_FALSE(Prefs::HasKey("TotalEarning"));

    load(5);  // the menu's panels go with it
    // The static handles outlive the scene, so they must read null once their objects are gone.
    EXPECT_EQ(DailyRewardScript::DailyReward_ins.get(), nullptr);
    EXPECT_EQ(WelcomeReward::Welcome_ins.get(), nullptr);
}

TEST_F(MenusTest, WatchedVideosAddAHundredEachFromTheScenesValue) {
    load(4);
    frames(1);
    auto& caller = component<WatchVideoCaller>("UiCanvas/Rewards");
    // The handler adds to a running total kept in the component and stores the sum after each
    // call.
    for (int want : {100, 200, 300}) {
        callHandler(caller, "increasetext", nullptr, nullptr);  // as a bound reward event would
        EXPECT_EQ(Prefs::GetInt("TotalEarning"), want);
    }
    // A new menu starts from its own scene value, whatever is stored.
    load(4);
    // Fetched anew because the load destroyed the object that the first reference points to.
    auto& again = component<WatchVideoCaller>("UiCanvas/Rewards");
    again.rewardamount = 50;
    again.increasetext(nullptr, nullptr);
    // 50 from the scene plus 100; continuing from the stored 300 would have given 400.
    EXPECT_EQ(Prefs::GetInt("TotalEarning"), 150);

    // Only 40 below the largest int, so adding 100 would overflow; the sum has to stop at the
    // maximum.
    again.rewardamount = std::numeric_limits<int>::max() - 40;
    again.increasetext(nullptr, nullptr);
    EXPECT_EQ(Prefs::GetInt("TotalEarning"), std::numeric_limits<int>::max()) << "saturates, never negative";
}

TEST_F(MenusTest, TutorialAnimatesAtFourSecondsAndAttachesAtSixPointSix) {
    std::string err;
    auto ctl = AnimatorController::fromJson(
        nlohmann::json::parse(R"({"parameters": [{"name": "playanim", "type": "trigger"}], "states": [{"name": "Idle", "clip": "idle"}]})"),
        "tutorial", err);
    ASSERT_TRUE(ctl) << err;
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        // Clears the objects of the previous pass, so each time scale starts with its own tutorial
        // and clock.
        Engine::reset();
        Time::setTimeScale(scale);
        GameObject* rig = GameObject::Create("Rig");
        // The offset tells the two readings of the pose apart: the holder stands at (11, 2, 3) in
        // the world but at (1, 2, 3) locally, and the checks below expect an x of 1.
        rig->transform().setPosition({10, 0, 0});
        GameObject* holder = GameObject::Create("Holder");
        holder->transform().setParent(rig, false);
        holder->transform().setLocalPosition({1, 2, 3});
        holder->transform().setLocalEulerAngles({0, 30, 0});
        GameObject* carried = GameObject::Create("Carried");
        // Kept inactive until the controller is assigned, so the animator first becomes active
        // with it in place.
        carried->SetActive(false);
        auto* anim = carried->AddComponent<Animator>();
        anim->controller = AssetRef<AnimatorController>{"tutorial", ctl};
        carried->SetActive(true);
        auto* tut = GameObject::Create("Tutorial")->AddComponent<Playtutorial>();
        tut->player = holder;
        tut->player1 = carried;

        // Counted at 60 frames a second: 234 frames here, 246 after the next step (4.1 s), 396 at
        // 6.6 s and 408 at the end (6.8 s), which brackets both events.
        frames(int(3.9f * 60));
        EXPECT_FALSE(anim->GetBool("playanim"));
        frames(int(0.2f * 60));
        EXPECT_EQ(anim->GetBool("playanim"), scale > 0);
        frames(int(2.5f * 60));  // 6.6 s in
        EXPECT_EQ(carried->transform().parent(), nullptr);
        frames(int(0.2f * 60));
        if (scale == 0) {
            EXPECT_EQ(carried->transform().parent(), nullptr) << "time scale 0: nothing happens";
            continue;
        }
        ASSERT_EQ(carried->transform().parent(), holder);
        // The holder's local pose, taken as world coordinates (not the holder's world place).
        const Vec3 p = carried->transform().position();
        EXPECT_NEAR(p.x, 1, 1e-4f);
        EXPECT_NEAR(p.y, 2, 1e-4f);
        EXPECT_NEAR(p.z, 3, 1e-4f);
        EXPECT_NEAR(carried->transform().eulerAngles().y, 30, 1e-3f);
    }
    // The time scale is global and the last case leaves it at 0, so it is put back for whatever
    // runs next.
    Time::setTimeScale(1);
}

}  // namespace rt::test
