// The hammer: a spinning pickup that hands the hero the hammer for 30 s of game time, once;
// and the respawner that puts a fresh copy of a template where it stood when it is switched off.
#pragma once

#include "platform/core/describe.h"

namespace rt {

// Ready (visible, spinning, trigger on) -> taken (hammer on for kHammerSeconds) -> spent
// (invisible, untouchable; it keeps spinning).
class Key_Partical final : public Component {
public:
    static constexpr float kSpinDegrees = 10;      // about its own up axis, every frame (not timed)
    static constexpr float kHammerSeconds = 30;    // scaled game time the hammer stays on

    bool taken = false;

    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    Sequence keepHammer();

    static void describe(Describe<Key_Partical>& d) {
        d.field<&Key_Partical::taken>("taken");
        d.sequence<&Key_Partical::keepHammer>("keepHammer");
    }
};

// Whenever it is disabled (its object switched off too) while its scene lives, a copy of
// Prefab appears at its pose. Nothing is made while the scene unloads or the game quits.
class Hammer_Spawn final : public Component {
public:
    ObjectRef<GameObject> Prefab;  // a template ({"prefab": ...}) or a scene object

    void OnDisable() override;
    void OnApplicationQuit() override { quitting_ = true; }

    static void describe(Describe<Hammer_Spawn>& d) { d.field<&Hammer_Spawn::Prefab>("Prefab"); }

private:
    bool quitting_ = false;
};

}  // namespace rt
