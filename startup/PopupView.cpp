/*
 * Runs the two-button dialog and the splash panels behind it. OnDialogPopUp shows the popup and
 * starts the dialog; the answer comes back through the subscription held from OnEnable to
 * OnDisable, and hides both panels. HomeAd sets the time scale to 0, so an answer or OnCrossClick
 * has to set it back to 1.
 */
#include "startup/PopupView.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/files/names.h"
#include "platform/host/host.h"
#include "startup/AdIDs.h"
#include "startup/Brisaltlocal.h"

namespace rt {

void PopupView::Start() {
    PopupView_ins = this;
    Log::info("Native Start");
}

void PopupView::OnEnable() {
    Log::info("Native Enabled");
    // Subscribers hands out tokens from 1, so 0 means none, and a repeated enable cannot subscribe
    // twice.
    if (token_ == 0) {
        ObjectRef<PopupView> self = this;
        token_ = NativeDialogPlugin::subscribe([self](DialogState s) {
            if (auto* p = self.get()) p->OnDialogPopupComplete(s);
        });
    }
}

void PopupView::OnDisable() {
    if (token_ != 0) NativeDialogPlugin::unsubscribe(token_);
    token_ = 0;
}

void PopupView::OnDialogPopupComplete(DialogState state) {
    // Any other state leaves the panels and the time scale as they are.
    if (state != DialogState::OK && state != DialogState::Cancel) return;
    Log::info(state == DialogState::OK ? "OK button pressed" : "Cancel button pressed");
    if (auto* s = Brisaltlocal::Brisaltlocal_ins.get()) {
        if (auto* o = s->NativePopup.get()) o->SetActive(false);
        if (auto* o = s->panelhomead.get()) o->SetActive(false);
    } else {
        Log::warning("native dialog answer: no splash running, nothing to hide");
    }
    // Stands outside the splash test, so time runs again even when there is no panel to hide.
    Time::setTimeScale(1);
    Invoke("cross", 1);
}

void PopupView::OnDialogPopUp() {
    if (auto* s = Brisaltlocal::Brisaltlocal_ins.get())
        if (auto* o = s->NativePopup.get()) o->SetActive(true);
    NativeDialog dialog(dialogTitle, dialogMessage, yesText, noText);
    const std::string configured = OrvAdSdk::AdIDs::orEmpty(OrvAdSdk::AdIDs::NativeURL);
    // A configured name wins over dialogPackage even when it is invalid; the dialog then starts
    // with no store page instead of falling back.
    const std::string& package = configured.empty() ? dialogPackage : configured;
    if (isValidPackageName(package)) dialog.SetUrlString("market://details?id=" + package);
    else Log::warning("native dialog: no store page, the package name is not valid: " + printableName(package));
    dialog.init();
}

void PopupView::HomeAd() {
    SceneManager::LoadSceneAsync(kHouseAdScene, LoadMode::Additive);
    Log::info(" homead true");
    Time::setTimeScale(0);
}

void PopupView::FullScreenAd() { SceneManager::LoadSceneAsync(kHouseAdScene, LoadMode::Additive); }

void PopupView::OnImageClick() {
    const std::string name = OrvAdSdk::AdIDs::orEmpty(OrvAdSdk::AdIDs::NativeURL);
    if (!isValidPackageName(name)) {
        Log::warning("native popup: store page not opened, the configured package name is not valid: " + printableName(name));
        return;
    }
    Host::OpenStorePage(name);
}

void PopupView::OnCrossClick() {
    Brisaltlocal::fourthcheck = true;
    Time::setTimeScale(1);
}

}  // namespace rt
