#include "menus/HorseSelection.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "gameplay/Progress.h"
#include "gameplay/ProgressKeys.h"
#include "menus/menu_common.h"
#include "platform/core/time.h"
#include "platform/host/host.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"

namespace rt {
namespace {

// Stat values per character (divided by WiatTime for the bar fill).
constexpr float kStats[4][3] = {{1.5f, 2, 2.5f}, {2, 2.5f, 1.5f}, {2.5f, 2, 1.5f}, {2.7f, 2.5f, 1.5f}};

// An unset entry is skipped without a log line, which matters because Update calls this every
// frame.
void activate(const ObjectRef<GameObject>& ref, bool on) {
    if (GameObject* o = ref.get()) o->SetActive(on);
}

}  // namespace

// Runs at start and again after a purchase, so the member, the label and the store agree.
void HorseSelection::readCoins() {
    // Purchases spend what the store holds, never a balance of the scene's own.
    coins = Prefs::GetInt(keys::coins);
    if (auto* t = AvailableCoins.get()) t->text = std::to_string(coins);
}

void HorseSelection::Start() {
    readCoins();
    setActive(buybutton, false, "buybutton");
    setActive(price, false, "price");
    Prefs::SetInt(keys::SelectedHorse, 0);
    Time::setTimeScale(1);
    for (auto& m : GOList) activate(m, false);
    menus::clampStored(keys::Playerselect1, 1, 4);
    // Replaces whatever value the scene gave this field.
    levelOpen = 4;
    if (int(playerunlock.size()) < levelOpen)
        Log::warning("HorseSelection: " + std::to_string(playerunlock.size()) + " unlocked markers set for " +
                     std::to_string(levelOpen) + " characters");
    show(0);
}

void HorseSelection::show(int id) {
    const int n = int(GOList.size());
    if (n == 0) {
        Log::warning("HorseSelection: no character models set");
        return;
    }
    if (id == n) id = 0;
    else if (id < 0) id = n - 1;
    if (!inList(GOList, id, "HorseSelection", "character model")) return;
    // All off, not just the browsed one: after a direct pick the picked model is the one showing,
    // and one model at a time is what the stand holds.
    for (auto& m : GOList) activate(m, false);
    _currentID = id;
    setActive(GOList[size_t(id)], true, "character model");
    // The price and BUY belong to a direct pick; a browsed hero is only shown.
    setActive(buybutton, false, "buybutton");
    setActive(price, false, "price");
    onStand(id);
}

void HorseSelection::onStand(int id) {
    // Only an owned hero can be taken on: "SelectedHorse" keeps the last owned one shown, and
    // the way on to mission selection is there only while an owned hero is on the stand.
    stand_ = id;
    const bool owned = progress::heroOwned(id);
    if (owned) Prefs::SetInt(keys::SelectedHorse, id);
    setActive(selectbutton, owned, "selectbutton");
}

void HorseSelection::ShowNext() {
    menus::playSound(*this, buttonSound);
    show(_currentID + 1);
}

void HorseSelection::ShowPrevious() {
    menus::playSound(*this, buttonSound);
    show(_currentID - 1);
}

void HorseSelection::Update() {
    // The owned tick: on for the heroes bought (and hero 0), off for the rest.
    const size_t open = levelOpen < 0 ? 0 : std::min(size_t(levelOpen), playerunlock.size());
    for (size_t i = 0; i < playerunlock.size(); ++i) activate(playerunlock[i], i < open && progress::heroOwned(int(i)));

    bool unlocked = false;
    if (_currentID >= 0 && size_t(_currentID) < playerunlock.size())
        if (GameObject* m = playerunlock[size_t(_currentID)].get()) unlocked = m->activeInHierarchy();
    activate(Selectbtn, !unlocked);

    if (Input::GetKeyDown(Key::Right)) {
        ShowNext();
        menus::playSound(*this, buttonSound);
    }
    if (Input::GetKeyDown(Key::Left)) {
        menus::playSound(*this, buttonSound);
        ShowPrevious();
    }
}

void HorseSelection::Playerselection(int id) {
    Log::info("AD");
    Host::Call("ShowAD");
    // A pick the scene's lists cannot back (no model or no price) changes nothing.
    if (!inList(GOList, id, "HorseSelection", "character model") ||
        !inList(prices, id, "HorseSelection", "price"))
        return;
    setActive(TipsPanel, true, "TipsPanel");
    current_player = id;
    Log::info("player" + std::to_string(id));
    player_price = prices[size_t(id)];
    for (auto& m : GOList) activate(m, false);
    // An owned hero is ready to go; one not owned yet shows its price and BUY instead.
    const bool owned = progress::heroOwned(id);
    setActive(buybutton, !owned, "buybutton");
    setActive(price, !owned, "price");
    if (auto* t = PriceText.get()) t->setEnabled(false);
    setStatBars();
    setActive(GOList[size_t(id)], true, "character model");
    // _currentID stays: the next browse step goes on from the last browsed model.
    onStand(id);
}

void HorseSelection::setStatBars() {
    if (current_player < 0 || current_player > 3) return;  // other characters keep their bars
    if (WiatTime <= 0) {
        Log::warning("HorseSelection: WiatTime must be above 0; stat bars left as they are");
        return;
    }
    const float* s = kStats[current_player];
    const float step = Time::deltaTime();
    Image* bars[3] = {image1.get(), image2.get(), image3.get()};
    // With WiatTime 3 and a 0.02 s frame, character 0's first bar gets 0.02 + 1.5 / 3 = 0.52.
    for (int i = 0; i < 3; ++i)
        if (bars[i]) bars[i]->setFillAmount(step + s[i] / float(WiatTime));
}

void HorseSelection::Buy() {
    Log::info("buy");
    if (current_player < 1 || current_player > 3) return;
    if (progress::heroOwned(current_player)) {
        Log::info("HorseSelection: hero " + std::to_string(current_player) + " is already owned; no coins taken");
        return;
    }
    if (player_price > coins) {
        setActive(not_money, true, "not_money");
        Invoke("Moneyset", 2.0f);
        return;
    }
    setActive(buybutton, false, "buybutton");
    setActive(price, false, "price");
    // 64-bit, so a scene-set negative price cannot overflow the balance.
    int64_t left = int64_t(coins) - player_price;
    left = std::clamp<int64_t>(left, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    Prefs::SetInt(keys::coins, int32_t(left));
    progress::ownHero(current_player);
    Log::info("HorseSelection: hero " + std::to_string(current_player) + " bought");
    readCoins();
    // The hero bought is the one on the stand when its card was picked last.
    if (stand_ == current_player) onStand(current_player);
}

void HorseSelection::Moneyset() { setActive(not_money, false, "not_money"); }

void HorseSelection::ButtonNexLevel() {
    if (!progress::heroOwned(stand_)) {
        Log::info("HorseSelection: hero " + std::to_string(stand_) + " is not owned; buy it first");
        return;
    }
    Log::info("AD");
    Host::Call("ShowAD");
    setActive(SurePanel, true, "SurePanel");
}

void HorseSelection::SureClick() {
    menus::playSound(*this, buttonSound);
    menus::loadRelative(+1, "HorseSelection");
}

void HorseSelection::ButtonBack() {
    menus::playSound(*this, buttonSound);
    menus::loadRelative(-1, "HorseSelection");
}

}  // namespace rt
