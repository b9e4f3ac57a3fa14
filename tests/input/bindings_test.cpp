// The bindings file: created with the defaults, read back the same, edits honoured,
// broken files logged and replaced by the defaults without touching the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/files/files.h"
#include "platform/input/input.h"

using namespace rt;

namespace {

// Points the user settings at a private temporary directory, then checks how input bindings are
// created, merged and rejected. The fixture redirects XDG_CONFIG_HOME before a test body runs, so
// loadUserSettings reads and writes under that directory and not the player's own. Tests put text
// there with write, load it, and compare the bindings now in force with the defaults. Bindings,
// log and environment are shared by the whole process, so the destructor puts the environment and
// bindings back.
struct BindingsFile : ::testing::Test {
    // The process id keeps test processes running at the same time out of each other's directory.
    std::string dir = std::filesystem::temp_directory_path() / ("rt_input_cfg_" + std::to_string(::getpid()));
    // Copied before the constructor body overwrites the variable, since member initialisers run
    // first. An unset variable and an empty one both end up as "", and the destructor unsets it in
    // either case.
    std::string oldXdg = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
    BindingsFile() {
        Log::setStderr(false);
        Log::clear();
        setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    }
    ~BindingsFile() override {
        if (oldXdg.empty()) unsetenv("XDG_CONFIG_HOME");
        else setenv("XDG_CONFIG_HOME", oldXdg.c_str(), 1);
        Input::setBindings(InputBindings::defaults());
        Input::reset();
        std::filesystem::remove_all(dir);
        Log::setStderr(true);
    }
    std::string path() const { return dir + "/riot-titan/input.json"; }
    // ASSERT_TRUE returns from this helper only; after a failed write the test is marked as failed
    // but its body carries on.
    void write(const std::string& text) { ASSERT_TRUE(Files::writeFileAtomic(path(), std::string_view(text))); }
};

size_t warnings() {
    size_t n = 0;
    for (auto& l : Log::since(0)) n += l.level == LogLevel::Warning;
    return n;
}

}  // namespace

TEST_F(BindingsFile, AbsentFileIsCreatedWithDefaultsThatReadBackTheSame) {
    EXPECT_EQ(InputBindings::userSettingsPath(), path());
    Input::loadUserSettings();
    ASSERT_TRUE(Files::exists(path()));
    EXPECT_EQ(Input::bindings(), InputBindings::defaults());
    auto text = Files::readText(path());
    ASSERT_TRUE(text);
    // Starts empty, not from the defaults, so a field missing from the written file would show up
    // as a difference below.
    InputBindings read;
    std::string err;
    ASSERT_TRUE(InputBindings::mergeJson(nlohmann::ordered_json::parse(*text), read, err)) << err;
    EXPECT_EQ(read, InputBindings::defaults()) << "every field survives the file";
    EXPECT_EQ(warnings(), 0u);
}

TEST_F(BindingsFile, EntriesInTheFileReplaceTheirDefaults) {
    // Jump gives only keys, Dance is a new button, and Horizontal changes two fields, which covers
    // merging into an entry, adding one, and clearing a list with an empty array.
    write(R"({"version": 1,
              "buttons": {"Jump": {"keys": ["K"]}, "Dance": {"keys": ["F5"], "gamepad": ["LB"]}},
              "axes": {"Horizontal": {"sensitivity": 6, "analog": []}}})");
    Input::loadUserSettings();
    const InputBindings& b = Input::bindings();
    EXPECT_EQ(b.button("Jump")->keys, std::vector<Key>{Key::K});
    EXPECT_EQ(b.button("Jump")->gamepad, std::vector<GamepadButton>{GamepadButton::A}) << "fields not given keep the default";
    EXPECT_EQ(b.button("Dance")->gamepad, std::vector<GamepadButton>{GamepadButton::LeftShoulder});
    EXPECT_EQ(b.axis("Horizontal")->sensitivity, 6.0f);
    // A button the file doesn't mention keeps its default whole.
    EXPECT_EQ(*b.button("Fly"), *InputBindings::defaults().button("Fly"));

    Input::injectKey(Key::K, true);
    Input::injectKey(Key::D, true);
    Input::injectGamepadAxis(GamepadAxis::LeftX, -1);
    Input::beginFrame(1.0f / 60);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    // One frame at sensitivity 6 moves the axis 6 / 60 = 0.1 towards D. The stick is held fully
    // left, so if it were still bound the value would be -1.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.1f, 1e-5f) << "the stick was unbound";
}

TEST_F(BindingsFile, BrokenFilesAreLoggedLeftAloneAndTheDefaultsUsed) {
    struct Case { const char* what; const char* text; const char* why; };
    const Case cases[] = {
        {"not JSON", "{\"buttons\": ", "not valid JSON"},
        {"unknown key", R"({"buttons": {"Jump": {"keys": ["Spacebar"]}}})", "buttons 'Jump': keys: unknown name \"Spacebar\""},
        {"wrong type", R"({"axes": {"Vertical": {"gravity": "fast"}}})", "axes 'Vertical': gravity: expected a number"},
        {"out of range", R"({"axes": {"Vertical": {"dead": 3}}})", "axes 'Vertical': dead: expected a number"},
        {"typo in a setting", R"({"buttons": {"Jump": {"key": ["K"]}}})", "buttons 'Jump': unknown setting 'key'"},
        {"unknown section", R"({"button": {}})", "unknown section 'button'"},
        {"newer version", R"({"version": 2})", "unsupported version 2"},
        {"not an object", "[1, 2]", "expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log::clear();
        write(c.text);
        // Emptied first, so that finding the defaults afterwards proves the load put them there
        // and they weren't left over from the fixture or the previous case.
        Input::setBindings(InputBindings{});
        Input::loadUserSettings();
        EXPECT_EQ(Input::bindings(), InputBindings::defaults());
        auto lines = Log::since(0);
        // One line per broken file: the first problem is reported with the file's path and the
        // place in it, without follow-up messages.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, LogLevel::Warning);
        EXPECT_NE(lines[0].text.find(path() + ": " + c.why), std::string::npos) << lines[0].text;
        EXPECT_EQ(*Files::readText(path()), c.text) << "the player's file is not overwritten";
    }
}
