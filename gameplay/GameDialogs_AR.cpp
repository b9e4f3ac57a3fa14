// Play controls, the result, pause and rate panels, and what a won mission pays.
#include "gameplay/GameDialogs_AR.h"

#include <limits>
#include <string>

#include "gameplay/GlobalScripts.h"
#include "gameplay/Progress.h"
#include "gameplay/ProgressKeys.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/prefs/prefs.h"

namespace rt {

namespace {
void setOptional(const ObjectRef<GameObject>& ref, bool on) {
    if (GameObject* o = ref.get()) o->SetActive(on);
}
}  // namespace

AudioSource* mainCameraAudio() {
    GameObject* cam = GameObject::FindWithTag("MainCamera");
    return cam ? cam->GetComponent<AudioSource>() : nullptr;
}

void GameDialogs_AR::Awake() { instance = this; }

void GameDialogs_AR::play(const AssetRef<AudioClip>& clip) {
    if (!clip) return;  // no clip set in the scene: silent
    if (auto* src = gameObject().GetComponent<AudioSource>()) src->PlayOneShot(clip);
    else Log::warning("GameDialogs_AR: no audio source on '" + gameObject().name + "' for " + clip.name);
}

void GameDialogs_AR::ClearUI() {
    setOptional(mobileControls, false);
    setActive(PauseBtn, false, "PauseBtn");
    setOptional(GameControls, false);
}

void GameDialogs_AR::ShowUI() {
    setOptional(mobileControls, true);
    setActive(PauseBtn, true, "PauseBtn");
    setOptional(GameControls, true);
}

void GameDialogs_AR::Dia_Success() {
    Prefs::SetInt(keys::InventoryStoredToLoad, 0);
    // The success panel takes the place of the rate prompt when it came from there.
    setOptional(ratePanel, false);
    if (diaCalled) return;

    // The one place a win pays: the reward is added to what the player has.
    int32_t reward = progress::missionReward(GlobalScripts::CurrLevelIndex);
    if (reward > 0) progress::addCoins(reward);
    if (Text* t = RewardText.get()) t->text = std::to_string(reward);
    else Log::warning("GameDialogs_AR: RewardText is not set");
    diaCalled = true;

    ClearUI();
    play(lvlComplete);
    setActive(successPanel, true, "successPanel");

    // After a win the index names the following mission: restart and next then play it.
    if (GlobalScripts::CurrLevelIndex < std::numeric_limits<int32_t>::max()) ++GlobalScripts::CurrLevelIndex;
    progress::unlockMissions(int64_t(GlobalScripts::CurrLevelIndex) + 1);
    progress::applyLevelOpenRule();
    // The arena is over once won: restart and next play the following mission as a plain one.
    GlobalScripts::CurrArena = 0;

    setActive(PauseBtn, false, "PauseBtn");
    Time::setTimeScale(0);
}

void GameDialogs_AR::Dia_Failed() {
    if (AudioSource* music = mainCameraAudio()) music->Stop();
    if (diaCalled) return;
    diaCalled = true;
    play(lvlFail);
    setOptional(GameControls, false);
    ClearUI();
    setActive(failedPanel, true, "failedPanel");
    setActive(PauseBtn, false, "PauseBtn");
    Time::setTimeScale(0);
}

void GameDialogs_AR::Dia_Paused() {
    play(buttonSound);
    Time::setTimeScale(0);
    setOptional(GameControls, false);
    setActive(pausedPanel, true, "pausedPanel");
    ClearUI();
    // Ends what this source plays (the level music); the click above rings out.
    if (auto* src = gameObject().GetComponent<AudioSource>()) src->Stop();
}

void GameDialogs_AR::Dia_Resume() {
    setActive(PauseBtn, true, "PauseBtn");
    ShowUI();
    play(buttonSound);
    setOptional(GameControls, true);
    setActive(pausedPanel, false, "pausedPanel");
}

void GameDialogs_AR::Dia_Rate() {
    if (diaCalled) {
        Log::info("rate prompt skipped: a result is already shown");
        return;
    }
    GameObject* panel = ratePanel.get();
    if (!panel) {
        // Without a prompt to answer the player would be stuck: go straight to the result.
        Log::warning("GameDialogs_AR: ratePanel is not set; opening the success dialog");
        Dia_Success();
        return;
    }
    Time::setTimeScale(0);
    ClearUI();
    panel->SetActive(true);
}

void GameDialogs_AR::Dia_TimesUp() {
    Prefs::SetInt(keys::InventoryStoredToLoad, 0);
    StopAllSequences();
    Time::setTimeScale(0);
    setOptional(GameControls, false);
    setActive(PauseBtn, false, "PauseBtn");
    ClearUI();
    setActive(failedPanel, true, "failedPanel");
}

void GameDialogs_AR::Btn_Resume() {
    play(buttonSound);
    setActive(PauseBtn, true, "PauseBtn");
    Time::setTimeScale(1);
    ShowUI();
    if (AudioSource* music = mainCameraAudio()) music->Play();
}

void GameDialogs_AR::Btn_Main() { play(buttonSound); }

void GameDialogs_AR::Btn_Restart() {
    Prefs::SetInt(keys::InventoryStoredToLoad, 0);
    play(buttonSound);
    Time::setTimeScale(1);
}

void GameDialogs_AR::Btn_Next() {
    Time::setTimeScale(1);
    play(buttonSound);
}

}  // namespace rt
