/*
 * Start picks the wait, and a delayed LoadMainMenu call ends it. Update only draws the progress
 * from the same wait_, so the bar and the timer agree without steering each other.
 */
#include "menus/StartupScreen.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace rt {

void StartupScreen::Start() {
    // The way back from a mission may arrive with time stopped by a result dialog.
    Time::setTimeScale(1);
    if (bootstrapped) {
        wait_ = reentryWait;
        Log::info("startup: entered again, main menu in " + std::to_string(wait_) + " s");
    } else {
        bootstrapped = true;
        wait_ = waitSeconds;
        Log::info("startup: first start, main menu in " + std::to_string(wait_) + " s");
    }
    Invoke("LoadMainMenu", wait_);
}

void StartupScreen::Update() {
    elapsed_ += Time::deltaTime();
    // With a 3 s wait, 1.5 s elapsed gives 0.5, shown as 50%. A wait of zero or less counts as
    // full, which avoids the division.
    const float f = wait_ > 0 ? std::clamp(elapsed_ / wait_, 0.0f, 1.0f) : 1.0f;
    if (auto* b = bar.get()) b->setFillAmount(f);
    if (auto* p = percent.get()) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%d%%", int(f * 100.0f + 0.5f));
        p->text = buf;
    }
}

void StartupScreen::LoadMainMenu() { SceneManager::LoadScene(nextScene); }

}  // namespace rt
