// Delayed calls and routines against the scaled and unscaled clocks.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/component.h"
#include "engine/core/time.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::TestApp;

namespace {

// Empty on purpose: delayed calls and routines are started on a component and end with it, so the
// tests need one to own them.
struct Host : Component {};

struct ScaleCase {
    float timeScale;
    double realSeconds;
    int expectedOnce;       // Invoke(1 s) fired?
    int expectedRepeating;  // InvokeRepeating(first 0.5 s, every 0.5 s)
};

class DelayedCallsAtScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(DelayedCallsAtScale, FollowTheGameClock) {
    const ScaleCase c = GetParam();
    TestApp t;
    auto* h = t.scene().CreateObject("host")->AddComponent<Host>();
    int once = 0, repeating = 0;
    Time::timeScale = c.timeScale;
    h->Invoke(
        "once", [&] { ++once; }, 1.0f);
    h->InvokeRepeating(
        "tick", [&] { ++repeating; }, 0.5f, 0.5f);
    t.Seconds(c.realSeconds);
    EXPECT_EQ(once, c.expectedOnce);
    EXPECT_EQ(repeating, c.expectedRepeating);
    // A one-shot call is forgotten once it has fired, so it is pending exactly when it was not
    // expected to fire; a repeating call stays pending until it is cancelled.
    EXPECT_EQ(h->IsInvoking("once"), c.expectedOnce == 0);
    EXPECT_TRUE(h->IsInvoking("tick"));
}

INSTANTIATE_TEST_SUITE_P(Scales, DelayedCallsAtScale,
                         ::testing::Values(ScaleCase{0.0f, 5.0, 0, 0},
                                           // 2.1 s of game time: 0.5, 1.0, 1.5, 2.0
                                           ScaleCase{1.0f, 2.1, 1, 4},
                                           // 2 x 1.05 s = 2.1 s of game time
                                           ScaleCase{2.0f, 1.05, 1, 4}));

TEST(DelayedCalls, FireInDueOrderTiesInCreationOrderAndCanCancelThemselves) {
    TestApp t;
    auto* h = t.scene().CreateObject("host")->AddComponent<Host>();
    std::vector<int> order;
    h->Invoke([&] { order.push_back(2); }, 0.2f);
    h->Invoke([&] { order.push_back(1); }, 0.1f);
    // Due at the same time as the first call above, so only creation order puts 2 before 3.
    h->Invoke([&] { order.push_back(3); }, 0.2f);
    int ticks = 0;
    h->InvokeRepeating(
        "self",
        [&] {
            // Cancels the call from inside its own callback, at the ticks for 0, 0.1 and 0.2 s.
            // The rest of the second would bring several more ticks if the cancel did not hold.
            if (++ticks == 3) h->CancelInvoke("self");
        },
        0.0f, 0.1f);
    t.Seconds(1.0);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ticks, 3);
}

TEST(DelayedCalls, CatchUpAfterALongFrameButDieWithTheirComponent) {
    TestApp t;
    auto* h = t.scene().CreateObject("host")->AddComponent<Host>();
    int ticks = 0;
    h->InvokeRepeating(
        "tick", [&] { ++ticks; }, 0.02f, 0.02f);
    // Ticks fall due at 0.02, 0.04, 0.06, 0.08 and 0.1 s. A longer step would not add more, since
    // the game step is capped at 0.1 s.
    t.backend->SetStep(0.1f);  // one long frame: five ticks due
    t.Frames(1);
    EXPECT_EQ(ticks, 5);
    t.backend->SetStep(1.0f / 60.0f);
    Destroy(h);
    t.Frames(1);  // still there during the frame of the destroy
    int atDestroy = ticks;
    t.Frames(10);
    EXPECT_EQ(ticks, atDestroy);
    // The call must be gone from the scheduler, not merely skipped when it comes due.
    EXPECT_EQ(t.scene().scheduler().pendingInvokeCount(), 0u);
}

TEST(Clock, GameStepIsCapped) {
    TestApp t;
    t.backend->SetStep(0.5f);
    double before = Time::time;
    t.Frames(1);
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.1f);
    EXPECT_NEAR(Time::time - before, 0.1, 1e-6);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 0.5f);
}

std::vector<std::string> g_steps;

// Waits half a second on the real clock, then half a second on the game clock. The pointer is
// written after the last wait, so its target must outlive the routine.
Routine Countdown(int* done) {
    g_steps.push_back("begin");
    co_await WaitRealSeconds(0.5f);
    g_steps.push_back("real");
    co_await WaitSeconds(0.5f);
    g_steps.push_back("scaled");
    *done = 1;
}

// Awaiting another routine resumes this one only after that routine has finished, so "outer end"
// comes after "scaled".
Routine Outer(int* done) {
    co_await NextFrame();
    co_await Countdown(done);
    g_steps.push_back("outer end");
}

TEST(Routines, RealWaitsRunDuringAPauseScaledWaitsDoNot) {
    g_steps.clear();
    TestApp t;
    auto* h = t.scene().CreateObject("host")->AddComponent<Host>();
    int done = 0;
    Time::timeScale = 0;
    h->StartCoroutine(Outer(&done));
    // Outer has already run to its NextFrame here, and it logs nothing before that point.
    EXPECT_TRUE(g_steps.empty()) << "runs up to its first wait at once";
    // One real second covers the real wait. The scaled wait that follows then makes no progress,
    // because game time stands still at scale 0.
    t.Seconds(1.0);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"begin", "real"}));
    Time::timeScale = 1;
    t.Seconds(0.6);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(g_steps.back(), "outer end");
}

Routine Forever(int* count) {
    for (;;) {
        ++*count;
        co_await NextFrame();
    }
}

TEST(Routines, KeepRunningWhenDisabledStopWhenDeactivatedOrDestroyed) {
    TestApp t;
    GameObject* g = t.scene().CreateObject("host");
    auto* h = g->AddComponent<Host>();
    int count = 0;
    h->StartCoroutine(Forever(&count));
    h->SetEnabled(false);
    t.Frames(3);
    // One count when the routine starts, which happens inside StartCoroutine, and one for each of
    // the three frames.
    EXPECT_EQ(count, 4);
    g->SetActive(false);
    t.Frames(3);
    EXPECT_EQ(count, 4);
    g->SetActive(true);
    // The deactivation ended the first routine for good, and activating the object does not bring
    // it back. Only the new one counts: 5 as it starts, 6 in the frame of the destroy.
    h->StartCoroutine(Forever(&count));
    Destroy(g);
    t.Frames(3);
    EXPECT_EQ(count, 6) << "resumed once more in the frame of the destroy, then gone";
    EXPECT_EQ(t.scene().scheduler().routineCount(), 0u);
}

}  // namespace
