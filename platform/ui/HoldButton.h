// A button that reports its press and its release, for controls held down (the fly button):
// onDown when a pointer goes down on it, onUp when that pointer is lifted, wherever it is then.
// A widget switched off while held still reports its release, so the game never keeps a
// press that ended; a release in the same frame as its press waits for that frame's late
// step, so the frame's per-frame steps always see the press (a quick click still flies).
#pragma once

#include <cstdint>

#include "platform/core/describe.h"
#include "platform/ui/Selectable.h"

namespace rt {

class HoldButton final : public Selectable {
public:
    Event onDown;  // handlers bound by name in the scene, run in order
    Event onUp;

    bool held() const { return holders_ > 0; }

    // The same as a pointer's press and release, for keys, the driver and tests.
    void Press();
    void Release();

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void OnDisable() override;
    void LateUpdate() override;

    static void describe(Describe<HoldButton>& d) {
        describeSelectable(d);
        d.field<&HoldButton::onDown>("onDown");
        d.field<&HoldButton::onUp>("onUp");
        d.handler<&HoldButton::Press>("Press");
        d.handler<&HoldButton::Release>("Release");
    }

private:
    void released();

    uint64_t pressFrame_ = ~0ull;  // frame of the last onDown
    bool releaseDue_ = false;      // the last holder let go in the frame of the press
    int holders_ = 0;  // pointers (and Press calls) holding it; onDown at the first, onUp at the last
};

}  // namespace rt
