// Steady frames of a duel allocate nothing: both sides trading blows, the fighter's attack gate
// opening and closing, the struck reactions and their resets and flashes, once warm.
#include "combat/Fighter.h"
#include "combat/FighterEnemy.h"
#include "combat/HitFeedback.h"
#include "tests/missions/fixtures.h"
#include "tests/support/counting_alloc.h"

namespace rt::test {
namespace {

TEST_F(MissionTest, SteadyFramesOfADuelAllocateNothing) {
    ASSERT_NE(loadTestFile("combat/scenes/duel.json"), nullptr);
    auto* foe = GameObject::Find("Duelist")->GetComponent<FighterEnemy>();
    foe->enemyHealthAmount = 1e6f;  // a long fight: nobody falls while we count
    auto* bar = GameObject::Find("HeroLife")->GetComponent<Image>();
    auto* hero = GameObject::Find("Hero")->GetComponent<Fighter>();
    auto press = [hero](int frame) {
        // The hero's punch twice a second. Through the handler: the key's turn to the nearest
        // enemy searches by tag, and core's search returns a fresh list.
        if (frame % 30 == 0) hero->PunchButton1();
    };
    for (int f = 0; f < 240; ++f) {
        press(f);
        bar->setFillAmount(1);
        Engine::runFrames(1, 0.02f);
    }
    const long before = g_allocs.load();
    for (int f = 0; f < 500; ++f) {
        press(f);
        bar->setFillAmount(1);  // the hero never falls either
        Engine::runFrames(1, 0.02f);
    }
    EXPECT_EQ(g_allocs.load() - before, 0);
    EXPECT_LT(foe->enemyHealthAmount, 1e6f) << "the hero's blows landed";
    EXPECT_GT(foe->slowMoCount, 0) << "the fighter attacked";
    EXPECT_NE(foe->gameObject().GetComponent<HitFlash>(), nullptr) << "the struck fighter flashed";
}

}  // namespace
}  // namespace rt::test
