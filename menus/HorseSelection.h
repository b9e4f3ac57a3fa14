// Character selection: one character model shown at a time, browsed with arrows (buttons
// or keys) or picked directly, three stat bars for the picked one, a purchase with the
// stored coins that is kept for good, and the confirmation that leads on to mission
// selection with an owned hero.
#pragma once

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/describe.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rt {

class HorseSelection final : public Component {
public:
    std::vector<ObjectRef<GameObject>> GOList;  // one model per character index
    int _currentID = 0;                         // the model shown by browsing
    std::vector<int> prices;                    // coins, per character index
    std::vector<ObjectRef<GameObject>> playerunlock;  // one unlocked marker per character
    int levelOpen = 4;                          // unlocked characters
    int current_player = 0;                     // the character picked directly
    int player_price = 0;                       // its price, coins
    int coins = 0;                              // purchase balance: the stored "coins"
    ObjectRef<Text> AvailableCoins;
    ObjectRef<GameObject> Selectbtn;            // shown while the browsed character's marker is off
    ObjectRef<GameObject> selectbutton, buybutton, price;
    ObjectRef<Text> PriceText;
    ObjectRef<GameObject> not_money;            // the not-enough-coins notice, 2 s
    ObjectRef<GameObject> TipsPanel, SurePanel;
    ObjectRef<Image> image1, image2, image3;    // stat bars
    int WiatTime = 3;                           // divisor of the stat values, > 0
    AssetRef<AudioClip> buttonSound;

    void ShowNext();
    void ShowPrevious();
    void Playerselection(int id);
    void Buy();
    void Moneyset();
    void ButtonNexLevel();
    void SureClick();
    void ButtonBack();

    void Start() override;
    void Update() override;

    static void describe(Describe<HorseSelection>& d) {
        d.field<&HorseSelection::GOList>("GOList");
        d.field<&HorseSelection::_currentID>("_currentID");
        d.field<&HorseSelection::prices>("prices");
        d.field<&HorseSelection::playerunlock>("playerunlock");
        d.field<&HorseSelection::levelOpen>("levelOpen");
        d.field<&HorseSelection::current_player>("current_player");
        d.field<&HorseSelection::player_price>("player_price");
        d.field<&HorseSelection::coins>("coins");
        d.field<&HorseSelection::AvailableCoins>("AvailableCoins");
        d.field<&HorseSelection::Selectbtn>("Selectbtn");
        d.field<&HorseSelection::selectbutton>("selectbutton");
        d.field<&HorseSelection::buybutton>("buybutton");
        d.field<&HorseSelection::price>("price");
        d.field<&HorseSelection::PriceText>("PriceText");
        d.field<&HorseSelection::not_money>("not_money");
        d.field<&HorseSelection::TipsPanel>("TipsPanel");
        d.field<&HorseSelection::SurePanel>("SurePanel");
        d.field<&HorseSelection::image1>("image1");
        d.field<&HorseSelection::image2>("image2");
        d.field<&HorseSelection::image3>("image3");
        d.field<&HorseSelection::WiatTime>("WiatTime");
        d.field<&HorseSelection::buttonSound>("buttonSound");
        d.handler<&HorseSelection::ShowNext>("ShowNext");
        d.handler<&HorseSelection::ShowPrevious>("ShowPrevious");
        d.handler<&HorseSelection::Playerselection>("Playerselection");
        d.handler<&HorseSelection::Buy>("Buy");
        d.handler<&HorseSelection::Moneyset>("Moneyset");
        d.handler<&HorseSelection::ButtonNexLevel>("ButtonNexLevel");
        d.handler<&HorseSelection::SureClick>("SureClick");
        d.handler<&HorseSelection::ButtonBack>("ButtonBack");
    }

private:
    void show(int id);
    void onStand(int id);  // hero id is the one shown: stored when owned, next button when owned
    void setStatBars();
    void readCoins();  // the purchase balance and its label from the progress store
    int stand_ = 0;    // the hero on the stand: the last one browsed or picked
};

}  // namespace rt
