// Every component the game registers is placed somewhere a player meets it: the test reads
// every shipped scene and prefab and fails when a registered game component appears in none,
// unless it stands on the short list below with its reason. A listed component that has since
// been placed fails too, so the list only ever shrinks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "combat/register.h"
#include "gameplay/register.h"
#include "menus/register.h"
#include "missions/register.h"
#include "platform/core/describe.h"
#include "startup/register.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Registered, yet placed in no shipped scene, and why.
const std::map<std::string, std::string> kUnplaced = {
    {"PositionChecker", "a debugging aid: it only writes to the log whether two objects face each other"},
    {"StartupScreen", "the menus' first start-up card; the shipped start-up scene runs the splash (Brisaltlocal) in its place"},
    {"HitFlash", "made by code: on each character with health as it starts (HealthManager), on a duel fighter at its first blow"},
    {"NativeDialogPlugin", "made by NativeDialog.init when the house native popup opens (PopupView.OnDialogPopUp), never placed"},
};

// The game's own component types: what the game folders register.
std::set<std::string> gameTypes() {
    std::set<std::string> before;
    for (auto& [name, t] : rt::Registry::types()) before.insert(name);
    rt::registerGameplayTypes();
    rt::registerMenusTypes();
    rt::registerMissionsTypes();
    rt::registerCombatTypes();
    rt::registerStartupTypes();
    std::set<std::string> game;
    for (auto& [name, t] : rt::Registry::types())
        if (!before.count(name)) game.insert(name);
    return game;
}

void collect(const Json& j, std::set<std::string>& placed) {
    if (j.is_object()) {
        if (auto c = j.find("components"); c != j.end() && c->is_array())
            for (const Json& comp : *c)
                if (comp.is_object() && comp.contains("type") && comp["type"].is_string()) placed.insert(comp["type"].get<std::string>());
        for (auto& [k, v] : j.items()) collect(v, placed);
    } else if (j.is_array()) {
        for (const Json& v : j) collect(v, placed);
    }
}

TEST(Placement, EveryGameComponentIsPlacedInAShippedSceneOrListedWithItsReason) {
    const std::set<std::string> game = gameTypes();
    ASSERT_GT(game.size(), 50u);
    std::set<std::string> placed;
    int files = 0;
    for (const char* folder : {"content/scenes", "content/prefabs"})
        for (auto& e : fs::directory_iterator(fs::path(RT_SOURCE_DIR) / folder)) {
            if (e.path().extension() != ".json") continue;
            std::ifstream in(e.path());
            collect(Json::parse(in), placed);
            ++files;
        }
    ASSERT_GT(files, 20);
    for (const std::string& t : game) {
        const bool isPlaced = placed.count(t) > 0, listed = kUnplaced.count(t) > 0;
        EXPECT_TRUE(isPlaced || listed) << t << " is registered but placed in no shipped scene or prefab";
        EXPECT_FALSE(isPlaced && listed) << t << " is placed now: take it off the list";
    }
    for (auto& [t, why] : kUnplaced) EXPECT_TRUE(game.count(t)) << t << " is no game component (" << why << ")";
}

}  // namespace
