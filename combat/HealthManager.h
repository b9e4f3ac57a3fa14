// Hit points of the hero and of the enemies that fight with their bodies: hit reactions,
// punch and gun-hit sounds, the health bar, and the death (the hero's fails the mission,
// an enemy's shows the defeat panel and counts for the objective tracker).
#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/describe.h"
#include "platform/ui/Image.h"

namespace rt {

class HealthManager final : public Component {
public:
    // Where the death finds the defeat panel, from the scene object named kDefeatRoot.
    static constexpr const char* kDefeatRoot = "UiCanvas";
    static constexpr const char* kDefeatPath = "UIPanel/DeafeatEnemy";

    ObjectRef<GameObject> DefeatPanel;  // looked up at start
    ObjectRef<Image> HealthBar;         // fill = hp / HP; on an enemy its parent is the floating bar
    std::string EnemyTag;               // objects with this tag hit by colliding with this one
    int HP = 100;                       // maximum hit points
    int hp = 0;                         // current hit points; may go below 0
    std::vector<AssetRef<AudioClip>> clips;        // punch sounds
    std::vector<AssetRef<AudioClip>> gunhitclips;  // gun-hit sounds
    bool Took = false;                  // a collision hit landed less than 1 s ago

    // A collision hit (bullets, bodies tagged EnemyTag): reaction, knock-back, gun-hit sound, damage.
    void OnHit(const Collision& col);
    // A melee hit through a hit box entered by an attack collider: reaction, punch sound, damage.
    void OnHit(Collider& col);
    // Kills at once.
    void OnHit();
    // dmg damage with a copy of fx at pos, rot (left in the scene).
    void OnHit(int dmg, const GameObject* fx, Vec3 pos, Quat rot);
    void OnHit(int dmg);

    // A mission's health for this character: maximum, current and bar together, so the
    // value holds whether this component has started yet or not.
    void SetMaxHealth(int max);
    // The death has been reported (mission failure asked, or the defeat counted).
    bool defeatReported() const { return reported_; }

    void offthis_obj();
    void off_enemyhealthbar();
    void ResetTook();

    void Start() override;
    void OnCollisionEnter(const Collision& col) override;

    static void describe(Describe<HealthManager>& d) {
        d.field<&HealthManager::DefeatPanel>("DefeatPanel");
        d.field<&HealthManager::HealthBar>("HealthBar");
        d.field<&HealthManager::EnemyTag>("EnemyTag");
        d.field<&HealthManager::HP>("HP");
        d.field<&HealthManager::hp>("hp");
        d.field<&HealthManager::clips>("clips");
        d.field<&HealthManager::gunhitclips>("gunhitclips");
        d.field<&HealthManager::Took>("Took");
        d.handler<static_cast<void (HealthManager::*)()>(&HealthManager::OnHit)>("OnHit");
        // Damage by name with an amount: scene events, and hazards such as the laser mine's beam.
        d.handler<static_cast<void (HealthManager::*)(int)>(&HealthManager::OnHit)>("OnHit");
        d.handler<&HealthManager::SetMaxHealth>("SetMaxHealth");
        d.handler<&HealthManager::offthis_obj>("offthis_obj");
        d.handler<&HealthManager::off_enemyhealthbar>("off_enemyhealthbar");
        d.handler<&HealthManager::ResetTook>("ResetTook");
    }

private:
    void Die();
    // The hero is spared every hit while a cut-scene has the screen (the player cannot act).
    bool spared() const;
    void damage(int amount);
    void reactToHit(bool bodyhit);  // the reaction trigger and, on an enemy, the floating bar
    void updateBar();
    bool reported_ = false;  // one defeat report, one failure request per character
};

// Plays the clip once at the main camera (at `near` without one); an empty reference is silent.
void playAtMainCamera(const AssetRef<AudioClip>& clip, const GameObject& near);
// Plays one clip of the list, chosen uniformly, once at the main camera; an empty list is silent.
void playRandomAtMainCamera(const std::vector<AssetRef<AudioClip>>& list, const GameObject& near);

}  // namespace rt
