/*
 * Plays Sequences on a hand-stepped clock and checks where their parts land, when callbacks fire
 * and when the handle goes dead. Probes record a part's value and the time it was first set, while
 * callbacks add to a log or a counter, so a test can compare both with the expected timeline.
 * Tests build the whole sequence before the first Run, because parts are refused once it has
 * started.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/tween/sequence.h"
#include "engine/tween/transform_tweens.h"
#include "tween_fixture.h"

using namespace engine;
using tween_testing::TweenTest;

namespace {

// A value that remembers when a tween first set it.
struct Probe {
    float value = 0;
    // The clock starts at 0, so a negative value can only mean that the setter has not run yet.
    double firstSet = -1;
    // Both lambdas point at this Probe, so it must outlive the tween. With an end of 1 the linear
    // ease makes the value equal to the fraction of the duration played.
    Tween To(float end, float duration) {
        return Tween::To<float>([this] { return value; },
                                [this](const float& v) {
                                    if (firstSet < 0) firstSet = Time::time;
                                    value = v;
                                },
                                end, duration)
            .SetEase(Ease::Linear);
    }
};

class SequenceTest : public TweenTest {
  protected:
    // Time::time is static and would carry over from an earlier test; the expected times count
    // from zero.
    void SetUp() override { Time::time = 0; }
    std::function<void()> Log(std::string what) {
        return [this, what] { log.push_back(what + "@" + std::to_string(Time::time)); };
    }
    std::vector<std::string> log;
};

TEST_F(SequenceTest, AppendJoinInsertIntervalsAndCallbacksPlaceEachPart) {
    Probe a, b, c, d;
    Sequence s = Sequence::Create();
    s.Append(a.To(1, 1))                   // 0.5 .. 1.5 once the prepend below shifts it
        .Join(b.To(1, 0.5f))               // 0.5 .. 1.0
        .AppendInterval(0.5f)              // the sequence now ends at 1.5 (2.0 shifted)
        .Append(c.To(1, 1))                // 2.0 .. 3.0
        .Insert(0.25f, d.To(1, 0.5f))      // 0.75 .. 1.25
        .InsertCallback(1.25f, Log("cb"))  // 1.75
        .AppendCallback(Log("end"))        // 3.0
        .PrependInterval(0.5f)
        .OnComplete(Log("complete"));
    // Before the prepend a ends at 1, the interval reaches 1.5 and c ends at 2.5. The prepended
    // 0.5 shifts every part and callback, inserted ones included.
    EXPECT_FLOAT_EQ(s.Duration(), 3.0f);

    Run(1.0);
    EXPECT_FLOAT_EQ(a.value, 0.5f);
    EXPECT_FLOAT_EQ(b.value, 1.0f);
    EXPECT_FLOAT_EQ(d.value, 0.5f);
    EXPECT_LT(c.firstSet, 0) << "not reached yet";
    Run(1.5);
    EXPECT_FLOAT_EQ(a.value, 1.0f);
    EXPECT_FLOAT_EQ(c.value, 0.5f);
    Run(1.0);
    // Exact equality works because each start is a multiple of the 1/16 s step. It also shows that
    // a part is first set in the step that lands on its start, not in the one after.
    EXPECT_DOUBLE_EQ(a.firstSet, 0.5);
    EXPECT_DOUBLE_EQ(b.firstSet, 0.5);
    EXPECT_DOUBLE_EQ(d.firstSet, 0.75);
    EXPECT_DOUBLE_EQ(c.firstSet, 2.0);
    EXPECT_FLOAT_EQ(c.value, 1.0f);
    // At 3.0 the callback on the timeline comes before the sequence's own OnComplete.
    EXPECT_EQ(log,
              (std::vector<std::string>{"cb@" + std::to_string(1.75), "end@" + std::to_string(3.0),
                                        "complete@" + std::to_string(3.0)}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, GotoSetsEveryPartWithoutFiringCallbacks) {
    Probe a, b;
    Sequence s = Sequence::Create();
    s.Append(a.To(1, 1)).AppendCallback(Log("mid")).Append(b.To(1, 1)).Pause();
    // On the timeline a fills 0..1, "mid" sits at 1 and b fills 1..2, so 1.5 passes the callback
    // and lands halfway through b.
    s.Goto(1.5f);
    EXPECT_FLOAT_EQ(a.value, 1.0f);
    EXPECT_FLOAT_EQ(b.value, 0.5f);
    s.Goto(0.25f);
    EXPECT_FLOAT_EQ(a.value, 0.25f);
    EXPECT_FLOAT_EQ(b.value, 0.0f) << "parts gone back over return to their start";
    EXPECT_TRUE(log.empty());
}

TEST_F(SequenceTest, LoopsReplayTheTimelineAndItsCallbacks) {
    struct Case {
        LoopType type;
        double at;
        float value;
        std::vector<std::string> calls;  // callbacks fired by then
    };
    // A restart loop jumps back without passing the callbacks on the way; a yoyo loop passes
    // them backwards.
    const Case cases[] = {
        {LoopType::Restart, 1.25, 0.25f, {"start", "mid", "end", "start"}},
        {LoopType::Yoyo, 1.25, 0.75f, {"start", "mid", "end"}},
        {LoopType::Yoyo, 2.0, 0.0f, {"start", "mid", "end", "mid", "start"}},
        {LoopType::Restart, 2.0, 1.0f, {"start", "mid", "end", "start", "mid", "end"}},
    };
    // One pass lasts 1 s. At 1.25 the second pass is 0.25 in, which gives 0.25 on a restart and 1
    // - 0.25 = 0.75 on a yoyo. The yoyo's turn at 1.0 fires "end" once, not once for each
    // direction.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.at);
        Probe a;
        std::vector<std::string> calls;
        Sequence s = Sequence::Create();
        s.AppendCallback([&] { calls.push_back("start"); })
            .Append(a.To(1, 1))
            .InsertCallback(0.5f, [&] { calls.push_back("mid"); })
            .AppendCallback([&] { calls.push_back("end"); })
            .SetLoops(2, c.type);
        Run(c.at);
        EXPECT_FLOAT_EQ(a.value, c.value);
        EXPECT_EQ(calls, c.calls);
        // The cases sampled at 1.25 are still running, and their lambdas refer to locals of this
        // iteration; without the Kill the next Run would call them.
        s.Kill();
    }
}

TEST_F(SequenceTest, KeptPausedSequenceOfRelativeMovesReplaysFromItsOriginalPlace) {
    // Built once and replayed: moves relative to where the object was when first played.
    GameObject* text = app.scene().CreateObject("fine");
    text->transform()->SetPosition(Vector3(0, 0, 1));
    bool shown = false;
    Sequence s = Sequence::Create();
    s.Insert(0, DOMoveZ(text->transform(), 2, 2).SetRelative())
        .Insert(0, DOMoveY(text->transform(), 1, 2).SetRelative().SetEase(Ease::OutCubic))
        .OnPlay([&] { shown = true; })
        .OnComplete([&] { shown = false; })
        .SetAutoKill(false)
        .Pause();
    // Paused from the start, so neither OnPlay nor the moves may show after a second of running.
    Run(1);
    EXPECT_FALSE(shown);
    EXPECT_EQ(text->transform()->position(), Vector3(0, 0, 1));
    s.Play();
    Run(1);
    EXPECT_TRUE(shown);
    EXPECT_FLOAT_EQ(text->transform()->position().y, 0.875f);  // OutCubic(0.5)
    Run(1);
    EXPECT_FALSE(shown);
    EXPECT_EQ(text->transform()->position(), Vector3(0, 1, 3));
    // The object goes back at once, before any step. The start values of the first play are kept:
    // taking them afresh from (0, 1, 3) would end the replay at (0, 2, 5).
    s.Restart();
    EXPECT_EQ(text->transform()->position(), Vector3(0, 0, 1));
    Run(2);
    EXPECT_EQ(text->transform()->position(), Vector3(0, 1, 3));
}

TEST_F(SequenceTest, APartWhoseTargetIsDestroyedKillsTheSequenceQuietly) {
    GameObject* g = app.scene().CreateObject("g");
    int calls = 0;
    Sequence s = Sequence::Create();
    // Both callbacks share one counter, so zero proves that neither the timeline nor OnComplete
    // fired.
    s.Append(DOMoveX(g->transform(), 5, 1)).AppendCallback([&] { ++calls; }).OnComplete([&] {
        ++calls;
    });
    app.Frames(5);
    Destroy(g);
    app.Frames(120);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, PartsAreTakenOnlyBeforeTheStartAndOnlyOnce) {
    Probe a, b, c;
    Tween ta = a.To(1, 1);
    Sequence first = Sequence::Create();
    Sequence second = Sequence::Create();
    first.Append(ta);
    second.Append(ta).Append(b.To(1, 1));  // ta already belongs to first
    // Only b counts here, as the refused ta adds no length.
    EXPECT_FLOAT_EQ(second.Duration(), 1.0f);
    ta.Pause();  // a part ignores its own controls
    Run(0.5);
    EXPECT_FLOAT_EQ(a.value, 0.5f);
    Tween tc = c.To(1, 1);
    first.Append(tc);  // too late: first has started, so c runs on its own
    EXPECT_FLOAT_EQ(first.Duration(), 1.0f);
    // This brings first to its end at 1.0, while c, running alone since 0.5, is halfway.
    Run(0.5);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(ta.IsActive()) << "parts die with their sequence";
    EXPECT_TRUE(tc.IsPlaying());
    EXPECT_FLOAT_EQ(c.value, 0.5f);
}

TEST_F(SequenceTest, NestedSequenceAndInfiniteLoopsInsideCountOnce) {
    Probe a, b;
    int inner = 0;
    Sequence in = Sequence::Create();
    in.Append(a.To(1, 0.5f)).AppendCallback([&] { ++inner; });
    Sequence out = Sequence::Create();
    // An endless part would leave the sequence without an end, so it is taken as a single pass:
    // 0.5 for the nested sequence plus 1 for b.
    out.Append(in).Append(b.To(1, 1).SetLoops(-1));
    EXPECT_FLOAT_EQ(out.Duration(), 1.5f);
    Run(1.5);
    EXPECT_EQ(inner, 1);
    EXPECT_FLOAT_EQ(a.value, 1.0f);
    EXPECT_FLOAT_EQ(b.value, 1.0f);
    EXPECT_FALSE(out.IsActive());
}

}  // namespace
