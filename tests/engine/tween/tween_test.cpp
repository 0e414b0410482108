/*
 * Exercises single Tweens: how values follow ease, delay, loops and seeks, when callbacks fire,
 * and how a tween ends by completing, by Kill, or with its target or scene. Tests that call Run
 * move the clock and the tween manager in 1/16 s steps, so expected values can be worked out by
 * hand. Where an object is destroyed or a scene loaded, app.Frames is used so that whole frames
 * pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "tween_fixture.h"

using namespace engine;
using tween_testing::TweenTest;

namespace {

// The lambdas refer to the caller's x, which must outlive the tween. No ease is set, so callers
// get the default OutQuad unless they ask for another.
Tween FloatTo(float& x, float end, float duration) {
    return Tween::To<float>([&x] { return x; }, [&x](const float& v) { x = v; }, end, duration);
}

TEST_F(TweenTest, FloatFollowsTheDefaultOutQuadAndCompletesOnce) {
    float x = 0;
    int completed = 0;
    Tween tw = FloatTo(x, 10, 1).OnComplete([&] { ++completed; });
    Run(0.5);
    EXPECT_FLOAT_EQ(x, 7.5f);  // OutQuad(0.5) = 0.75
    EXPECT_TRUE(tw.IsPlaying());
    Run(0.5);
    EXPECT_FLOAT_EQ(x, 10.0f);
    EXPECT_EQ(completed, 1);
    // A further second shows that completion is not reported again.
    Run(1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tw.IsActive()) << "auto-killed when complete";
    EXPECT_EQ(tweens().liveCount(), 0u);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsTakenWhenTheDelayEnds) {
    float x = 0;
    FloatTo(x, 10, 1).SetDelay(0.5f).SetEase(Ease::Linear);
    Run(0.25);
    x = 4;  // changed during the delay: the tween starts from here
    Run(0.25);
    EXPECT_FLOAT_EQ(x, 4.0f);
    // The value was read as 4 when the delay ended at 0.5 s, so halfway is 4 + 6 * 0.5 = 7 and not
    // 5.
    Run(0.5);
    EXPECT_FLOAT_EQ(x, 7.0f);
    Run(0.5);
    EXPECT_FLOAT_EQ(x, 10.0f);
}

TEST_F(TweenTest, LoopsRestartOrYoyo) {
    struct Case {
        LoopType type;
        int loops;
        // Times must ascend, since the loop below runs only the difference from the sample before.
        std::vector<std::pair<double, float>> samples;  // time since start, value
        int stepCompletes;
        bool completes;
    };
    // Odd yoyo passes run forwards and even ones backwards: at 1.75 the second pass is 0.75 in, so
    // the value is 10 - 7.5 = 2.5. A finished restart loop stays on its end value, 10 at 2.0, and
    // does not jump back to 0.
    const Case cases[] = {
        {LoopType::Restart, 2, {{0.25, 2.5f}, {1.25, 2.5f}, {2.0, 10.0f}}, 2, true},
        {LoopType::Yoyo, 2, {{0.25, 2.5f}, {1.25, 7.5f}, {2.0, 0.0f}}, 2, true},
        {LoopType::Yoyo, 3, {{1.75, 2.5f}, {2.5, 5.0f}, {3.0, 10.0f}}, 3, true},
        {LoopType::Restart, -1, {{0.5, 5.0f}, {10.25, 2.5f}}, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "loops " << c.loops << " yoyo " << (c.type == LoopType::Yoyo));
        float x = 0;
        int steps = 0, completes = 0;
        Tween tw = FloatTo(x, 10, 1)
                       .SetEase(Ease::Linear)
                       .SetLoops(c.loops, c.type)
                       .OnStepComplete([&] { ++steps; })
                       .OnComplete([&] { ++completes; });
        double now = 0;
        for (auto [at, value] : c.samples) {
            Run(at - now);
            now = at;
            EXPECT_NEAR(x, value, 1e-4f) << "at " << at;
        }
        // The finite cases get a chance to fire a callback too often. The endless one reaches
        // 10.3125 s, still inside its eleventh pass, so its count stays at 10.
        Run(1.0 / 16);  // past the end
        EXPECT_EQ(steps, c.stepCompletes);
        EXPECT_EQ(completes, c.completes ? 1 : 0);
        // The endless tween would otherwise go on writing to x and the counters after this
        // iteration's locals are gone.
        tw.Kill();
    }
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    float x = 3;
    FloatTo(x, 4, 1).SetRelative().SetEase(Ease::Linear).SetDelay(0.25f);
    x = 5;  // start taken after the delay
    // The delay of 0.25 plus the full duration of 1; the end is 5 + 4 = 9, not the absolute 4.
    Run(1.25);
    EXPECT_FLOAT_EQ(x, 9.0f);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameClockIsStopped) {
    float scaled = 0, real = 0;
    FloatTo(scaled, 1, 0.5f);
    Tween tw = FloatTo(real, 1, 0.5f).SetUpdate(true);
    Time::timeScale = 0;
    // With timeScale at 0 only tweens on unscaled time move. One second is twice the duration, so
    // the unscaled one also completes and is killed.
    Run(1);
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(real, 1.0f);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, GotoShowsThatTimeAndPlaysOnlyWhenAsked) {
    float x = 0;
    int completed = 0;
    Tween tw = FloatTo(x, 10, 2).SetEase(Ease::Linear).SetDelay(5).OnComplete([&] { ++completed; });
    tw.Goto(0.5f);
    EXPECT_FLOAT_EQ(x, 2.5f) << "Goto skips the delay";
    Run(1);
    EXPECT_FLOAT_EQ(x, 2.5f) << "paused after Goto";
    // Plays on from 1.0 of 2 s, so half a second later it is at 1.5 s, which is 7.5.
    tw.Goto(1.0f, true);
    Run(0.5);
    EXPECT_FLOAT_EQ(x, 7.5f);
    tw.Goto(1.5f);
    // The Goto before this left the tween paused, so completing does not depend on it playing.
    tw.Goto(7.0f);  // past the end: completes
    EXPECT_FLOAT_EQ(x, 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, ChangeEndValueRunsAgainFromTheStartOrFromWhereItIs) {
    for (bool snap : {false, true}) {
        SCOPED_TRACE(snap ? "snap" : "keep start");
        float x = 0;
        Tween tw = FloatTo(x, 10, 1).SetEase(Ease::Linear);
        Run(0.5);
        ASSERT_FLOAT_EQ(x, 5.0f);
        EXPECT_TRUE(tw.ChangeEndValue(20.0f, snap));
        // Changing the end rewinds the tween at once. Without snap it runs again from the original
        // 0, with snap from the current 5, so half a second later it shows 0 + 20 * 0.5 = 10 or 5
        // + 15 * 0.5 = 12.5.
        EXPECT_FLOAT_EQ(x, snap ? 5.0f : 0.0f);
        Run(0.5);
        EXPECT_FLOAT_EQ(x, snap ? 12.5f : 10.0f);
        Run(0.5);
        EXPECT_FLOAT_EQ(x, 20.0f);
        // The tween has completed and been auto-killed by now, so its handle is dead; the wrong
        // type on a live tween is tried below.
        EXPECT_FALSE(tw.ChangeEndValue(Vector3(1)));
    }
    float y = 0;
    Tween tw = FloatTo(y, 1, 1).SetEase(Ease::Linear);
    EXPECT_FALSE(tw.ChangeEndValue(Vector3(1))) << "wrong value type";
    EXPECT_TRUE(tw.ChangeEndValue(4.0f, 2.0f, false)) << "before it started";
    Run(1);
    // The second argument replaced the duration: 1 s of 2 s towards 4 gives 2, where the old
    // duration would have given 4.
    EXPECT_FLOAT_EQ(y, 2.0f);
}

TEST_F(TweenTest, PausedAtCreationKeptAfterCompletionAndRestarted) {
    float x = 0;
    int plays = 0, completes = 0;
    Tween tw = FloatTo(x, 1, 0.5f)
                   .SetEase(Ease::Linear)
                   .SetAutoKill(false)
                   .OnPlay([&] { ++plays; })
                   .OnComplete([&] { ++completes; })
                   .Pause();
    Run(1);
    EXPECT_EQ(plays, 0);
    EXPECT_FLOAT_EQ(x, 0.0f);
    tw.Play();
    Run(1);
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(tw.IsActive());
    EXPECT_TRUE(tw.IsComplete());
    tw.Play();  // a complete tween needs Restart
    EXPECT_FALSE(tw.IsPlaying());

    tw.Restart();
    // Restart writes the start value straight away, without waiting for a step.
    EXPECT_FLOAT_EQ(x, 0.0f);
    Run(0.25);
    EXPECT_FLOAT_EQ(x, 0.5f);
    tw.Pause();
    Run(1);
    EXPECT_FLOAT_EQ(x, 0.5f);
    tw.Play();
    // The three are the first Play, the Restart and this resume; the Play on the completed tween
    // added none.
    EXPECT_EQ(plays, 3) << "each Restart and each resume after Pause";
    Run(1);
    EXPECT_EQ(completes, 2);
}

TEST_F(TweenTest, KillStopsItWithOrWithoutCompletingAndTheHandleStaysSafe) {
    float a = 0, b = 0;
    int completes = 0;
    Tween ta = FloatTo(a, 1, 1).OnComplete([&] { ++completes; });
    Tween tb = FloatTo(b, 1, 1).OnComplete([&] { ++completes; });
    Run(0.25);
    float aThen = a;
    ta.Kill();
    // Passing true jumps to the end value and fires OnComplete before the tween dies, while the
    // plain Kill above leaves the value where it was and stays silent.
    tb.Kill(true);
    EXPECT_EQ(completes, 1);
    EXPECT_FLOAT_EQ(b, 1.0f);
    Run(1);
    EXPECT_FLOAT_EQ(a, aThen);
    // Every call on a dead handle does nothing.
    ta.Restart().Goto(0.5f).Play().SetLoops(3).OnComplete([&] { ++completes; });
    ta.Kill(true);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(ta.ChangeEndValue(3.0f));
    Run(1);
    EXPECT_FLOAT_EQ(a, aThen);
    EXPECT_EQ(completes, 1);
    // A default-constructed handle never had a tween and must take the same calls as a dead one.
    Tween empty;
    empty.Play().Kill();
    EXPECT_FALSE(empty);
}

TEST_F(TweenTest, KillTweensOfKillsOnlyThatTargetsTweens) {
    GameObject* g = app.scene().CreateObject("g");
    GameObject* h = app.scene().CreateObject("h");
    int completes = 0;
    DOMove(g->transform(), Vector3(5, 0, 0), 1).OnComplete([&] { ++completes; });
    DOScale(g->transform(), 2.0f, 1).OnComplete([&] { ++completes; });
    Tween other = DOMove(h->transform(), Vector3(1, 0, 0), 1);
    // The tweens are aimed at the transform, so that is what is passed. The return value counts
    // the tweens killed, and true completes each of them first.
    EXPECT_EQ(KillTweensOf(g->transform(), true), 2);
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(g->transform()->position(), Vector3(5, 0, 0));
    EXPECT_EQ(g->transform()->localScale(), Vector3(2));
    EXPECT_TRUE(other.IsActive());
    EXPECT_EQ(KillTweensOf(g), 0);
}

TEST_F(TweenTest, TargetDestroyedMidwayDiesQuietly) {
    GameObject* g = app.scene().CreateObject("mover");
    int completes = 0, updates = 0;
    Tween tw =
        DOMove(g->transform(), Vector3(10, 0, 0), 1).OnComplete([&] { ++completes; }).OnUpdate([&] {
            ++updates;
        });
    app.Frames(10);
    ASSERT_GT(updates, 0);
    Destroy(g);
    app.Frames(1);  // destroyed at the end of this frame
    // Read only after the frame that destroys the object, because the tween may still update
    // during that frame.
    int updatesAtDeath = updates;
    app.Frames(120);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(updates, updatesAtDeath);
    EXPECT_FALSE(tw.IsActive());
    tw.Restart().Complete();  // still safe
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(tweens().liveCount(), 0u);
}

TEST_F(TweenTest, TweensMadeInACallbackStartOnTheNextFrame) {
    float x = 0, y = 0;
    FloatTo(x, 1, 0.25f).OnComplete([&] { FloatTo(y, 1, 0.25f).SetEase(Ease::Linear); });
    // The first tween completes in the last of these steps, so the second is created while the
    // manager is updating.
    Run(0.25);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(y, 0.0f) << "not stepped in the frame it was made in";
    // One step is a quarter of the 0.25 s duration.
    Run(1.0 / 16);
    EXPECT_FLOAT_EQ(y, 0.25f);
}

TEST_F(TweenTest, TweensDieWithTheirScene) {
    float x = 0;
    // At 10 s long it is nowhere near its end after half a second, so completion is not what kills
    // it.
    Tween tw = FloatTo(x, 1, 10);
    Run(0.5);
    SceneManager::LoadScene("Test");
    app.Frames(2);
    EXPECT_FALSE(tw.IsActive());
    float before = x;
    app.Frames(30);
    EXPECT_FLOAT_EQ(x, before);
}

TEST_F(TweenTest, RotationsTurnTheShortWayUnlessToldOtherwise) {
    GameObject* g = app.scene().CreateObject("r");
    g->transform()->SetEulerAngles(Vector3(0, 350, 0));
    DORotate(g->transform(), Vector3(0, 10, 0), 1).SetEase(Ease::Linear);
    Run(0.5);
    // From 350 to 10 the short way is 20 degrees through 0, with its middle at 0; the long way
    // would be at 180. DeltaAngle makes a reading just under 360 count as close to 0.
    EXPECT_NEAR(DeltaAngle(g->transform()->eulerAngles().y, 0), 0, 1e-3f);

    GameObject* s = app.scene().CreateObject("spinner");
    // A turn of 360 ends in the orientation it began with, so the short way would not move at all.
    // This mode turns through the whole angle, giving 90 after a quarter.
    DOLocalRotate(s->transform(), Vector3(0, 360, 0), 1, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear);
    Run(0.25);
    EXPECT_NEAR(s->transform()->localEulerAngles().y, 90, 1e-3f);
    Run(0.5);
    EXPECT_NEAR(s->transform()->localEulerAngles().y, 270, 1e-3f);
}

TEST_F(TweenTest, ColourAndAlphaThroughGetterAndSetter) {
    Color c = Color::Black();
    Tween::To<Color>([&] { return c; }, [&](const Color& v) { c = v; }, Color(1, 0.5f, 0, 0), 1)
        .SetEase(Ease::Linear);
    Color d = Color::White();
    Tween::ToAlpha([&] { return d; }, [&](const Color& v) { d = v; }, 0.0f, 1)
        .SetEase(Ease::Linear);
    Run(0.5);
    EXPECT_EQ(c, Color(0.5f, 0.25f, 0, 0.5f));
    // ToAlpha leaves the colour channels at white and moves only the alpha.
    EXPECT_EQ(d, Color(1, 1, 1, 0.5f));
}

TEST_F(TweenTest, ShakeIsReproducibleStaysWithinStrengthAndEndsWhereItStarted) {
    auto shake = [&](uint64_t seed) {
        // Seeding before the shake is made lets two calls with the same seed give the same path.
        Random::InitState(seed);
        GameObject* g = app.scene().CreateObject("cam");
        g->transform()->SetLocalPosition(Vector3(1, 2, 3));
        DOShakePosition(g->transform(), 1, 0.5f, 10, 90, true);
        std::vector<Vector3> path;
        float maxOffset = 0;
        // Sixteen steps make up the full 1 s, so the last sample is the end of the shake.
        for (int i = 0; i < 16; ++i) {
            Run(1.0 / 16);
            Vector3 p = g->transform()->localPosition();
            path.push_back(p);
            maxOffset = std::max(maxOffset, glm::length(p - Vector3(1, 2, 3)));
        }
        EXPECT_GT(maxOffset, 0.1f);
        // The strength of 0.5 bounds each axis by itself, so the offset can reach the corner of
        // that cube, 0.5 * sqrt(3) or about 0.866.
        EXPECT_LE(maxOffset, 0.5f * std::sqrt(3.0f) + 1e-4f);
        EXPECT_EQ(path.back(), Vector3(1, 2, 3));
        return path;
    };
    EXPECT_EQ(shake(7), shake(7));
    EXPECT_NE(shake(7), shake(8));
}

}  // namespace
