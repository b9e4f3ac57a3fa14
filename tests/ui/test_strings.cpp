// The string tables: labels following a language change, the fallback for missing ids, and
// the shipped tables and content checked against each other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "fixtures.h"
#include "tests/support/labels.h"
#include "platform/ui/Strings.h"
#include "platform/ui/Text.h"

namespace rt::test {
namespace {

namespace fs = std::filesystem;

// Language and tables are static state that outlives a test, so the fixture reloads on the way in
// and restores English on the way out, whatever a test left behind.
struct StringsTest : UiTest {
    StringsTest() { Strings::reload(); }
    ~StringsTest() override {
        Strings::setLanguage("en");
        Strings::reload();
    }
};

TEST_F(StringsTest, LiveLabelsFollowALanguageChangeAtOnceAndMissingIdsFallBackWithOneLine) {
    GameObject* c = canvas();
    auto label = [&](const char* name, bool active) {
        GameObject* o = rect(c, name, {0.5f, 0.5f}, {0, 0}, {300, 40});
        // Set before the Text is added, so an inactive label's component never sees an active
        // object.
        o->SetActive(active);
        return add<Text>(o);
    };
    Text* play = label("Play", true);
    Text* hidden = label("Hidden", false);  // never awoken: still follows
    Text* left = label("Left", true);
    Text* gone = label("Gone", true);
    // The setter returns an error text, so "" means the field was accepted. This path bypasses
    // setKey, yet the label must still show its wording.
    ASSERT_EQ(Registry::of<Text>()->field("key")->set(*play, Value("menu.play"), nullptr), "") << "a key set as scene data";
    hidden->setKey("menu.play");
    left->setKey("hud.left", {{"{n}", "3"}});
    gone->setKey("menu.play");
    GameObject::Destroy(&gone->gameObject());
    Engine::runFrames(1);  // destroyed labels leave the list of live ones

    EXPECT_EQ(play->text, "PLAY");
    EXPECT_EQ(left->text, "ENEMIES LEFT 3");
    Strings::setLanguage("zh");
    EXPECT_EQ(play->text, "开始");
    EXPECT_EQ(hidden->text, "开始");
    EXPECT_EQ(left->text, "剩余敌人 3") << "the fields are filled again in the new wording";
    play->setRaw("00:42");
    Strings::setLanguage("en");
    EXPECT_EQ(play->text, "00:42") << "a label set as written keeps its text";
    EXPECT_EQ(hidden->text, "PLAY");

    struct Case { const char* language; const char* id; const char* shown; };
    // In turn: an id only the other table has shows that table's text, both ways round, and an id
    // in neither shows itself.
    for (Case k : {Case{"en", "only.zh", "只有中文"}, Case{"zh", "only.en", "English only"}, Case{"en", "no.such.id", "no.such.id"}}) {
        SCOPED_TRACE(k.id);
        Strings::setLanguage(k.language);
        // Cleared after the language switch, so only the two lookups below are counted. setKey and
        // get both miss the same id, and together may log one line.
        Log::clear();
        hidden->setKey(k.id);
        EXPECT_EQ(hidden->text, k.shown);
        EXPECT_EQ(Strings::get(k.id), k.shown);
        size_t lines = 0;
        for (const auto& l : Log::since(0)) lines += l.text.find(std::string("'") + k.id + "'") != std::string::npos;
        EXPECT_EQ(lines, 1u) << "one line per missing id";
    }
}

// The shipped tables and every id the content and the game code name.
struct ShippedStrings : StringsTest {
    // Runs from the member initialisers, after the base constructor's reload, and points the
    // content directory at the shipped files before a table is asked for.
    static const Strings::Table& shipped(const char* language) {
        Engine::setContentDir(std::string(RT_SOURCE_DIR) + "/content");
        return Strings::table(language);
    }
    const Strings::Table& zh = shipped("zh");
    const Strings::Table& en = shipped("en");
};

// A set, so order and repeats don't count: "{n} of {max}" and "{max}: {n}" compare equal. Only
// lower-case names in braces are seen.
std::set<std::string> fields(const std::string& s) {
    std::set<std::string> out;
    static const std::regex f(R"(\{[a-z]+\})");
    for (auto it = std::sregex_iterator(s.begin(), s.end(), f); it != std::sregex_iterator(); ++it) out.insert(it->str());
    return out;
}

TEST_F(ShippedStrings, BothTablesHoldEveryIdWithTheSameFields) {
    // Two empty tables would agree on everything, so the size is checked first.
    ASSERT_GT(zh.size(), 150u);
    std::string wrong;
    // Both directions are needed to find an id missing from either table. A field mismatch is
    // therefore listed twice.
    for (const auto* pair : {&zh, &en})
        for (const auto& [id, text] : *pair) {
            const auto& other = pair == &zh ? en : zh;
            auto it = other.find(id);
            if (it == other.end()) wrong += id + ": in one table only\n";
            else if (text.empty()) wrong += id + ": empty\n";
            else if (fields(text) != fields(it->second)) wrong += id + ": not the same {fields}\n";
        }
    EXPECT_EQ(wrong, "");
}

// Fields of content components that hold text ids rather than words.
bool idField(const std::string& type, const std::string& field) {
    static const std::set<std::string> names{"key", "wonKey", "enemyKey", "lockedKey", "lockedLateKey", "keyboard", "gamepad",
                                             "touch", "dialogTitle", "dialogMessage", "yesText", "noText"};
    // "Text" holds an id only on a Textshower; the other names count on any component type.
    return (type == "Textshower" && field == "Text") || names.count(field);
}

void walk(const nlohmann::json& j, const std::string& file, const Strings::Table& zh, std::string& wrong) {
    if (j.is_array())
        for (const auto& x : j) walk(x, file, zh, wrong);
    if (!j.is_object()) return;
    // A component is recognised by shape alone: a string "type" beside an object "fields".
    if (j.contains("type") && j.contains("fields") && j["fields"].is_object() && j["type"].is_string()) {
        const std::string type = j["type"];
        for (auto it = j["fields"].begin(); it != j["fields"].end(); ++it) {
            if (!it->is_string()) continue;
            const std::string v = *it;
            // An empty id passes as unset. The words check below applies even when the label also
            // has a key.
            if (idField(type, it.key()) && !v.empty() && !zh.count(v)) wrong += file + ": " + type + "." + it.key() + " '" + v + "' is no id\n";
            if (type == "Text" && it.key() == "text" && hasWords(v)) wrong += file + ": label \"" + v + "\" has no id\n";
        }
    }
    // Descends into every member, "fields" included, so components nested at any depth are
    // reached; plain values end the recursion.
    for (auto it = j.begin(); it != j.end(); ++it) walk(*it, file, zh, wrong);
}

TEST_F(ShippedStrings, EveryLabelWithWordsInTheContentNamesAnIdOfTheTables) {
    std::string wrong;
    int files = 0;
    for (const char* dir : {"scenes", "prefabs"})
        for (const auto& e : fs::directory_iterator(fs::path(RT_SOURCE_DIR) / "content" / dir)) {
            std::ifstream in(e.path());
            // A file that isn't valid JSON throws here and fails the test.
            walk(nlohmann::json::parse(in), e.path().filename().string(), zh, wrong);
            ++files;
        }
    EXPECT_GT(files, 10);
    EXPECT_EQ(wrong, "");
}

// Ids written in game code: setKey("..."), and the id columns of the code's own tables
// (statements, prompts), recognised by a first part the tables use.
TEST_F(ShippedStrings, EveryIdTheGameCodeNamesIsInTheTables) {
    std::set<std::string> prefixes;
    // "menu.play" gives "menu".
    for (const auto& [id, text] : zh) prefixes.insert(id.substr(0, id.find('.')));
    // The pattern itself contains )" and so needs the re delimiter.
    static const std::regex literal(R"re("([a-z]+)\.([A-Za-z0-9.]+)")re");
    static const std::regex file(R"(\.(json|cfg|txt|png|jpg|gif|xml|wav|ogg|h|cpp)$)");
    std::string wrong;
    int ids = 0;
    for (const char* dir : {"menus", "gameplay", "missions", "combat", "startup", "app", "platform/ui"})
        for (const auto& e : fs::recursive_directory_iterator(fs::path(RT_SOURCE_DIR) / dir)) {
            if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
            std::ifstream in(e.path());
            std::stringstream ss;
            ss << in.rdbuf();
            // Must be a named string: the regex iterators point into it.
            const std::string src = ss.str();
            for (auto it = std::sregex_iterator(src.begin(), src.end(), literal); it != std::sregex_iterator(); ++it) {
                const std::string id = (*it)[1].str() + "." + (*it)[2].str();
                // Skips dotted strings with a foreign first part, file names, and literals like
                // "a.b." that are only the start of an id.
                if (!prefixes.count((*it)[1].str()) || std::regex_search(id, file) || id.back() == '.') continue;
                ++ids;
                // Checking zh is enough, as the test above holds both tables to the same ids.
                if (!zh.count(id)) wrong += e.path().filename().string() + ": '" + id + "'\n";
            }
        }
    // Guards against a pattern or folder list that finds almost nothing and so passes.
    EXPECT_GT(ids, 20);
    EXPECT_EQ(wrong, "");
}

}  // namespace
}  // namespace rt::test
