// Set-up, the periodic advertisement, results with the rate rule, pause and the confirmations.
#include "gameplay/GameManager.h"

#include <limits>
#include <string>

#include "gameplay/AGameUtils.h"
#include "gameplay/GameDialogs_AR.h"
#include "gameplay/GlobalScripts.h"
#include "gameplay/HostActivity.h"
#include "gameplay/Progress.h"
#include "gameplay/ProgressKeys.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/prefs/prefs.h"

namespace rt {

// Steers the gameplay scene from wake-up to the next scene load. Missions report a win or a loss,
// some wins pass through a rate prompt, and panels, sounds and payout are left to the scene's
// dialogs object. That object is looked up anew for each request, so a scene without one logs a
// line and carries on. The time scale is shared with the dialogs: pause and results stop it, and
// leaving them sets it back to 1. Restart, menu and next take two presses: the first opens a
// panel, the second loads a scene.
GameDialogs_AR* GameManager::dialogs(const char* forWhat) const {
    GameDialogs_AR* d = GameDialogs_AR::instance.get();
    if (!d) Log::warning(std::string("GameManager: no dialogs in this scene; ") + forWhat + " skipped");
    return d;
}

void GameManager::Awake() {
    // Objects switched on by set-up may look for the manager as they wake.
    instance = this;
    setup();
    // Play starts at normal speed whatever scale was in force before the scene loaded.
    Time::setTimeScale(1);
}

void GameManager::setup() {
    setActive(Camera1, false, "Camera1");
    setActive(Map, true, "Map");
    setActive(P1, false, "P1");
    setActive(p2, false, "p2");
    setActive(Player, true, "Player");
    Log::info("AD");
    HostActivity::ShowAD();
    setActive(PlayButton, true, "PlayButton");
    setActive(Controls, true, "Controls");
    setActive(Camera2, true, "Camera2");
}

// The dialogs write 0 to this key on a success, a time-out and a restart; quitting the app writes
// 1.
void GameManager::OnApplicationQuit() { Prefs::SetInt(keys::InventoryStoredToLoad, 1); }

void GameManager::Update() {
    // Scaled time: nothing accrues while paused or while a result is shown.
    timer += Time::deltaTime();
    if (timer >= kAdPeriod) {
        // Time nearly stops but is not 0: at this scale the next 30 scaled seconds would take
        // 30000 real ones. ClickTimerOK restores normal speed.
        Time::setTimeScale(0.001f);
        Log::info("AD");
        HostActivity::ShowAD();
        setActive(timerPanel, true, "timerPanel");
        timer = 0;
    }
}

void GameManager::StartGame() {
    Time::setTimeScale(1);
    if (GameDialogs_AR* d = dialogs("ShowUI")) d->ShowUI();
    if (AudioSource* music = mainCameraAudio()) music->Play();
    else Log::warning("GameManager: no audio source on the main camera; no level music");
}

void GameManager::ClickTimerOK() {
    Time::setTimeScale(1);
    setActive(timerPanel, false, "timerPanel");
}

void GameManager::OnFail() {
    HostActivity::ShowAD();
    setActive(Controls, false, "Controls");
    if (GameDialogs_AR* d = dialogs("the failure dialog")) d->Dia_Failed();
}

void GameManager::OnFailAfter(float time) { Invoke("OnFail", time); }

void GameManager::OnSuccess() {
    HostActivity::ShowAD();
    GameDialogs_AR* d = dialogs("the success dialog");
    if (!d) return;
    // A success after a shown failure only reaches the dialog's first step: it opens
    // nothing, so it must not open a level-list entry either.
    bool resultShown = d->diaCalled;
    // Dia_Success sets diaCalled itself, so the flag has to be read before this call.
    d->Dia_Success();
    if (!resultShown) progress::applyLevelOpenRule();
}

// Runs before the win raises the mission index, so 2 and 5 here mean missions 3 and 6 as just
// played. With index 2, one earlier Later and no rating, the prompt opens after a second; with two
// Laters the success dialog opens instead.
void GameManager::OnSuccessAfter() {
    setActive(Controls, false, "Controls");
    int32_t i = GlobalScripts::CurrLevelIndex;
    int32_t seen = Prefs::GetInt(keys::RateSeen, 0);
    int32_t rated = Prefs::GetInt(keys::Rated, 0);
    bool offer = seen < 2 && rated != 1;
    if (i == 2 && offer) {
        Log::info("rateShow");
        Invoke("OnSuccessRate", 1.0f);
    } else if (i == 5 && offer) {
        Invoke("OnSuccessRate", 1.0f);
    } else {
        Invoke("OnSuccess", 1.0f);
    }
}

void GameManager::OnSuccessRate() {
    if (GameDialogs_AR* d = dialogs("the rate prompt")) d->Dia_Rate();
}

// The rated mark is stored first and the link's result is ignored, so a refused link still leads
// to the success dialog and the prompt is not offered again. Dia_Success is called directly, which
// avoids the second advertisement request OnSuccess would make.
void GameManager::OnRated() {
    Prefs::SetInt(keys::Rated, 1);
    AGameUtils::rateUsLink();
    if (GameDialogs_AR* d = dialogs("the success dialog")) d->Dia_Success();
}

void GameManager::OnLater() {
    if (GameDialogs_AR* d = dialogs("the success dialog")) d->Dia_Success();
    int32_t seen = Prefs::GetInt(keys::RateSeen, 0);
    // The second Later raises the count from 1 to 2, which ends the offers; the limit check
    // prevents signed overflow.
    if (seen < std::numeric_limits<int32_t>::max()) Prefs::SetInt(keys::RateSeen, seen + 1);
}

void GameManager::OnTapPause() {
    HostActivity::ShowAD();
    setActive(Controls, false, "Controls");
    Time::setTimeScale(0);
    if (GameDialogs_AR* d = dialogs("the pause dialog")) d->Dia_Paused();
}

void GameManager::OnTapResume() {
    Time::setTimeScale(1);
    if (GameDialogs_AR* d = dialogs("resume")) d->Dia_Resume();
}

void GameManager::OnTapRestart() {
    Log::info("AD");
    HostActivity::ShowAD();
    setActive(SureRestartPanel, true, "SureRestartPanel");
}

void GameManager::ClickSurerestart() {
    Time::setTimeScale(1);
    if (GameDialogs_AR* d = dialogs("the restart sound")) d->Btn_Restart();
    // Reloads the scene by its own name; the mission index lives in static memory, so it survives
    // the load.
    SceneManager::LoadSceneAsync(SceneManager::GetActiveScene()->name);
}

void GameManager::OnTapMain() {
    Log::info("AD");
    HostActivity::ShowAD();
    setActive(SureNemuPanel, true, "SureNemuPanel");
}

void GameManager::ClickSuremenu() {
    if (GameDialogs_AR* d = dialogs("the menu sound")) d->Btn_Main();
    Time::setTimeScale(1);
    SceneManager::LoadScene(0);
}

void GameManager::OnTapNext() {
    Log::info("AD");
    HostActivity::ShowAD();
    setActive(nextPanel, true, "nextPanel");
}

void GameManager::ClickNextSure() {
    if (GameDialogs_AR* d = dialogs("the next sound")) d->Btn_Next();
    // Past the last mission of the list, next starts again from mission 1.
    if (GlobalScripts::CurrLevelIndex > 4) GlobalScripts::CurrLevelIndex = 0;
    // Every mission plays in this same scene, so the index set above decides what comes next:
    // winning mission 5 raises it from 4 to 5, which wraps to 0.
    SceneManager::LoadScene(SceneManager::GetActiveScene()->name);
}

// The mobile controls come back only while obj1 is active in the scene. Closing the panel and
// restarting time do not depend on the dialogs, so the player is not left with stopped time when
// there are none.
void GameManager::closeCAdds() {
    GameDialogs_AR* d = dialogs("the play controls");
    GameObject* gate = obj1.get();
    if (gate && gate->activeInHierarchy() && d)
        if (GameObject* mc = d->mobileControls.get()) mc->SetActive(true);
    setActive(CAdd, false, "CAdd");
    if (d) setActive(d->PauseBtn, true, "PauseBtn");
    Time::setTimeScale(1);
}

void GameManager::ShowAltAdds() {
    if (GameDialogs_AR* d = dialogs("ShowAdd")) d->ShowAdd();
}

}  // namespace rt
