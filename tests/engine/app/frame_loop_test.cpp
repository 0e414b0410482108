// The loop's decisions, headless: which frames draw, when it lets the backend wait, and how the
// waited time reaches the clocks.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/app/headless_backend.h"
#include "engine/app/recording.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/render/ui_draw_list.h"
#include "engine/tween/tween.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::TempDir;
using testing_support::TestApp;

namespace {

// A headless backend that "waits" as long as it is allowed to, at once: the next frame gets
// the whole wait as idle time, as a window's backend would report it.
class WaitingBackend : public HeadlessBackend {
  public:
    void EndFrame(double idleSeconds) override {
        waits.push_back(idleSeconds);
        owed_ += idleSeconds;
    }
    double TakeIdleSeconds() override { return std::exchange(owed_, 0.0); }
    std::vector<double> waits;

  private:
    double owed_ = 0;
};

// A UI source whose picture the test changes by hand.
class Panel : public UiDrawSource {
  public:
    Panel() { RegisterUiDrawSource(this); }
    ~Panel() override { UnregisterUiDrawSource(this); }
    const UiDrawList& GetUiDrawList() override {
        list.Clear();
        const Vector2 c[4] = {{0, 0}, {w, 0}, {w, 10}, {0, 10}};
        const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        list.AddQuad(nullptr, c, uv, Color::White());
        return list;
    }
    float w = 10;

  private:
    UiDrawList list;
};

struct RealTimeWait : Component {
    double began = -1, woke = -1;
    void Start() override {
        began = Time::unscaledTime;
        StartCoroutine(Wait());
    }
    Routine Wait() {
        co_await WaitRealSeconds(1.0f);
        woke = Time::unscaledTime;
    }
};

class FrameLoop : public ::testing::Test {
  protected:
    void SetUp() override {
        TestApp::Reset(1);
        Application::InitDataPath(data.path());
        auto b = std::make_unique<WaitingBackend>();
        backend = b.get();
        app = std::make_unique<App>(std::move(b));
        app->Init(320, 200);
        App::AddRenderHook([this](Scene&) { ++draws; });
        SceneManager::Register("Loop", [this](Scene& s) { thing = s.CreateObject("thing"); });
        SceneManager::LoadScene("Loop");
    }
    void TearDown() override {
        app->Shutdown();
        app.reset();
        App::ClearHooks();
        TestApp::Reset(1);
    }
    // Runs n frames; how many of them drew.
    int Frames(int n) {
        const int before = draws;
        for (int i = 0; i < n; ++i)
            app->Frame();
        return draws - before;
    }
    // Stops the clock and lets the scene settle: afterwards the loop waits on every frame.
    void Settle() {
        Time::timeScale = 0;
        Frames(3);
        ASSERT_FALSE(app->lastDecision().drew);
        ASSERT_GT(app->lastDecision().idleSeconds, 0);
    }

    TempDir data;
    WaitingBackend* backend = nullptr;
    std::unique_ptr<App> app;
    GameObject* thing = nullptr;
    int draws = 0;
};

TEST_F(FrameLoop, ARunningClockDrawsEveryFrameAndAStoppedOneOnlyWhatChanged) {
    EXPECT_EQ(Frames(5), 5);
    EXPECT_EQ(app->lastDecision().idleSeconds, 0);
    Time::timeScale = 0;
    // The first stopped frame still draws: the loop has not seen the scene stand still yet.
    EXPECT_EQ(Frames(1), 1);
    Frames(2);
    EXPECT_EQ(Frames(10), 0);
    EXPECT_DOUBLE_EQ(app->lastDecision().idleSeconds, App::kMaxIdleSeconds);
    // The stats count the frames that drew and those that did not.
    EXPECT_EQ(app->stats().frames(), 18);
    EXPECT_EQ(app->stats().drawnFrames(), draws);
}

// Each of these changes wakes a still scene for a frame that draws.
TEST_F(FrameLoop, ChangesWakeAStillScene) {
    Panel panel;
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"input",
         [this] {
             backend->Tap({5, 5});
         }},
        {"a transform moved",
         [this] {
             thing->transform()->SetPosition({1, 2, 3});
         }},
        {"the UI's picture changed", [&panel] { panel.w = 20; }},
        {"a redraw asked for", [] { App::RequestRedraw(); }},
        {"a window event",
         [this] {
             backend->SendApp({AppEvent::Type::Expose, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        Settle();
        c.change();
        EXPECT_GE(Frames(1), 1) << c.what;
        EXPECT_EQ(app->lastDecision().idleSeconds, 0) << c.what;
    }
    Settle();
}

TEST_F(FrameLoop, ATweenOnTheRealClockKeepsDrawingUntilItEnds) {
    Settle();
    float x = 0;
    Tween::To<float>([&] { return x; }, [&](const float& v) { x = v; }, 1.0f, 0.5f).SetUpdate(true);
    // 0.5 s at 60 frames a second: every frame of it draws, with no wait in between.
    EXPECT_EQ(Frames(30), 30);
    for (size_t i = backend->waits.size() - 30; i < backend->waits.size(); ++i)
        EXPECT_EQ(backend->waits[i], 0);
    EXPECT_FLOAT_EQ(x, 1.0f);
    Frames(3);
    EXPECT_EQ(Frames(5), 0);
    // A tween on the stopped game clock changes nothing: the scene stays still.
    Tween::To<float>([&] { return x; }, [&](const float& v) { x = v; }, 0.0f, 0.5f);
    Frames(2);
    EXPECT_EQ(Frames(5), 0);
    EXPECT_FLOAT_EQ(x, 1.0f);
}

TEST_F(FrameLoop, AHiddenWindowDrawsNothingWhateverRuns) {
    backend->SendApp({AppEvent::Type::Pause, 0, 0});
    EXPECT_EQ(Frames(10), 0);
    // The game clock still runs: no wait, the backend keeps its pace.
    EXPECT_EQ(app->lastDecision().idleSeconds, 0);
    backend->SendApp({AppEvent::Type::Resume, 0, 0});
    EXPECT_EQ(Frames(3), 3);
}

// The waited time moves the real clock on without being a frame's step, so real-time waits end
// on time while what starts after the wait starts from its first step.
TEST_F(FrameLoop, ARealTimeWaitEndsOnTimeAcrossIdleWaits) {
    Settle();
    auto* waiter = thing->AddComponent<RealTimeWait>();
    int frames = 0;
    while (waiter->woke < 0 && frames < 1000) {
        app->Frame();
        ++frames;
    }
    ASSERT_GE(waiter->woke, 0);
    EXPECT_GE(waiter->woke - waiter->began, 1.0);
    EXPECT_LT(waiter->woke - waiter->began, 1.0 + 3.0 / 60.0);
    // It slept through the second rather than running sixty frames of it.
    EXPECT_LT(frames, 10);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 1.0f / 60.0f);
}

TEST(FrameLoopRecording, IdleWaitsAreRecordedAndReplayed) {
    TempDir dir;
    const std::string path = dir.File("idle.rec");
    {
        Recorder r;
        ASSERT_TRUE(r.Open(path, 7, 320, 200));
        r.Frame(0.016f, 0, {}, {});
        r.Frame(0.016f, 0.5, {}, {});
        r.Close();
    }
    std::string error;
    auto rec = Recording::Load(path, error);
    ASSERT_TRUE(rec) << error;
    ASSERT_EQ(rec->frames.size(), 2u);
    EXPECT_EQ(rec->frames[0].idle, 0);
    EXPECT_DOUBLE_EQ(rec->frames[1].idle, 0.5);
    ReplayBackend replay(std::move(*rec), std::make_unique<HeadlessBackend>());
    replay.NextFrameDelta();
    EXPECT_EQ(replay.TakeIdleSeconds(), 0);
    replay.NextFrameDelta();
    EXPECT_DOUBLE_EQ(replay.TakeIdleSeconds(), 0.5);
}

}  // namespace
