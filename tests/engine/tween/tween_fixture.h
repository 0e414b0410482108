#pragma once
// A headless scene whose tweens the test advances by hand, in steps of 1/16 s: exact in binary,
// so that times like 0.25 s or 1.5 s are hit exactly.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/time.h"
#include "engine/tween/tween_manager.h"
#include "support/test_app.h"

namespace tween_testing {

class TweenTest : public ::testing::Test {
  protected:
    static constexpr float kStep = 0.0625f;

    engine::TweenManager& tweens() { return app.scene().Service<engine::TweenManager>(); }
    void Run(double seconds) {
        long n = std::lround(seconds / kStep);
        for (long i = 0; i < n; ++i) {
            engine::Time::Advance(kStep);
            tweens().Update();
        }
    }

    testing_support::TestApp app;
};

}  // namespace tween_testing
