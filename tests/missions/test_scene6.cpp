// "Scene 6" as the game loads it: every mission's content resolved (quota missions count
// their enemies through relays, objective missions mix checkpoints and fights), then missions
// 1, 5 and 7 played through the scene's own bindings (defeats reach the quota through the
// enemies' relays, mission 5 is lost in the armoury), and mission 3's intro handing over.
#include "combat/FighterEnemy.h"
#include "combat/HealthManager.h"
#include "combat/HitBoxEnemy.h"
#include "combat/MissionController.h"
#include "combat/register.h"
#include "fixtures.h"
#include "gameplay/GameManager.h"
#include "gameplay/GlobalScripts.h"
#include "missions/CheckPoint.h"
#include "missions/DestinationPicker.h"
#include "missions/ObjectiveHandler.h"
#include "missions/SceneEventRelay.h"
#include "missions/register.h"
#include "platform/core/log.h"
#include "platform/render/glyphs.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/Text.h"
#include "platform/prefs/prefs.h"
#include "tests/support/labels.h"

namespace rt::test {
namespace {

struct Scene6 : MissionTest {
    // Defeats needed to win, by zero-based mission index. The entry for index 1 is not compared
    // with an enemy list, because that mission is the duel.
    static constexpr int kQuota[7] = {1, 2, 3, 3, 4, 9, 15};
    // The index goes in before the load and the timer after it, as the GameManager used here is
    // the one present once the scene is loaded. Callers that play several missions for their start
    // values call fresh() first.
    void play(int mission) {
        GlobalScripts::CurrLevelIndex = mission;
        ASSERT_NE(loadScene6(), nullptr);
        GameManager::instance->timer = -1e9f;  // no periodic advertisement in these runs
        frames(1);
    }
    // Takes the zero-based index but object names count from one: group(4) is
    // "Missions/Groups/Mission5".
    static std::string group(int mission) { return "Missions/Groups/Mission" + std::to_string(mission + 1); }
    std::vector<HealthManager*> enemies(int mission) {
        // The true includes switched-off objects, so the enemies of missions other than the one
        // being played are found as well.
        return at(group(mission)).GetComponentsInChildren<HealthManager>(true);
    }
};

TEST_F(Scene6, EveryMissionsContentIsThereAndBound) {
    play(0);
    EXPECT_EQ(Log::errorCount(), 0u);
    auto& mc = component<MissionController>("Missions/MissionObject");
    ASSERT_EQ(mc.Enemyplayer.size(), 7u);
    ASSERT_EQ(mc.playerpos.size(), 7u);
    ASSERT_EQ(ObjectiveHandler::instance->AllObjectives.size(), 7u);
    EXPECT_EQ(mc.player.get(), &at("Player"));
    EXPECT_NE(component<HealthManager>("Player").DefeatPanel.get(), nullptr);
    for (int L = 0; L < 7; ++L) {
        SCOPED_TRACE(L);
        if (L == 1) {  // mission 2 is the chained duel: its fighters are counted by the duel, not by hit points
            EXPECT_EQ(at(group(L)).GetComponentsInChildren<FighterEnemy>(true).size(), 2u * 4) << "the mission's pair and each arena's";
            continue;
        }
        auto list = enemies(L);
        if (L >= 2 && L <= 4) {  // missions 3 to 5 are won by their objective lists, never by the quota
            for (HealthManager* e : list)
                if (auto* relay = e->gameObject().GetComponent<SceneEventRelay>())
                    for (auto& b : relay->onEvent.bindings) { EXPECT_NE(b.handler->name, "Counter_enemy") << e->gameObject().name; }
            const Level& level = ObjectiveHandler::instance->AllObjectives[size_t(L)];
            ASSERT_GE(level.All.size(), 3u);
            int kills = 0, places = 0;
            for (const Objective& o : level.All) {
                ASSERT_FALSE(o.AsociatedObjects.empty());
                for (const AssociatedObject& a : o.AsociatedObjects) {
                    GameObject* g = a.AObject.get();
                    ASSERT_NE(g, nullptr);
                    EXPECT_FALSE(g->activeSelf() && o.type != ObjectiveTypes::Kill) << g->name << " shows only when its objective comes";
                    if (o.type == ObjectiveTypes::Kill) EXPECT_NE(g->GetComponent<HealthManager>(), nullptr) << g->name;
                    else EXPECT_TRUE(g->GetComponent<CheckPoint>() || g->GetComponent<DestinationPicker>()) << g->name;
                }
                (o.type == ObjectiveTypes::Kill ? kills : places) += 1;
            }
            EXPECT_GE(kills, 1);
            EXPECT_GE(places, 2);
            continue;
        }
        EXPECT_EQ(int(list.size()), kQuota[L]) << "one enemy per defeat the quota needs";
        for (HealthManager* e : list) {
            EXPECT_EQ(e->gameObject().tag, "Enemy");
            auto boxes = e->gameObject().GetComponentsInChildren<HitBoxEnemy>(true);
            EXPECT_EQ(boxes.size(), 2u);
            for (HitBoxEnemy* b : boxes) EXPECT_EQ(b->parentobj.get(), &e->gameObject());
            auto* relay = e->gameObject().GetComponent<SceneEventRelay>();
            ASSERT_NE(relay, nullptr);
            ASSERT_EQ(relay->onEvent.bindings.size(), 1u);
            EXPECT_EQ(relay->onEvent.bindings[0].object.get(), &at("Missions/MissionObject"));
            EXPECT_EQ(relay->onEvent.bindings[0].handler->name, "Counter_enemy");
        }
    }
    auto& trap = component<SceneEventRelay>(group(4) + "/FireTrap");
    EXPECT_EQ(trap.onEvent.bindings.at(0).handler->name, "onfailcondition");
    EXPECT_EQ(trap.tag, "Player");
}

TEST_F(Scene6, MissionOneIsWonByDefeatingItsPrisonerAndPaysOnce) {
    play(0);
    EXPECT_EQ(component<HealthManager>("Player").hp, 130);
    EXPECT_EQ(text("UiCanvas/UIPanel/Statement"), "A riot has broken out in the prison: do your duty!");
    EXPECT_EQ(text("UiCanvas/UIPanel/TimeText/TimeTM"), "05:00");
    EXPECT_TRUE(on("UiCanvas/UIPanel/TimeText")) << "a countdown that can fail the mission is in view";
    EXPECT_EQ(text("UiCanvas/UIPanel/EnemyText"), "ENEMIES LEFT 1");
    EXPECT_TRUE(on("UiCanvas/UIPanel/IntroTitle1"));
    run(3);
    EXPECT_FALSE(on("UiCanvas/UIPanel/IntroTitle1"));
    EXPECT_FALSE(on(group(0) + "/IntroCamera"));
    EXPECT_TRUE(ObjectiveHandler::instance->Started);
    EXPECT_TRUE(on(group(0) + "/Goal"));

    HealthManager* enemy = enemies(0).at(0);
    enemy->OnHit();
    EXPECT_TRUE(on("UiCanvas/UIPanel/DeafeatEnemy"));
    run(1.5f);
    EXPECT_FALSE(on("UiCanvas/UIPanel/DeafeatEnemy")) << "the banner hides itself";
    run(2.5f - kDt);
    EXPECT_TRUE(enemy->gameObject().activeSelf());
    EXPECT_TRUE(on("UiCanvas/Controls"));
    frames(1);  // 4 s: the body is removed and its relay counts the defeat
    EXPECT_FALSE(enemy->gameObject().activeSelf());
    EXPECT_EQ(component<MissionController>("Missions/MissionObject").enemycount, 1);
    EXPECT_EQ(text("UiCanvas/UIPanel/EnemyText"), "ENEMIES LEFT 0");
    EXPECT_FALSE(on("UiCanvas/Controls")) << "OnSuccessAfter";
    run(1);
    EXPECT_TRUE(on("UiCanvas/successPanel"));
    EXPECT_EQ(Prefs::GetInt("coins"), 100);
    EXPECT_EQ(text("UiCanvas/successPanel/Card/RewardText"), "100");
    // A defeat counted after the win pays nothing more.
    component<MissionController>("Missions/MissionObject").Counter_enemy();
    run(2);
    EXPECT_EQ(Prefs::GetInt("coins"), 100);
}

// Starts from 500 coins so that the 1000 paid must be added to what is there, giving 1500, and
// cannot simply overwrite it.
TEST_F(Scene6, MissionSevenIsWonAtTheFifteenthDefeat) {
    Prefs::SetInt("coins", 500);
    play(6);
    EXPECT_EQ(component<HealthManager>("Player").HP, 250);
    EXPECT_EQ(component<HealthManager>("Player").hp, 250);
    auto list = enemies(6);
    ASSERT_EQ(list.size(), 15u);
    // The 14 hits land in the same frame, so the bodies also go in the same frame, and none of the
    // relays' calls may be lost. The 5 s wait covers the 4 s until then.
    for (size_t i = 0; i < 14; ++i) list[i]->OnHit();
    run(5);
    EXPECT_EQ(component<MissionController>("Missions/MissionObject").enemycount, 14);
    EXPECT_FALSE(on("UiCanvas/successPanel"));
    list[14]->OnHit();
    // 4 s until the body goes and 1 s until the panel, with a little to spare.
    run(5.1f);
    EXPECT_TRUE(on("UiCanvas/successPanel"));
    EXPECT_EQ(Prefs::GetInt("coins"), 1500);
}

TEST_F(Scene6, MissionFiveIsLostWhenTheHeroWalksIntoTheArmoury) {
    play(4);
    EXPECT_TRUE(on("UiCanvas/UIPanel/TimeText"));
    EXPECT_EQ(text("UiCanvas/UIPanel/TimeText/TimeTM"), "08:20");
    Engine::runFrames(2, 0.02f);  // the hero stands at the start a moment, then walks into the armoury
    EXPECT_FALSE(on(group(4) + "/SmoothCamera"));
    at("Player").transform().setPosition(at(group(4) + "/FireTrap").transform().position());
    Engine::runFrames(2, 0.02f);  // the trap went off in one of these 0.04 s
    EXPECT_TRUE(on(group(4) + "/SmoothCamera"));
    EXPECT_FALSE(on("UiCanvas/PauseBtn"));
    EXPECT_FALSE(on("UiCanvas/mobileControls"));
    // From the trap: the fire at 2 s, the armoury burnt at 2.6 s, the failure dialog at 6 s.
    const std::string armoury = group(4) + "/Armoury";
    run(1.9f);
    EXPECT_FALSE(on(group(4) + "/Fire"));
    run(0.15f);
    EXPECT_TRUE(on(group(4) + "/Fire"));
    run(0.45f);
    EXPECT_EQ(component<MeshRenderer>(armoury).materials.at(0).name, "#8a8178");
    run(0.15f);
    EXPECT_EQ(component<MeshRenderer>(armoury).materials.at(0).name, "#2a1d18");
    run(3.25f);
    EXPECT_FALSE(on("UiCanvas/failedPanel"));
    run(0.15f);
    EXPECT_TRUE(on("UiCanvas/failedPanel"));
}

TEST_F(Scene6, TheIntroHandsOverToTheObjectives) {
    play(2);
    EXPECT_TRUE(on("UiCanvas/UIPanel/IntroTitle3"));
    EXPECT_TRUE(on(group(2) + "/IntroCamera"));
    EXPECT_FALSE(ObjectiveHandler::instance->Started);
    run(3.05f);
    EXPECT_FALSE(on("UiCanvas/UIPanel/IntroTitle3"));
    EXPECT_FALSE(on(group(2) + "/IntroCamera"));
    EXPECT_TRUE(ObjectiveHandler::instance->Started);
    EXPECT_EQ(ObjectiveHandler::instance->Progress, 0);
    EXPECT_EQ(ObjectiveHandler::instance->Enemies, 3) << "mission 3 opens on its three rioters";
    // Under the health bar the count says what it counts, in either language.
    for (const char* language : {"zh", "en"}) {
        Strings::setLanguage(language);
        EXPECT_EQ(text("UiCanvas/UIPanel/EnemyText"), language == std::string("zh") ? "剩余敌人 3" : "ENEMIES LEFT 3");
    }
}

TEST_F(Scene6, TheCountdownStartsAtEachMissionsLimit) {
    // Minutes and seconds: "08:20" is a limit of 500 s. play() has already run one frame, and the
    // label must still show the full limit.
    const char* labels[7] = {"05:00", "03:50", "06:40", "07:50", "08:20", "05:00", "05:00"};
    for (int L = 0; L < 7; ++L) {
        SCOPED_TRACE(L);
        fresh();
        play(L);
        EXPECT_EQ(text("UiCanvas/UIPanel/TimeText/TimeTM"), labels[L]);
        EXPECT_EQ(Log::errorCount(), 0u);
    }
}

// The screen builds its glyph atlas once, from the content's strings (the string tables
// included); a character met later rebuilds it mid-play. Every text of each mission's HUD,
// statements set in code included, is in that set when play starts.
TEST_F(Scene6, EveryTextAMissionShowsIsInTheGlyphSetBeforePlay) {
    for (int L = 0; L < 7; ++L) {
        SCOPED_TRACE(L);
        Glyphs::clear();
        Glyphs::addBasic();
        Glyphs::addContentFolder(Engine::contentDir());
        const uint64_t before = Glyphs::version();
        play(L);
        run(5);  // past the intro: the statement shows
        std::string missing;
        for (Scene* sc : SceneManager::loadedScenes())
            for (GameObject* r : sc->roots())
                for (Text* t : r->GetComponentsInChildren<Text>(true))
                    for (size_t i = 0; i < t->text.size();) {
                        const size_t at = i;
                        uint32_t cp = 0;
                        if (Glyphs::decode(t->text, i, cp) && cp >= 0x20 && !Glyphs::has(cp)) missing.append(t->text, at, i - at);
                    }
        EXPECT_EQ(missing, "");
        EXPECT_EQ(Glyphs::version(), before);
        EXPECT_FALSE(text("UiCanvas/UIPanel/Statement").empty());
    }
}

// The HUD of a running mission in each language: the statement, the counters' captions, the
// touch buttons and the flight and titan bars follow a switch at once, as the tables say.
TEST_F(Scene6, TheHudShowsEveryLabelInTheLanguageChosen) {
    for (int L : {0, 4}) {
        SCOPED_TRACE(L);
        play(L);
        run(5);  // past the intro: the statement shows
        for (const char* language : {"zh", "en"}) {
            SCOPED_TRACE(language);
            Strings::setLanguage(language);
            LabelCheck c = checkLabels();
            std::string wrong;
            for (const std::string& w : c.wrong) wrong += w + "\n";
            EXPECT_EQ(wrong, "");
            EXPECT_GE(c.keyed, 5) << "statement, health, enemies left, the play hint, titan, fly";
            EXPECT_EQ(text("UiCanvas/UIPanel/Statement"), Strings::table(language).at(std::string(MissionController::missions()[size_t(L)].statement)));
        }
    }
}

}  // namespace
}  // namespace rt::test
