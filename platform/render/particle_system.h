// A particle effect: soft glowing billboards emitted from around the object in a cone about its
// up axis, each living `lifetime` seconds while its size and colour move from start to end. The
// simulation runs here, headless; the renderer draws the live particles of enabled systems
// (additive, facing the camera). Storage is fixed when the effect starts: no allocation per frame.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/describe.h"
#include "platform/core/math.h"

namespace rt {

class ParticleSystem final : public Component {
public:
    struct Particle {
        Vec3 position;  // world metres
        Vec3 velocity;  // m/s
        float age = 0;  // s
        float life = 1; // s
        float seed = 0; // 0..1, varies size per particle
    };

    bool playOnEnable = true;   // starts over each time it is switched on
    bool loop = false;          // keeps emitting, cycle after cycle
    float duration = 2;         // s one cycle emits for
    float rate = 60;            // particles per second while emitting
    int burst = 0;              // particles emitted at once when a cycle starts
    int maxParticles = 256;     // alive at once, at most (fixed at start)
    float lifetime = 1;         // s each particle lives
    float lifetimeSpread = 0.3f;  // share of lifetime each one may live longer or shorter, 0..1
    float startSpeed = 2;       // m/s along the emission direction
    float speedSpread = 0.5f;   // share of startSpeed a particle may vary by, 0..1
    float coneAngle = 25;       // degrees from the object's up axis, 0..180
    float radius = 0.4f;        // metres: particles start on a ring this wide around the object
    float height = 0;           // metres: ... and anywhere up to this high above it
    float startSize = 0.25f;    // metres across
    float endSize = 0.05f;
    Color startColor{1, 0.9f, 0.4f, 1};
    Color endColor{1, 0.3f, 0.05f, 0};
    Vec3 gravity{0, 0, 0};      // m/s², world
    float drag = 0;             // 1/s: share of speed lost per second
    bool unscaledTime = false;  // true: real time (runs on at time scale 0)

    void Play();   // a new cycle from now; live particles stay
    void Stop();   // no more emission; live particles finish their lives
    void Clear();  // every live particle gone
    void Emit(int count);  // count particles now, emitting or not

    bool isEmitting() const { return emitting_; }
    bool isAlive() const { return emitting_ || count_ > 0; }
    size_t particleCount() const { return count_; }
    const Particle& particle(size_t i) const { return pool_[i]; }
    // Size (metres) and colour of a live particle now.
    float sizeOf(const Particle& p) const;
    Color colorOf(const Particle& p) const;

    // Systems on active objects, enabled: what the renderer draws.
    static const std::vector<ParticleSystem*>& enabledSystems();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    ~ParticleSystem() override;

    static void describe(Describe<ParticleSystem>& d) {
        d.field<&ParticleSystem::playOnEnable>("playOnEnable");
        d.field<&ParticleSystem::loop>("loop");
        d.field<&ParticleSystem::duration>("duration");
        d.field<&ParticleSystem::rate>("rate");
        d.field<&ParticleSystem::burst>("burst");
        d.field<&ParticleSystem::maxParticles>("maxParticles");
        d.field<&ParticleSystem::lifetime>("lifetime");
        d.field<&ParticleSystem::lifetimeSpread>("lifetimeSpread");
        d.field<&ParticleSystem::startSpeed>("startSpeed");
        d.field<&ParticleSystem::speedSpread>("speedSpread");
        d.field<&ParticleSystem::coneAngle>("coneAngle");
        d.field<&ParticleSystem::radius>("radius");
        d.field<&ParticleSystem::height>("height");
        d.field<&ParticleSystem::startSize>("startSize");
        d.field<&ParticleSystem::endSize>("endSize");
        d.field<&ParticleSystem::startColor>("startColor");
        d.field<&ParticleSystem::endColor>("endColor");
        d.field<&ParticleSystem::gravity>("gravity");
        d.field<&ParticleSystem::drag>("drag");
        d.field<&ParticleSystem::unscaledTime>("unscaledTime");
        d.handler<&ParticleSystem::Play>("Play");
        d.handler<&ParticleSystem::Stop>("Stop");
        d.handler<&ParticleSystem::Clear>("Clear");
        d.handler<&ParticleSystem::Emit>("Emit");
    }

private:
    float random01();  // own generator: effects never disturb the game's seeded random source
    void spawn();
    void reserve();

    std::vector<Particle> pool_;  // live particles first, count_ of them
    size_t count_ = 0;
    bool emitting_ = false;
    float cycleTime_ = 0;  // s into the current cycle
    float owed_ = 0;       // fractional particles carried to the next frame
    uint32_t rng_ = 0x9e3779b9u;
    size_t listIndex_ = SIZE_MAX;
};

}  // namespace rt
