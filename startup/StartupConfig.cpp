/*
 * Turns a text file of settings into the static values the start-up layer reads. apply first
 * resets the pass phrase, addresses and pages, then walks the file line by line and writes each
 * accepted value through the pointer or field its key selects. Bad lines are logged and skipped,
 * so one mistake does not stop the lines after it. When a key is repeated, the last accepted line
 * wins.
 */
#include "startup/StartupConfig.h"

#include "gameplay/AGameUtils.h"
#include "platform/core/log.h"
#include "platform/files/files.h"
#include "platform/files/names.h"
#include "platform/host/url.h"
#include "startup/AdIDs.h"

#ifndef RT_CIPHER_PASSWORDS
#error "RT_CIPHER_PASSWORDS must be defined by the build"
#endif

namespace rt {

namespace {
std::string trim(std::string s) {
    // The carriage return is in the set so that files with Windows line ends parse the same.
    const char* ws = " \t\r";
    size_t a = s.find_first_not_of(ws);
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(ws);
    return s.substr(a, b - a + 1);
}
}  // namespace

std::string StartupConfig::buildPassPhrase() { return RT_CIPHER_PASSWORDS; }

namespace {
std::string* address(const std::string& key) {
    if (key == "Network.ConnectivityCheck") return &StartupConfig::connectivityCheck;
    if (key == "Network.HouseAdPictures") return &StartupConfig::houseAdPictures;
    if (key == "Network.GifPictures") return &StartupConfig::gifPictures;
    return nullptr;
}

std::string* page(const std::string& key) {
    if (key == "Links.RateUs") return &StartupConfig::rateUsPage;
    if (key == "Links.Service") return &StartupConfig::servicePage;
    if (key == "Links.MoreApps") return &StartupConfig::moreAppsPage;
    if (key == "Links.MoreGames") return &StartupConfig::moreGamesPage;
    return nullptr;
}

// Pages go to the desktop's browser as written: nothing but a well-formed https URL.
bool isHttpsPage(const std::string& url) { return url.rfind("https://", 0) == 0 && isOpenableUrl(url); }
}  // namespace

bool StartupConfig::apply(const std::string& configFile) {
    AGameUtils::Cipher_Passwords = buildPassPhrase();
    connectivityCheck.clear();
    houseAdPictures.clear();
    gifPictures.clear();
    for (std::string* p : {&rateUsPage, &servicePage, &moreAppsPage, &moreGamesPage}) p->clear();
    auto text = Files::readText(configFile, 64 * 1024);
    if (!text) return true;  // no file: the build's values
    bool ok = true;
    size_t lineNo = 0, pos = 0;
    // Uses <= so that text ending in a line break gives one last empty line, which is skipped: for
    // "a\n" pos goes 0, 2, 3 and the loop ends.
    while (pos <= text->size()) {
        size_t end = text->find('\n', pos);
        if (end == std::string::npos) end = text->size();
        std::string line = trim(text->substr(pos, end - pos));
        pos = end + 1;
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        // Splits at the first '=' only: "Network.GifPictures = a?b=c" gives the value "a?b=c".
        size_t eq = line.find('=');
        std::string key = eq == std::string::npos ? line : trim(line.substr(0, eq));
        std::string value = eq == std::string::npos ? "" : trim(line.substr(eq + 1));
        // An empty pass phrase fails this test and ends in the last branch, so the current phrase
        // stays and the line counts as bad.
        if (eq != std::string::npos && key == "AGameUtils.Cipher_Passwords" && !value.empty()) {
            AGameUtils::Cipher_Passwords = value;
        } else if (eq != std::string::npos && key.rfind("AdIDs.", 0) == 0 && OrvAdSdk::AdIDs::field(key.substr(6))) {
            *OrvAdSdk::AdIDs::field(key.substr(6)) = value;
        } else if (eq != std::string::npos && address(key)) {
            *address(key) = value;
        } else if (eq != std::string::npos && page(key) && isHttpsPage(value)) {
            *page(key) = value;
        } else if (eq != std::string::npos && page(key)) {
            Log::warning(configFile + ":" + std::to_string(lineNo) + ": " + key + " is not an https address; the button stays hidden");
            ok = false;
        } else {
            Log::warning(configFile + ":" + std::to_string(lineNo) + ": ignored setting " + printableName(key));
            ok = false;
        }
    }
    return ok;
}

bool StartupConfig::applyDefault() { return apply(Files::xdgConfigDir() + "/startup.cfg"); }

}  // namespace rt
