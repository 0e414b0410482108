/*
 * Steps both clocks from one measured frame time, scaling before the cap.
 */
#include "engine/core/time.h"

#include <algorithm>

namespace engine {

void Time::Advance(float dt) {
    dt = std::max(0.0f, dt);
    unscaledDeltaTime = dt;
    unscaledTime += dt;
    // At timeScale 2, a 0.08 s frame gives 0.16, cut to 0.1.
    deltaTime = std::min(dt * std::max(0.0f, timeScale), maximumDeltaTime);
    time += deltaTime;
    ++frameCount;
}

void Time::Skip(double seconds) {
    if (seconds > 0) unscaledTime += seconds;
}

void Time::Reset() {
    time = unscaledTime = 0;
    deltaTime = unscaledDeltaTime = 0;
    timeScale = 1;
    frameCount = 0;
}

}  // namespace engine
