/*
 * Handles the main menu's buttons and passes the channel ones to the host activity by method name.
 * Awake sends the "Qudao" request, and the more-games button is switched on only when
 * Qudao_CallBack arrives in reply. Play and Continue both load the next scene, but only Play
 * touches the stored character and makes the Chaping01 host call. Exit and ButtonNo are a pair
 * around the confirmation dialog.
 */
#include "menus/MainMenu_AR.h"

#include <string>

#include "gameplay/AGameUtils.h"
#include "gameplay/ProgressKeys.h"
#include "menus/menu_common.h"
#include "platform/core/engine.h"
#include "platform/host/host.h"
#include "platform/prefs/prefs.h"

namespace rt {

void MainMenu_AR::Awake() {
    // The activity may answer with Qudao_CallBack, by message to this object, a frame later.
    Host::Call("Qudao");
}

void MainMenu_AR::Start() {
    if (auto* t = coinsText.get()) t->text = std::to_string(Prefs::GetInt(keys::coins, coins));
    else Log::warning("MainMenu_AR: no coinsText set");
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
    AGameUtils::rateUsLink();
}

void MainMenu_AR::moreapps() {
    menus::playSound(*this, buttonSound);
    AGameUtils::moreAppsLink();
}

// Used by both Exit and ButtonNo, so what one hides the other brings back.
void MainMenu_AR::showMenu(bool on) {
    setActive(play, on, "play");
    setActive(feedback, on, "feedback");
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

// These method names are described fields, so a scene can supply different ones.
void MainMenu_AR::KeFuM() { Host::Call(KeFu); }
void MainMenu_AR::YinSiM() { Host::Call(YinSi); }
void MainMenu_AR::MoreGameM() { Host::Call(MoreGame); }

void MainMenu_AR::Qudao_CallBack() { setActive(MoreGameButton, true, "MoreGameButton"); }

}  // namespace rt
