// Rating and more-apps pages: names checked, then opened through the host's URL opener.
#include "gameplay/AGameUtils.h"

#include "platform/core/log.h"
#include "platform/files/names.h"
#include "platform/host/host.h"
#include "platform/host/url.h"

namespace rt {

// Builds store links from the app-wide settings and hands them to the host's opener; a bad package
// name or an empty publisher name stops the request with a warning and false.
bool AGameUtils::openLink(std::string_view url) { return Host::OpenURL(url); }

bool AGameUtils::rateUsLink() {
    if (!isValidPackageName(PACKAGE_NAME)) {
        Log::warning("rating page not opened: the package name is not valid: " + printableName(PACKAGE_NAME));
        return false;
    }
    return openLink("market://details?id=" + percentEncode(PACKAGE_NAME));
}

bool AGameUtils::moreAppsLink() {
    if (MORE_APPS_DN.empty()) {
        Log::warning("more-apps page not opened: no publisher name is set");
        return false;
    }
    // Encoding keeps the name's spaces from breaking the query: Riot Titan Studio becomes
    // Riot%20Titan%20Studio.
    return openLink("market://search?q=pub:" + percentEncode(MORE_APPS_DN));
}

}  // namespace rt
