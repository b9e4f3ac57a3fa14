// The per-mission enemy quota: at start it brings on the mission's enemy group, places the
// hero, gives the hero the mission's health and shows the mission statement; enough
// defeats win the mission. Mission 5 is lost with a scene of its own: the building burns.
#pragma once

#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/describe.h"
#include "platform/render/material.h"
#include "platform/ui/Text.h"

namespace rt {

class MissionController final : public Component {
public:
    struct Mission {
        int totalenemy;        // defeats that win
        int heroHP;            // the hero's maximum health
        std::string_view statement;
    };
    static constexpr int kFireMission = 4;       // mission 5: lost with the fire scene
    static constexpr float kFireAt = 2.0f;       // seconds after the loss: the fire shows
    static constexpr float kBurntAt = 2.6f;      // the building turns burnt
    static constexpr float kFailDialogAt = 6.0f; // the failure dialog opens
    static const std::vector<Mission>& missions();  // by mission index 0..6

    std::vector<ObjectRef<GameObject>> Enemyplayer;  // one enemy group per mission index
    int enemycount = 0;
    int totalenemy = 0;
    ObjectRef<GameObject> player;     // the hero, with its HealthManager
    ObjectRef<GameObject> timetext;   // the countdown display, shown in mission 5 only
    ObjectRef<Text> missionstatement;
    ObjectRef<Text> enemytext;        // the enemies still to defeat for the quota
    std::string enemyKey;  // its wording, a text id; {n} is the count
    std::vector<ObjectRef<GameObject>> playerpos;  // one hero start pose per mission index
    ObjectRef<GameObject> smoothcamera;  // the fire scene's camera rig
    ObjectRef<GameObject> building;      // its renderer's first material turns to `mat`
    ObjectRef<GameObject> fire;
    AssetRef<AudioClip> firesound;
    AssetRef<Material> mat;

    void set_totalenemy();
    void Counter_enemy();    // bound in the scene: once per defeated enemy
    void onfailcondition();  // bound in the scene: once when the mission is lost
    void playeffectonbuild();
    void changebuildmat();

    void Start() override;

    static void describe(Describe<MissionController>& d) {
        d.field<&MissionController::Enemyplayer>("Enemyplayer");
        d.field<&MissionController::enemycount>("enemycount");
        d.field<&MissionController::totalenemy>("totalenemy");
        d.field<&MissionController::player>("player");
        d.field<&MissionController::timetext>("timetext");
        d.field<&MissionController::missionstatement>("missionstatement");
        d.field<&MissionController::enemytext>("enemytext");
        d.field<&MissionController::enemyKey>("enemyKey");
        d.field<&MissionController::playerpos>("playerpos");
        d.field<&MissionController::smoothcamera>("smoothcamera");
        d.field<&MissionController::building>("building");
        d.field<&MissionController::fire>("fire");
        d.field<&MissionController::firesound>("firesound");
        d.field<&MissionController::mat>("mat");
        d.handler<&MissionController::set_totalenemy>("set_totalenemy");
        d.handler<&MissionController::Counter_enemy>("Counter_enemy");
        d.handler<&MissionController::onfailcondition>("onfailcondition");
        d.handler<&MissionController::playeffectonbuild>("playeffectonbuild");
        d.handler<&MissionController::changebuildmat>("changebuildmat");
    }

private:
    void showEnemiesLeft();
};

}  // namespace rt
