// MovementToY's ping-pong on game time (the X and Z sweeps live in the header).
#include "missions/Oscillators.h"

#include <cmath>

namespace rt {

void MovementToY::Update() {
    const float len = max - min;
    float y = min;
    if (len > 0) {
        // Ping-pong: up over len, back down over len.
        const float u = std::fmod(float(Time::time()) * speed, 2 * len);
        y = min + (u <= len ? u : 2 * len - u);
    }
    Vec3 p = transform().position();
    p.y = y;
    transform().setPosition(p);
}

}  // namespace rt
