// A destroyed prop glows: after Set_Destroyed_Color one material of its renderer creeps towards
// DestroyedColor each frame, faster at the crest of a 2 s ping-pong of game time.
#pragma once

#include "platform/core/describe.h"

namespace rt {

class Change_Color final : public Component {
public:
    static constexpr float kBlendPerFrame = 0.125f;  // share of the way at the crest of the pulse

    int materialIndex = 0;          // which material of the object's mesh renderer
    Color DestroyedColor{1, 0, 0, 1};
    bool isDestroy = false;         // the pulse runs

    void Set_Destroyed_Color() { isDestroy = true; }
    void Update() override;

    static void describe(Describe<Change_Color>& d) {
        d.field<&Change_Color::materialIndex>("materialIndex");
        d.field<&Change_Color::DestroyedColor>("DestroyedColor");
        d.field<&Change_Color::isDestroy>("isDestroy");
        d.handler<&Change_Color::Set_Destroyed_Color>("Set_Destroyed_Color");
    }
};

// Rises from 0 to length and falls back over 2 x length (length > 0).
float pingPong(double t, float length);

}  // namespace rt
