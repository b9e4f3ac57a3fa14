// Moves a UI widget over time: scales it (a pulsing button), slides its anchored position or
// fades it (its canvas group, else its graphic's alpha). Runs on game time or on real time, so a
// widget can keep moving while the game is paused.
#pragma once

#include <array>

#include "platform/core/describe.h"
#include "platform/core/math.h"

namespace rt {

enum class TweenKind { Scale, Move, Fade };
enum class TweenLoop { Once, Loop, PingPong };
enum class TweenEase { Linear, InOutSine, OutQuad };

template <> struct EnumNames<TweenKind> {
    static constexpr std::array<const char*, 3> names{"Scale", "Move", "Fade"};
};
template <> struct EnumNames<TweenLoop> {
    static constexpr std::array<const char*, 3> names{"Once", "Loop", "PingPong"};
};
template <> struct EnumNames<TweenEase> {
    static constexpr std::array<const char*, 3> names{"Linear", "InOutSine", "OutQuad"};
};

class Tween final : public Component {
public:
    TweenKind kind = TweenKind::Scale;
    // Scale: the object's local scale. Move: the RectTransform's anchoredPosition (x, y, reference
    // pixels). Fade: alpha in x, 0..1.
    Vec3 from{1, 1, 1};
    Vec3 to{1.15f, 1.15f, 1};
    float duration = 0.6f;        // s from `from` to `to`, > 0
    float delay = 0;              // s before the first move
    TweenLoop loop = TweenLoop::PingPong;
    TweenEase ease = TweenEase::InOutSine;
    bool unscaledTime = false;    // true: real time (moves on at time scale 0)
    bool playOnEnable = true;     // starts over each time it is switched on

    void Play();   // from `from`, after `delay`
    void Stop();   // stands still where it is
    bool playing() const { return playing_; }
    float elapsed() const { return elapsed_; }  // s since Play, delay included

    // The eased position 0..1 along from..to after t seconds of play (delay excluded).
    float progressAt(float t) const;

    void OnEnable() override;
    // A tween switched off leaves its widget at rest (`from`), not caught halfway.
    void OnDisable() override;
    void Update() override;

    static void describe(Describe<Tween>& d) {
        d.field<&Tween::kind>("kind");
        d.field<&Tween::from>("from");
        d.field<&Tween::to>("to");
        d.field<&Tween::duration>("duration");
        d.field<&Tween::delay>("delay");
        d.field<&Tween::loop>("loop");
        d.field<&Tween::ease>("ease");
        d.field<&Tween::unscaledTime>("unscaledTime");
        d.field<&Tween::playOnEnable>("playOnEnable");
        d.handler<&Tween::Play>("Play");
        d.handler<&Tween::Stop>("Stop");
    }

private:
    void apply(float p);  // p: 0 at `from`, 1 at `to`

    float elapsed_ = 0;
    bool playing_ = false;
};

}  // namespace rt
