#include "menus/MainMenu_AR.h"

#include <string>

#include "gameplay/AGameUtils.h"
#include "gameplay/ProgressKeys.h"
#include "menus/menu_common.h"
#include "platform/core/engine.h"
#include "platform/host/host.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/RectTransform.h"
#include "startup/StartupConfig.h"

namespace rt {

void MainMenu_AR::Awake() {
    // The activity may answer with Qudao_CallBack, by message to this object, a frame later.
    Host::Call("Qudao");
}

void MainMenu_AR::Start() {
    if (auto* t = coinsText.get()) t->text = std::to_string(Prefs::GetInt(keys::coins, coins));
    else Log::warning("MainMenu_AR: no coinsText set");
    showLinks();
}

namespace {

// The shown objects of a list take the list's places (their anchored positions) in order.
void closeUp(const std::vector<ObjectRef<GameObject>>& list) {
    std::vector<Vec2> places;
    std::vector<RectTransform*> shown;
    for (auto& r : list)
        if (GameObject* o = r.get())
            if (auto* t = o->GetComponent<RectTransform>()) {
                places.push_back(t->anchoredPosition);
                if (o->activeSelf()) shown.push_back(t);
            }
    for (size_t i = 0; i < shown.size(); ++i) shown[i]->anchoredPosition = places[i];
}

// Opens a configured page; a button without one is hidden, so an empty page is never asked for.
void openPage(const std::string& page) {
    if (!page.empty()) AGameUtils::openLink(page);
}

}  // namespace

void MainMenu_AR::showLinks() {
    setActive(feedback, !StartupConfig::rateUsPage.empty(), "feedback");
    setActive(service, !StartupConfig::servicePage.empty(), "service");
    setActive(moreApps, !StartupConfig::moreAppsPage.empty(), "moreApps");
    setActive(MoreGameButton, !StartupConfig::moreGamesPage.empty(), "MoreGameButton");
    closeUp(column);
    closeUp(channels);
}

void MainMenu_AR::Play() {
    // Presets the character, which Continue leaves alone; HorseSelection::Start sets the key back
    // to 0 when that screen starts.
    Prefs::SetInt(keys::SelectedHorse, 1);
    menus::playSound(*this, buttonSound);
    // The load is asked for before the host call, so a failed call cannot hold it up.
    menus::loadRelative(+1, "MainMenu_AR");
    Host::Call(Chaping01);
}

void MainMenu_AR::Continue() {
    menus::playSound(*this, buttonSound);
    menus::loadRelative(+1, "MainMenu_AR");
}

void MainMenu_AR::FeedBack() {
    menus::playSound(*this, buttonSound);
    openPage(StartupConfig::rateUsPage);
}

void MainMenu_AR::moreapps() {
    menus::playSound(*this, buttonSound);
    openPage(StartupConfig::moreAppsPage);
}

void MainMenu_AR::showMenu(bool on) {
    setActive(play, on, "play");
    setActive(feedback, on && !StartupConfig::rateUsPage.empty(), "feedback");
    setActive(exitbt, on, "exitbt");
    setActive(playerobj1, on, "playerobj1");
}

void MainMenu_AR::Exit() {
    menus::playSound(*this, buttonSound);
    setActive(dialogexit, true, "dialogexit");
    showMenu(false);
}

void MainMenu_AR::ButtonNo() {
    menus::playSound(*this, buttonSound);
    setActive(dialogexit, false, "dialogexit");
    showMenu(true);
}

void MainMenu_AR::ButtonYes() {
    menus::playSound(*this, buttonSound);
    Log::info("MainMenu_AR: quit");
    Engine::requestQuit();
}

void MainMenu_AR::KeFuM() {
    Host::Call(KeFu);
    openPage(StartupConfig::servicePage);
}

void MainMenu_AR::YinSiM() {
    Host::Call(YinSi);
    setActive(privacyView, true, "privacyView");
}

void MainMenu_AR::MoreGameM() {
    Host::Call(MoreGame);
    openPage(StartupConfig::moreGamesPage);
}

// The host's answer offers more games; a desktop shows the button only with a page to open.
void MainMenu_AR::Qudao_CallBack() { setActive(MoreGameButton, !StartupConfig::moreGamesPage.empty(), "MoreGameButton"); }

}  // namespace rt
