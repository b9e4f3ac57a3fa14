// The start-up layer's types, one line each.
#include "startup/register.h"

#include "gameplay/AGameUtils.h"
#include "platform/core/describe.h"
#include "startup/AdNetworks.h"
#include "startup/AdPlacement.h"
#include "startup/AdStandIns.h"
#include "startup/Brisaltlocal.h"
#include "startup/FuLLInster_ImageSaver.h"
#include "startup/FullInster_ImageController.h"
#include "startup/LoadingBarSweep.h"
#include "startup/MyGifHandler.h"
#include "startup/UniGifImage.h"
#include "startup/NativeDialog.h"
#include "startup/PopupView.h"
#include "startup/PrivacyPanels.h"
#include "startup/StartupConfig.h"

namespace rt {

void registerStartupTypes() {
    StartupConfig::applyDefault();
    Registry::add<Brisaltlocal>("Brisaltlocal");
    Registry::add<LoadingBarSweep>("LoadingBarSweep");
    Registry::add<FuLLInster_ImageSaver>("FuLLInster_ImageSaver");
    Registry::add<FullInster_ImageController>("FullInster_ImageController");
    Registry::add<IronSourceStart>("IronSourceStart");
    Registry::add<AdsUtils>("AdsUtils");
    Registry::add<ApplovinMainMenu>("ApplovinMainMenu");
    Registry::add<Banners>("Banners");
    Registry::add<AdStandIns>("AdStandIns");
    Registry::add<AdPlacement>("AdPlacement");
    Registry::add<MyGifHandler>("MyGifHandler");
    Registry::add<UniGifImage>("UniGifImage");
    Registry::add<MUni_Gif>("MUni_Gif");
    Registry::add<UniGifTest>("UniGifTest");
    Registry::add<InitializePanels>("InitializePanels");
    Registry::add<privacypolicy>("privacypolicy");
    Registry::add<Privacy_PolicyUIText>("Privacy_PolicyUIText");
    Registry::add<PrivacyTextGetter>("PrivacyTextGetter");
    Registry::add<PopupView>("PopupView");
    Registry::add<NativeDialogPlugin>("NativeDialogPlugin");
}

}  // namespace rt
