/*
 * Runs one mission from set-up to win or loss, with the global CurrLevelIndex choosing the enemy
 * group, the hero's start pose and the row of the quota table. Set-up has to come before the first
 * defeat is reported, because it supplies the target the count is compared with. Each defeat
 * raises the count and redraws the remaining number, and the one that meets the target passes the
 * win to GameManager. A loss also goes to GameManager, at once or, in the fire mission, after a
 * timed scene. Most absent scene references are logged and skipped, so the other steps still run.
 */
#include "combat/MissionController.h"

#include <algorithm>

#include "combat/HealthManager.h"
#include "gameplay/GameDialogs_AR.h"
#include "gameplay/GameManager.h"
#include "gameplay/GlobalScripts.h"
#include "platform/core/log.h"
#include "platform/render/mesh_renderer.h"

namespace rt {

namespace {
constexpr int kRewardedMissions = 10;  // indices 0..9 can be won on the quota
}

const std::vector<MissionController::Mission>& MissionController::missions() {
    // A row's position is its mission index, so inserting or reordering rows changes which mission
    // gets which quota. Row 4 must stay the fire mission, matching kFireMission.
    static const std::vector<Mission> table = {
        {1, 130, "mission.1.statement"},
        {2, 100, "mission.2.statement"},
        {3, 200, "mission.3.statement"},
        {3, 250, "mission.4.statement"},
        // The text names 7 enemies; the quota is 4.
        {4, 300, "mission.5.statement"},
        {9, 450, "mission.6.statement"},
        {15, 250, "mission.7.statement"},
    };
    return table;
}

void MissionController::Start() {
    // Only Start clears the defeats; calling set_totalenemy again on its own renews the quota but
    // keeps the count.
    enemycount = 0;
    totalenemy = 0;
    set_totalenemy();
}

void MissionController::set_totalenemy() {
    const int L = GlobalScripts::CurrLevelIndex;
    const std::string at = " for mission index " + std::to_string(L);
    if (L >= 0 && size_t(L) < Enemyplayer.size() && Enemyplayer[size_t(L)])
        Enemyplayer[size_t(L)]->SetActive(true);
    else
        Log::warning("MissionController: no enemy group" + at);

    GameObject* hero = player.get();
    if (!hero) Log::warning("MissionController: player is not set");
    if (L >= 0 && size_t(L) < playerpos.size() && playerpos[size_t(L)]) {
        if (hero) {
            const Transform& pose = playerpos[size_t(L)]->transform();
            hero->transform().setPosition(pose.position());
            hero->transform().setEulerAngles(pose.eulerAngles());
        }
    } else {
        Log::warning("MissionController: no hero start pose" + at);
    }

    // Checked after the group and the pose, so an index past the table, such as 7, still gets
    // those two but no quota, statement or health. The target then stays 0 after Start.
    if (L < 0 || size_t(L) >= missions().size()) {
        Log::warning("MissionController: no quota" + at);
        return;
    }
    const Mission& m = missions()[size_t(L)];
    totalenemy = m.totalenemy;
    showEnemiesLeft();
    if (L == kFireMission) setActive(timetext, true, "timetext");
    if (Text* t = missionstatement.get()) t->setKey(std::string(m.statement));
    else Log::warning("MissionController: missionstatement is not set");
    HealthManager* health = hero ? hero->GetComponent<HealthManager>() : nullptr;
    if (health) health->SetMaxHealth(m.heroHP);
    else Log::warning("MissionController: the hero has no HealthManager; its health stays as it was");
}

// A quota mission keeps its count in view: the defeats still needed, never below 0.
void MissionController::showEnemiesLeft() {
    Text* t = enemytext.get();
    if (!t || totalenemy <= 0) return;
    t->setKey(enemyKey, {{"{n}", std::to_string(std::max(0, totalenemy - enemycount))}});
}

void MissionController::Counter_enemy() {
    ++enemycount;
    showEnemiesLeft();
    const int L = GlobalScripts::CurrLevelIndex;
    // The win pays through the success dialog; defeats past the quota only count.
    if (L < 0 || L >= kRewardedMissions || enemycount != totalenemy) return;
    if (GameManager* gm = GameManager::instance.get()) gm->OnSuccessAfter();
    else Log::warning("MissionController: quota reached but no GameManager runs");
}

void MissionController::onfailcondition() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) {
        Log::warning("MissionController: mission lost but no GameManager runs");
        return;
    }
    if (GlobalScripts::CurrLevelIndex != kFireMission) {
        gm->OnFail();
        return;
    }
    // All three delays run from this call and are not chained: fire at 2.0 s, burnt walls 0.6 s
    // later, and the failure dialog at 6.0 s, leaving 3.4 s to watch the result.
    Invoke("playeffectonbuild", kFireAt);
    Invoke("changebuildmat", kBurntAt);
    setActive(smoothcamera, true, "smoothcamera");
    if (GameDialogs_AR* d = GameDialogs_AR::instance.get()) d->ClearUI();
    else Log::warning("MissionController: no dialogs; the controls stay up");
    gm->OnFailAfter(kFailDialogAt);
}

void MissionController::playeffectonbuild() {
    setActive(fire, true, "fire");
    // Having no clip is accepted silently, and the fire is already showing by now; only a missing
    // audio source is logged.
    if (!firesound) return;
    if (AudioSource* src = mainCameraAudio()) src->PlayOneShot(firesound);
    else Log::warning("MissionController: no audio source on the main camera for the fire sound");
}

void MissionController::changebuildmat() {
    GameObject* b = building.get();
    MeshRenderer* r = b ? b->GetComponent<MeshRenderer>() : nullptr;
    if (!r || r->materials.empty()) {
        Log::warning("MissionController: the building has no renderer material to replace");
        return;
    }
    // The whole list is copied, changed and assigned back, so materials after the first are kept.
    // The empty check above is what makes index 0 valid.
    std::vector<AssetRef<Material>> list = r->materials;
    list[0] = mat;
    r->materials = std::move(list);
}

}  // namespace rt
