// Oscillators: objects swept back and forth along one world axis. Each MovementToX / Z class
// shares one clock t among all its objects (a class-wide value), so with n of them in a scene a
// sweep takes 1/n of the time one alone would; MovementToY ping-pongs on game time instead.
#pragma once

#include "platform/core/describe.h"
#include "platform/core/time.h"

namespace rt {

// The common step: the object goes to lerp(min, max, t) on `Axis`; t grows by Rate per second;
// past 1 this object's ends swap and t restarts (the other objects jump to their own min).
template <class Self, int Axis, int Rate>
class Oscillator : public Component {
public:
    static inline float t = 0;  // class-wide: one clock for every object of the class
    float min = -1;
    float max = 1;

    void Update() override {
        Transform& tr = transform();
        Vec3 p = tr.position();
        const float v = lerp(min, max, clamp01(t));
        (Axis == 0 ? p.x : Axis == 1 ? p.y : p.z) = v;
        tr.setPosition(p);
        t += float(Rate) * Time::deltaTime();
        if (t > 1) {
            const float m = min;
            min = max;
            max = m;
            t = 0;
        }
    }

    static void describe(Describe<Self>& d) {
        d.template field<&Oscillator::min>("min");
        d.template field<&Oscillator::max>("max");
        d.template staticField<&Oscillator::t>("t");
    }
};

class MovementToX final : public Oscillator<MovementToX, 0, 3> {};
class MovementToX1 final : public Oscillator<MovementToX1, 0, 3> {};
class MovementToX2 final : public Oscillator<MovementToX2, 0, 3> {};
class MovementToX3 final : public Oscillator<MovementToX3, 0, 3> {};
class MovementToZ final : public Oscillator<MovementToZ, 2, 2> {};
class MovementToZ1 final : public Oscillator<MovementToZ1, 2, 2> {};
class MovementToZ2 final : public Oscillator<MovementToZ2, 2, 2> {};

// World y := min + ping-pong of (game time * speed) over (max - min); x and z stay.
class MovementToY final : public Component {
public:
    float speed = 1;
    float min = -1;
    float max = 1;

    void Update() override;

    static void describe(Describe<MovementToY>& d) {
        d.field<&MovementToY::speed>("speed");
        d.field<&MovementToY::min>("min");
        d.field<&MovementToY::max>("max");
    }
};

}  // namespace rt
