// The folders' arrows run one way: each game folder includes and links only the engine and the
// game folders below it in the stack, the engine never includes game code, the engine's own
// modules include each other without a cycle, and no game file includes a library the engine
// keeps behind its headers. Reads the source tree's include lines and CMake link lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Bottom to top, as the root CMakeLists describes it.
const std::vector<std::string> kGameStack = {"gameplay", "missions", "combat", "startup", "menus", "app"};
// What a game library is called in CMake.
const std::map<std::string, std::string> kLibOf = {{"gameplay", "rt_gameplay"}, {"missions", "rt_missions"},
                                                   {"combat", "rt_combat"},     {"startup", "rt_startup"},
                                                   {"menus", "rt_menus"},       {"app", "rt_all"}};

const fs::path kRoot = RT_SOURCE_DIR;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Include {
    std::string file;  // relative to the root
    std::string target;
    bool angled;
};

// Every #include of the .h and .cpp files under `folder`.
std::vector<Include> includesUnder(const std::string& folder) {
    static const std::regex line(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> out;
    for (const auto& e : fs::recursive_directory_iterator(kRoot / folder)) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(e.path());
        std::string l;
        std::smatch m;
        while (std::getline(in, l))
            if (std::regex_search(l, m, line)) out.push_back({fs::relative(e.path(), kRoot).string(), m[2], m[1] == "<"});
    }
    return out;
}

// The game folder an include names ("combat/Fighter.h" -> "combat"), or "".
std::string gameFolderOf(const std::string& target) {
    const std::string first = target.substr(0, target.find('/'));
    return std::find(kGameStack.begin(), kGameStack.end(), first) != kGameStack.end() && target.find('/') != std::string::npos ? first : "";
}

// The engine module an include names: "platform/render/gl/window.h" -> "render/gl",
// "platform/ui/Text.h" -> "ui"; "" for anything else.
std::string platformModuleOf(const std::string& path) {
    if (path.rfind("platform/", 0) != 0) return "";
    std::string rest = path.substr(9);
    if (rest.rfind("render/gl/", 0) == 0) return "render/gl";
    size_t slash = rest.find('/');
    return slash == std::string::npos ? "" : rest.substr(0, slash);
}

int rank(const std::string& folder) {
    return int(std::find(kGameStack.begin(), kGameStack.end(), folder) - kGameStack.begin());
}

// The rt_* names in a folder's target_link_libraries calls.
std::set<std::string> linkedLibraries(const std::string& folder) {
    const std::string text = readAll(kRoot / folder / "CMakeLists.txt");
    static const std::regex call(R"(target_link_libraries\s*\(([^)]*)\))");
    static const std::regex lib(R"(\brt_\w+)");
    std::set<std::string> out;
    for (auto c = std::sregex_iterator(text.begin(), text.end(), call); c != std::sregex_iterator(); ++c) {
        const std::string args = (*c)[1];
        auto l = std::sregex_iterator(args.begin(), args.end(), lib);
        for (++l; l != std::sregex_iterator(); ++l) out.insert((*l)[0]);  // the first name is the target
    }
    return out;
}

TEST(IncludeDirection, GameFoldersIncludeOnlyTheEngineAndFoldersBelowThem) {
    std::vector<std::string> wrong;
    for (const std::string& folder : kGameStack)
        for (const Include& inc : includesUnder(folder)) {
            const std::string to = inc.angled ? "" : gameFolderOf(inc.target);
            if (!to.empty() && to != folder && rank(to) > rank(folder)) wrong.push_back(inc.file + " -> " + inc.target);
        }
    EXPECT_TRUE(wrong.empty()) << "includes up the stack:\n" << testing::PrintToString(wrong);
}

TEST(IncludeDirection, EachFolderLinksWhatItIncludesAndNothingAbove) {
    for (const std::string& folder : kGameStack) {
        SCOPED_TRACE(folder);
        const std::set<std::string> linked = linkedLibraries(folder);
        std::set<std::string> included;
        for (const Include& inc : includesUnder(folder))
            if (std::string to = inc.angled ? "" : gameFolderOf(inc.target); !to.empty() && to != folder) included.insert(to);
        for (const std::string& to : included) EXPECT_TRUE(linked.count(kLibOf.at(to))) << folder << " includes " << to << " without linking it";
        for (const std::string& other : kGameStack) {
            if (rank(other) > rank(folder)) { EXPECT_FALSE(linked.count(kLibOf.at(other))) << folder << " links " << other << ", above it"; }
        }
    }
}

TEST(IncludeDirection, RootListsTheGameFoldersInStackOrder) {
    const std::string text = readAll(kRoot / "CMakeLists.txt");
    size_t at = text.find("set(RT_FOLDERS");
    ASSERT_NE(at, std::string::npos);
    std::vector<std::string> seen;
    std::istringstream words(text.substr(at, text.find(')', at) - at));
    for (std::string w; words >> w;)
        if (kLibOf.count(w)) seen.push_back(w);
    EXPECT_EQ(seen, kGameStack);
}

TEST(IncludeDirection, EngineModulesIncludeNoGameCodeAndFormNoCycle) {
    std::map<std::string, std::set<std::string>> edges;
    std::vector<std::string> wrong;
    for (const Include& inc : includesUnder("platform")) {
        if (inc.angled) continue;
        if (!gameFolderOf(inc.target).empty() || inc.target.rfind("tests/", 0) == 0) wrong.push_back(inc.file + " -> " + inc.target);
        const std::string from = platformModuleOf(inc.file), to = platformModuleOf(inc.target);
        if (!from.empty() && !to.empty() && from != to) edges[from].insert(to);
    }
    EXPECT_TRUE(wrong.empty()) << "engine files including game code:\n" << testing::PrintToString(wrong);

    // Depth-first search; a module met again while still on the path closes a cycle.
    std::map<std::string, int> state;  // 1 on the path, 2 done
    std::vector<std::string> path;
    std::string cycle;
    std::function<void(const std::string&)> visit = [&](const std::string& m) {
        state[m] = 1;
        path.push_back(m);
        for (const std::string& n : edges[m]) {
            if (!cycle.empty()) break;
            if (state[n] == 1) {
                for (auto it = std::find(path.begin(), path.end(), n); it != path.end(); ++it) cycle += *it + " -> ";
                cycle += n;
            } else if (state[n] == 0) {
                visit(n);
            }
        }
        path.pop_back();
        state[m] = 2;
    };
    for (const auto& [m, _] : edges)
        if (state[m] == 0 && cycle.empty()) visit(m);
    EXPECT_EQ(cycle, "") << "engine modules include each other in a circle";
}

TEST(IncludeDirection, GameFilesIncludeNoLibraryTheEngineWraps) {
    const std::vector<std::string> wrapped = {"SDL", "GL/", "GLES", "EGL/", "btBullet", "Bullet", "BulletCollision/", "BulletDynamics/",
                                              "LinearMath/", "recastnavigation/", "Recast", "Detour", "curl/", "sqlite3", "imgui"};
    std::vector<std::string> wrong;
    for (const std::string& folder : kGameStack) {
        if (folder == "app") continue;  // the executable opens the window, sound and GL backends
        for (const Include& inc : includesUnder(folder))
            for (const std::string& w : wrapped)
                if (inc.angled && inc.target.rfind(w, 0) == 0) wrong.push_back(inc.file + " -> <" + inc.target + ">");
    }
    EXPECT_TRUE(wrong.empty()) << testing::PrintToString(wrong);
}

}  // namespace
