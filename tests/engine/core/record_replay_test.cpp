#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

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

TEST(RecordReplay, MalformedRecordingsAreRefusedWithTheLine) {
    struct Case {
        const char* body;   // after the first line
        const char* where;  // in the error: the line number, or what is wrong
    };
    const Case cases[] = {
        {"seed 1\nf 0.016\ni 99 0 0 0\n", ":4:"},  // no such event type
        {"f 0.016\ni 9 0 0 0 zz\n", ":3:"},        // text that is not hex
        {"f 0.016\ni 9 0 0 0 abc\n", ":3:"},       // half a byte
        {"f 0.016\ni 9 0 0 0 41 42\n", ":3:"},     // something after the text
        {"i 1 0 0 0\n", ":2:"},                    // an event before any frame
        {"f -1\n", ":2:"},                         // time running backwards
        {"f nan\n", ":2:"},                        //
        {"f 0.01 0.02 3\n", ":2:"},                // something after the idle wait
        {"f 0.01 -0.5\n", ":2:"},                  // an idle wait running backwards
        {"seed x\n", ":2:"},                       //
        {"screen 0 720\n", ":2:"},                 //
        {"screen 99999 720\n", ":2:"},             //
        {"f 0.01\ni 1 1e30 0 0\n", ":3:"},         // a pointer far off any screen
        {"f 0.01\ni 1 0 0 99999999999\n", ":3:"},  // a code beyond int
        {"f 0.01\na 1 -5 3\n", ":3:"},             // a negative window size
        {"f 0.01\na 7 0 0\n", ":3:"},              //
        {"frame 1\n", ":2:"},                      //
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(
            Recording::Parse(std::string("railwright-recording 1\n") + c.body, "bad.rec", error))
            << c.body;
        EXPECT_EQ(error.rfind(std::string("bad.rec") + c.where, 0), 0u) << c.body << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    std::string error;
    EXPECT_FALSE(Recording::Parse("not a recording\n", "x.rec", error));
    EXPECT_EQ(error, "x.rec is not a railwright recording");
    auto good = Recording::Parse("railwright-recording 1\nf 0.01\ni 9 1 2 3 4142\n", "ok", error);
    ASSERT_TRUE(good) << error;
    EXPECT_EQ(good->frames[0].input[0].text, "AB");
}

TEST(RecordReplay, OnlyARegularFileIsOpenedAsARecording) {
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.File("pipe.rec").c_str(), 0644), 0);
    std::filesystem::create_directory(dir.File("folder.rec"));
    for (const char* name : {"pipe.rec", "folder.rec", "missing.rec"}) {
        std::string error;
        EXPECT_FALSE(Recording::Load(dir.File(name), error)) << name;
        EXPECT_EQ(error.rfind("cannot read the recording " + dir.File(name), 0), 0u) << error;
    }
}

}  // namespace
