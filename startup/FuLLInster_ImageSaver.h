// Fetches house-interstitial pictures into the cache folder ahead of time, on an object that
// outlives scene loads, and tells whether the first one is there.
#pragma once

#include <string>

#include "platform/core/describe.h"
#include "platform/core/sequence.h"

namespace rt {

class FuLLInster_ImageSaver final : public Component {
public:
    static inline ObjectRef<FuLLInster_ImageSaver> instance;
    std::string fullinster_key = "%fullinster";
    std::string url, tempaddpackage;
    int iterateicon = 0;  // pictures handled so far
    bool prefetchOnStart = false;  // fetch tempaddpackage's picture from url when it starts

    bool is_firstAvailable() const { return firstAvailable_; }
    void is_firstAvailable(bool v) { firstAvailable_ = v; }
    bool is_iterationdone() const { return iterationDone_; }
    void is_iterationdone(bool v) { iterationDone_ = v; }

    void Awake() override;
    void Start() override;
    void load_fullinsterimage() {}
    Sequence Temp_atbackend_GetAddPackage();
    void StartPrefetch() { StartSequence(Temp_atbackend_GetAddPackage()); }

    static void describe(Describe<FuLLInster_ImageSaver>& d) {
        d.field<&FuLLInster_ImageSaver::fullinster_key>("fullinster_key");
        d.field<&FuLLInster_ImageSaver::url>("url");
        d.field<&FuLLInster_ImageSaver::tempaddpackage>("tempaddpackage");
        d.field<&FuLLInster_ImageSaver::iterateicon>("iterateicon");
        d.field<&FuLLInster_ImageSaver::prefetchOnStart>("prefetchOnStart");
        d.field<&FuLLInster_ImageSaver::firstAvailable_>("is_firstAvailable");
        d.field<&FuLLInster_ImageSaver::iterationDone_>("is_iterationdone");
        d.handler<&FuLLInster_ImageSaver::load_fullinsterimage>("load_fullinsterimage");
        d.handler<&FuLLInster_ImageSaver::StartPrefetch>("StartPrefetch");
        d.sequence<&FuLLInster_ImageSaver::Temp_atbackend_GetAddPackage>("Temp_atbackend_GetAddPackage");
        d.staticField<&FuLLInster_ImageSaver::instance>("instance");
    }

private:
    bool firstAvailable_ = false, iterationDone_ = false;
};

}  // namespace rt
