// Host activity stand-in and URL opener. The "Qudao" answer is delivered by a small
// engine system at the start of the next frame, as the activity's message would arrive.
#include "platform/host/host.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/files/names.h"
#include "platform/host/url.h"

namespace rt {
namespace {

struct HostState {
    std::vector<std::string> calls;
    std::vector<std::string> urls;
    bool failing = false;
    std::string qudaoTarget;
    int pendingAnswers = 0;  // one per answered call, delivered next frame
    std::function<bool(const std::string&)> opener;
};
HostState& st() {
    static HostState s;
    return s;
}

class HostAnswers final : public System {
public:
    // The target is looked up by name for each answer, so an object created after the call can
    // still get it. When none is found the answer is used up with a warning, not kept for a later
    // frame.
    void beginFrame() override {
        HostState& s = st();
        for (; s.pendingAnswers > 0; --s.pendingAnswers) {
            if (GameObject* target = GameObject::Find(s.qudaoTarget))
                target->SendMessage("Qudao_CallBack");
            else
                Log::warning("host: no active object \"" + s.qudaoTarget + "\" to answer Qudao");
        }
    }
};

void ensureAnswerSystem() {
    // Static, so the address given to the engine stays valid after this function returns; the flag
    // keeps the system from being added again when the target changes.
    static HostAnswers system;
    static bool added = false;
    if (!added) Engine::addSystem(&system);
    added = true;
}

}  // namespace

bool Host::Call(std::string_view method) {
    HostState& s = st();
    s.calls.emplace_back(method);
    Log::info("host: " + std::string(method));
    if (s.failing) {
        Log::warning("host: " + std::string(method) + " failed");
        return false;
    }
    // Two successful calls before the next frame owe two messages. Without a target nothing is
    // owed, so a target set later does not answer earlier calls.
    if (method == "Qudao" && !s.qudaoTarget.empty()) ++s.pendingAnswers;
    return true;
}

const std::vector<std::string>& Host::calls() { return st().calls; }
void Host::clearCalls() { st().calls.clear(); }
void Host::setFailing(bool on) { st().failing = on; }
bool Host::failing() { return st().failing; }

void Host::setAnswerQudao(std::string objectName) {
    if (!objectName.empty()) ensureAnswerSystem();
    st().qudaoTarget = std::move(objectName);
    // Drops answers still owed; otherwise the next frame would search for an object with an empty
    // name.
    if (st().qudaoTarget.empty()) st().pendingAnswers = 0;
}

bool Host::OpenURL(std::string_view url) {
    std::string reason;
    if (!isOpenableUrl(url, &reason)) {
        Log::warning("open url refused (" + reason + "): " + printableName(url));
        return false;
    }
    st().urls.emplace_back(url);
    Log::info("open url: " + std::string(url));
    if (st().opener && url.substr(0, 8) == "https://" && !st().opener(std::string(url))) {
        Log::warning("open url: the desktop could not open " + std::string(url));
        return false;
    }
    return true;
}

void Host::setOpener(std::function<bool(const std::string&)> open) { st().opener = std::move(open); }

bool Host::OpenStorePage(std::string_view packageName) {
    if (!isValidPackageName(packageName)) {
        Log::warning("open url refused (not a package name): " + printableName(packageName));
        return false;
    }
    return OpenURL("market://details?id=" + percentEncode(packageName));
}

const std::vector<std::string>& Host::openedUrls() { return st().urls; }

// The answer system stays registered, but with a count of 0 its beginFrame does nothing.
void Host::reset() {
    HostState& s = st();
    s.calls.clear();
    s.urls.clear();
    s.failing = false;
    s.qudaoTarget.clear();
    s.pendingAnswers = 0;
}

}  // namespace rt
