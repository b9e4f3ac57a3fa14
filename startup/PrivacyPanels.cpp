/*
 * Brings the privacy pictures and text from local content onto the screen. Pictures go through a
 * download sequence that waits for completion and then hands the texture to showPicture; a failed
 * one logs and leaves the panel alone. The text is read and decrypted at once, then kept in static
 * strings that outlast the component. The stored PrivacyAccepted value decides whether the privacy
 * panel opens by itself.
 */
#include "startup/PrivacyPanels.h"

#include <optional>
#include <string>

#include "gameplay/ProgressKeys.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/files/files.h"
#include "platform/net/download.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/Image.h"
#include "startup/LocalContent.h"

namespace rt {

namespace {
// The shipped privacy text, decrypted; a missing file logs "filenotfound", a damaged one is
// logged by the decryption.
std::optional<std::string> readPrivacyText(const std::string& path) {
    auto text = Files::readText(path, 1 << 20);
    if (!text) {
        Log::info("filenotfound: " + path);
        return std::nullopt;
    }
    return LocalContent::decrypt(*text, "privacy text");
}
}  // namespace

bool showPicture(GameObject* obj, const Texture& picture, const std::string& name) {
    Image* img = obj ? obj->GetComponent<Image>() : nullptr;
    if (!img) return false;
    img->setEnabled(true);
    // The sprite gets its own Texture object, because the download that holds this one can be
    // released once the loading sequence ends.
    img->sprite = AssetRef<Texture>{name, std::make_shared<Texture>(picture)};
    return true;
}

void InitializePanels::Awake() {
    PrivacyLoad();
    WithdrawLoad();
}

void InitializePanels::PrivacyLoad() {
    auto p = LocalContent::path("PrivacyPanel.jpg");
    if (!p) return;
    imagePath1 = *p;
    Log::info(imagePath1);
    // fileUrl is asked only after path() gave a value, as its result is dereferenced directly;
    // from here the field holds the address to download, not the path.
    imagePath1 = *LocalContent::fileUrl("PrivacyPanel.jpg");
    Log::info(imagePath1);
    StartSequence(loadPanel(imagePath1, PrivacyPanel, true));
}

void InitializePanels::WithdrawLoad() {
    auto p = LocalContent::path("WithDrawpanel.jpg");
    if (!p) return;
    imagePath2 = *p;
    Log::info(imagePath2);
    imagePath2 = *LocalContent::fileUrl("WithDrawpanel.jpg");
    Log::info(imagePath2);
    StartSequence(loadPanel(imagePath2, WithdrawPanel, false));
}

// Takes its arguments by value: the sequence outlives the call that starts it, so references to
// the caller's data could dangle across the wait.
Sequence InitializePanels::loadPanel(std::string address, ObjectRef<GameObject> panel, bool activate) {
    auto d = Download::start(address, DownloadOptions::picture().askedBy(*this));
    co_await until([&] { return d->done(); });
    if (!d->ok()) {
        Log::info("filenotfound" + d->error());
        co_return;
    }
    // Resolved after the wait, since the panel may have gone meanwhile; showPicture returns false
    // for null, which keeps the SetActive below from being reached.
    GameObject* obj = panel.get();
    // The popup asks once: after its OK it stays away (the settings screen shows the text again).
    if (showPicture(obj, d->picture(), address) && activate && Prefs::GetInt(keys::PrivacyAccepted, 0) == 0) obj->SetActive(true);
}

void InitializePanels::AcceptPrivacy() {
    Prefs::SetInt(keys::PrivacyAccepted, 1);
    if (GameObject* o = PrivacyPanel.get()) o->SetActive(false);
}

void privacypolicy::OnPrivacyButtonClicked() {
    if (auto* o = scrollview.get()) o->SetActive(true);
    if (auto* o = crossbt.get()) o->SetActive(true);
    if (auto* o = privacyButton.get()) o->SetActive(false);
}

void privacypolicy::OnExitButtonClicked() {
    if (auto* o = scrollview.get()) o->SetActive(false);
    if (auto* o = crossbt.get()) o->SetActive(false);
    if (auto* o = privacyButton.get()) o->SetActive(true);
}

// Outside build index 0 the first instance loads the text and later ones copy the static result
// into their labels. In the start-up scene it loads only while ConsentAd is 0 and nothing was
// asked for yet. check is set before the read, so after a failed read Start does not try again.
void Privacy_PolicyUIText::Start() {
    Scene* scene = gameObject().scene();
    const bool startup = scene && scene->buildIndex == 0;
    if (startup) {
        if (check || Prefs::GetInt("ConsentAd", 0) != 0) return;
        check = true;
        onloadprivacycontent();
        return;
    }
    if (check) {
        loadtext_to_ui();
        return;
    }
    check = true;
    onloadprivacycontent();
}

void Privacy_PolicyUIText::onloadprivacycontent() {
    auto p = LocalContent::path("UserContent.txt");
    if (!p) return;
    filePath = *p;
    auto plain = readPrivacyText(filePath);
    if (!plain) return;
    result = std::move(*plain);
    loadtext_to_ui();
}

void Privacy_PolicyUIText::loadtext_to_ui() {
    if (result.empty()) return;  // a label's own words ("could not be read") stay
    for (auto& l : privacyUI)
        if (auto* t = l.get()) t->setRaw(result);
}

void Privacy_PolicyUIText::PrivacyEnd() { Log::info("PrivacyEnd"); }
void Privacy_PolicyUIText::OnPrivacyClick() { Log::info("cliked"); }

void PrivacyTextGetter::onloadprivacycontent() {
    auto p = LocalContent::path("UserContent.txt");
    auto s = LocalContent::path("UserSplash.jpg");
    if (!p || !s) return;
    filePath = *p;
    imagePath = *s;
    auto plain = readPrivacyText(filePath);
    if (!plain) return;
    privacy_Content = std::move(*plain);
    // loadSplash reads this member, so the address must replace the path before the sequence
    // starts.
    imagePath = *LocalContent::fileUrl("UserSplash.jpg");
    StartSequence(loadSplash());
}

Sequence PrivacyTextGetter::loadSplash() {
    auto d = Download::start(imagePath, DownloadOptions::picture().askedBy(*this));
    co_await until([&] { return d->done(); });
    if (!d->ok()) {
        Log::info("filenotfound" + d->error());
        co_return;
    }
    showPicture(G_loadingsplash.get(), d->picture(), imagePath);
}

}  // namespace rt
