// The ad networks' identifiers: per-build configuration (startup.cfg or the build's
// defaults), never written by game code and never logged.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rt::OrvAdSdk {

using Id = std::optional<std::string>;  // none: the build gives no value

struct AdIDs {
    static inline Id AdmobBannerID, AdmobNormalBannerID, AdmobBigBannerID, AdmobInterID, AdmobInter_CustomID,
        AdmobInter_HighID, AdmobVideoID, LeadboltAppTrackerID, HeyZapPublisherKey, FlurryID, PackageName,
        GoogleAnalyticsID, AppName, AppBundleID, EngineAdsID, StartAppID, AdmobNative, FBAnalyticID, FBVideoID,
        FBVideoID_Custom, FBVideoID_All, FBBannerID, FBNativeID, FBNativeLoadingID, FBNativeExitID, FBNativePauseID,
        FBNativeSucessID, FBNativeFailID, FBNativeFullScreenID, FBInterID, FBInter_CustomID, FBInter_AllID,
        FBInterPanelID, FBInterPanel_CustomID, FBInterPanel_AllID, FBInterExitID, FBInterExit_CustomID,
        FBInterExit_AllID, ChartAppID, ChartSignID, FBNativeID_Custom, FBNativeLoadingID_Custom,
        FBNativeExitID_Custom, FBNativePauseID_Custom, FBNativeSucessID_Custom, FBNativeFailID_Custom,
        FBNativeID_All, FBNativeLoadingID_All, FBNativeExitID_All, FBNativePauseID_All, FBNativeSucessID_All,
        FBNativeFailID_All, IronSourceId, AppLovinId;
    static inline int32_t NativePopupCount = 0;
    static inline int32_t LocalNativePopupCount = 0;
    static inline Id NativeTitle, NativeBodyText, NativeGameName, NativeURL, LocalNativeGameName, LocalNativeURL;
    static inline Id AdDelayValue = std::string("1");

    // The string field of that name ("IronSourceId"), or null for an unknown name.
    static Id* field(std::string_view name);
    // Every string field with its name, in declaration order.
    static void eachField(const std::function<void(std::string_view name, Id& id)>& visit);
    // The value or "" (for places that build a text from it).
    static std::string orEmpty(const Id& id) { return id ? *id : std::string(); }
};

}  // namespace rt::OrvAdSdk
