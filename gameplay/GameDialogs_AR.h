// The result and pause dialogs of the gameplay scene: shows and hides the play controls,
// opens the success, failure, pause and rate panels with their sounds, and pays a won
// mission into the progress store (coins, unlocked missions, level list).
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/describe.h"
#include "platform/ui/Text.h"

namespace rt {

class GameDialogs_AR final : public Component {
public:
    // The dialogs of the running gameplay scene; empty once their object is gone.
    static inline ObjectRef<GameDialogs_AR> instance;

    // A success or failure was shown in this scene. Starts false with the component and is
    // never cleared: a result reported before the first frame must still hold the screen.
    bool diaCalled = false;

    // Scene-set.
    ObjectRef<GameObject> successPanel, failedPanel, pausedPanel;
    ObjectRef<GameObject> ratePanel;        // the rate prompt (answers: GameManager OnRated / OnLater)
    ObjectRef<GameObject> PauseBtn;
    ObjectRef<GameObject> mobileControls;   // may be unset
    ObjectRef<GameObject> GameControls;     // may be unset
    ObjectRef<Text> RewardText;             // the success panel's reward label
    AssetRef<AudioClip> lvlComplete, lvlFail, buttonSound;

    // The play controls: mobileControls (when set), PauseBtn, GameControls (when set).
    void ClearUI();
    void ShowUI();

    void Dia_Success();  // pays the mission once, opens the success panel, stops time
    void Dia_Failed();   // stops the level music; opens the failure panel once, stops time
    void Dia_Paused();
    void Dia_Resume();   // the caller restores the time scale
    void Dia_Rate();     // the rate prompt, at time scale 0
    void Dia_TimesUp();  // the failure panel for a time-out; a later result still opens
    void Btn_Resume();   // resume with the level music restarted
    void Btn_Main();
    void Btn_Restart();
    void Btn_Next();
    void ShowAdd() {}
    void HideBanner() {}
    void PlayGame() {}

    void Awake() override;

    static void describe(Describe<GameDialogs_AR>& d) {
        d.staticField<&GameDialogs_AR::instance>("instance");
        d.field<&GameDialogs_AR::successPanel>("successPanel");
        d.field<&GameDialogs_AR::failedPanel>("failedPanel");
        d.field<&GameDialogs_AR::pausedPanel>("pausedPanel");
        d.field<&GameDialogs_AR::ratePanel>("ratePanel");
        d.field<&GameDialogs_AR::PauseBtn>("PauseBtn");
        d.field<&GameDialogs_AR::mobileControls>("mobileControls");
        d.field<&GameDialogs_AR::GameControls>("GameControls");
        d.field<&GameDialogs_AR::RewardText>("RewardText");
        d.field<&GameDialogs_AR::lvlComplete>("lvlComplete");
        d.field<&GameDialogs_AR::lvlFail>("lvlFail");
        d.field<&GameDialogs_AR::buttonSound>("buttonSound");
        d.field<&GameDialogs_AR::diaCalled>("diaCalled");
        d.handler<&GameDialogs_AR::ClearUI>("ClearUI");
        d.handler<&GameDialogs_AR::ShowUI>("ShowUI");
        d.handler<&GameDialogs_AR::Dia_Success>("Dia_Success");
        d.handler<&GameDialogs_AR::Dia_Failed>("Dia_Failed");
        d.handler<&GameDialogs_AR::Dia_Paused>("Dia_Paused");
        d.handler<&GameDialogs_AR::Dia_Resume>("Dia_Resume");
        d.handler<&GameDialogs_AR::Dia_Rate>("Dia_Rate");
        d.handler<&GameDialogs_AR::Dia_TimesUp>("Dia_TimesUp");
        d.handler<&GameDialogs_AR::Btn_Resume>("Btn_Resume");
        d.handler<&GameDialogs_AR::Btn_Main>("Btn_Main");
        d.handler<&GameDialogs_AR::Btn_Restart>("Btn_Restart");
        d.handler<&GameDialogs_AR::Btn_Next>("Btn_Next");
        d.handler<&GameDialogs_AR::ShowAdd>("ShowAdd");
        d.handler<&GameDialogs_AR::HideBanner>("HideBanner");
        d.handler<&GameDialogs_AR::PlayGame>("PlayGame");
    }

private:
    void play(const AssetRef<AudioClip>& clip);  // once, on this object's audio source
};

// The audio source of the active object tagged "MainCamera" (the level music), or null.
AudioSource* mainCameraAudio();

}  // namespace rt
