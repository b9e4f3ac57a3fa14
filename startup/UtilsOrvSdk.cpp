/*
 * Thin typed access to the preferences for the ad code, with 0, false or none for absent entries,
 * plus a debug log switch and a connectivity flag.
 */
#include "startup/UtilsOrvSdk.h"

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace rt::OrvAdSdk {

void UtilsOrvSdk::Log(std::string_view msg) {
    if (isDebugOn) rt::Log::info(msg);
}
// A stored 2 reads as false; only 1 is true.
bool UtilsOrvSdk::getBooleanValue(std::string_view name) { return Prefs::GetInt(name, 0) == 1; }
void UtilsOrvSdk::setBooleanValue(std::string_view name, bool value) { Prefs::SetInt(name, value ? 1 : 0); }
std::optional<std::string> UtilsOrvSdk::getStringValue(std::string_view name) { return Prefs::FindString(name); }
void UtilsOrvSdk::setStringValue(std::string_view name, std::string_view value) { Prefs::SetString(name, value); }
int32_t UtilsOrvSdk::getIntValue(std::string_view name) { return Prefs::GetInt(name, 0); }
void UtilsOrvSdk::setIntValue(std::string_view name, int32_t value) { Prefs::SetInt(name, value); }
// Ad identifiers share one key space with the string values, so an ad name equal to another string
// key overwrites it.
void UtilsOrvSdk::setAdID(std::string_view adName, std::string_view adID) { Prefs::SetString(adName, adID); }
std::optional<std::string> UtilsOrvSdk::getAdID(std::string_view adName) { return Prefs::FindString(adName); }
bool UtilsOrvSdk::isRated() { return Prefs::GetInt(appRateKey, 0) == 1; }
void UtilsOrvSdk::setRating() { Prefs::SetInt(appRateKey, 1); }
// Reports the static field as last set; the network is not probed.
bool UtilsOrvSdk::isInternetConnected() { return reachability != Reachability::NotReachable; }

}  // namespace rt::OrvAdSdk
