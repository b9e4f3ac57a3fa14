// Slider values, their events, the fill and handle placement and dragging; toggles.
#include "fixtures.h"

#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace rt::test {

namespace {
// The parts a slider test pokes at. The pointers belong to components on scene objects, so a kit
// is built anew after each Engine::reset().
struct SliderKit {
    Slider* slider;
    RectTransform* fill;
    RectTransform* handle;
    UiProbe* probe;
};
// A 400x40 bar centred on the canvas: Fill Area > Fill, Handle Slide Area > Handle.
SliderKit makeSlider(UiTest& t) {
    GameObject* bar = t.rect(t.canvas(), "Bar", {.5f, .5f}, {0, 0}, {400, 40});
    add<Image>(bar);
    // Anchors from {0, 0} to {1, 1} with zero size stretch a rect over its parent, so both areas
    // and the fill take their extent from the bar.
    GameObject* fillArea = t.rect(bar, "Fill Area", {0, 0}, {0, 0}, {0, 0}, {.5f, .5f}, {1, 1});
    GameObject* fill = t.rect(fillArea, "Fill", {0, 0}, {0, 0}, {0, 0}, {.5f, .5f}, {1, 1});
    add<Image>(fill);
    GameObject* slideArea = t.rect(bar, "Handle Slide Area", {0, 0}, {0, 0}, {0, 0}, {.5f, .5f}, {1, 1});
    // Anchored to one x but the full height: the slider moves it by its anchors while its width
    // stays 20.
    GameObject* handle = t.rect(slideArea, "Handle", {0, 0}, {0, 0}, {20, 0}, {.5f, .5f}, {0, 1});
    add<Image>(handle);
    SliderKit k{add<Slider>(bar), fill->GetComponent<RectTransform>(), handle->GetComponent<RectTransform>(), nullptr};
    k.slider->fillRect = k.fill;
    k.slider->handleRect = k.handle;
    GameObject* p = GameObject::Create("Probe");
    k.probe = static_cast<UiProbe*>(p->AddComponent(*Registry::find("UiProbe")));
    k.slider->onValueChanged.bindings.push_back(bind(*k.probe, "OnValue"));
    return k;
}
}  // namespace

TEST_F(UiTest, SliderClampsAndReportsChanges) {
    struct Case { float min, max; bool whole; float set, want; };
    // With whole numbers 3.6 rounds to 4; NaN ends at the minimum instead of sticking in the
    // value.
    const Case cases[] = {
        {0, 1, false, -1, 0}, {0, 1, false, 0.4f, 0.4f}, {0, 1, false, 2, 1},
        {0, 10, true, 3.6f, 4}, {5, 10, false, 0, 5}, {0, 1, false, NAN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " set " << c.set);
        Engine::reset();
        SliderKit k = makeSlider(*this);
        k.slider->minValue = c.min;
        k.slider->maxValue = c.max;
        k.slider->wholeNumbers = c.whole;
        // An event fires only on a change, so the value first goes silently to the opposite end:
        // for a wanted 0 in 0..1 it starts at 1, and the one event counted below comes from
        // setValue().
        k.slider->setValueWithoutNotify(c.want == c.max ? c.min : c.max);  // start away from the result
        k.slider->setValue(c.set);
        EXPECT_FLOAT_EQ(k.slider->value(), c.want);
        ASSERT_EQ(k.probe->values.size(), 1u);
        EXPECT_FLOAT_EQ(k.probe->values[0], c.want);
        // The comparison has to use the clamped value: -1 differs from the stored 0, yet clamps to
        // it again.
        k.slider->setValue(c.set);  // unchanged: no second event
        EXPECT_EQ(k.probe->values.size(), 1u);
    }
}

TEST_F(UiTest, SliderPlacesFillAndHandleAndFollowsDrags) {
    SliderKit k = makeSlider(*this);
    k.slider->setValue(0.25f);
    EXPECT_FLOAT_EQ(k.fill->anchorMax.x, 0.25f);
    EXPECT_FLOAT_EQ(k.handle->anchorMin.x, 0.25f);
    // The fill has no width of its own: 0.25 of the 400 wide bar gives 100.
    EXPECT_NEAR(k.fill->screenRect().w, 100, 0.01f);

    // The bar spans x 440..840: a press at 540 is a quarter, a drag past the end is full.
    k.slider->setValueWithoutNotify(0);
    // Drops the event from setValue(0.25f), leaving just those of the drag. The value was put back
    // to 0 so that the press, (540 - 440) / 400 = 0.25, counts as a change.
    k.probe->values.clear();
    Canvas::pointerDown(0, 540, 360);
    EXPECT_FLOAT_EQ(k.slider->value(), 0.25f);
    // This point is outside the bar and the canvas, so the drag must stay with the slider that
    // took the press.
    Canvas::pointerMove(0, 2000, 360);
    EXPECT_FLOAT_EQ(k.slider->value(), 1.0f);
    Canvas::pointerUp(0, 2000, 360);
    EXPECT_EQ(k.probe->values, (std::vector<float>{0.25f, 1.0f}));

    k.slider->interactable = false;
    // The left end would give 0 if the press were taken, so a value still at 1 shows it was
    // ignored.
    Canvas::pointerDown(0, 440, 360);
    EXPECT_FLOAT_EQ(k.slider->value(), 1.0f);
    Canvas::pointerUp(0, 440, 360);
}

TEST_F(UiTest, ToggleFlipsOnClickAndShowsItsCheck) {
    GameObject* box = rect(canvas(), "Toggle", {.5f, .5f}, {0, 0}, {40, 40});
    add<Image>(box);
    // The check covers the centre of the box, so the first click lands on this child and has to
    // reach the toggle on its parent.
    auto* check = add<Image>(rect(box, "Check", {.5f, .5f}, {0, 0}, {30, 30}));
    auto* t = add<Toggle>(box);
    t->graphic = check;
    GameObject* p = GameObject::Create("Probe");
    auto* probe = static_cast<UiProbe*>(p->AddComponent(*Registry::find("UiProbe")));
    t->onValueChanged.bindings.push_back(bind(*probe, "OnToggle"));

    EXPECT_TRUE(Canvas::click(640, 360));
    // A new toggle starts on, hence the first click turns it off and hides the check by disabling
    // the image, not its object.
    EXPECT_FALSE(t->isOn());
    EXPECT_FALSE(check->enabled());
    EXPECT_TRUE(Canvas::click(640, 360));
    EXPECT_TRUE(check->enabled());
    EXPECT_EQ(probe->toggles, (std::vector<bool>{false, true}));
}

}  // namespace rt::test
