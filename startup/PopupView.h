// The house native popup: OnDialogPopUp shows the splash's popup panel with a two-button
// dialog offering the promoted app's store page; the dialog's answers hide the popup and the
// home-ad panel; its buttons open the house interstitial scene (build index 3) or the
// promoted app's store page.
#pragma once

#include <string>

#include "platform/core/describe.h"
#include "startup/NativeDialog.h"

namespace rt {

class PopupView final : public Component {
public:
    static constexpr int kHouseAdScene = 3;  // build index, loaded additively
    static inline ObjectRef<PopupView> PopupView_ins;

    // The dialog OnDialogPopUp shows; its first button opens dialogPackage's store page
    // (AdIDs.NativeURL when the configuration names one). Its words are text ids.
    std::string dialogTitle, dialogMessage;
    std::string yesText = "common.ok", noText = "common.cancel";
    std::string dialogPackage;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDialogPopupComplete(DialogState state);
    void HomeAd();
    void FullScreenAd();
    void OnImageClick();
    void OnCrossClick();
    void crossShow() { Invoke("cross", 2); }
    void cross() {}
    void OnRateUSPopupComplete() {}
    void OnMessagePopupComplete() {}
    void OnDialogPopUp();
    void OnRatePopUp() {}
    void OnMessagePopUp() {}

    static void describe(Describe<PopupView>& d) {
        d.field<&PopupView::dialogTitle>("dialogTitle");
        d.field<&PopupView::dialogMessage>("dialogMessage");
        d.field<&PopupView::yesText>("yesText");
        d.field<&PopupView::noText>("noText");
        d.field<&PopupView::dialogPackage>("dialogPackage");
        d.handler<&PopupView::HomeAd>("HomeAd");
        d.handler<&PopupView::FullScreenAd>("FullScreenAd");
        d.handler<&PopupView::OnImageClick>("OnImageClick");
        d.handler<&PopupView::OnCrossClick>("OnCrossClick");
        d.handler<&PopupView::crossShow>("crossShow");
        d.handler<&PopupView::cross>("cross");
        d.handler<&PopupView::OnRateUSPopupComplete>("OnRateUSPopupComplete");
        d.handler<&PopupView::OnMessagePopupComplete>("OnMessagePopupComplete");
        d.handler<&PopupView::OnDialogPopUp>("OnDialogPopUp");
        d.handler<&PopupView::OnRatePopUp>("OnRatePopUp");
        d.handler<&PopupView::OnMessagePopUp>("OnMessagePopUp");
        d.staticField<&PopupView::PopupView_ins>("PopupView_ins");
    }

private:
    int token_ = 0;  // completion subscription, 0 when none
};

}  // namespace rt
