#include "gameplay/TimeController.h"

#include <cmath>
#include <cstdio>

#include "gameplay/GameManager.h"
#include "gameplay/GlobalScripts.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace rt {

// 125.7 s gives 2 and 5, so "02:05"; 600 s gives "010:00", because the leading zero is fixed text.
void TimeController::formatLabel(float t, std::string& out) {
    const int minutes = int(std::fabs(t / 60.0f));
    const int seconds = int(t) % 60;  // truncated towards zero
    char buf[32];
    int n = std::snprintf(buf, sizeof buf, seconds <= 9 ? "0%d:0%d" : "0%d:%d", minutes, seconds);
    out.assign(buf, size_t(n));  // fits the label's kept capacity: no allocation per frame
}

void TimeController::Start() {
    if (AudioSource* src = gameObject().GetComponent<AudioSource>()) src->loop = true;
    isTimeOver = false;
    const int L = GlobalScripts::CurrLevelIndex;
    counting_ = L >= 0 && size_t(L) < timeToCompleteLevels.size();
    if (counting_) {
        timeToCompleteLevel = float(timeToCompleteLevels[size_t(L)]);
        showLabel();
    } else Log::info("TimeController: mission index " + std::to_string(L) + " has no time limit; no countdown");
}

void TimeController::starton_failtime() {
    isTimeOver = false;
    timeToCompleteLevel = kRetrySeconds;
    counting_ = true;
    showLabel();
}

// A countdown that can fail the mission is always in view: its label and the panel it sits
// in are switched on with it.
void TimeController::showLabel() {
    Text* label = timeTM.get();
    for (GameObject* o = label ? &label->gameObject() : nullptr; o && !o->activeInHierarchy(); o = o->transform().parent())
        if (!o->activeSelf()) o->SetActive(true);
}

void TimeController::Update() {
    if (!counting_) return;
    const float t = timeToCompleteLevel;
    if (t >= 0) timeToCompleteLevel = t - Time::deltaTime();  // once below 0 it stays put
    if (timeToCompleteLevel < 0 && !isTimeOver) {
        if (Text* up = TimeUptext.get()) up->setKey("hud.timesUp");
        if (GameManager* gm = GameManager::instance.get()) gm->OnFail();
        else Log::warning("TimeController: time is up but no GameManager runs");
        isTimeOver = true;
    }
    // The label shows the time before this frame's step.
    if (Text* label = timeTM.get()) formatLabel(t, label->text);
}

}  // namespace rt
