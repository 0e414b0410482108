#pragma once
// The easing curves of tweens: Penner's set.
//
// EaseValue maps the linear progress t of one loop (0 at its start, 1 at its end) to the eased
// progress. Every curve gives 0 at t = 0 and 1 at t = 1; the Back curves overshoot in between
// (by the usual 1.70158), so a tween eased with them briefly goes past its end (or its start).

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuint,
    OutQuint,
    InOutQuint,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
};

// Eased progress for t in [0, 1]; t outside is clamped.
float EaseValue(Ease ease, float t);

}  // namespace engine
