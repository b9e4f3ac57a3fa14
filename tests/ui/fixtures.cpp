/*
 * Sets up and clears the shared engine state around each UI test: the constructor resets engine,
 * log and pointers and sets a 1280x720 screen, the helpers then build objects into that scene, and
 * the destructor resets it again.
 */
#include "fixtures.h"

#include "platform/ui/register.h"

namespace rt::test {

Binding bind(Component& target, const char* method) {
    Binding b;
    b.object = &target.gameObject();
    b.type = target.type();
    b.handler = b.type ? b.type->handler(method) : nullptr;
    return b;
}

UiTest::UiTest() {
    // The registry is filled once per process, while the fixture is built anew for each test.
    static bool registered = false;
    if (!registered) {
        registerUiTypes();
        Registry::add<UiProbe>("UiProbe");
        registered = true;
    }
    Engine::reset();
    Engine::setContentDir(std::string(RT_SOURCE_DIR) + "/tests/ui");
    Log::setStderr(false);
    Log::clear();
    Canvas::cancelPointers();
    Canvas::setScreenSize(1280, 720);
}

UiTest::~UiTest() {
    Canvas::cancelPointers();
    Engine::reset();
    Log::setStderr(true);
}

GameObject* UiTest::canvas(int sortingOrder) {
    GameObject* o = GameObject::Create("Canvas");
    add<Canvas>(o)->sortingOrder = sortingOrder;
    return o;
}

GameObject* UiTest::rect(GameObject* parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size, Vec2 pivot, Vec2 anchorMax) {
    GameObject* o = GameObject::Create(name);
    o->transform().setParent(parent, false);
    auto* r = add<RectTransform>(o);
    r->anchorMin = anchor;
    // A negative anchorMax.x, as in the default {-1, -1}, means not given.
    r->anchorMax = anchorMax.x < 0 ? anchor : anchorMax;
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    r->pivot = pivot;
    return o;
}

UiRect UiTest::rectOf(GameObject* o) {
    UiRect r{-1, -1, -1, -1};
    EXPECT_TRUE(Canvas::rectOf(*o, r)) << o->name;
    return r;
}

}  // namespace rt::test
