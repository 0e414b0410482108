/*
 * Computes eased progress with one closed formula per curve and no state. The Out curves are their
 * In curves turned half round, using u = t - 1. The InOut curves join a half-size In and a
 * half-size Out at t = 0.5.
 */
#include "engine/tween/easing.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Makes the single-sided curves overshoot by about 10%.
constexpr float kBack = 1.70158f;
// The in-out Back curve scales the overshoot so that each half overshoots as much as the
// single-sided curves do.
constexpr float kBackInOut = kBack * 1.525f;
}  // namespace

float EaseValue(Ease ease, float t) {
    // The Circ curves also rely on this: past 1, their square roots would get a negative argument.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            // Over the second half u runs from -1 to 0. At t = 0.75, u = -0.5 and the result is
            // 0.9375.
            float u = 2 * t - 2;
            return 0.5f * u * u * u + 1;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = t - 1;
            return u * u * u * u * u + 1;
        }
        case Ease::InOutQuint: {
            // Half of (2t) to the fifth, hence the 16; both halves meet at 0.5.
            if (t < 0.5f) return 16 * t * t * t * t * t;
            float u = 2 * t - 2;
            return 0.5f * u * u * u * u * u + 1;
        }
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: {
            float u = t - 1;
            return std::sqrt(1 - u * u);
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) return 0.5f * (1 - std::sqrt(1 - 4 * t * t));
            float u = 2 * t - 2;
            return 0.5f * (std::sqrt(1 - u * u) + 1);
        }
        case Ease::InBack:
            // The bracket is negative for small t, which makes the dip: t = 0.5 gives about
            // -0.088.
            return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            float u = t - 1;
            // Mirrors InBack, so t = 0.5 gives about 1.088.
            return u * u * ((kBack + 1) * u + kBack) + 1;
        }
        case Ease::InOutBack: {
            float u = 2 * t;
            if (u < 1) return 0.5f * (u * u * ((kBackInOut + 1) * u - kBackInOut));
            // Shifts the second half from 1..2 to -1..0, so that it ends exactly at 1.
            u -= 2;
            return 0.5f * (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2);
        }
    }
    // Reached only by a value that is none of the enumerators; it is treated as linear.
    return t;
}

}  // namespace engine
