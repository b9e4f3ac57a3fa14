// Scale, slide and fade tweens for UI widgets.
#include "platform/ui/Tween.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace rt {

void Tween::Play() {
    elapsed_ = 0;
    playing_ = true;
    // Puts the widget at `from` at once, so it waits there through the delay.
    apply(0);
}

void Tween::Stop() { playing_ = false; }

float Tween::progressAt(float t) const {
    // The lower bound keeps the division finite when duration is zero.
    const float d = duration > 1e-4f ? duration : 1e-4f;
    float u = t / d;  // cycles done
    // With duration 0.6 and t 0.9, u is 1.5: Once gives 1, Loop 0.5, and PingPong 0.5 on its way
    // back.
    switch (loop) {
        case TweenLoop::Once: u = clamp01(u); break;
        case TweenLoop::Loop: u = u - std::floor(u); break;
        case TweenLoop::PingPong: {
            const float c = std::fmod(u, 2.0f);
            u = c <= 1 ? c : 2 - c;
            break;
        }
    }
    switch (ease) {
        case TweenEase::Linear: return u;
        case TweenEase::InOutSine: return 0.5f - 0.5f * std::cos(u * 3.14159265f);
        // Fast at first, then slowing: u 0.5 gives 0.75.
        case TweenEase::OutQuad: return 1 - (1 - u) * (1 - u);
    }
    return u;
}

void Tween::apply(float p) {
    const Vec3 v = lerp(from, to, p);
    GameObject& o = gameObject();
    switch (kind) {
        case TweenKind::Scale: o.transform().setLocalScale(v); break;
        case TweenKind::Move:
            if (auto* r = o.GetComponent<RectTransform>()) r->anchoredPosition = {v.x, v.y};
            break;
        case TweenKind::Fade:
            // A CanvasGroup wins over a Graphic; with neither, nothing is written.
            if (auto* g = o.GetComponent<CanvasGroup>()) g->alpha = clamp01(v.x);
            else if (auto* gr = o.GetComponent<Graphic>()) gr->color.a = clamp01(v.x);
            break;
    }
}

void Tween::OnEnable() {
    if (kind == TweenKind::Move && !gameObject().GetComponent<RectTransform>())
        Log::warning("Tween on '" + gameObject().path() + "': a move needs a RectTransform");
    if (playOnEnable) Play();
}

void Tween::OnDisable() {
    playing_ = false;
    // Also runs for a tween that has finished or was stopped, so a widget resting at `to` goes
    // back to `from`.
    apply(0);
}

void Tween::Update() {
    if (!playing_) return;
    elapsed_ += unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    const float t = elapsed_ - delay;
    if (t < 0) return;
    apply(progressAt(t));
    // progressAt clamps an overshoot to 1 before this check; Loop and PingPong run on until Stop
    // or a disable.
    if (loop == TweenLoop::Once && t >= duration) playing_ = false;
}

}  // namespace rt
