// Particle effects: what a cycle emits, how long particles live, the cap, and game versus real time.
#include "fixtures.h"

#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/render/particle_system.h"

namespace rt::test {

namespace {

// Drives one effect with fixed frame steps and compares its particle count and positions with
// values worked out by hand. The settings are written before Play, then frames are run and the
// count is read. A step of 1/64 has an exact float value, so 64 frames add up to one second
// without drift.
constexpr float kDt = 1.0f / 64;

struct Particles : RenderTest {
    // The time scale is shared by the whole process, and a test here ends a case with it at 0.
    // Left so, later tests would stand still.
    ~Particles() override { Time::setTimeScale(1); }
    ParticleSystem& effect() {
        GameObject* o = GameObject::Create("Fx");
        o->transform().setPosition({3, 1, 0});
        auto* p = static_cast<ParticleSystem*>(o->AddComponent(*Registry::of<ParticleSystem>()));
        return *p;
    }
};

}  // namespace

TEST_F(Particles, ACycleEmitsItsBurstAndRateThenTheParticlesDie) {
    ParticleSystem& p = effect();
    p.duration = 1;
    p.rate = 64;
    p.burst = 10;
    p.lifetime = 4;
    // With the spreads, the cone and the radius at 0, nothing is left to chance and the expected
    // values can be exact.
    p.lifetimeSpread = 0;
    p.startSpeed = 2;
    p.speedSpread = 0;
    p.coneAngle = 0;
    p.radius = 0;
    p.Play();
    EXPECT_EQ(p.particleCount(), 10u) << "the burst comes with the start";
    Engine::runFrames(64, kDt);
    // 64 a second for one second on top of the burst of 10; the 1 allows for a particle at the
    // cycle's very edge.
    EXPECT_NEAR(double(p.particleCount()), 10 + 64, 1);
    EXPECT_FALSE(p.isEmitting()) << "one cycle only";
    Engine::runFrames(32, kDt);
    EXPECT_NEAR(double(p.particleCount()), 74, 1);
    // Straight up from the object at 2 m/s: the first ones are 1.5 s out by now.
    float highest = 0;
    for (size_t i = 0; i < p.particleCount(); ++i) highest = std::max(highest, p.particle(i).position.y);
    EXPECT_NEAR(highest, 1 + 2 * 1.5f, 0.05f);
    EXPECT_FLOAT_EQ(p.particle(0).position.x, 3);
    // Four more seconds make 5.5 in all, past the 5 at which a particle born at the cycle's end
    // has lived its 4.
    Engine::runFrames(64 * 4, kDt);
    EXPECT_EQ(p.particleCount(), 0u);
    EXPECT_FALSE(p.isAlive());
}

TEST_F(Particles, CappedStoppedAndFrozenWithGameTime) {
    ParticleSystem& p = effect();
    p.maxParticles = 20;
    p.rate = 1000;
    p.loop = true;
    p.lifetime = 10;
    p.Play();
    // Ten frames at 1000 a second ask for about 156 particles, well over the cap of 20.
    Engine::runFrames(10, kDt);
    EXPECT_EQ(p.particleCount(), 20u) << "never more than maxParticles";
    p.Clear();
    // Clear alone would not do: the looping effect would fill up again in the next frames.
    p.Stop();
    Engine::runFrames(10, kDt);
    EXPECT_EQ(p.particleCount(), 0u);

    struct Case { bool unscaled; bool moves; };
    for (Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.unscaled);
        // The case before left game time at 0, and each case has to start with it running.
        Time::setTimeScale(1);
        p.unscaledTime = c.unscaled;
        p.Clear();
        p.Play();
        Time::setTimeScale(0);
        const size_t before = p.particleCount();
        Engine::runFrames(10, kDt);
        EXPECT_EQ(p.particleCount() > before, c.moves);
    }
    // Switched off, the effect is over; switched on again it starts clean.
    p.gameObject().SetActive(false);
    EXPECT_TRUE(ParticleSystem::enabledSystems().empty());
    EXPECT_EQ(p.particleCount(), 0u);
}

}  // namespace rt::test
