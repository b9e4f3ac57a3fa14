// One language at a time: the settings screen's language button switches every label of the
// menus in view at once, each showing its id's text from that language's table.
#include "fixtures.h"
#include "platform/files/settings.h"
#include "platform/ui/Strings.h"
#include "tests/support/labels.h"

namespace rt::test {
namespace {

struct Languages : MenusTest {
    Languages() { Strings::setLanguage("en"); }
    ~Languages() override {
        Strings::setLanguage("en");
        GameSettings::current() = GameSettings{};
    }
    static std::string shown(const LabelCheck& c) {
        std::string out;
        for (const std::string& w : c.wrong) out += w + "\n";
        return out;
    }
};

TEST_F(Languages, TheSettingsSwitchChangesEveryLabelOfTheMenusToTheOtherTable) {
    const std::vector<std::string> built{"Card/Bindings", "RebindAction/Label"};  // action names from the tables, keys as named
    ASSERT_TRUE(load(4));
    frames(2);
    tap("UiCanvas/MenuColumn/Settings");
    frames(1);
    ASSERT_TRUE(on("UiCanvas/SettingsPanel"));
    LabelCheck en = checkLabels(built);
    EXPECT_EQ(shown(en), "");
    EXPECT_GE(en.keyed, 25) << "the menu and the settings screen over it";
    EXPECT_EQ(text("UiCanvas/MenuColumn/PlayGroup/Play/Label"), "PLAY");
    const std::string bindings = text("UiCanvas/SettingsPanel/Card/Bindings");

    tap("UiCanvas/SettingsPanel/Card/Language");
    EXPECT_EQ(Strings::language(), "zh");
    EXPECT_EQ(GameSettings::current().language, "zh") << "kept with the settings";
    LabelCheck zh = checkLabels(built);
    EXPECT_EQ(shown(zh), "") << "at once, before any frame";
    EXPECT_EQ(zh.keyed, en.keyed);
    EXPECT_EQ(text("UiCanvas/MenuColumn/PlayGroup/Play/Label"), "开始");
    EXPECT_EQ(text("UiCanvas/SettingsPanel/Card/Language/Label"), "中文");
    EXPECT_NE(text("UiCanvas/SettingsPanel/Card/Bindings"), bindings);
    EXPECT_NE(text("UiCanvas/SettingsPanel/Card/Bindings").find("跳跃"), std::string::npos);

    // The next screens come up in the language chosen.
    for (int index : {5, 6}) {
        SCOPED_TRACE(index);
        ASSERT_TRUE(load(index));
        frames(2);
        LabelCheck c = checkLabels();
        EXPECT_EQ(shown(c), "");
        EXPECT_GE(c.keyed, 8);
    }
    ASSERT_TRUE(load(4));
    frames(2);
    tap("UiCanvas/MenuColumn/Settings");
    frames(1);
    tap("UiCanvas/SettingsPanel/Card/Language");
    EXPECT_EQ(Strings::language(), "en");
    EXPECT_EQ(shown(checkLabels(built)), "");
    EXPECT_EQ(text("UiCanvas/SettingsPanel/Card/Language/Label"), "English");
}

}  // namespace
}  // namespace rt::test
