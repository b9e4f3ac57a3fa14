// A tappable widget: runs the handlers bound in the scene (onClick) and any added in code,
// after asking the audio service, through a hook, to play its click sound.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/describe.h"
#include "platform/ui/Selectable.h"

namespace rt {

class Button final : public Selectable {
public:
    Event onClick;           // handlers bound by name in the scene, run in order
    Event onLockedClick;     // a click while not interactable (say why it is locked)
    std::string clickClip;   // audio clip name played on each click; empty: silent

    // Plays a clip by name; wired to the audio service by the app (empty: no sound).
    static inline std::function<void(const std::string& clip)> clickSound;

    // Handlers added by code, run after the scene's.
    void addListener(std::function<void()> f) { listeners_.push_back(std::move(f)); }
    void removeAllListeners() { listeners_.clear(); }

    // Empty when a tap would run the handlers now, else why not.
    std::string tapError() const { return useError(); }
    // Runs the click (sound, then handlers) when tapError() is empty. False, doing nothing, otherwise.
    bool tap();

    bool onPointerClick(const PointerEvent&) override;

    static void describe(Describe<Button>& d) {
        describeSelectable(d);
        d.field<&Button::onClick>("onClick");
        d.field<&Button::onLockedClick>("onLockedClick");
        d.field<&Button::clickClip>("clickClip");
    }

private:
    void run();
    std::vector<std::function<void()>> listeners_;
};

}  // namespace rt
