// "Scene 6" end to end through riot-titan --driver, as QA drives it: the objective missions 3
// (with its boy on the roof) and 4 played through by the autopilot, mission 6's hammer walked
// into with the stick and mission 7's marked gas bottle, the level list from mission selection
// into its arenas and back, and the duel's rival coming for an idle hero. The rules these meet
// are tested in-process beside the missions (tests/missions/test_scene6.cpp, test_rescue.cpp).
#include <cmath>
#include <string>

#include "tests/support/game_process.h"

using Json = nlohmann::json;

namespace {

using rt::test::Game;

// A fresh data folder on the game's own content.
Game fresh(std::vector<std::string> extra = {}) { return Game(rt::test::freshDir("missions"), std::move(extra), "content"); }
// Sets the mission index as mission selection does, then loads the gameplay scene, without the
// periodic advertisement.
void play(Game& g, int mission) {
    g.loadMission(mission);
    g.ok({{"cmd", "set"}, {"path", "GameManager"}, {"component", "GameManager"}, {"field", "timer"}, {"value", -1e9}});
}

const char* kMission = "Missions/MissionObject";

// What a player of an objective mission meets, sampled every 0.1 s while the autopilot plays:
// the objectives in order, the prompts shown, the guide arrow's target, how it ends.
struct Played {
    std::vector<int> progress;          // each value of Progress, in the order seen
    std::vector<std::string> prompts;   // each prompt text while its panel showed, in order
    std::vector<std::string> arrowedAt; // each object the guide arrow pointed at, in order
    bool won = false;
    int finalProgress = -1;
    bool shotFaded = false;  // a cut-scene's shot seen under the objective fade
    bool shotSeen = false;   // the rescue's cut-scene camera had the screen
    bool hudInShot = false;  // the health bar or the titan controls seen during that shot
    bool hudBack = false;    // after it, the titan controls switched on and seen again
};

Played playThrough(Game& g, int mission, double limit) {
    play(g, mission);
    Played p;
    for (double t = 0; t < limit && !p.won; t += 0.1) {
        g.run(0.1);
        int now = g.get(kMission, "ObjectiveHandler", "Progress").get<int>();
        if (p.progress.empty() || p.progress.back() != now) p.progress.push_back(now);
        if (g.on("UiCanvas/UIPanel/Prompt")) {
            std::string text = g.get("UiCanvas/UIPanel/Prompt/PromptText", "Text", "text").get<std::string>();
            if (p.prompts.empty() || p.prompts.back() != text) p.prompts.push_back(text);
        }
        Json arrow = g.get("Player/RescueGear/GuideArrow", "TargetPod", "arrowTarget");
        std::string at = arrow.is_string() ? arrow.get<std::string>() : arrow.dump();
        if (p.arrowedAt.empty() || p.arrowedAt.back() != at) p.arrowedAt.push_back(at);
        const bool shot = g.on("Rescue/SmoothCamera");
        if (shot && g.on("UiCanvas/UIPanel/Fade"))
            p.shotFaded |= g.get("UiCanvas/UIPanel/Fade", "Image", "color")[3].get<double>() > 0.1;
        // The HUD steps aside for the shot without being switched off, and is there again after it.
        const double controls = g.get("UiCanvas/GameControls", "CanvasGroup", "alpha").get<double>();
        if (shot) p.hudInShot |= controls > 0 || g.get("UiCanvas/UIPanel/HeroHealth", "CanvasGroup", "alpha").get<double>() > 0;
        else if (p.shotSeen && !p.won) p.hudBack |= controls == 1 && g.on("UiCanvas/GameControls");
        p.shotSeen |= shot;
        p.won = g.on("UiCanvas/successPanel");
        if (g.on("UiCanvas/failedPanel")) {
            ADD_FAILURE() << "lost at " << t << " s";
            break;
        }
    }
    p.finalProgress = g.get(kMission, "ObjectiveHandler", "Progress").get<int>();
    return p;
}

bool contains(const std::vector<std::string>& v, const std::string& part) {
    for (auto& s : v)
        if (s.find(part) != std::string::npos) return true;
    return false;
}

// The mission's rescue played once, its shots seen whole: not under the objective fade, and
// with the HUD aside while they had the screen and back after.
void expectRescueSeen(Game& g, const Played& p, const char* which) {
    EXPECT_EQ(g.get(kMission, "RescueController", "destinpickercount"), 1) << which;
    EXPECT_FALSE(p.shotFaded) << "the rescue's shots are seen, not blacked out by the objective fade";
    EXPECT_TRUE(p.shotSeen);
    EXPECT_FALSE(p.hudInShot) << "the HUD stands aside while the shot has the screen";
    EXPECT_TRUE(p.hudBack) << "and comes back after it";
}

TEST(DriverScene6, MissionThreeGetsTheWordOutObjectiveByObjective) {
    Game g = fresh({"--autopilot"});
    Played p = playThrough(g, 2, 300);
    if (!g.piloted()) GTEST_SKIP() << "riot-titan does not run the autopilot";
    ASSERT_TRUE(p.won);
    EXPECT_EQ(p.progress, (std::vector<int>{0, 1, 2, 3, 4, 5, 6})) << "rioters, radio room, the gate's attackers, the gate, the boy, the infirmary";
    ASSERT_GE(p.prompts.size(), 2u);
    EXPECT_EQ(p.prompts[0], "The cell block is ours: get to the radio room and send the word out!") << "P1 as the radio room becomes the goal";
    EXPECT_EQ(p.prompts[1], "The word is out! Hold the gate until help comes!") << "P2 once the word is out";
    EXPECT_TRUE(contains(p.arrowedAt, "RadioRoom"));
    EXPECT_TRUE(contains(p.arrowedAt, "Gate"));
    EXPECT_FALSE(g.on("Missions/Groups/Mission3/RadioRoom")) << "reached";
    EXPECT_TRUE(g.on("Missions/Groups/Mission3/Alarm")) << "the word is out: the alarm sweeps";
    // The boy on the roof of cell block B, shown by the opening, is caught and carried to safety.
    EXPECT_TRUE(contains(p.arrowedAt, "BoyOnRoof")) << "the opening points at him";
    EXPECT_TRUE(contains(p.arrowedAt, "UnderTheRoof"));
    EXPECT_TRUE(contains(p.arrowedAt, "Infirmary"));
    expectRescueSeen(g, p, "the rescue under the roof played");
    EXPECT_FALSE(g.on("Rescue/Level1/BoyOnRoof"));
    EXPECT_TRUE(g.on("Player/RescueGear/CarriedPerson")) << "he is carried to the infirmary";
    EXPECT_EQ(g.get(kMission, "MissionController", "enemycount"), 0) << "no quota wins it";
    EXPECT_EQ(g.pref("coins"), 400);
}

TEST(DriverScene6, MissionFourIsWonByReachingAndFreeingTheFriend) {
    Game g = fresh({"--autopilot"});
    Played p = playThrough(g, 3, 200);
    if (!g.piloted()) GTEST_SKIP() << "riot-titan does not run the autopilot";
    ASSERT_TRUE(p.won);
    EXPECT_EQ(p.progress, (std::vector<int>{0, 1, 2, 3})) << "his guards, the friend, the infirmary";
    EXPECT_TRUE(contains(p.arrowedAt, "UnderTheWall"));
    EXPECT_TRUE(contains(p.arrowedAt, "Infirmary"));
    expectRescueSeen(g, p, "the rescue at the wall played");
    EXPECT_FALSE(g.on("Rescue/Hangwithwall/Hanging")) << "the friend no longer hangs there";
    EXPECT_TRUE(g.on("Player/RescueGear/CarriedFriend")) << "he is carried to safety, in the green he wore on the wall";
    EXPECT_FALSE(g.on("Player/RescueGear/CarriedPerson")) << "not some other prisoner";
    EXPECT_EQ(g.get(kMission, "MissionController", "enemycount"), 0) << "no quota wins it";
}

// Mission 6's hammer: walked into, it hands the hero the hammer for 30 s of game time, once;
// with it the hero sends a bin flying by walking into it. It is the mission's only one.
TEST(DriverScene6, TheHammerPickupGivesTheHammerForThirtySeconds) {
    Game g = fresh();
    play(g, 5);
    g.run(4);
    const char* hammer = "Player/Player_Hammer";
    EXPECT_FALSE(g.on(hammer));
    g.ok({{"cmd", "place"}, {"path", "Player"}, {"position", {-6, 0.05, -5}}});
    g.run(0.2);
    EXPECT_TRUE(g.on(hammer));
    EXPECT_EQ(g.get("HammerPickup(Clone)", "Key_Partical", "taken"), true) << "the one the mission placed as it started";
    EXPECT_FALSE(g.on("HammerPickup(Clone)/Hammer")) << "the pickup is spent";
    const char* bin = "Map/Prison/Props/Hazards/Bin1";
    g.ok({{"cmd", "place"}, {"path", "Player"}, {"position", {-9.55, 0.05, -9.0}}});
    g.ok({{"cmd", "axis"}, {"name", "Vertical"}, {"value", 1}});
    g.run(1.2);
    g.ok({{"cmd", "axis"}, {"name", "Vertical"}, {"value", 0}});
    EXPECT_EQ(g.get(bin, "Rigidbody", "isKinematic"), false) << "struck by the hammer";
    g.run(28.3);  // 29.7 s since the pickup
    EXPECT_TRUE(g.on(hammer));
    g.run(0.6);
    EXPECT_FALSE(g.on(hammer)) << "30 s of game time";
    g.ok({{"cmd", "place"}, {"path", "Player"}, {"position", {12.5, 0.05, 4.0}}});
    g.ok({{"cmd", "set"}, {"path", "Camera2"}, {"component", "OrbitCamera"}, {"field", "yaw"}, {"value", 0}});
    g.ok({{"cmd", "axis"}, {"name", "Vertical"}, {"value", 1}});
    g.run(1.5);
    g.ok({{"cmd", "axis"}, {"name", "Vertical"}, {"value", 0}});
    EXPECT_FALSE(g.on("Map/Prison/Props/Hazards/GasBottle2/Bottle")) << "a yard gas bottle goes up";
    EXPECT_FALSE(g.on(hammer)) << "and leaves no second hammer in mission 6";
}

// Mission 7's marked gas bottle goes up as the hero runs into it and leaves a hammer pickup.
TEST(DriverScene6, MissionSevensMarkedGasBottleLeavesAHammer) {
    Game g = fresh();
    play(g, 6);
    g.run(7);  // past the opening's look at the hurt man
    const char* hammer = "Player/Player_Hammer";
    EXPECT_FALSE(g.on(hammer));
    g.ok({{"cmd", "place"}, {"path", "Player"}, {"position", {-9, 0.05, -4.7}}});
    // The stick walks the way the camera looks; the brawlers' blows meanwhile turned it to frame them.
    g.ok({{"cmd", "set"}, {"path", "Camera2"}, {"component", "OrbitCamera"}, {"field", "yaw"}, {"value", 0}});
    g.ok({{"cmd", "axis"}, {"name", "Vertical"}, {"value", 1}});
    g.run(1.5);
    g.ok({{"cmd", "axis"}, {"name", "Vertical"}, {"value", 0}});
    EXPECT_FALSE(g.on("Missions/Groups/Mission7/HammerBottle/Bottle"));
    EXPECT_TRUE(g.on(hammer)) << "the hammer the bottle left was walked through";
}

// The level list: its button shows on mission selection once mission 2 is open; arena 1 is
// open, arena 2 only after arena 1 is won; each arena stages its own place and pair of rivals.
TEST(DriverScene6, TheArenasOpenOneByOneFromMissionSelection) {
    Game g = fresh({"--autopilot"});
    auto selection = [&] {
        g.ok({{"cmd", "load"}, {"scene", "MissionSelection"}});
        g.ok({{"cmd", "step"}, {"frames", 3}});
    };
    g.ok({{"cmd", "prefs"}, {"key", "Tank1"}, {"value", 1}});
    selection();
    EXPECT_FALSE(g.on("UiCanvas/Arena")) << "not before mission 2 is open";
    g.ok({{"cmd", "prefs"}, {"key", "Tank1"}, {"value", 2}});
    selection();
    ASSERT_TRUE(g.on("UiCanvas/Arena"));
    g.ok({{"cmd", "tap"}, {"path", "UiCanvas/Arena"}});
    g.ok({{"cmd", "step"}, {"frames", 2}});
    ASSERT_TRUE(g.on("UiCanvas/ArenaPanel"));
    const char* list = "UiCanvas/ArenaPanel/List/";
    EXPECT_EQ(g.get(std::string(list) + "Duel2", "Button", "interactable"), false);
    g.error({{"cmd", "tap"}, {"path", std::string(list) + "Duel2"}});  // arena 2 is locked
    g.ok({{"cmd", "tap"}, {"path", std::string(list) + "Duel1"}});
    g.ok({{"cmd", "step"}, {"frames", 6}});
    ASSERT_EQ(g.ok({{"cmd", "scene"}})["scene"], "Scene 6");
    EXPECT_EQ(g.ok({{"cmd", "static"}, {"name", "GlobalScripts.CurrArena"}})["value"], 1);
    EXPECT_TRUE(g.on("Missions/Groups/Mission2/Duel/Arena1/Rival1"));
    EXPECT_FALSE(g.on("Missions/Groups/Mission2/Duel/Fighter1")) << "the arena's own rival, not the mission's";
    EXPECT_FALSE(g.on("Missions/Groups/Mission2/Duel/Arena2"));
    Json hero = g.ok({{"cmd", "find"}, {"path", "Player"}})["position"];
    Json spot = g.ok({{"cmd", "find"}, {"path", "Missions/Groups/Mission2/Duel/Arena1/HeroSpot"}})["position"];
    EXPECT_NEAR(hero[0].get<double>(), spot[0].get<double>(), 0.5);
    EXPECT_NEAR(hero[2].get<double>(), spot[2].get<double>(), 0.5);
    // The arena is its duel alone: its own opening shot circling the ring under its own name,
    // none of mission 2's intro, fire, spray button or goal.
    const char* shot = "Missions/Groups/Mission2/Duel/Arena1/IntroCamera";
    EXPECT_TRUE(g.on(shot));
    EXPECT_TRUE(g.on("UiCanvas/UIPanel/IntroTitleArena1"));
    EXPECT_FALSE(g.on("UiCanvas/UIPanel/IntroTitle2"));
    EXPECT_FALSE(g.on("Missions/Groups/Mission2/IntroCamera"));
    Json from = g.ok({{"cmd", "find"}, {"path", shot}})["position"];
    g.run(1);
    Json to = g.ok({{"cmd", "find"}, {"path", shot}})["position"];
    EXPECT_GT(std::hypot(to[0].get<double>() - from[0].get<double>(), to[2].get<double>() - from[2].get<double>()), 2.0)
        << "about 20 degrees round the ring at 9 m";
    g.run(2.5);
    EXPECT_FALSE(g.on(shot)) << "the shot ends with the intro";
    for (const char* p : {"Rescue/Firerescue/Trapped1", "Rescue/Firerescue/FirePlace", "UiCanvas/RescueHud/SprayBtn",
                          "Missions/Groups/Mission2/Goal", "UiCanvas/RescueHud/RescueCaption"})
        EXPECT_FALSE(g.on(p)) << p;
    // The controls hint lists what the arena offers: no spray, no large form.
    const std::string hint = g.get("UiCanvas/Controls/Label", "Text", "text");
    EXPECT_NE(hint.find("punch"), std::string::npos) << hint;
    EXPECT_EQ(hint.find("spray"), std::string::npos) << hint;
    EXPECT_EQ(hint.find("titan"), std::string::npos) << hint;
    // Beside the ring two of the yard's fighters spar, trading moves in turn.
    bool punched = false, kicked = false;
    for (int i = 0; i < 20; ++i) {
        g.run(0.2);
        punched |= g.get("Missions/Groups/Mission2/Duel/Arena1/Sparring/SparA", "Animator", "state") == "Attack 2";
        kicked |= g.get("Missions/Groups/Mission2/Duel/Arena1/Sparring/SparB", "Animator", "state") == "Attack 4";
    }
    EXPECT_TRUE(punched && kicked);
    g.ok({{"cmd", "set"}, {"path", "GameManager"}, {"component", "GameManager"}, {"field", "timer"}, {"value", -1e9}});
    bool won = false;
    for (int t = 0; t < 120 && !won; ++t) {
        g.run(1);
        won = g.on("UiCanvas/successPanel");
        if (g.on("UiCanvas/failedPanel")) break;
    }
    if (!g.piloted()) GTEST_SKIP() << "riot-titan does not run the autopilot";
    ASSERT_TRUE(won);
    EXPECT_EQ(g.ok({{"cmd", "prefs"}, {"key", "LevelOpen"}})["value"], 2);
    selection();
    EXPECT_EQ(g.ok({{"cmd", "static"}, {"name", "GlobalScripts.CurrArena"}})["value"], 0) << "the missions play as they are again";
    g.ok({{"cmd", "tap"}, {"path", "UiCanvas/Arena"}});
    g.ok({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(g.get(std::string(list) + "Duel2", "Button", "interactable"), true);
    EXPECT_EQ(g.get(std::string(list) + "Duel3", "Button", "interactable"), false);
}

// The duel's rival comes for a hero who stands still, squares up at its chaser's 2 m and holds
// its ground while its own blow is under way (the duel's shared NavMeshMovement.canMove).
TEST(DriverScene6, TheDuelRivalWalksUpToAnIdleHeroAndStandsWhileItStrikes) {
    Game g = fresh();
    play(g, 1);
    const char* rival = "Missions/Groups/Mission2/Duel/Fighter1";
    auto apart = [&] {
        Json a = g.ok({{"cmd", "find"}, {"path", "Player"}})["position"];
        Json b = g.ok({{"cmd", "find"}, {"path", rival}})["position"];
        return std::hypot(a[0].get<double>() - b[0].get<double>(), a[2].get<double>() - b[2].get<double>());
    };
    const double start = apart();
    ASSERT_GT(start, 3.0);
    bool struck = false;
    double at = 0;
    for (int i = 0; i < 200 && !struck; ++i) {
        g.run(0.05);
        if (g.get(rival, "Animator", "state").get<std::string>().rfind("Attack", 0) == 0) {
            struck = true;
            at = apart();
        }
    }
    ASSERT_TRUE(struck) << "the rival reached the hero and struck within 10 s";
    EXPECT_LT(at, 2.3) << "it walked up from " << start << " m";
    EXPECT_GT(at, 1.7) << "and stopped at its 2 m";
    g.run(0.1);
    auto canMove = [&] { return g.ok({{"cmd", "static"}, {"name", "NavMeshMovement.canMove"}})["value"].get<bool>(); };
    ASSERT_FALSE(canMove()) << "its blow is under way";
    // The hero steps back out of the chaser's 2 m mid-blow: the rival waits for its blow to end.
    Json h = g.ok({{"cmd", "find"}, {"path", "Player"}})["position"];
    Json r = g.ok({{"cmd", "find"}, {"path", rival}})["position"];
    const double dx = h[0].get<double>() - r[0].get<double>(), dz = h[2].get<double>() - r[2].get<double>(), l = std::hypot(dx, dz);
    g.ok({{"cmd", "place"}, {"path", "Player"}, {"position", {r[0].get<double>() + dx / l * 2.6, h[1], r[2].get<double>() + dz / l * 2.6}}});
    int held = 0;
    while (!canMove() && held < 60) {
        const double before = apart();
        g.run(0.05);
        EXPECT_LT(std::abs(apart() - before), 0.02) << "it stands while canMove is off";
        ++held;
    }
    EXPECT_GT(held, 1);
    g.run(1.0);
    EXPECT_LT(apart(), 2.3) << "the blow over, it closes in again";
}

}  // namespace
