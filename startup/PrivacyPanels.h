// The privacy material of the start-up scene: the privacy and withdrawal pictures, the
// scrolling privacy view, the encrypted privacy text written into labels (once per run),
// and the getter that loads the same text and a splash picture.
#pragma once

#include <string>
#include <vector>

#include "platform/core/describe.h"
#include "platform/core/sequence.h"
#include "platform/ui/Text.h"

namespace rt {

class InitializePanels final : public Component {
public:
    ObjectRef<GameObject> PrivacyPanel, WithdrawPanel;
    std::string imagePath1, imagePath2;
    void Awake() override;
    void PrivacyLoad();
    void WithdrawLoad();
    void AcceptPrivacy();  // the popup's OK: hidden, and not shown again on later launches
    static void describe(Describe<InitializePanels>& d) {
        d.field<&InitializePanels::PrivacyPanel>("PrivacyPanel");
        d.field<&InitializePanels::WithdrawPanel>("WithdrawPanel");
        d.handler<&InitializePanels::PrivacyLoad>("PrivacyLoad");
        d.handler<&InitializePanels::WithdrawLoad>("WithdrawLoad");
        d.handler<&InitializePanels::AcceptPrivacy>("AcceptPrivacy");
    }

private:
    Sequence loadPanel(std::string address, ObjectRef<GameObject> panel, bool activate);
};

class privacypolicy final : public Component {
public:
    ObjectRef<GameObject> scrollview, crossbt, privacyButton;
    void OnPrivacyButtonClicked();
    void OnExitButtonClicked();
    static void describe(Describe<privacypolicy>& d) {
        d.field<&privacypolicy::scrollview>("scrollview");
        d.field<&privacypolicy::crossbt>("crossbt");
        d.field<&privacypolicy::privacyButton>("privacyButton");
        d.handler<&privacypolicy::OnPrivacyButtonClicked>("OnPrivacyButtonClicked");
        d.handler<&privacypolicy::OnExitButtonClicked>("OnExitButtonClicked");
    }
};

class Privacy_PolicyUIText final : public Component {
public:
    std::vector<ObjectRef<Text>> privacyUI;
    std::string filePath;
    static inline std::string result;  // the decrypted privacy text, for the whole run
    static inline bool check = false;  // the text was asked for in this run

    void Start() override;
    void onloadprivacycontent();
    void loadtext_to_ui();
    void PrivacyEnd();
    void OnPrivacyClick();
    static void describe(Describe<Privacy_PolicyUIText>& d) {
        d.field<&Privacy_PolicyUIText::privacyUI>("privacyUI");
        d.handler<&Privacy_PolicyUIText::onloadprivacycontent>("onloadprivacycontent");
        d.handler<&Privacy_PolicyUIText::loadtext_to_ui>("loadtext_to_ui");
        d.handler<&Privacy_PolicyUIText::PrivacyEnd>("PrivacyEnd");
        d.handler<&Privacy_PolicyUIText::OnPrivacyClick>("OnPrivacyClick");
        d.staticField<&Privacy_PolicyUIText::result>("result");
        d.staticField<&Privacy_PolicyUIText::check>("check");
    }
};

class PrivacyTextGetter final : public Component {
public:
    static inline std::string privacy_Content;
    std::string filePath, imagePath;
    ObjectRef<GameObject> G_loadingsplash;
    void onloadprivacycontent();
    static void describe(Describe<PrivacyTextGetter>& d) {
        d.field<&PrivacyTextGetter::G_loadingsplash>("G_loadingsplash");
        d.handler<&PrivacyTextGetter::onloadprivacycontent>("onloadprivacycontent");
        d.staticField<&PrivacyTextGetter::privacy_Content>("privacy_Content");
    }

private:
    Sequence loadSplash();
};

// Shows a downloaded picture on the object's image: enabled, the whole texture as its sprite.
// False when the object has no image.
bool showPicture(GameObject* obj, const struct Texture& picture, const std::string& name);

}  // namespace rt
