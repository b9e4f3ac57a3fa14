// riot-titan --driver as a separate process: every command, its error replies, and the
// progress store surviving SIGKILL and a damaged database.
#include <fstream>

#include "tests/support/game_process.h"

using namespace rt::test;
namespace fs = std::filesystem;

// One process goes through the whole list, so the order counts: frame numbers, the hidden panel
// and the stored values all carry over from earlier commands. Refused commands are mixed in with
// good ones, and the good ones that follow show that the game still answers.
TEST(Driver, EveryCommandAnswersAndErrorsLeaveTheGameRunning) {
    Game g(freshDir("all"));
    EXPECT_EQ(g.ok({{"cmd", "hello"}})["protocol"], 1);

    // Loading, by name and by index; refusals leave the scene as it was.
    Json r = g.ok({{"cmd", "load"}, {"scene", "Fixture"}});
    EXPECT_EQ(r["scene"], "Fixture");
    EXPECT_EQ(r["index"], 0);
    EXPECT_EQ(r.dump().find("error"), std::string::npos);
    EXPECT_NE(g.error({{"cmd", "load"}, {"index", 5}}).find("fontSize"), std::string::npos) << "the refusal says why";
    EXPECT_NE(g.error({{"cmd", "load"}, {"scene", "Nowhere"}}), "");
    r = g.ok({{"cmd", "scene"}});
    EXPECT_EQ(r["scene"], "Fixture");
    EXPECT_EQ(r["loaded"], Json::array({"Fixture"}));

    // Time.
    r = g.ok({{"cmd", "step"}, {"frames", 60}});
    // Two frames for the Fixture load, one for the refused loads together and 60 stepped make 63.
    EXPECT_EQ(r["frame"], 63) << "a load runs the switching frame and the scene's first; a refused one only the first";
    EXPECT_NEAR(r["time"].get<double>(), 63.0 / 60, 1e-4);
    r = g.ok({{"cmd", "run"}, {"seconds", 0.5}});
    // Half a second is 30 frames at 60 a second, so 63 becomes 93. The next line checks that
    // asking for the time does not itself run a frame.
    EXPECT_NEAR(r["unscaledTime"].get<double>(), 93.0 / 60, 1e-3);
    EXPECT_EQ(g.ok({{"cmd", "time"}})["frame"], r["frame"]);
    EXPECT_NE(g.error({{"cmd", "step"}, {"frames", -1}}), "");

    // Objects, fields, handlers.
    r = g.ok({{"cmd", "find"}, {"path", "UiCanvas/UIPanel"}});
    EXPECT_EQ(r["tag"], "Panel");
    EXPECT_EQ(r["layer"], "Default");
    EXPECT_EQ(r["activeSelf"], true);
    EXPECT_EQ(r["position"], Json::array({1.0, 2.0, 3.0}));
    EXPECT_EQ(r["children"], Json::array({"Label", "HideButton"}));
    EXPECT_EQ(r["components"], Json::array({"RectTransform", "Image"}));
    // An inactive object can still be found by its path, which is how a client can tell it from a
    // missing one.
    EXPECT_EQ(g.ok({{"cmd", "find"}, {"path", "UiCanvas/Asleep"}})["activeInHierarchy"], false);
    EXPECT_NE(g.error({{"cmd", "find"}, {"path", "UiCanvas/Nope"}}), "");
    EXPECT_EQ(g.ok({{"cmd", "get"}, {"path", "UiCanvas/UIPanel/Label"}, {"component", "Text"}})["value"], "05:00");
    EXPECT_EQ(g.ok({{"cmd", "get"}, {"component", "Image"}})["value"], 0.25) << "first active carrier; an image is its fill";
    g.ok({{"cmd", "set"}, {"path", "UiCanvas/UIPanel/Label"}, {"component", "Text"}, {"field", "text"}, {"value", "00:09"}});
    EXPECT_EQ(g.ok({{"cmd", "get"}, {"path", "UiCanvas/UIPanel/Label"}, {"component", "Text"}, {"field", "text"}})["value"], "00:09");
    // The field exists, but a word is not a number, so the type of the value is checked as well as
    // the name.
    EXPECT_NE(g.error({{"cmd", "set"}, {"path", "UiCanvas/UIPanel/Label"}, {"component", "Text"}, {"field", "fontSize"}, {"value", "big"}}), "");
    EXPECT_NE(g.error({{"cmd", "get"}, {"path", "UiCanvas/UIPanel/Label"}, {"component", "Text"}, {"field", "nope"}}), "");
    EXPECT_NE(g.error({{"cmd", "get"}, {"path", "UiCanvas/UIPanel/Label"}, {"component", "NoSuchType"}}), "");
    g.ok({{"cmd", "call"}, {"path", "UiCanvas/Stick"}, {"component", "Joystick"}, {"method", "Joystickintialposition"}});
    // The same call succeeded just above without arguments; the extra one is the only reason for
    // the refusal.
    EXPECT_NE(g.error({{"cmd", "call"}, {"path", "UiCanvas/Stick"}, {"component", "Joystick"}, {"method", "Joystickintialposition"}, {"args", {1}}}), "");
    EXPECT_NE(g.error({{"cmd", "call"}, {"path", "UiCanvas/Stick"}, {"component", "Joystick"}, {"method", "Nope"}}), "");

    // Buttons: an inactive one is refused; an active one runs its bindings.
    EXPECT_NE(g.error({{"cmd", "tap"}, {"path", "UiCanvas/Asleep"}}), "");
    // The button lies inside the panel it hides. Its own object is not switched off, yet the
    // second tap must be refused because its parent is now inactive.
    g.ok({{"cmd", "tap"}, {"path", "UiCanvas/UIPanel/HideButton"}});
    EXPECT_EQ(g.ok({{"cmd", "find"}, {"path", "UiCanvas/UIPanel"}})["activeSelf"], false);
    EXPECT_NE(g.error({{"cmd", "tap"}, {"path", "UiCanvas/UIPanel/HideButton"}}), "") << "now inactive in the hierarchy";

    // Class-wide fields.
    EXPECT_NE(g.error({{"cmd", "static"}, {"name", "Nobody.field"}}), "");
    // A secret (the pass phrase, an ad network's key) can be set but is never read back.
    for (const char* secret : {"AGameUtils.Cipher_Passwords", "AppLovin.sdkKey"}) {
        // Setting must succeed, so the refusal that follows is about reading and not about an
        // unknown name. The error text must not quote the value either, and searching for its
        // first characters also catches a shortened echo.
        g.ok({{"cmd", "static"}, {"name", secret}, {"value", "Zz9Zz9Zz9Zz9Zz9Z"}});
        std::string err = g.error({{"cmd", "static"}, {"name", secret}});
        EXPECT_NE(err, "") << secret;
        EXPECT_EQ(err.find("Zz9Zz9"), std::string::npos) << err;
    }

    // The progress store.
    EXPECT_EQ(g.ok({{"cmd", "prefs"}, {"key", "coins"}})["value"], nullptr);
    g.ok({{"cmd", "prefs"}, {"key", "coins"}, {"value", 500}});
    g.ok({{"cmd", "prefs"}, {"key", "GameId"}, {"value", "rt"}});
    EXPECT_EQ(g.ok({{"cmd", "prefs"}, {"key", "coins"}})["value"], 500);
    r = g.ok({{"cmd", "prefs"}});
    // Compares the whole store, so any extra key would fail. This works because the test starts in
    // a fresh folder.
    EXPECT_EQ(r["values"], (Json{{"GameId", "rt"}, {"coins", 500}}));
    // Whole numbers and strings are stored; a fraction is refused.
    EXPECT_NE(g.error({{"cmd", "prefs"}, {"key", "coins"}, {"value", 1.5}}), "");

    // The log.
    r = g.ok({{"cmd", "log"}, {"since", 0}});
    bool sawLoad = false;
    for (auto& l : r["lines"]) sawLoad |= l.get<std::string>().find("loaded 'Fixture'") != std::string::npos;
    EXPECT_TRUE(sawLoad);
    // The reply carries the position from which to read on. Asking from there returns nothing,
    // since no line was logged in between, so a client polling this way does not see a line twice.
    uint64_t next = r["next"];
    EXPECT_TRUE(g.ok({{"cmd", "log"}, {"since", next}})["lines"].empty());

    // Input, screenshots and nonsense.
    g.ok({{"cmd", "key"}, {"key", "Space"}, {"action", "press"}});
    g.ok({{"cmd", "key"}, {"key", "Left"}, {"action", "down"}});
    g.ok({{"cmd", "key"}, {"key", "Left"}, {"action", "up"}});
    g.ok({{"cmd", "axis"}, {"name", "Horizontal"}, {"value", 0.5}});
    EXPECT_NE(g.error({{"cmd", "key"}, {"key", "Space"}, {"action", "sideways"}}), "");
    EXPECT_NE(g.error({{"cmd", "key"}, {"key", "NoSuchKey"}}), "");
    EXPECT_NE(g.error({{"cmd", "axis"}, {"name", "NoSuchAxis"}, {"value", 1}}), "");
    g.ok({{"cmd", "click"}, {"x", 5}, {"y", 5}});
    EXPECT_NE(g.error({{"cmd", "resize"}, {"width", 800}, {"height", 600}}), "") << "headless has no window";
    EXPECT_NE(g.error({{"cmd", "screenshot"}, {"path", "/tmp/x.png"}}), "") << "headless has no screen";
    // Sent as raw text, so the game's own parser has to reject it and still reply with a JSON
    // object.
    EXPECT_NE(g.send(std::string("this is not json")).value("error", ""), "");
    EXPECT_NE(g.error({{"cmd", "dance"}}), "");
    // This is valid JSON, but a command has to be an object.
    EXPECT_NE(g.error(Json::array({1, 2})), "");

    g.ok({{"cmd", "quit"}});
    EXPECT_EQ(g.waitExit(), 0);
}

// SIGKILL cannot be caught, so no shutdown code gets the chance to save anything: the value must
// be durable by the time the reply arrives. Each round writes a different number, 100, 101 and
// 102, to the same folder, so a value left from the round before cannot pass for the new one.
TEST(Driver, StoreSurvivesSigkillRightAfterTheWriteReturns) {
    std::string dir = freshDir("kill");
    for (int round = 0; round < 3; ++round) {
        Game g(dir);
        g.ok({{"cmd", "prefs"}, {"key", "coins"}, {"value", 100 + round}});
        g.killHard();
        // The first process is already dead here, though its object is still in scope, so the two
        // do not use the store at the same time.
        Game again(dir);
        EXPECT_EQ(again.ok({{"cmd", "prefs"}, {"key", "coins"}})["value"], 100 + round);
    }
}

TEST(Driver, DamagedStoreIsSetAsideAndAFreshOneIsUsed) {
    std::string dir = freshDir("damaged");
    {
        // The enclosing block closes the stream, so the bytes are in the file before the game
        // starts.
        std::ofstream f(dir + "/prefs.db", std::ios::binary);
        f << "this is not a database, just bytes that were once one";
    }
    Game g(dir);
    // Starting on a damaged file is not an error: the game runs with an empty store, and the lines
    // below show that it can be written and read.
    EXPECT_EQ(g.ok({{"cmd", "prefs"}})["values"], Json::object());
    g.ok({{"cmd", "prefs"}, {"key", "Tank1"}, {"value", 2}});
    EXPECT_EQ(g.ok({{"cmd", "prefs"}, {"key", "Tank1"}})["value"], 2);
    bool setAside = false;
    // An rfind from position 0 that returns 0 is a prefix test, so the file set aside may have any
    // ending after "broken". The old bytes must be kept under that name, not deleted.
    for (auto& e : fs::directory_iterator(dir)) setAside |= e.path().filename().string().rfind("prefs.db.broken", 0) == 0;
    EXPECT_TRUE(setAside);
}
