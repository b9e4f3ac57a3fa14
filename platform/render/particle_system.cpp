// Particle emission and simulation.
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/time.h"

namespace rt {

namespace {

// Simulates particles in a pool whose first count_ slots hold the live ones. Enabling a system
// lists it for drawing and may call Play, which sizes the pool, restarts the cycle and emits the
// burst. Update then ages, moves and removes particles before it emits new ones. Every new
// particle passes through Emit, which stops when the pool is full.
std::vector<ParticleSystem*>& systems() {
    static std::vector<ParticleSystem*> v;
    return v;
}

uint32_t gSeeds = 1;  // each system draws from its own stream

constexpr int kMaxPool = 4096;

}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::enabledSystems() { return systems(); }

float ParticleSystem::random01() {
    // xorshift32: enough for sparks, and cheap.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1: at most 16777215 /
    // 16777216.
    return float(rng_ >> 8) * (1.0f / 16777216.0f);
}

// Runs only from Awake and Play, so a changed maxParticles takes effect at the next Play.
void ParticleSystem::reserve() {
    const size_t want = size_t(std::clamp(maxParticles, 0, kMaxPool));
    if (pool_.size() != want) {
        pool_.resize(want);
        count_ = std::min(count_, want);
    }
}

void ParticleSystem::Awake() {
    rng_ = 0x9e3779b9u ^ (gSeeds++ * 0x85ebca6bu);
    // Xorshift can never leave a zero state.
    if (rng_ == 0) rng_ = 1;
    reserve();
}

void ParticleSystem::OnEnable() {
    if (listIndex_ == SIZE_MAX) {
        listIndex_ = systems().size();
        systems().push_back(this);
    }
    if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
    if (listIndex_ != SIZE_MAX) {
        auto& v = systems();
        // Swap-remove: taking A from [A, B, C] gives [C, B], and C's index becomes 0. Our own
        // index is reset last, as we may be the back entry.
        v[listIndex_] = v.back();
        v[listIndex_]->listIndex_ = listIndex_;
        v.pop_back();
        listIndex_ = SIZE_MAX;
    }
    // Switched off, an effect is over: switched on again it starts clean.
    emitting_ = false;
    count_ = 0;
}

ParticleSystem::~ParticleSystem() {
    if (listIndex_ != SIZE_MAX) OnDisable();
}

void ParticleSystem::Play() {
    reserve();
    emitting_ = true;
    cycleTime_ = 0;
    owed_ = 0;
    Emit(burst);
}

void ParticleSystem::Stop() { emitting_ = false; }

void ParticleSystem::Clear() { count_ = 0; }

void ParticleSystem::Emit(int n) {
    for (int i = 0; i < n && count_ < pool_.size(); ++i) spawn();
}

void ParticleSystem::spawn() {
    Particle& p = pool_[count_++];
    const Transform& t = transform();
    const float a = random01() * 6.2831853f;
    // A direction in the cone: cos of its angle from the axis uniform between cos(cone) and 1.
    const float cosCone = std::cos(clamp(coneAngle, 0.0f, 180.0f) * 3.14159265f / 180.0f);
    // With a 60 degree cone c falls in 0.5..1, which spreads directions evenly over the cap; max
    // keeps rounding from handing sqrt a negative.
    const float c = lerp(cosCone, 1.0f, random01()), s = std::sqrt(std::max(0.0f, 1 - c * c));
    const float b = random01() * 6.2831853f;
    const Vec3 dir = t.rotation() * Vec3{s * std::cos(b), c, s * std::sin(b)};
    const Vec3 offset{std::cos(a) * radius, random01() * height, std::sin(a) * radius};
    // The offset is rotated but not scaled, so radius and height stay in metres on a scaled
    // object.
    p.position = t.transformPoint(Vec3{0, 0, 0}) + t.rotation() * offset;
    p.velocity = dir * (startSpeed * (1 + speedSpread * (2 * random01() - 1)));
    p.age = 0;
    // The floor keeps p.age / p.life in sizeOf and colorOf from dividing by zero.
    p.life = std::max(0.01f, lifetime * (1 + lifetimeSpread * (2 * random01() - 1)));
    p.seed = random01();
}

float ParticleSystem::sizeOf(const Particle& p) const {
    const float u = clamp01(p.age / p.life);
    return lerp(startSize, endSize, u) * (0.75f + 0.5f * p.seed);
}

Color ParticleSystem::colorOf(const Particle& p) const {
    const float u = clamp01(p.age / p.life);
    return {lerp(startColor.r, endColor.r, u), lerp(startColor.g, endColor.g, u), lerp(startColor.b, endColor.b, u),
            lerp(startColor.a, endColor.a, u)};
}

void ParticleSystem::Update() {
    const float dt = unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (dt <= 0) return;
    // Age and move; the dead swap out with the last live one.
    const float keep = drag > 0 ? std::max(0.0f, 1 - drag * dt) : 1.0f;
    for (size_t i = 0; i < count_;) {
        Particle& p = pool_[i];
        p.age += dt;
        if (p.age >= p.life) {
            // i stays put so that the particle moved here is also aged this frame.
            p = pool_[--count_];
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position = p.position + p.velocity * dt;
        ++i;
    }
    if (!emitting_) return;
    float span = dt;
    cycleTime_ += dt;
    if (cycleTime_ >= duration) {
        if (loop && duration > 0) {
            cycleTime_ = std::fmod(cycleTime_, duration);
            Emit(burst);
        } else {
            // With duration 2, dt 0.05 and cycleTime_ 2.03, span becomes 0.02.
            span -= cycleTime_ - duration;  // only the part of this frame inside the cycle emits
            emitting_ = false;
        }
    }
    owed_ += std::max(0.0f, rate) * std::max(0.0f, span);
    // At rate 60 and dt 0.02, 1.2 are owed: one is emitted and 0.2 carried over. Whatever a full
    // pool turns away is dropped, not owed.
    const int n = int(owed_);
    owed_ -= float(n);
    Emit(n);
}

}  // namespace rt
