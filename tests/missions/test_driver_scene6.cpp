// "Scene 6" through riot-titan --driver, as QA drives it: mission 1 won by a real defeat and
// paid once, mission 7 won at its fifteenth defeat with the hero at 250, mission 5 lost in
// its fire scene, and the intro handing over to the objectives.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using Json = nlohmann::json;

namespace {

// A riot-titan --driver on the game's own content, with a fresh data folder.
class Game {
public:
    Game() {
        dir_ = std::filesystem::temp_directory_path() / ("rt-missions-" + std::to_string(getpid()) + "-" + std::to_string(++count_));
        std::filesystem::create_directories(dir_);
        int in[2], out[2];
        EXPECT_EQ(pipe(in), 0);
        EXPECT_EQ(pipe(out), 0);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            freopen("/dev/null", "w", stderr);
            close(in[1]);
            close(out[0]);
            std::string bin = std::string(RT_BINARY_DIR) + "/bin/riot-titan", content = std::string(RT_SOURCE_DIR) + "/content";
            std::string data = dir_.string();
            setenv("XDG_STATE_HOME", (data + "/state").c_str(), 1);
            execl(bin.c_str(), bin.c_str(), "--driver", "--assets-dir", content.c_str(), "--data-dir", data.c_str(), nullptr);
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        to_ = fdopen(in[1], "w");
        from_ = fdopen(out[0], "r");
    }
    ~Game() {
        fclose(to_);
        fclose(from_);
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        std::filesystem::remove_all(dir_);
    }
    Json send(const Json& j) {
        fprintf(to_, "%s\n", j.dump().c_str());
        fflush(to_);
        char* buf = nullptr;
        size_t cap = 0;
        ssize_t n = getline(&buf, &cap, from_);
        std::string s = n > 0 ? std::string(buf, size_t(n)) : std::string();
        free(buf);
        if (s.empty()) return Json{{"ok", false}, {"error", "no reply (game exited?)"}};
        Json r = Json::parse(s);
        EXPECT_TRUE(r.value("ok", false)) << j.dump() << " -> " << s;
        return r;
    }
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
    std::filesystem::path dir_;
    pid_t pid_ = -1;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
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
