/*
 * Runs the splash from its first frame to the main menu. On the first entry Awake finds the user
 * details and Start decrypts them, which arms the ad start through fourthcheck. Start then
 * launches the loading words, the disclaimer picture and the connection check, which wait side by
 * side, while Update counts scaled time and, once past scenetime_, starts the ads and the scene
 * change. The static flags outlive the scene, so an entry after that skips the details and the
 * timer and leaves by a delayed call.
 */
#include "startup/StartupConfig.h"
#include "startup/Brisaltlocal.h"

#include "gameplay/AGameUtils.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/files/files.h"
#include "platform/net/download.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/Image.h"
#include "startup/AdIDs.h"
#include "startup/AdSdks.h"
#include "startup/FuLLInster_ImageSaver.h"
#include "startup/LoadingBarSweep.h"
#include "startup/LocalContent.h"
#include "startup/PictureCache.h"

namespace rt {

namespace {
const char* tf(bool b) { return b ? "True" : "False"; }

// A bar may carry an Animator, a LoadingBarSweep, both or neither; whichever is found gets the
// same speed.
void setBarSpeed(GameObject* bar, float speed) {
    if (!bar) return;
    if (auto* a = bar->GetComponent<Animator>()) a->SetFloat("Barspeed", speed);
    if (auto* s = bar->GetComponent<LoadingBarSweep>()) s->Barspeed = speed;
}
}  // namespace

void Brisaltlocal::Awake() {
    setBarSpeed(LoadingBar.get(), 0.2f);
    iterateicon = 0;
    // If no path is found, filePath stays empty and Start treats that as a missing file.
    if (onetimecall) {
        if (auto p = LocalContent::path("UserDetails.xml")) filePath = *p;
        xmltype = XML::Local;
    }
}

void Brisaltlocal::Start() {
    // Must come before the connection check below: onConnectivity reaches the panel through this
    // reference, and with no configured address it runs inside Start.
    Brisaltlocal_ins = this;
    // Update adds up scaled seconds, so with a clock left at 0 by an earlier scene the timer would
    // stand still.
    Time::setTimeScale(1);
    time = 0;
    if (!onetimetimer) {
        // Back from a mission: the one-shot work is done; move on to the main menu.
        Log::info("startup: entered again, main menu in 1 s");
        Invoke("loadnextscene", kReentryWait);
    }
    if (onetimecall) {
        // Desktop: the user details are read here, whole; a failure ends the start step.
        auto text = filePath.empty() ? std::nullopt : Files::readText(filePath, 1 << 20);
        // Leaving here, or after a failed decrypt below, skips fourthcheck and the sequences: no
        // words, no disclaimer, no ads. Update still counts, so the main menu opens all the same.
        if (!text) {
            Log::error("filenotfound" + (filePath.empty() ? std::string(" (no user details path)") : ": " + filePath));
            return;
        }
        auto plain = LocalContent::decrypt(*text, "user details");
        if (!plain) return;
        result = std::move(*plain);
        thirdcheck = firstcheck = secondcheck = true;
        onetimecall = true;
        fourthcheck = true;
    }
    StartSequence(loadWords());
    StartSequence(loadDisclaimer());
    // The connection check asks the configured address; with none the game is offline at once.
    if (StartupConfig::connectivityCheck.empty()) onConnectivity(false);
    else StartSequence(checkConnection());
}

Sequence Brisaltlocal::loadWords() {
    // Desktop: the loading words carry no GameId prefix.
    auto address = LocalContent::fileUrl("LoadText.txt", false);
    if (!address) {
        co_await nextFrame();  // a sequence must reach a wait before it ends (see StartSequence)
        co_return;
    }
    loadtextPath = *address;
    auto d = Download::start(loadtextPath, DownloadOptions::text().askedBy(*this));
    co_await until([&] { return d->done(); });
    if (!d->ok()) {
        Log::info("filenotfound" + d->error());
        co_return;
    }
    auto plain = LocalContent::decrypt(d->text(), "loading words");
    if (!plain) co_return;
    loading_Words.clear();
    // Splits at each newline and keeps empty pieces: two lines give two words, and a newline at
    // the very end adds an empty third, shown as just "...". Even an empty text gives one entry,
    // so the list has something to show.
    size_t pos = 0;
    for (;;) {
        size_t nl = plain->find('\n', pos);
        loading_Words.push_back(plain->substr(pos, nl == std::string::npos ? std::string::npos : nl - pos));
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
    shownWords_.clear();
    for (const auto& w : loading_Words) shownWords_.push_back(w + "...");
    // Started last, when the list is filled: the first word comes after 1 s, then a new pick every
    // 2 s.
    InvokeRepeating("loadstrings", 1, 2);
}

Sequence Brisaltlocal::loadDisclaimer() {
    auto address = LocalContent::fileUrl("Disclaimer.png");
    if (!address) {
        co_await nextFrame();  // a sequence must reach a wait before it ends (see StartSequence)
        co_return;
    }
    imagePath = *address;
    auto d = Download::start(imagePath, DownloadOptions::picture().askedBy(*this));
    co_await until([&] { return d->done(); });
    if (!d->ok()) {
        Log::info("filenotfound" + d->error());
        co_return;
    }
    GameObject* obj = disclamerText.get();
    Image* img = obj ? obj->GetComponent<Image>() : nullptr;
    if (!img) co_return;
    img->setEnabled(true);
    img->sprite = AssetRef<Texture>{"Disclaimer", std::make_shared<Texture>(d->picture())};
    // Activated last, so the object appears with its picture already in place. After a failure
    // above it stays as the scene set it.
    obj->SetActive(true);
}

Sequence Brisaltlocal::checkConnection() {
    auto d = Download::start(StartupConfig::connectivityCheck, DownloadOptions::text().askedBy(*this));
    co_await until([&] { return d->done(); });
    onConnectivity(d->ok());
}

// Going offline hides the home ad panel. Being online only sets the flag; the panel is not
// switched on here.
void Brisaltlocal::onConnectivity(bool online) {
    Log::info(std::string("NET (((((((((((((((((((((((((    = ") + tf(online));
    NetConnected = online;
    if (online) return;
    if (auto* s = Brisaltlocal_ins.get())
        if (auto* p = s->panelhomead.get()) p->SetActive(false);
}

void Brisaltlocal::loadstrings() {
    if (shownWords_.empty()) return;
    const int i = Random::range(0, int(shownWords_.size()));
    if (auto* t = load_Text.get()) t->text = shownWords_[size_t(i)];
}

void Brisaltlocal::Update() {
    // Both flags are static and cleared first, so this branch runs once per run. Because
    // onetimecall is cleared here and not in Start, a splash left before its time reads the user
    // details again on the next entry. The mark can move: setnextscentimer(5) takes it from 25 to
    // 30 s.
    if (time > scenetime_ && onetimetimer) {
        onetimetimer = false;
        onetimecall = false;
        startAds();
        Log::info("nextscene");
        // The bar goes from speed 0.2 to 30 for the last second before the scene change.
        setBarSpeed(LoadingBar.get(), 30);
        Invoke("loadnextscene", 1);
    } else {
        time += Time::deltaTime();
    }
}

void Brisaltlocal::startAds() {
    // Does nothing unless Start has read and decrypted the user details; clearing the flag makes
    // this a single shot.
    if (!fourthcheck) return;
    fourthcheck = false;
    AGameUtils::initAnalytics();
    Scene* scene = gameObject().scene();
    // Nothing is created in a scene that is being unloaded, but the steps after it still run.
    if (auto* prefab = admanagerprefab.get(); prefab && !(scene && scene->isUnloading()))
        GameObject::Instantiate(*prefab, transform().position(), Quat{});
    CacheAds();
    admanagercreated = true;
    if (auto* g = GifHandlerObj.get()) g->SetActive(true);
}

void Brisaltlocal::CacheAds() { IronSource::loadInterstitial(); }

void Brisaltlocal::ShowStartFun() { Invoke("ShowStartApp", 1.5f); }

// The middle of a chain: ShowStartFun waits 1.5 s, this runs, and FullAd follows 1 s later. The
// flag goes back to "no" here; closing or tapping the house interstitial sets it to "yes".
void Brisaltlocal::ShowStartApp() {
    ShowstartAppFlag = "no";
    StartAppCalled = true;
    Log::info("ShowStartApp FuctionCalled*****************");
    Prefs::SetString("StartAppID", OrvAdSdk::AdIDs::orEmpty(OrvAdSdk::AdIDs::StartAppID));
    StartApp::init();
    Log::info(std::string(tf(admanagercreated)) + "Brisaltlocal.admanagercreated==========================");
    if (auto* saver = FuLLInster_ImageSaver::instance.get())
        Log::info(std::string(tf(saver->is_firstAvailable())) +
                  " FuLLInster_ImageSaver.instance.is_firstAvailable==========================");
    else
        Log::warning("ShowStartApp: no house-interstitial saver is running");
    Invoke("FullAd", 1);
}

void Brisaltlocal::laodfbantivead() {
    fbNativeCalled = true;
    Log::info("loading Native called . . . . . . . . .");
    if (auto* d = disclamerText.get()) d->SetActive(false);
    if (auto* m = fbnativemedium.get()) m->SetActive(true);
}

void Brisaltlocal::on_secondsplash() {
    if (auto* s = fbnativesmall.get()) s->SetActive(true);
}

// iterateicon counts pictures present in the cache, whether found there or fetched and kept. A
// failed fetch or save leaves the count alone, and Awake sets it back to 0.
Sequence Brisaltlocal::Temp_atbackend_GetAddPackage() {
    auto cache = PictureCache::file(tempaddpackage, ".png");
    if (!cache) {
        co_await nextFrame();  // a sequence must reach a wait before it ends (see StartSequence)
        co_return;
    }
    if (Files::exists(*cache)) {
        co_await nextFrame();
        ++iterateicon;
        co_return;
    }
    auto d = PictureCache::fetch(url, *this);
    co_await until([&] { return d->done(); });
    if (!d->ok()) {
        Log::info("Internet not connected-- couldnot find icon: " + d->failure());
        co_return;
    }
    if (PictureCache::keep(*d, *cache)) ++iterateicon;
}

void Brisaltlocal::loadnextscene() {
    Log::info("loadnextscene");
    SceneManager::LoadScene(kMainMenu);
}

// Invoke and InvokeRepeating pass loadnextscene, loadstrings, ShowStartApp and FullAd as strings,
// so a rename has to change both the call and the entry here.
void Brisaltlocal::describe(Describe<Brisaltlocal>& d) {
    d.field<&Brisaltlocal::admanagerprefab>("admanagerprefab");
    d.field<&Brisaltlocal::fbnativemedium>("fbnativemedium");
    d.field<&Brisaltlocal::fbnativesmall>("fbnativesmall");
    d.field<&Brisaltlocal::LoadingBar>("LoadingBar");
    d.field<&Brisaltlocal::GifHandlerObj>("GifHandlerObj");
    d.field<&Brisaltlocal::disclamerText>("disclamerText");
    d.field<&Brisaltlocal::NativePopup>("NativePopup");
    d.field<&Brisaltlocal::panelNative>("panelNative");
    d.field<&Brisaltlocal::panelhomead>("panelhomead");
    d.field<&Brisaltlocal::adtext>("adtext");
    d.field<&Brisaltlocal::load_Text>("load_Text");
    d.field<&Brisaltlocal::fbDisable>("fbDisable");
    d.field<&Brisaltlocal::tempaddpackage>("tempaddpackage");
    d.field<&Brisaltlocal::url>("url");
    d.field<&Brisaltlocal::time>("time");
    d.field<&Brisaltlocal::iterateicon>("iterateicon");
    d.field<&Brisaltlocal::NetConnected>("NetConnected");
    d.handler<&Brisaltlocal::ShowStartFun>("ShowStartFun");
    d.handler<&Brisaltlocal::ShowStartApp>("ShowStartApp");
    d.handler<&Brisaltlocal::FullAd>("FullAd");
    d.handler<&Brisaltlocal::laodfbantivead>("laodfbantivead");
    d.handler<&Brisaltlocal::on_secondsplash>("on_secondsplash");
    d.handler<&Brisaltlocal::setnextscentimer>("setnextscentimer");
    d.handler<&Brisaltlocal::loadAddsicon>("loadAddsicon");
    d.handler<&Brisaltlocal::changeid>("changeid");
    d.handler<&Brisaltlocal::calltestbanner>("calltestbanner");
    d.handler<&Brisaltlocal::CacheAds>("CacheAds");
    d.handler<&Brisaltlocal::loadnextscene>("loadnextscene");
    d.handler<&Brisaltlocal::loadstrings>("loadstrings");
    d.sequence<&Brisaltlocal::Temp_atbackend_GetAddPackage>("Temp_atbackend_GetAddPackage");
    d.staticField<&Brisaltlocal::Brisaltlocal_ins>("Brisaltlocal_ins");
    d.staticField<&Brisaltlocal::ShowstartAppFlag>("ShowstartAppFlag");
    d.staticField<&Brisaltlocal::fourthcheck>("fourthcheck");
    d.staticField<&Brisaltlocal::onetimecall>("onetimecall");
    d.staticField<&Brisaltlocal::onetimetimer>("onetimetimer");
    d.staticField<&Brisaltlocal::admanagercreated>("admanagercreated");
    d.staticField<&Brisaltlocal::xmltype>("xmltype");
    d.staticField<&Brisaltlocal::fbNativeCalled>("fbNativeCalled");
    d.staticField<&Brisaltlocal::StartAppCalled>("StartAppCalled");
}

}  // namespace rt
