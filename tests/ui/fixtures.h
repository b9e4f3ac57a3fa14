// Small canvases built in code for the UI tests, and a probe that records handler calls.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace rt::test {

class UiProbe : public Component {
public:
    int clicks = 0;
    std::vector<float> values;
    std::vector<bool> toggles;
    void Hit() { ++clicks; }
    void OnValue(float v) { values.push_back(v); }
    void OnToggle(bool on) { toggles.push_back(on); }
    static void describe(Describe<UiProbe>& d) {
        d.handler<&UiProbe::Hit>("Hit");
        d.handler<&UiProbe::OnValue>("OnValue");
        d.handler<&UiProbe::OnToggle>("OnToggle");
    }
};

// Adds a registered component so that it carries its type (names in errors, bindings).
template <class T> T* add(GameObject* o) { return static_cast<T*>(o->AddComponent(*Registry::of<T>())); }

// A binding of target's handler `method`, with no argument of its own.
Binding bind(Component& target, const char* method);

struct UiTest : ::testing::Test {
    UiTest();
    ~UiTest() override;

    GameObject* canvas(int sortingOrder = 0);
    // A child with a RectTransform; anchors both at `anchor` unless anchorMax is given.
    GameObject* rect(GameObject* parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size,
                     Vec2 pivot = {0.5f, 0.5f}, Vec2 anchorMax = {-1, -1});
    UiRect rectOf(GameObject* o);
};

}  // namespace rt::test
