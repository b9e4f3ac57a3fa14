// Mission selection: seven mission buttons, as many unlocked as the stored "Tank1" allows
// (kept in 1..5); the chosen mission becomes GlobalScripts::CurrLevelIndex and the
// gameplay scene loads behind a loading bar. Mission 1 asks for a confirmation first.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/describe.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace rt {

class MissionOneSelection final : public Component {
public:
    std::vector<ObjectRef<GameObject>> levelsContent;  // mission buttons; first child: lock overlay
    int levelOpen = 0;                                 // unlocked mission buttons
    ObjectRef<GameObject> SureSelectPanel;             // the confirmation of mission 1
    int a = 0;                                         // mission index waiting for it
    ObjectRef<GameObject> loading;                     // the loading panel
    ObjectRef<Slider> loadingslider;                   // 0..1, +0.1 per second of scaled time
    ObjectRef<Text> loadingtext;                       // "<percent>%"
    bool loadcheck = false;                            // the bar is running
    AssetRef<AudioClip> buttonSound;
    // A locked mission says how it is reached, for a few seconds, on this label.
    ObjectRef<Text> lockedHint;
    std::string lockedKey;       // text id, missions 2-5: {p} is the mission to win first
    std::string lockedLateKey;   // text id, missions 6-7: played on from a win, never listed open
    static constexpr float kHintSeconds = 3;

    void OnBtnLevel1(int level_num);
    void SureClick();
    void OnBtnLevel2();
    void OnBtnLevel3();
    void OnBtnLevel4();
    void OnBtnLevel5();
    void OnBtnLevel6();
    void OnBtnLevel7();
    void OnBtnBack();
    void loadmainscene();
    void ShowLocked(int mission);  // bound to a locked mission's click; mission from 1
    void HideLocked();

    void Start() override;
    void Update() override;

    static void describe(Describe<MissionOneSelection>& d) {
        d.field<&MissionOneSelection::levelsContent>("levelsContent");
        d.field<&MissionOneSelection::levelOpen>("levelOpen");
        d.field<&MissionOneSelection::SureSelectPanel>("SureSelectPanel");
        d.field<&MissionOneSelection::a>("a");
        d.field<&MissionOneSelection::loading>("loading");
        d.field<&MissionOneSelection::loadingslider>("loadingslider");
        d.field<&MissionOneSelection::loadingtext>("loadingtext");
        d.field<&MissionOneSelection::loadcheck>("loadcheck");
        d.field<&MissionOneSelection::buttonSound>("buttonSound");
        d.field<&MissionOneSelection::lockedHint>("lockedHint");
        d.field<&MissionOneSelection::lockedKey>("lockedKey");
        d.field<&MissionOneSelection::lockedLateKey>("lockedLateKey");
        d.handler<&MissionOneSelection::OnBtnLevel1>("OnBtnLevel1");
        d.handler<&MissionOneSelection::SureClick>("SureClick");
        d.handler<&MissionOneSelection::OnBtnLevel2>("OnBtnLevel2");
        d.handler<&MissionOneSelection::OnBtnLevel3>("OnBtnLevel3");
        d.handler<&MissionOneSelection::OnBtnLevel4>("OnBtnLevel4");
        d.handler<&MissionOneSelection::OnBtnLevel5>("OnBtnLevel5");
        d.handler<&MissionOneSelection::OnBtnLevel6>("OnBtnLevel6");
        d.handler<&MissionOneSelection::OnBtnLevel7>("OnBtnLevel7");
        d.handler<&MissionOneSelection::OnBtnBack>("OnBtnBack");
        d.handler<&MissionOneSelection::loadmainscene>("loadmainscene");
        d.handler<&MissionOneSelection::ShowLocked>("ShowLocked");
        d.handler<&MissionOneSelection::HideLocked>("HideLocked");
    }

private:
    void startLoading();
    // Missions 2 to 7: index, then the gameplay scene after `seconds` (or when the bar fills).
    void startMission(int index, float seconds);
    bool loadAsked_ = false;
    std::string hintKey_;     // the label's own words (a text id), back after the locked note
    bool hintShown_ = false;  // "Scene 6" requested: the timer and the bar ask only once
};

}  // namespace rt
