// Helpers of the ad layer over the progress store, and the connectivity report.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt::OrvAdSdk {

struct UtilsOrvSdk {
    static inline bool isDebugOn = false;
    static inline std::string appRateKey = "ORVAppRatedOrNot";
    // What isInternetConnected reports; the desktop has no carrier network (tests set it).
    enum class Reachability { NotReachable, LocalArea, Carrier };
    static inline Reachability reachability = Reachability::LocalArea;

    static void Log(std::string_view msg);  // only with isDebugOn
    static bool getBooleanValue(std::string_view name);  // the int is exactly 1
    static void setBooleanValue(std::string_view name, bool value);
    static std::optional<std::string> getStringValue(std::string_view name);  // none when absent
    static void setStringValue(std::string_view name, std::string_view value);
    static int32_t getIntValue(std::string_view name);  // 0 when absent
    static void setIntValue(std::string_view name, int32_t value);
    static void setAdID(std::string_view adName, std::string_view adID);
    static std::optional<std::string> getAdID(std::string_view adName);
    static bool isRated();
    static void setRating();
    static bool isInternetConnected();
};

}  // namespace rt::OrvAdSdk
