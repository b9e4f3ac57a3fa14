/*
 * Builds a two-button modal dialog from UI objects and hands the answer to subscribers. show puts
 * the shade, panel, texts and buttons under one root that also carries the NativeDialogPlugin
 * component. A button calls answer on that component, which opens the address if there is one,
 * destroys the root and reports the state. The subscriber list is shared by every dialog, and the
 * reported state does not say which dialog it came from.
 */
#include "startup/NativeDialog.h"

#include "startup/Subscribers.h"

#include <vector>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/host/host.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonShortcut.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "startup/Subscribers.h"

namespace rt {

namespace {
Subscribers<DialogState>& subs() {
    static Subscribers<DialogState> s;
    return s;
}

GameObject* child(GameObject* parent, const char* name, Vec2 pos, Vec2 size) {
    GameObject* o = GameObject::Create(name, parent->scene());
    o->transform().setParent(parent, false);
    auto* r = o->AddComponent<RectTransform>();
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    return o;
}

void label(GameObject* o, const std::string& id, float px, Color c) {
    auto* t = o->AddComponent<Text>();
    t->setKey(id);
    t->fontSize = px;
    t->color = c;
}
}  // namespace

int NativeDialogPlugin::subscribe(Handler h) { return subs().subscribe(std::move(h)); }
void NativeDialogPlugin::unsubscribe(int token) { subs().unsubscribe(token); }
size_t NativeDialogPlugin::subscribers() { return subs().size(); }
void NativeDialogPlugin::report(DialogState st) { subs().call(st); }

GameObject* NativeDialogPlugin::show(const std::string& title, const std::string& message, const std::string& yes,
                                     const std::string& no, std::optional<std::string> url) {
    Scene* scene = SceneManager::GetActiveScene();
    if (!scene || scene->isUnloading()) {
        Log::warning("native dialog not shown: no scene");
        return nullptr;
    }
    GameObject* root = GameObject::Create("NativeDialog", scene);
    root->AddComponent<Canvas>()->sortingOrder = 1000;  // over every other canvas
    root->AddComponent<RectTransform>();
    auto* modal = root->AddComponent<ModalPanel>();  // keys and taps reach only the dialog
    auto* plugin = root->AddComponent<NativeDialogPlugin>();
    plugin->urlString = std::move(url);

    GameObject* shade = child(root, "Shade", {0, 0}, {0, 0});
    auto* sr = shade->GetComponent<RectTransform>();
    // Anchors in opposite corners with a zero size stretch the shade over the whole root.
    sr->anchorMin = {0, 0}, sr->anchorMax = {1, 1};
    shade->AddComponent<Image>()->color = Color{0, 0, 0, 0.6f};  // stops taps to what is below

    GameObject* panel = child(root, "Panel", {0, 0}, {640, 320});
    auto* img = panel->AddComponent<Image>();
    img->color = Color{0.11f, 0.14f, 0.2f, 1};
    img->cornerRadius = 14;
    label(child(panel, "Title", {0, 110}, {600, 50}), title, 32, Color{1, 0.78f, 0.16f, 1});
    label(child(panel, "Message", {0, 20}, {600, 120}), message, 24, Color{1, 1, 1, 1});
    struct Btn { const char* name; const std::string* text; float x; int state; };
    // The states match DialogState: 0 is OK and 2 is Cancel. The text pointers refer to show's
    // parameters, so they must not be kept in the listener, which captures only the reference and
    // the state.
    for (auto b : {Btn{"First", &yes, -150, 0}, Btn{"Second", &no, 150, 2}}) {
        GameObject* o = child(panel, b.name, {b.x, -110}, {240, 64});
        auto* bi = o->AddComponent<Image>();
        bi->color = b.state == 0 ? Color{1, 0.48f, 0.1f, 1} : Color{0.3f, 0.34f, 0.42f, 1};
        bi->cornerRadius = 10;
        // The listener goes through an ObjectRef and checks it, so a press that arrives after the
        // dialog is gone does nothing.
        ObjectRef<NativeDialogPlugin> ref = plugin;
        auto* button = o->AddComponent<Button>();
        button->addListener([ref, st = b.state] {
            if (auto* p = ref.get()) p->answer(st);
        });
        if (b.state == 0) modal->firstSelected = button;
        else o->AddComponent<ButtonShortcut>()->input = "Cancel";  // Escape / B answers the second button
        label(child(o, "Label", {0, 0}, {240, 64}), *b.text, 26, Color{1, 1, 1, 1});
    }
    Log::info("native dialog: " + title);
    return root;
}

// Accepts one answer per dialog; a second press or shortcut returns at once. An unexpected state
// is turned away before answered_ is set, so the dialog can still be answered.
void NativeDialogPlugin::answer(int state) {
    if (answered_) return;
    if (state != 0 && state != 2) return;
    answered_ = true;
    if (state == 0 && urlString && !urlString->empty()) Host::OpenURL(*urlString);
    GameObject::Destroy(&gameObject());
    // Comes last and uses no member of this object, whose destruction has just been requested.
    // Subscribers therefore run after the address was opened.
    report(DialogState(state));
}

}  // namespace rt
