// "Scene 6" through riot-titan --driver, as QA drives it: mission 1 won by a real defeat and
// paid once, mission 7 won at its fifteenth defeat with the hero at 250, mission 5 lost in
// its fire scene, and the intro handing over to the objectives.
#include <string>

#include "tests/support/game_process.h"

using Json = nlohmann::json;

namespace {

// A riot-titan --driver on the game's own content, with a fresh data folder; every reply
// is expected to succeed.
class Game : public rt::test::Game {
public:
    Game() : rt::test::Game(rt::test::freshDir(("missions-" + std::to_string(++count_)).c_str()), {}, "content") {}
    Json send(const Json& j) { return ok(j); }
    // Sets the mission index as mission selection does, then loads the gameplay scene.
    void play(int mission) {
        send({{"cmd", "static"}, {"name", "GlobalScripts.CurrLevelIndex"}, {"value", mission}});
        send({{"cmd", "load"}, {"scene", "Scene 6"}});
        send({{"cmd", "set"}, {"path", "GameManager"}, {"component", "GameManager"}, {"field", "timer"}, {"value", -1e9}});
    }
    void run(double seconds) { send({{"cmd", "run"}, {"seconds", seconds}}); }
    Json get(const std::string& path, const std::string& component, const std::string& field) {
        return send({{"cmd", "get"}, {"path", path}, {"component", component}, {"field", field}})["value"];
    }
    bool on(const std::string& path) { return send({{"cmd", "find"}, {"path", path}})["activeInHierarchy"].get<bool>(); }
    void call(const std::string& path, const std::string& component, const std::string& method) {
        send({{"cmd", "call"}, {"path", path}, {"component", component}, {"method", method}});
    }
    Json coins() { return send({{"cmd", "prefs"}, {"key", "coins"}})["value"]; }

private:
    static inline int count_ = 0;
};

const char* kMission = "Missions/MissionObject";

TEST(DriverScene6, MissionOneIsWonByADefeatAndPaidOnce) {
    Game g;
    g.play(0);
    EXPECT_EQ(g.get("Player", "HealthManager", "hp"), 130);
    g.call("Missions/Groups/Mission1/Enemy1", "HealthManager", "OnHit");  // kills at once
    EXPECT_TRUE(g.on("UiCanvas/UIPanel/DeafeatEnemy"));
    g.run(3.9);
    EXPECT_TRUE(g.on("UiCanvas/Controls"));
    g.run(0.2);  // the body is removed at 4 s and the quota reached
    EXPECT_FALSE(g.on("UiCanvas/Controls"));
    EXPECT_EQ(g.get(kMission, "MissionController", "enemycount"), 1);
    g.run(1);
    EXPECT_TRUE(g.on("UiCanvas/successPanel"));
    EXPECT_EQ(g.coins(), 100);
    g.call(kMission, "MissionController", "Counter_enemy");
    g.send({{"cmd", "step"}, {"frames", 120}});
    EXPECT_EQ(g.coins(), 100);
}

TEST(DriverScene6, MissionSevenIsWonAtTheFifteenthDefeat) {
    Game g;
    g.send({{"cmd", "prefs"}, {"key", "coins"}, {"value", 7}});
    g.play(6);
    EXPECT_EQ(g.get("Player", "HealthManager", "HP"), 250);
    EXPECT_EQ(g.get("Player", "HealthManager", "hp"), 250);
    for (int i = 0; i < 14; ++i) g.call(kMission, "MissionController", "Counter_enemy");
    g.run(1.5);
    EXPECT_FALSE(g.on("UiCanvas/successPanel"));
    g.call(kMission, "MissionController", "Counter_enemy");
    g.run(1.1);
    EXPECT_TRUE(g.on("UiCanvas/successPanel"));
    EXPECT_EQ(g.coins(), 1007);
}

TEST(DriverScene6, MissionFiveIsLostWithTheArmouryBurning) {
    Game g;
    g.play(4);
    const std::string m5 = "Missions/Groups/Mission5";
    g.call(kMission, "MissionController", "onfailcondition");
    EXPECT_FALSE(g.on("UiCanvas/PauseBtn"));
    EXPECT_FALSE(g.on("UiCanvas/mobileControls"));
    EXPECT_TRUE(g.on(m5 + "/SmoothCamera"));
    g.run(1.95);
    EXPECT_FALSE(g.on(m5 + "/Fire"));
    g.run(0.1);
    EXPECT_TRUE(g.on(m5 + "/Fire"));
    g.run(0.5);  // 2.55 s
    EXPECT_EQ(g.get(m5 + "/Armoury", "MeshRenderer", "materials"), Json::array({"#8a8178"}));
    g.run(0.1);
    EXPECT_EQ(g.get(m5 + "/Armoury", "MeshRenderer", "materials"), Json::array({"#2a1d18"}));
    g.run(3.3);  // 5.95 s
    EXPECT_FALSE(g.on("UiCanvas/failedPanel"));
    g.run(0.1);
    EXPECT_TRUE(g.on("UiCanvas/failedPanel"));
}

TEST(DriverScene6, TheIntroHandsOverToTheObjectives) {
    Game g;
    g.play(2);
    EXPECT_TRUE(g.on("UiCanvas/UIPanel/IntroTitle3"));
    EXPECT_TRUE(g.on("Missions/Groups/Mission3/IntroCamera"));
    EXPECT_EQ(g.get(kMission, "ObjectiveHandler", "Started"), false);
    g.run(3.05);
    EXPECT_FALSE(g.on("UiCanvas/UIPanel/IntroTitle3"));
    EXPECT_FALSE(g.on("Missions/Groups/Mission3/IntroCamera"));
    EXPECT_EQ(g.get(kMission, "ObjectiveHandler", "Started"), true);
    EXPECT_TRUE(g.on("Missions/Groups/Mission3/Goal"));
}

}  // namespace
