#include <gtest/gtest.h>

#include "engine/app/recording.h"
#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/core/scene_digest.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::TempDir;
using testing_support::TestApp;

namespace {

// Spawns a wanderer at a random place on every press; wanderers drift randomly each frame and
// die after a random time. Everything the digest sees depends on input, the seed and the clock.
struct Wanderer : Component {
    void Update() override {
        transform()->Translate({Random::Range(-1.0f, 1.0f) * Time::deltaTime, 0, 0});
    }
};
struct Spawner : Component {
    void Update() override {
        if (!Input::GetMouseButtonDown(0)) return;
        GameObject* g = scene()->CreateObject("wanderer" + std::to_string(Random::Range(0, 99)));
        g->transform()->SetPosition({Input::mousePosition().x, Random::Range(0.0f, 5.0f), 0});
        g->AddComponent<Wanderer>();
        Destroy(g, Random::Range(0.2f, 1.5f));
    }
};

void BuildScene(Scene& s) {
    s.CreateObject("spawner")->AddComponent<Spawner>();
}

std::string RecordRun(const std::string& path, uint64_t seed) {
    TestApp t(BuildScene, 800, 600, seed);
    EXPECT_TRUE(t.app->StartRecording(path));
    for (int i = 0; i < 6; ++i) {
        t.backend->Tap({100.0f + 50 * i, 200});
        t.Frames(7 + i);
    }
    t.backend->Drag({{10, 10}, {20, 20}, {30, 30}});
    t.Frames(60);
    std::string digest = SceneDigestLine(&t.scene());
    t.app->Shutdown();
    return digest;
}

TEST(RecordReplay, AReplayedRunReachesTheRecordedState) {
    TempDir dir;
    std::string path = dir.File("run.rec");
    std::string recorded = RecordRun(path, 1234);

    std::string error;
    auto rec = Recording::Load(path, error);
    ASSERT_TRUE(rec) << error;
    EXPECT_EQ(rec->seed, 1234u);
    EXPECT_EQ(rec->width, 800);

    // The replay starts from the scene's first frame like the recorded run did after its first
    // frame; run that frame, then feed the recording.
    TestApp::Reset(rec->seed);
    TestApp replay(BuildScene, rec->width, rec->height, rec->seed);
    for (const auto& f : rec->frames) {
        for (const auto& e : f.input)
            Input::Queue(e);
        replay.backend->SetStep(f.dt);
        replay.Frames(1);
    }
    EXPECT_EQ(SceneDigestLine(&replay.scene()), recorded);
    EXPECT_NE(RecordRun(dir.File("other.rec"), 99), recorded) << "the seed matters";
}

// The way the game runs it: the recording starts before the first frame, and the replay goes
// through ReplayBackend in place of the platform's input and clock.
TEST(RecordReplay, ReplayBackendReproducesARecordedRunFromItsFirstFrame) {
    TempDir dir;
    std::string path = dir.File("game.rec");
    std::string recorded;
    {
        TestApp::Reset(77);
        auto b = std::make_unique<HeadlessBackend>();
        HeadlessBackend* input = b.get();
        App app(std::move(b));
        app.Init(640, 480);
        SceneManager::Register("rr", BuildScene);
        SceneManager::LoadScene("rr");
        ASSERT_TRUE(app.StartRecording(path));
        for (int i = 0; i < 5; ++i) {
            input->Tap({40.0f * i, 100});
            input->SetStep(i % 2 ? 1.0f / 30 : 1.0f / 60);  // uneven frames, as a real screen
            for (int f = 0; f < 9; ++f)
                app.Frame();
        }
        app.Run(40);
        recorded = SceneDigestLine(SceneManager::GetActiveScene());
        app.Shutdown();
    }
    std::string error;
    auto rec = Recording::Load(path, error);
    ASSERT_TRUE(rec) << error;
    TestApp::Reset(rec->seed);
    App app(std::make_unique<ReplayBackend>(std::move(*rec), std::make_unique<HeadlessBackend>()));
    app.Init(640, 480);
    SceneManager::Register("rr", BuildScene);
    SceneManager::LoadScene("rr");
    app.Run(-1);
    EXPECT_EQ(SceneDigestLine(SceneManager::GetActiveScene()), recorded);
    app.Shutdown();
    TestApp::Reset(1);
}

TEST(RecordReplay, DamagedRecordingsAreRefusedWithTheLine) {
    TempDir dir;
    std::string path = dir.File("bad.rec");
    std::ofstream(path) << "railwright-recording 1\nseed 1\nf 0.016\ni 99 0 0 0\n";
    std::string error;
    EXPECT_FALSE(Recording::Load(path, error));
    EXPECT_NE(error.find(":4:"), std::string::npos) << error;
    EXPECT_FALSE(Recording::Load(dir.File("missing.rec"), error));
}

}  // namespace
