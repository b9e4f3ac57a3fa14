// The driver and the scene loader against hostile input: numbers out of range, nesting,
// out-of-bounds requests and a scene that leads on to another in its first frame.
#include <fstream>
#include <iterator>

#include "tests/support/game_process.h"

using namespace rt::test;

// Each line fails at a different stage. 1e400 is beyond the largest double, about 1.8e308, and
// fails while being parsed; 1e300 parses but is refused as an axis value. The 300 brackets are
// balanced, so depth is their only fault, and the byte 0xff can never occur in UTF-8.
TEST(HostileInput, EveryJsonErrorIsARefusalAndTheGameAnswersOn) {
    Game g(freshDir("json"));
    struct Case { std::string line; const char* says; };
    for (const auto& c : {Case{R"({"cmd":"hello","x":1e400})", "number overflow"},
                          Case{std::string(300, '[') + std::string(300, ']'), "nested deeper"},
                          Case{"{\"cmd\":\"hel\xff\"}", "malformed JSON"},
                          Case{R"({"cmd":"step","frames":1e400})", "malformed JSON"},
                          Case{R"({"cmd":"axis","name":"Horizontal","value":1e300})", "must be a number"}}) {
        SCOPED_TRACE(c.line.substr(0, 60));
        Json r = g.send(c.line);  // sent as it stands, not as a JSON string
        EXPECT_EQ(r["ok"], false);
        EXPECT_NE(r.value("error", "").find(c.says), std::string::npos) << r.dump();
        // A good command after each bad one shows that the process is alive and that its replies
        // are still in step with the requests.
        EXPECT_EQ(g.ok({{"cmd", "hello"}})["protocol"], 1);
    }
    // The same number in a scene or in a prefab file it instances refuses that scene, with the reason.
    g.ok({{"cmd", "load"}, {"scene", "Fixture"}});
    for (const char* scene : {"HugeNumber", "HugePrefab"}) {
        SCOPED_TRACE(scene);
        EXPECT_NE(g.error({{"cmd", "load"}, {"scene", scene}}).find("number overflow"), std::string::npos);
        // The scene loaded before must still be the current one after the refusal.
        EXPECT_EQ(g.ok({{"cmd", "scene"}})["scene"], "Fixture");
    }
}

TEST(HostileInput, AHugeNumberInTheSceneNamedOnTheCommandLineEndsTheStartCleanly) {
    std::string dir = freshDir("json-scene");
    Game g(dir, {"--scene", "HugeNumber"});
    // An ordinary exit code of 1 means the process ended by itself. Waiting for it also ensures
    // that the log is complete before it is read.
    EXPECT_EQ(g.waitExit(), 1) << "refused with a log line, not aborted";
    std::ifstream log(dir + "/state/riot-titan/riot-titan.log");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("number overflow"), std::string::npos) << text;
}

TEST(HostileInput, RequestsOutOfBoundsAreRefused) {
    Game g(freshDir("bounds"));
    g.ok({{"cmd", "load"}, {"scene", "Other"}});
    // Several values would look valid if they were narrowed. Cut to 32 bits, the indexes
    // 4294967296 and 4294967300 become 0 and 4, and the frame count 9223372036854775808 is one
    // more than a signed 64-bit integer can hold. The index "0" is a string and is not converted.
    for (const char* line : {R"({"cmd":"run","seconds":1e308})", R"({"cmd":"run","seconds":3600.5})",
                             R"({"cmd":"run","seconds":-1})", R"({"cmd":"step","frames":9223372036854775808})",
                             R"({"cmd":"step","frames":1000001})", R"({"cmd":"step","frames":2.5})",
                             R"({"cmd":"load","index":4294967296})", R"({"cmd":"load","index":4294967300})",
                             R"({"cmd":"load","index":-1})", R"({"cmd":"load","index":0.5})", R"({"cmd":"load","index":"0"})",
                             R"({"cmd":"load","index":3})", R"({"cmd":"prefs","key":"coins","value":4294967296})",
                             R"({"cmd":"click","x":1e300,"y":0})"}) {
        SCOPED_TRACE(line);
        Json r = g.send(std::string(line));
        EXPECT_EQ(r["ok"], false);
        EXPECT_NE(r.value("error", ""), "");
        EXPECT_EQ(g.ok({{"cmd", "scene"}})["scene"], "Other") << "nothing was loaded";
    }
    // Since a load takes two frames, 2 + 3 = 5 shows that none of the refused run, step or load
    // requests moved the game on.
    EXPECT_EQ(g.ok({{"cmd", "step"}, {"frames", 3}})["frame"], 5) << "only the load's two frames and these three ran";
    EXPECT_EQ(g.ok({{"cmd", "prefs"}, {"key", "coins"}})["value"], nullptr);
}

// These scenes hand over to another at once, so the scene asked for is not the one the game ends
// up in. The load's reply must agree with what a separate query reports afterwards, in both name
// and index.
TEST(HostileInput, LoadingADuelEntryNamesTheSceneItLeadsTo) {
    Game g(freshDir("duel"), {}, "content");
    for (int index : {7, 8, 9}) {
        SCOPED_TRACE(index);
        Json r = g.ok({{"cmd", "load"}, {"index", index}});
        Json now = g.ok({{"cmd", "scene"}});
        EXPECT_EQ(r["scene"], now["scene"]);
        EXPECT_EQ(r["index"], now["index"]);
    }
    EXPECT_EQ(g.ok({{"cmd", "load"}, {"index", 4}})["scene"], "MainMenu") << "later loads still work";
}
