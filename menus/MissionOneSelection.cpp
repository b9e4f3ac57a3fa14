/*
 * Runs the mission list: a click stores the mission's index in GlobalScripts::CurrLevelIndex,
 * shows the loading panel and ends in one request for "Scene 6". Mission 1 goes through a
 * confirmation and then loads directly, while the others wait for a timer or a full bar, whichever
 * comes first. The index is written before the load is requested. Clicks on locked missions only
 * swap a label's text for a few seconds.
 */
#include "menus/MissionOneSelection.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "gameplay/GlobalScripts.h"
#include "gameplay/ProgressKeys.h"
#include "menus/menu_common.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/host/host.h"
#include "platform/prefs/prefs.h"

namespace rt {

void MissionOneSelection::Start() {
    GlobalScripts::CurrArena = 0;  // back from an arena: the missions play as they are
    Log::info("Open Tanks1 Level: " + std::to_string(Prefs::GetInt(keys::Tank1)));
    levelOpen = menus::clampStored(keys::Tank1, 1, 5);
    if (int(levelsContent.size()) < levelOpen)
        Log::warning("MissionOneSelection: " + std::to_string(levelsContent.size()) + " mission buttons set for " +
                     std::to_string(levelOpen) + " unlocked");
}

void MissionOneSelection::Update() {
    menus::unlockFirst(levelsContent, levelOpen);
    Slider* s = loadingslider.get();
    if (!s) return;
    if (loadcheck) {
        // From empty the bar takes 10 s, as long as the timer of missions 2 to 6; mission 7's 5 s
        // timer fires with it about half full.
        s->setValue(s->value() + 0.1f * Time::deltaTime());
        if (auto* t = loadingtext.get()) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%ld%%", std::lround(s->value() * 100.0f));
            t->text = buf;
        }
        char line[48];
        std::snprintf(line, sizeof line, "loadingslider = %g", double(s->value()));
        Log::info(line);
    }
    // Tested whether or not the bar runs: a bar the scene starts full loads at once.
    if (s->value() >= 1.0f) {
        loadcheck = false;
        loadmainscene();
    }
}

void MissionOneSelection::loadmainscene() {
    // A full bar calls this every frame and a timer may call it too; the flag is not cleared here,
    // so later calls do nothing.
    if (loadAsked_) return;
    loadAsked_ = true;
    SceneManager::LoadScene("Scene 6");
}

void MissionOneSelection::startLoading() {
    setActive(loading, true, "loading");
    loadcheck = true;
}

void MissionOneSelection::OnBtnLevel1(int level_num) {
    setActive(SureSelectPanel, true, "SureSelectPanel");
    Log::info("AD");
    Host::Call("ShowAD");
    a = level_num;
}

void MissionOneSelection::SureClick() {
    menus::playSound(*this, buttonSound);
    startLoading();
    GlobalScripts::CurrLevelIndex = a;
    loadmainscene();
}

void MissionOneSelection::startMission(int index, float seconds) {
    menus::playSound(*this, buttonSound);
    startLoading();
    GlobalScripts::CurrLevelIndex = index;
    Invoke("loadmainscene", seconds);
}

void MissionOneSelection::OnBtnLevel2() { startMission(1, 10); }
void MissionOneSelection::OnBtnLevel3() { startMission(2, 10); }
void MissionOneSelection::OnBtnLevel4() { startMission(3, 10); }
void MissionOneSelection::OnBtnLevel5() { startMission(4, 10); }
void MissionOneSelection::OnBtnLevel6() { startMission(5, 10); }
void MissionOneSelection::OnBtnLevel7() { startMission(6, 5); }

void MissionOneSelection::ShowLocked(int mission) {
    Text* t = lockedHint.get();
    if (!t) return;
    // Saved only while no note is up: a second click would otherwise keep the note's own key as
    // the label's words.
    if (!hintShown_) hintKey_ = t->key;
    hintShown_ = true;
    // Missions 6 and 7 never open in this list (the store keeps it to 5): a win plays on to them.
    const int first = mission >= 6 ? mission - 1 : std::max(1, mission - 1);
    // Mission 3 names 2 and mission 7 names 6; mission 1 would name itself, not 0.
    t->setKey(mission >= 6 ? lockedLateKey : lockedKey, {{"{p}", std::to_string(first)}});
    // Restarts the countdown, so an earlier click's timer cannot cut the new note short.
    CancelInvoke("HideLocked");
    Invoke("HideLocked", kHintSeconds);
}

void MissionOneSelection::HideLocked() {
    // Without a note shown, hintKey_ may still be empty and must not reach the label.
    if (Text* t = lockedHint.get(); t && hintShown_) t->setKey(hintKey_);
    hintShown_ = false;
}

void MissionOneSelection::OnBtnBack() {
    menus::playSound(*this, buttonSound);
    menus::loadRelative(-1, "MissionOneSelection");
}

}  // namespace rt
