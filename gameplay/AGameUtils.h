// App-wide settings and the links the game opens outside itself: the app's rating page
// and the publisher's more-apps page. Desktop has no store: the URL opener logs them.
#pragma once

#include <string>
#include <string_view>

namespace rt {

struct AGameUtils {
    // The app's store identifier; the rating page is its store page. A setting
    // ("AGameUtils.PACKAGE_NAME"), checked as a package name before any URL is built.
    static inline std::string PACKAGE_NAME = "com.riottitan.game";
    // The publisher name the more-apps page searches for ("AGameUtils.MORE_APPS_DN").
    static inline std::string MORE_APPS_DN = "Riot Titan Studio";
    static inline std::string PRODUCT_NAME;
    static inline std::string EMAIL_VERSION = "1.0";
    static inline std::string EMAIL_ID;
    static inline std::string FLURRY_ID;
    // The pass phrase of the encrypted content files. Filled from the game's configuration
    // (the build's value when it gives none) before any content is read; never logged.
    static inline std::string Cipher_Passwords;

    // Analytics and feedback hooks: the desktop build sends nothing.
    static void initAnalytics() {}
    static void SendFeedbackMail() {}
    static void LogAnalyticEvent(std::string_view /*eventMessage*/) {}

    // Opens the rating page: "market://details?id=<PACKAGE_NAME>". False when refused.
    static bool rateUsLink();
    // Opens the more-apps page: "market://search?q=pub:<MORE_APPS_DN>". False when refused.
    static bool moreAppsLink();
    // The one way the game opens a page: checked, logged, recorded (market, http, https).
    static bool openLink(std::string_view url);
};

}  // namespace rt
