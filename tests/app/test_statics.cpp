// Every class-wide value of the engine and the game is published through the registry, so the
// driver reaches it by "Class.field" and the tests' guard puts it back after each test. Reads the
// headers for static data members and fails on one the registry does not know, unless it stands
// below with its reason; a listed one that has since been registered fails too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/register_all.h"
#include "platform/core/describe.h"

namespace {

namespace fs = std::filesystem;

// Class-wide, yet not registered, and why. (std::function members are hooks the app or a
// component sets, not values, and are left out by their type.)
const std::map<std::string, std::string> kUnregistered = {
    {"Time.timeScale_", "the engine's clock: Engine::reset sets it back with the scenes"},
    {"Time.fastForward_", "the engine's clock: Engine::reset sets it back with the scenes"},
    {"Time.deltaTime_", "the engine's clock: Engine::reset sets it back with the scenes"},
    {"Time.unscaledDeltaTime_", "the engine's clock: Engine::reset sets it back with the scenes"},
    {"Time.time_", "the engine's clock: Engine::reset sets it back with the scenes"},
    {"Time.unscaledTime_", "the engine's clock: Engine::reset sets it back with the scenes"},
    {"Time.fixedTime_", "the engine's clock: Engine::reset sets it back with the scenes"},
    {"Time.frameCount_", "the engine's clock: Engine::reset sets it back with the scenes"},
    {"Time.inFixed_", "the engine's clock: Engine::reset sets it back with the scenes"},
    {"Transform.lastStamp_", "the engine's count of transform changes, only ever compared with itself"},
    {"Transform.watchedChanges_", "the engine's count of transform changes, only ever compared with itself"},
    {"Transform.parentChanges_", "the engine's count of new parents, only ever compared with itself"},
    {"Text.first_", "the head of the live labels' list (for a language switch): each label leaves it as it is destroyed"},
    {"FollowCamera.live_", "the cameras switched on now: each leaves the list as it is switched off or destroyed"},
    {"GameSettings.savePath", "where the app writes the settings, set once at start; no scene or test changes it"},
    {"GameSettings.effect", "what the window did with the settings, written by the app each time it applies them; read-only for the game"},
};

// A template's value is registered under each registered instance's name.
const std::map<std::string, std::string> kPublishedAs = {{"Oscillator.t", "MovementToX.t"}};

std::string withoutComments(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        if (s.compare(i, 2, "//") == 0) {
            i = s.find('\n', i);
            if (i == std::string::npos) break;
        } else if (s.compare(i, 2, "/*") == 0) {
            i = s.find("*/", i);
            if (i == std::string::npos) break;
            i += 2;
        } else if (s[i] == '"') {  // strings may hold braces and semicolons
            out += s[i++];
            while (i < s.size() && s[i] != '"') {
                if (s[i] == '\\') out += s[i++];
                if (i < s.size()) out += s[i++];
            }
            if (i < s.size()) out += s[i++];
        } else {
            out += s[i++];
        }
    }
    return out;
}

std::string squeeze(const std::string& s) {
    std::string out;
    for (char c : s) {
        bool space = c == ' ' || c == '\n' || c == '\t' || c == '\r';
        if (space && (out.empty() || out.back() == ' ')) continue;
        out += space ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// "static [inline] TYPE a [= x], b..." of a statement at class scope: "Class.a", "Class.b".
void declared(const std::string& cls, std::string st, std::map<std::string, std::string>& found, const std::string& file) {
    static const std::regex access(R"(^.*\b(public|private|protected):\s*)");
    st = std::regex_replace(squeeze(st), access, "");
    if (st.rfind("static ", 0) != 0 || st.find("constexpr") != std::string::npos || st.rfind("static_assert", 0) == 0) return;
    st = st.substr(7);
    if (st.rfind("inline ", 0) == 0) st = st.substr(7);
    if (st.rfind("const ", 0) == 0) return;  // constants
    int depth = 0;
    size_t i = 0;
    for (; i < st.size(); ++i) {
        char c = st[i];
        if (c == '<' || c == '(') ++depth;
        if (c == '>' || c == ')') --depth;
        if (c == ' ' && depth == 0) break;
    }
    const std::string type = st.substr(0, i);
    if (type.rfind("std::function", 0) == 0 || i >= st.size()) return;
    std::string rest = st.substr(i + 1);
    depth = 0;
    std::vector<std::string> parts(1);
    for (char c : rest) {
        if (c == '<' || c == '(' || c == '{') ++depth;
        if (c == '>' || c == ')' || c == '}') --depth;
        if (c == ',' && depth == 0) parts.emplace_back();
        else parts.back() += c;
    }
    static const std::regex name(R"(^\s*\**\s*([A-Za-z_]\w*)\s*(.?))");
    for (const std::string& p : parts) {
        std::smatch m;
        if (!std::regex_search(p, m, name)) continue;
        if (m[2] == "(") return;  // a function
        found[cls + "." + m[1].str()] = file;
    }
}

// Every static data member of a class in the header: "Class.field" -> file.
void scan(const fs::path& file, const std::string& rel, std::map<std::string, std::string>& found) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string src = withoutComments(ss.str());
    static const std::regex opens(R"((?:^|[^\w])(?:class|struct)\s+([A-Za-z_]\w*))");
    std::vector<std::string> scopes;  // "" for a scope that is not a class
    std::string buf;
    for (char c : src) {
        if (c == '{') {
            if (!scopes.empty() && !scopes.back().empty() && squeeze(buf).find("static") != std::string::npos &&
                squeeze(buf).find('(') == std::string::npos)
                declared(scopes.back(), buf, found, rel);  // a value initialised in braces
            std::string s = squeeze(buf);
            // The last class or struct named before the brace is the one it opens (not a function's body).
            std::string cls;
            for (auto it = std::sregex_iterator(s.begin(), s.end(), opens); it != std::sregex_iterator(); ++it)
                cls = s.find_first_of("();=", size_t(it->position())) == std::string::npos ? (*it)[1].str() : "";
            scopes.push_back(cls);
            buf.clear();
        } else if (c == '}') {
            if (!scopes.empty()) scopes.pop_back();
            buf.clear();
        } else if (c == ';') {
            if (!scopes.empty() && !scopes.back().empty()) declared(scopes.back(), buf, found, rel);
            buf.clear();
        } else {
            buf += c;
        }
    }
}

TEST(Statics, EveryClassWideValueIsRegisteredOrListedWithItsReason) {
    rt::app::registerAllTypes();
    const fs::path root = RT_SOURCE_DIR;
    std::map<std::string, std::string> found;
    for (const char* dir : {"platform", "gameplay", "missions", "combat", "startup", "menus", "app"})
        for (auto& e : fs::recursive_directory_iterator(root / dir))
            if (e.path().extension() == ".h") scan(e.path(), fs::relative(e.path(), root).string(), found);
    ASSERT_GT(found.size(), 100u) << "the scan found too little to be reading the headers";
    size_t registered = 0;
    for (auto& [name, file] : found) {
        auto alias = kPublishedAs.find(name);
        const bool known = rt::Registry::findStatic(alias == kPublishedAs.end() ? name : alias->second) != nullptr;
        registered += known;
        if (kUnregistered.count(name)) EXPECT_FALSE(known) << name << " is registered now: take it off the list";
        else EXPECT_TRUE(known) << name << " (" << file << ") is class-wide but not registered";
    }
    for (auto& [name, why] : kUnregistered) EXPECT_TRUE(found.count(name)) << name << " is gone: take it off the list";
    std::printf("class-wide values: %zu found, %zu registered, %zu listed\n", found.size(), registered, kUnregistered.size());
}

}  // namespace
