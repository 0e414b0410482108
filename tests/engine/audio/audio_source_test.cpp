/*
 * Runs an AudioSource through simulated 60 Hz frames and checks both its state and the calls it
 * makes on the device. The device only logs those calls, so no sound is played and no test waits
 * in real time. Voice numbers in the expected logs count from 1, because each test gets a new
 * device.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio_test_support.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "support/test_app.h"

using namespace engine;
using namespace audio_testing;
using testing_support::TempDir;
using testing_support::TestApp;

namespace {

using Log = std::vector<std::string>;

class AudioSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Audio::SetDevice(std::make_unique<RecordingDevice>(log));
        WriteFile(dir.File("half.wav"), WavBytes({1, 8000, 16, 1, 4000}));  // 0.5 s
        WriteFile(dir.File("quarter.wav"), WavBytes({1, 8000, 16, 1, 2000}));
        half = AudioClip::FromFile(dir.File("half.wav"), "half", false);
        quarter = AudioClip::FromFile(dir.File("quarter.wav"), "quarter", false);
        ASSERT_TRUE(half && quarter);
        // The source is added before it has a clip, so nothing starts by itself and the logs hold
        // only what a test asks for.
        source = t.scene().CreateObject("speaker")->AddComponent<AudioSource>();
        source->clip = half;
    }
    // Takes the recording device out while log, which it refers to, still exists.
    void TearDown() override { Audio::SetDevice(nullptr); }
    // Real (unscaled) seconds of frames at 60 Hz.
    void Seconds(double s) { t.Seconds(s); }

    // Declared first and so destroyed last, after the app and its scene.
    Log log;
    TempDir dir;
    TestApp t;
    std::shared_ptr<AudioClip> half, quarter;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, AClipPlaysForItsLengthOnTheRealClock) {
    Time::timeScale = 0;  // a paused game does not stop the sound
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Seconds(0.25);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25f, 1e-3f);
    // 0.25 + 0.3 = 0.55 s passes the clip's 0.5 s. A clip that runs out sends no stop to the
    // device, so the log keeps its single line.
    Seconds(0.3);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_EQ(log, (Log{"play half 1.00"}));
}

TEST_F(AudioSourceTest, ALoopingClipKeepsPlayingAndItsTimeWraps) {
    source->loop = true;
    source->Play();
    Seconds(1.2);
    EXPECT_TRUE(source->isPlaying());
    // 1.2 s is two full rounds of 0.5 s and 0.2 s into the third.
    EXPECT_NEAR(source->time(), 0.2f, 1e-3f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(log, (Log{"play half 1.00 loop", "stop 1"}));
}

TEST_F(AudioSourceTest, OneShotsOverlapLeaveTheClipAloneAndCountAsPlaying) {
    source->SetVolume(0.5f);
    // The shot's own volume multiplies the source's: 0.5 * 0.5 = 0.25, while the next shot, given
    // none, plays at 0.50.
    source->PlayOneShot(quarter, 0.5f);
    source->PlayOneShot(half);
    EXPECT_EQ(source->clip, half);
    EXPECT_TRUE(source->isPlaying());
    // 0.3 s outlasts the quarter-second shot but not the half-second one, which ends in the next
    // step at 0.55 s.
    Seconds(0.3);
    EXPECT_TRUE(source->isPlaying()) << "the longer shot still sounds";
    Seconds(0.25);
    EXPECT_FALSE(source->isPlaying());

    source->SetMute(true);
    source->PlayOneShot(quarter);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // A muted shot still starts, at volume 0. Only voice 3 is stopped, since the first two had
    // already run out.
    EXPECT_EQ(log, (Log{"play quarter 0.25", "play half 0.50", "play quarter 0.00", "stop 3"}));
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndUnPauseGoesOn) {
    source->Play();
    Seconds(0.2);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    Seconds(1);
    EXPECT_NEAR(source->time(), 0.2f, 1e-3f);
    source->UnPause();
    Seconds(0.2);
    EXPECT_TRUE(source->isPlaying());
    // The paused second does not count: 0.2 + 0.2 = 0.4 s still plays, and 0.15 s more passes the
    // end.
    Seconds(0.15);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(log, (Log{"play half 1.00", "pause 1", "resume 1"}));
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
    GameObject* g = t.scene().CreateObject("music");
    // Inactive while it is set up, so the clip and the loop flag are in place when activation
    // starts the sound.
    g->SetActive(false);
    auto* s = g->AddComponent<AudioSource>();
    s->clip = half;
    s->loop = true;
    EXPECT_FALSE(s->isPlaying());
    g->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();  // a disabled source stays silent
    EXPECT_FALSE(s->isPlaying());
    s->SetEnabled(true);
    EXPECT_TRUE(s->isPlaying());
    // Play on the disabled source leaves no line, and enabling it again starts a new voice rather
    // than resuming the old one.
    EXPECT_EQ(log, (Log{"play half 1.00 loop", "stop 1", "play half 1.00 loop"}));
}

TEST_F(AudioSourceTest, AStandInClipIsSilentAndNeverPlaying) {
    source->clip = AudioClip::Silent("Sounds/missing");
    source->Play();
    // Neither call may reach the device, so the log stays empty.
    source->PlayOneShot(AudioClip::Silent("Sounds/missing"));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.empty());
}

}  // namespace
