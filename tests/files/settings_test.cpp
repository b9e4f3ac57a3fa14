// The settings file: kept across runs, damaged files set aside, values kept in range.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/core/log.h"
#include "platform/files/settings.h"

namespace fs = std::filesystem;
using rt::GameSettings;

namespace {
// A scratch folder that lives as long as the object, so each test, or each round of a loop, starts
// without files from another.
struct Dir {
    fs::path path;
    Dir() {
        // mkdtemp writes the folder's real name over the X's, so it needs a writable string of our
        // own.
        std::string tmpl = (fs::temp_directory_path() / "rt-settings-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~Dir() { fs::remove_all(path); }
};
// The stream is a temporary, closed at the end of the statement, so the text is in the file before
// the next line loads it.
void write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
}  // namespace

TEST(Settings, SavedValuesComeBackOnTheNextStart) {
    Dir d;
    // The cfg folder does not exist yet, so save has to create it.
    const std::string path = (d.path / "cfg" / "settings.json").string();
    EXPECT_EQ(GameSettings::load(path), GameSettings{}) << "no file: the defaults";
    GameSettings s;
    s.masterVolume = 0.5f;
    s.musicVolume = 0.25f;
    s.fullscreen = true;
    s.windowWidth = 1920;
    s.windowHeight = 1080;
    s.vsync = 0;
    s.renderScale = 0.7f;
    s.msaa = 2;
    s.mouseSensitivity = 1.5f;
    s.invertY = true;
    s.language = "en";
    ASSERT_TRUE(s.save(path));
    // Compares the whole struct exactly, so a float such as 0.7f must come back from the text as
    // the same float.
    EXPECT_EQ(GameSettings::load(path), s);
}

TEST(Settings, ADamagedFileIsSetAsideAndTheDefaultsUsed) {
    // JSON cut off before its end, valid JSON that is a list and not an object, and bytes that are
    // not JSON.
    for (const char* text : {"{\"masterVolume\": 0.5", "[1, 2]", "\xff\xfe garbage"}) {
        SCOPED_TRACE(text);
        Dir d;
        const fs::path path = d.path / "settings.json";
        write(path, text);
        rt::Log::setStderr(false);
        // Empties the log so that the search below finds only lines from this load, not from an
        // earlier round.
        rt::Log::clear();
        EXPECT_EQ(GameSettings::load(path.string()), GameSettings{});
        rt::Log::setStderr(true);
        EXPECT_FALSE(fs::exists(path));
        EXPECT_TRUE(fs::exists(path.string() + ".damaged")) << "kept for the player to look at";
        bool logged = false;
        for (auto& l : rt::Log::since(0)) logged |= l.text.find("set aside") != std::string::npos;
        EXPECT_TRUE(logged);
    }
}

TEST(Settings, ValuesOutOfRangeAreClampedAndWrongTypesIgnored) {
    Dir d;
    const fs::path path = d.path / "settings.json";
    // Numbers out of range move to the nearest limit, while a value of the wrong type, like the 1
    // for fullscreen, leaves the default. The width does not fit in 32 bits, so it has to be
    // clamped before it is narrowed.
    write(path, R"({"masterVolume": 7, "musicVolume": -1, "windowWidth": 99999999999, "msaa": 3, "renderScale": 0.01,
                    "mouseSensitivity": "fast", "language": "fr", "fullscreen": 1, "extra": true})");
    GameSettings s = GameSettings::load(path.string());
    EXPECT_EQ(s.masterVolume, 1);
    EXPECT_EQ(s.musicVolume, 0);
    EXPECT_EQ(s.windowWidth, 8192);
    // 3 is within range but not an accepted sample count; it goes up to 4, not down to 2.
    EXPECT_EQ(s.msaa, 4);
    EXPECT_EQ(s.renderScale, 0.25f);
    EXPECT_EQ(s.mouseSensitivity, 1);
    EXPECT_EQ(s.language, "");
    EXPECT_FALSE(s.fullscreen);
    EXPECT_TRUE(fs::exists(path)) << "a readable file stays where it is";
}

TEST(Settings, TheFirstLanguageFollowsTheLocale) {
    EXPECT_EQ(GameSettings::languageFromLocale("zh_CN.UTF-8"), "zh");
    EXPECT_EQ(GameSettings::languageFromLocale("en_GB.UTF-8"), "en");
    EXPECT_EQ(GameSettings::languageFromLocale("C"), "en");
    EXPECT_EQ(GameSettings::languageFromLocale(nullptr), "en");

    // The locale of messages is the first set of LC_ALL, LC_MESSAGES and LANG.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
    // The environment belongs to the whole process, so it is put back at the end. The values are
    // copied because setenv may invalidate what getenv returned.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        saved.emplace_back(name, getenv(name) ? std::optional<std::string>(getenv(name)) : std::nullopt);
    struct Case { const char *all, *messages, *lang, *language; };
    for (Case c : {Case{nullptr, nullptr, "zh_TW.UTF-8", "zh"}, Case{nullptr, "en_US.UTF-8", "zh_CN.UTF-8", "en"},
                   Case{"zh_CN.UTF-8", "en_US.UTF-8", "en_US.UTF-8", "zh"}, Case{"", "", "zh_CN", "zh"},
                   Case{"C", nullptr, "zh_CN.UTF-8", "en"}, Case{nullptr, nullptr, nullptr, "en"}}) {
        SCOPED_TRACE(std::string(c.all ? c.all : "-") + " " + (c.messages ? c.messages : "-") + " " + (c.lang ? c.lang : "-"));
        // A null means the variable is removed, so nothing set by the previous case remains to
        // decide this one.
        for (auto [name, v] : {std::pair{"LC_ALL", c.all}, std::pair{"LC_MESSAGES", c.messages}, std::pair{"LANG", c.lang}})
            v ? setenv(name, v, 1) : unsetenv(name);
        EXPECT_EQ(GameSettings::languageFromLocale(GameSettings::messagesLocale()), c.language);
    }
    // Reached even when a case fails, since the loop uses EXPECT, which does not return from the
    // test.
    for (auto& [name, v] : saved) v ? setenv(name, v->c_str(), 1) : unsetenv(name);
}
