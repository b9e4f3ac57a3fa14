// The start-up splash (build index 0): reads the local content (user details, loading
// words, disclaimer picture), checks the connection, rotates loading words under the
// loading bar, and after its wait starts the ad layer and opens the main menu. The
// bootstrap runs once per run; entered again, the splash opens the main menu after 1 s.
#pragma once

#include <string>
#include <vector>

#include "platform/core/describe.h"
#include "platform/core/sequence.h"
#include "platform/ui/Text.h"
#include "startup/ORVNetworkHandlerDelegate.h"

namespace rt {

enum class XML { Local = 0, Global = 1, AGlobal = 2 };
template <> struct EnumNames<XML> {
    static constexpr std::array<const char*, 3> names{"Local", "Global", "AGlobal"};
};

class Brisaltlocal final : public ORVNetworkHandlerDelegate {
public:
    static constexpr float kReentryWait = 1;  // seconds before the main menu on a later entry
    static constexpr int kMainMenu = 4;       // build index

    // Scene-set objects.
    ObjectRef<GameObject> admanagerprefab, fbnativemedium, fbnativesmall, LoadingBar, GifHandlerObj, disclamerText,
        NativePopup, panelNative, panelhomead, fbDisable;
    ObjectRef<Text> adtext, load_Text;

    // Owned by the code.
    std::string filePath, result;
    bool firstcheck = false, secondcheck = false, thirdcheck = false;
    float time = 0;  // seconds of scaled time since the start step
    std::string tempaddpackage, url;
    int iterateicon = 0;
    std::string imagePath, loadtextPath;
    std::vector<std::string> loading_Words;
    bool NetConnected = false;

    // Class-wide, for the whole run.
    static inline XML xmltype = XML::Local;
    static inline ObjectRef<Brisaltlocal> Brisaltlocal_ins;
    static inline bool onetimecall = true;   // the user details are still to be read
    static inline bool onetimetimer = true;  // the timed scene change is still to come
    static inline std::string ShowstartAppFlag = "no";
    static inline bool fourthcheck = false;  // the ad start is armed
    static inline bool admanagercreated = false;
    static inline bool fbNativeCalled = false;
    static inline bool StartAppCalled = false;

    float scenetime() const { return scenetime_; }

    void Awake() override;
    void Start() override;
    void Update() override;

    void ShowStartFun();
    void ShowStartApp();
    void FullAd() {}
    void laodfbantivead();
    void on_secondsplash();
    void setnextscentimer(float settime) { scenetime_ += settime; }
    void loadAddsicon() {}
    void changeid() {}
    void calltestbanner() {}
    void CacheAds();
    Sequence Temp_atbackend_GetAddPackage();
    void loadnextscene();
    void loadstrings();
    void NetworkCallFailure(std::string) override {}
    void NetworkCallSuccess(std::string) override {}

    static void describe(Describe<Brisaltlocal>& d);

private:
    Sequence loadWords();
    Sequence loadDisclaimer();
    Sequence checkConnection();
    void onConnectivity(bool online);
    void startAds();
    float scenetime_ = 25;  // seconds before the scene change
    std::vector<std::string> shownWords_;  // each word + "...", built once so rotating allocates nothing
};

}  // namespace rt
