// The desktop stand-in for the phone's host activity: named requests ("ShowAD",
// "Qudao", "KeFu" ...) are logged and recorded; tests can make them fail or have
// "Qudao" answered. Also the one way the game opens a store page or web page.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class Host {
public:
    // Asks the host activity to run a method (no arguments, no result) and returns at
    // once. Logs "host: <method>". When the host is set to fail, logs
    // "host: <method> failed" and returns false; callers carry on either way.
    static bool Call(std::string_view method);
    static const std::vector<std::string>& calls();  // every method asked, in order, failed ones too
    static void clearCalls();
    static void setFailing(bool on);
    static bool failing();
    // After each successful "Qudao" call, "Qudao_CallBack" is sent to the active scene
    // object of that name at the start of the next frame, never inside the call.
    // Empty (the default): "Qudao" is not answered.
    static void setAnswerQudao(std::string objectName);

    // Opens a market, http or https URL. The desktop has no store: a URL that passes the
    // checks is logged "open url: <url>" and recorded, and an https one goes to the opener
    // when one is set. False, with a warning, when refused or the opener fails.
    static bool OpenURL(std::string_view url);
    // The desktop's browser (the windowed game sets SDL's); unset in tests and driven runs,
    // where pages are only logged and recorded. Kept by reset().
    static void setOpener(std::function<bool(const std::string& url)> open);
    // OpenURL("market://details?id=<name>") for a valid package name; refused otherwise.
    static bool OpenStorePage(std::string_view packageName);
    static const std::vector<std::string>& openedUrls();

    // Forgets calls, URLs and pending answers; not failing, "Qudao" unanswered (tests).
    static void reset();
};

}  // namespace rt
