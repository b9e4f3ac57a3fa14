// Lookup of the identifiers by name, for the configuration reader.
#include "startup/AdIDs.h"

#include <array>
#include <utility>

namespace rt::OrvAdSdk {

namespace {

using A = AdIDs;
// Each entry pairs a name with the address of the static field, so a lookup sees the field's
// present value and not a copy. The names repeat the fields' spelling exactly, as in
// "FBNativeSucessID". Entries stand in the order AdIDs declares them, which eachField promises, so
// a new string field needs a line at the matching place or neither method will reach it. The two
// int32_t popup counts have no entry because an Id* can't point to them.
const std::pair<std::string_view, Id*> table[] = {
    {"AdmobBannerID", &A::AdmobBannerID}, {"AdmobNormalBannerID", &A::AdmobNormalBannerID},
    {"AdmobBigBannerID", &A::AdmobBigBannerID}, {"AdmobInterID", &A::AdmobInterID},
    {"AdmobInter_CustomID", &A::AdmobInter_CustomID}, {"AdmobInter_HighID", &A::AdmobInter_HighID},
    {"AdmobVideoID", &A::AdmobVideoID}, {"LeadboltAppTrackerID", &A::LeadboltAppTrackerID},
    {"HeyZapPublisherKey", &A::HeyZapPublisherKey}, {"FlurryID", &A::FlurryID}, {"PackageName", &A::PackageName},
    {"GoogleAnalyticsID", &A::GoogleAnalyticsID}, {"AppName", &A::AppName}, {"AppBundleID", &A::AppBundleID},
    {"EngineAdsID", &A::EngineAdsID}, {"StartAppID", &A::StartAppID}, {"AdmobNative", &A::AdmobNative},
    {"FBAnalyticID", &A::FBAnalyticID}, {"FBVideoID", &A::FBVideoID}, {"FBVideoID_Custom", &A::FBVideoID_Custom},
    {"FBVideoID_All", &A::FBVideoID_All}, {"FBBannerID", &A::FBBannerID}, {"FBNativeID", &A::FBNativeID},
    {"FBNativeLoadingID", &A::FBNativeLoadingID}, {"FBNativeExitID", &A::FBNativeExitID},
    {"FBNativePauseID", &A::FBNativePauseID}, {"FBNativeSucessID", &A::FBNativeSucessID},
    {"FBNativeFailID", &A::FBNativeFailID}, {"FBNativeFullScreenID", &A::FBNativeFullScreenID},
    {"FBInterID", &A::FBInterID}, {"FBInter_CustomID", &A::FBInter_CustomID}, {"FBInter_AllID", &A::FBInter_AllID},
    {"FBInterPanelID", &A::FBInterPanelID}, {"FBInterPanel_CustomID", &A::FBInterPanel_CustomID},
    {"FBInterPanel_AllID", &A::FBInterPanel_AllID}, {"FBInterExitID", &A::FBInterExitID},
    {"FBInterExit_CustomID", &A::FBInterExit_CustomID}, {"FBInterExit_AllID", &A::FBInterExit_AllID},
    {"ChartAppID", &A::ChartAppID}, {"ChartSignID", &A::ChartSignID}, {"FBNativeID_Custom", &A::FBNativeID_Custom},
    {"FBNativeLoadingID_Custom", &A::FBNativeLoadingID_Custom}, {"FBNativeExitID_Custom", &A::FBNativeExitID_Custom},
    {"FBNativePauseID_Custom", &A::FBNativePauseID_Custom}, {"FBNativeSucessID_Custom", &A::FBNativeSucessID_Custom},
    {"FBNativeFailID_Custom", &A::FBNativeFailID_Custom}, {"FBNativeID_All", &A::FBNativeID_All},
    {"FBNativeLoadingID_All", &A::FBNativeLoadingID_All}, {"FBNativeExitID_All", &A::FBNativeExitID_All},
    {"FBNativePauseID_All", &A::FBNativePauseID_All}, {"FBNativeSucessID_All", &A::FBNativeSucessID_All},
    {"FBNativeFailID_All", &A::FBNativeFailID_All}, {"IronSourceId", &A::IronSourceId},
    {"AppLovinId", &A::AppLovinId}, {"NativeTitle", &A::NativeTitle}, {"NativeBodyText", &A::NativeBodyText},
    {"NativeGameName", &A::NativeGameName}, {"NativeURL", &A::NativeURL},
    {"LocalNativeGameName", &A::LocalNativeGameName}, {"LocalNativeURL", &A::LocalNativeURL},
    {"AdDelayValue", &A::AdDelayValue},
};

}  // namespace

// Hands the visitor the field itself by reference, so an assignment to id changes the
// configuration. Fields without a value are visited too, so the visitor must test the optional
// before reading it. An empty std::function would throw on the first entry.
void AdIDs::eachField(const std::function<void(std::string_view name, Id& id)>& visit) {
    for (auto& [n, p] : table) visit(n, *p);
}

// Compares names exactly, case included: "IronSourceId" gives the address of that field, while
// "ironsourceid" matches no entry.
Id* AdIDs::field(std::string_view name) {
    for (auto& [n, p] : table)
        if (n == name) return p;
    // Null means the name is unknown. A known field that has no value still returns its address,
    // so callers must check the pointer and the optional separately.
    return nullptr;
}

}  // namespace rt::OrvAdSdk
