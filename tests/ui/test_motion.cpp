// Tweens (scale, slide, fade; game or real time) and the held button's press and release.
#include "fixtures.h"

#include "platform/core/time.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/Tween.h"

namespace rt::test {

namespace {

constexpr float kDt = 1.0f / 64;  // exact in binary

struct Motion : UiTest {
    ~Motion() override { Time::setTimeScale(1); }
    UiProbe& probe(const char* name) {
        return *static_cast<UiProbe*>(GameObject::Create(name)->AddComponent(*Registry::find("UiProbe")));
    }
};

}  // namespace

TEST_F(Motion, TweensFollowTheirCurveAndLoop) {
    struct Case { TweenKind kind; TweenLoop loop; TweenEase ease; float seconds; float want; };
    // from 0 to 10 over 1 s; what the moved value reads after `seconds`.
    const Case cases[] = {
        {TweenKind::Scale, TweenLoop::PingPong, TweenEase::Linear, 0.25f, 2.5f},
        {TweenKind::Scale, TweenLoop::PingPong, TweenEase::Linear, 1.5f, 5},      // on the way back
        {TweenKind::Move, TweenLoop::Loop, TweenEase::Linear, 1.25f, 2.5f},       // started over
        {TweenKind::Move, TweenLoop::Once, TweenEase::InOutSine, 0.5f, 5},
        {TweenKind::Move, TweenLoop::Once, TweenEase::Linear, 3, 10},             // stays at the end
        {TweenKind::Fade, TweenLoop::Once, TweenEase::Linear, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " " << int(c.loop) << " " << c.seconds);
        Engine::reset();
        GameObject* o = rect(canvas(), "W", {.5f, .5f}, {0, 0}, {100, 100});
        Image* img = add<Image>(o);
        auto* t = add<Tween>(o);
        t->kind = c.kind;
        t->loop = c.loop;
        t->ease = c.ease;
        t->duration = 1;
        t->from = {0, 0, 1};
        t->to = c.kind == TweenKind::Fade ? Vec3{1, 0, 0} : Vec3{10, 10, 1};
        t->Play();
        Engine::runFrames(int(c.seconds / kDt), kDt);
        float got = c.kind == TweenKind::Scale ? o->transform().localScale().x
                    : c.kind == TweenKind::Move ? o->GetComponent<RectTransform>()->anchoredPosition.x
                                                : img->color.a;
        EXPECT_NEAR(got, c.want, 0.02f);
    }
}

TEST_F(Motion, AtTimeScaleZeroOnlyRealTimeTweensMoveAndASwitchedOffOneRests) {
    GameObject* c = canvas();
    GameObject* a = rect(c, "Game", {.5f, .5f}, {0, 0}, {100, 100});
    GameObject* b = rect(c, "Real", {.5f, .5f}, {0, 0}, {100, 100});
    add<Tween>(a);
    auto* real = add<Tween>(b);
    real->unscaledTime = true;
    Engine::runFrames(1, kDt);  // both play from OnEnable
    const float gameAt = a->transform().localScale().x, realAt = b->transform().localScale().x;
    Time::setTimeScale(0);
    Engine::runFrames(16, kDt);
    EXPECT_FLOAT_EQ(a->transform().localScale().x, gameAt);
    EXPECT_GT(b->transform().localScale().x, realAt + 0.01f);
    real->setEnabled(false);
    EXPECT_FLOAT_EQ(b->transform().localScale().x, real->from.x) << "a pulse switched off leaves its widget at rest";
}

TEST_F(Motion, AHeldButtonReportsOnePressAndOneRelease) {
    UiProbe& down = probe("Down");
    UiProbe& up = probe("Up");
    GameObject* o = rect(canvas(), "Fly", {.5f, .5f}, {0, 0}, {200, 200});
    add<Image>(o);
    auto* h = add<HoldButton>(o);
    h->onDown.bindings.push_back(bind(down, "Hit"));
    h->onUp.bindings.push_back(bind(up, "Hit"));
    Engine::runFrames(1, kDt);

    // Two fingers: the press at the first, the release at the last.
    Canvas::pointerDown(1, 640, 360);
    Canvas::pointerDown(2, 650, 370);
    Engine::runFrames(2, kDt);
    Canvas::pointerUp(1, 640, 360);
    EXPECT_EQ(down.clicks, 1);
    EXPECT_EQ(up.clicks, 0);
    Canvas::pointerUp(2, 900, 700);  // lifted off the button: still the release
    EXPECT_EQ(up.clicks, 1);

    // A press and release between two frames: the release waits for the next frame's late step.
    Canvas::pointerDown(1, 640, 360);
    Canvas::pointerUp(1, 640, 360);
    EXPECT_EQ(down.clicks, 2);
    EXPECT_EQ(up.clicks, 1);
    Engine::runFrames(1, kDt);
    EXPECT_EQ(up.clicks, 2);

    // Switched off while held: the release is reported, and the finger's later lift is not.
    Canvas::pointerDown(1, 640, 360);
    Engine::runFrames(1, kDt);
    o->SetActive(false);
    EXPECT_EQ(up.clicks, 3);
    Canvas::pointerUp(1, 640, 360);
    EXPECT_FALSE(h->held());
    EXPECT_EQ(up.clicks, 3);
    EXPECT_EQ(down.clicks, 3);
}

}  // namespace rt::test
