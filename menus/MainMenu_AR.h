// The main menu: the coin count, play and continue into character selection, the exit
// confirmation, and the channel buttons and advertisement hooks that go to the host activity.
// On a desktop RATE US, SERVICE, MORE APPS and MORE GAMES open the page the configuration
// names (StartupConfig's Links.*) and are hidden without one; PRIVACY shows the privacy
// notice. The shown buttons of the column and of the channel row close up in order.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/describe.h"
#include "platform/ui/Text.h"

namespace rt {

class MainMenu_AR final : public Component {
public:
    // Host activity method names.
    std::string KeFu = "KeFu";
    std::string YinSi = "YinSi";
    std::string MoreGame = "MoreGame";
    std::string Chaping01 = "ChaPing";

    int coins = 0;                          // shown while the progress store holds no "coins"
    ObjectRef<Text> coinsText;
    ObjectRef<GameObject> MoreGameButton;   // shown once the host activity answers "Qudao"
    ObjectRef<GameObject> dialogexit;       // the exit confirmation
    ObjectRef<GameObject> play, feedback, exitbt, playerobj1;  // hidden while it is open
    ObjectRef<GameObject> service, moreApps, privacyView;      // SERVICE, MORE APPS, the notice
    // The places buttons close up into: the column below Play, the channel row (in order).
    std::vector<ObjectRef<GameObject>> column, channels;
    AssetRef<AudioClip> buttonSound;

    void Play();
    void Continue();
    void FeedBack();
    void moreapps();
    void Exit();
    void ButtonNo();
    void ButtonYes();
    void KeFuM();
    void YinSiM();
    void MoreGameM();
    void Qudao_CallBack();

    void Awake() override;
    void Start() override;

    static void describe(Describe<MainMenu_AR>& d) {
        d.field<&MainMenu_AR::KeFu>("KeFu");
        d.field<&MainMenu_AR::YinSi>("YinSi");
        d.field<&MainMenu_AR::MoreGame>("MoreGame");
        d.field<&MainMenu_AR::Chaping01>("Chaping01");
        d.field<&MainMenu_AR::coins>("coins");
        d.field<&MainMenu_AR::coinsText>("coinsText");
        d.field<&MainMenu_AR::MoreGameButton>("MoreGameButton");
        d.field<&MainMenu_AR::dialogexit>("dialogexit");
        d.field<&MainMenu_AR::play>("play");
        d.field<&MainMenu_AR::feedback>("feedback");
        d.field<&MainMenu_AR::exitbt>("exitbt");
        d.field<&MainMenu_AR::playerobj1>("playerobj1");
        d.field<&MainMenu_AR::service>("service");
        d.field<&MainMenu_AR::moreApps>("moreApps");
        d.field<&MainMenu_AR::privacyView>("privacyView");
        d.field<&MainMenu_AR::column>("column");
        d.field<&MainMenu_AR::channels>("channels");
        d.field<&MainMenu_AR::buttonSound>("buttonSound");
        d.handler<&MainMenu_AR::Play>("Play");
        d.handler<&MainMenu_AR::Continue>("Continue");
        d.handler<&MainMenu_AR::FeedBack>("FeedBack");
        d.handler<&MainMenu_AR::moreapps>("moreapps");
        d.handler<&MainMenu_AR::Exit>("Exit");
        d.handler<&MainMenu_AR::ButtonNo>("ButtonNo");
        d.handler<&MainMenu_AR::ButtonYes>("ButtonYes");
        d.handler<&MainMenu_AR::KeFuM>("KeFuM");
        d.handler<&MainMenu_AR::YinSiM>("YinSiM");
        d.handler<&MainMenu_AR::MoreGameM>("MoreGameM");
        d.handler<&MainMenu_AR::Qudao_CallBack>("Qudao_CallBack");
    }

private:
    void showMenu(bool on);  // the four objects the exit confirmation hides
    void showLinks();        // each page button shown only with its page, then closed up
};

}  // namespace rt
