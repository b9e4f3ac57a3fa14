// The central component of the gameplay scene: sets the scene up, asks for an advertisement
// every 30 s of play, turns the missions' success and failure reports into the result
// dialogs (with the rate prompt after some wins), and runs pause, resume and the two-step
// restart, main-menu and next-mission confirmations.
#pragma once

#include "platform/core/describe.h"

namespace rt {

class GameDialogs_AR;

class GameManager final : public Component {
public:
    // The manager of the running gameplay scene; set before set-up switches anything on,
    // empty once its object is gone.
    static inline ObjectRef<GameManager> instance;

    static constexpr float kAdPeriod = 30;  // seconds of scaled play between advertisements

    float timer = 0;  // scaled seconds since the last periodic advertisement

    // Scene-set.
    ObjectRef<GameObject> Camera1, Camera2;        // set-up: Camera1 off, Camera2 on
    ObjectRef<GameObject> Map, Player, P1, p2;     // set-up: Map and Player on, P1 and p2 off
    ObjectRef<GameObject> PlayButton;              // runs StartGame
    ObjectRef<GameObject> Controls;                // on at set-up; off on pause, failure and OnSuccessAfter
    ObjectRef<GameObject> timerPanel;              // the periodic advertisement's panel (ClickTimerOK)
    ObjectRef<GameObject> SureRestartPanel, SureNemuPanel, nextPanel;  // the confirmations
    ObjectRef<GameObject> CAdd, obj1;              // closeCAdds closes CAdd; obj1 active: mobile controls back
    ObjectRef<GameObject> Player_Hammer;           // the hero's hammer (switched by the hammer pickup)

    // Results, called by the missions and combat.
    void OnSuccess();
    void OnSuccessAfter();           // hides the controls; 1 s later the success or the rate prompt
    void OnFail();
    void OnFailAfter(float time);    // OnFail after time seconds of scaled time
    void OnSuccessRate();
    void Startfunc() {}

    // Buttons.
    void StartGame();
    void OnRated();                  // rate prompt: rate now
    void OnLater();                  // rate prompt: later
    void OnTapPause();
    void OnTapResume();
    void OnTapRestart();
    void ClickSurerestart();
    void OnTapMain();
    void ClickSuremenu();
    void OnTapNext();
    void ClickNextSure();
    void ClickTimerOK();
    void closeCAdds();
    void ShowAltAdds();

    void Awake() override;
    void Update() override;
    void OnApplicationQuit() override;

    static void describe(Describe<GameManager>& d) {
        d.staticField<&GameManager::instance>("instance");
        d.field<&GameManager::timer>("timer");
        d.field<&GameManager::Camera1>("Camera1");
        d.field<&GameManager::Camera2>("Camera2");
        d.field<&GameManager::Map>("Map");
        d.field<&GameManager::Player>("Player");
        d.field<&GameManager::P1>("P1");
        d.field<&GameManager::p2>("p2");
        d.field<&GameManager::PlayButton>("PlayButton");
        d.field<&GameManager::Controls>("Controls");
        d.field<&GameManager::timerPanel>("timerPanel");
        d.field<&GameManager::SureRestartPanel>("SureRestartPanel");
        d.field<&GameManager::SureNemuPanel>("SureNemuPanel");
        d.field<&GameManager::nextPanel>("nextPanel");
        d.field<&GameManager::CAdd>("CAdd");
        d.field<&GameManager::obj1>("obj1");
        d.field<&GameManager::Player_Hammer>("Player_Hammer");
        d.handler<&GameManager::OnSuccess>("OnSuccess");
        d.handler<&GameManager::OnSuccessAfter>("OnSuccessAfter");
        d.handler<&GameManager::OnFail>("OnFail");
        d.handler<&GameManager::OnFailAfter>("OnFailAfter");
        d.handler<&GameManager::OnSuccessRate>("OnSuccessRate");
        d.handler<&GameManager::Startfunc>("Startfunc");
        d.handler<&GameManager::StartGame>("StartGame");
        d.handler<&GameManager::OnRated>("OnRated");
        d.handler<&GameManager::OnLater>("OnLater");
        d.handler<&GameManager::OnTapPause>("OnTapPause");
        d.handler<&GameManager::OnTapResume>("OnTapResume");
        d.handler<&GameManager::OnTapRestart>("OnTapRestart");
        d.handler<&GameManager::ClickSurerestart>("ClickSurerestart");
        d.handler<&GameManager::OnTapMain>("OnTapMain");
        d.handler<&GameManager::ClickSuremenu>("ClickSuremenu");
        d.handler<&GameManager::OnTapNext>("OnTapNext");
        d.handler<&GameManager::ClickNextSure>("ClickNextSure");
        d.handler<&GameManager::ClickTimerOK>("ClickTimerOK");
        d.handler<&GameManager::closeCAdds>("closeCAdds");
        d.handler<&GameManager::ShowAltAdds>("ShowAltAdds");
    }

private:
    void setup();
    // The scene's dialogs, or null with a log line naming what was skipped.
    GameDialogs_AR* dialogs(const char* forWhat) const;
};

}  // namespace rt
