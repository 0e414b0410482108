/*
 * Checks what is read from WAV and Ogg files and how clips are loaded by resource path. The format
 * tests build or damage files in a temporary folder and hand them straight to the readers. The
 * ClipLoading tests instead point Resources at a temporary asset folder and go through
 * Audio::Load. The asset root and the cache are shared by the whole process, so that fixture sets
 * them up and puts them back around each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "audio_test_support.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_format.h"
#include "engine/resources/resources.h"
#include "support/test_app.h"

using namespace engine;
using namespace audio_testing;
using testing_support::TempDir;

namespace {

TEST(AudioFormat, WavLengthComesFromItsHeader) {
    struct Case {
        const char* name;
        WavLayout layout;
        double length;
    };
    // Length is frames divided by rate, for example 33075 / 22050 = 1.5 s. In the last case the
    // header gives no usable data size, so the length has to come from the bytes present: 3200
    // bytes at 2 per frame are 1600 frames, or 0.2 s at 8000 Hz.
    const Case cases[] = {
        {"mono 16-bit", {1, 8000, 16, 1, 4000}, 0.5},
        {"stereo 16-bit", {2, 22050, 16, 1, 33075}, 1.5},
        {"mono 8-bit", {1, 11025, 8, 1, 2205}, 0.2},
        {"stereo float", {2, 44100, 32, 3, 4410}, 0.1},
        {"odd chunk before fmt", {1, 8000, 16, 1, 800, true}, 0.1},
        {"data size left open", {1, 8000, 16, 1, 1600, false, true}, 0.2},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = dir.File("clip.wav");
        WriteFile(file, WavBytes(c.layout));
        auto info = ReadAudioInfo(file);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->channels, c.layout.channels);
        EXPECT_EQ(info->sampleRate, c.layout.rate);
        EXPECT_DOUBLE_EQ(info->length(), c.length);
    }
}

TEST(AudioFormat, BrokenWavHeadersAreRefused) {
    TempDir dir;
    std::string good = WavBytes({});
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string notWave = good;
    // Byte 8 is the W of WAVE, after the RIFF tag and its four-byte size.
    notWave[8] = 'X';
    std::string zeroChannels = good;
    // The channel count starts at 12 + 8 + 2 = 22: RIFF header, chunk header, format tag. It is
    // little-endian and 1 by default, so clearing the low byte makes it 0.
    zeroChannels[22] = 0;  // fmt channels
    // The default layout has a 44-byte header. Cutting at 30 leaves 10 of the 16 fmt bytes, and
    // cutting at 36 ends exactly after fmt, before the data tag.
    const Case cases[] = {
        {"empty", ""},
        {"cut inside the fmt chunk", good.substr(0, 30)},
        {"no data chunk", good.substr(0, 36)},
        {"not WAVE", notWave},
        {"no channels", zeroChannels},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(dir.File("bad.wav"), c.bytes);
        EXPECT_FALSE(ReadWavInfo(dir.File("bad.wav")));
    }
    EXPECT_FALSE(ReadAudioInfo(dir.File("absent.wav")));
}

TEST(AudioFormat, OggLengthComesFromTheLastPagesGranule) {
    auto info = ReadAudioInfo(TestData("audio/tone_half_second.ogg"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->channels, 1);
    EXPECT_EQ(info->sampleRate, 11025);
    // 5512 frames at 11025 Hz are just under half a second, so the music test below compares its
    // length with a tolerance.
    EXPECT_EQ(info->frames, 5512);

    // A longer stereo file made now, when sox is there.
    TempDir dir;
    std::string made = dir.File("made.ogg");
    std::string cmd = "sox -q -n -r 22050 -c 2 " + made + " synth 2.25 sine 300 2>/dev/null";
    // A missing or failing sox skips only the stereo part; the checks on the committed file have
    // already run.
    if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "sox is not installed";
    info = ReadAudioInfo(made);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->channels, 2);
    EXPECT_NEAR(info->length(), 2.25, 1.0 / 22050);
}

TEST(AudioFormat, DamagedOggIsRefused) {
    TempDir dir;
    std::string good = ReadFile(TestData("audio/tone_half_second.ogg"));
    // Makes sure the file is long enough for the edits below, since ReadFile gives an empty string
    // for a file it cannot open.
    ASSERT_GT(good.size(), 200u);
    std::string flipped = good;
    flipped[40] ^= 0x55;  // inside the first page: its CRC no longer matches
    WriteFile(dir.File("flipped.ogg"), flipped);
    EXPECT_FALSE(ReadAudioInfo(dir.File("flipped.ogg")));
    // An Ogg page header is at least 27 bytes, so 20 bytes end inside the first one.
    WriteFile(dir.File("cut.ogg"), good.substr(0, 20));
    EXPECT_FALSE(ReadAudioInfo(dir.File("cut.ogg")));
}

class ClipLoading : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(assets.File("Sounds"));
        std::filesystem::create_directories(assets.File("Music"));
        WriteFile(assets.File("Sounds/whistle.wav"), WavBytes({1, 8000, 16, 1, 6000}));
        std::filesystem::copy_file(TestData("audio/tone_half_second.ogg"),
                                   assets.File("Music/3.ogg"));
        // Starts with the Ogg page tag but holds no valid page, so the clip is found by path and
        // then fails to be read.
        WriteFile(assets.File("Sounds/broken.ogg"), "OggS but not really");
        Resources::SetAssetRoot(assets.path());
        Resources::ClearCache();
    }
    void TearDown() override {
        // Empties the cache so that clips loaded from this temporary folder do not reach a later
        // test.
        Resources::ClearCache();
        Resources::SetAssetRoot("");
    }
    TempDir assets;
};

TEST_F(ClipLoading, ResourcePathsFindOggOrWavAndMusicIsStreamed) {
    auto whistle = Audio::Load("Sounds/whistle");
    EXPECT_FALSE(whistle->silent());
    EXPECT_FLOAT_EQ(whistle->length(), 0.75f);
    EXPECT_FALSE(whistle->streamed());
    EXPECT_EQ(whistle->name(), "Sounds/whistle");
    // Comparing shared pointers compares addresses: the second load must return the same object,
    // not an equal copy.
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/whistle"), whistle) << "shared by path";

    auto music = Audio::Load("Music/3");
    EXPECT_TRUE(music->streamed());
    EXPECT_NEAR(music->length(), 0.5f, 1e-4f);
}

TEST_F(ClipLoading, MissingOrDamagedClipsAreReportedOnceAndSilent) {
    testing::internal::CaptureStderr();
    auto missing = Audio::Load("Sounds/nothing_here");
    // Clearing the cache makes the second load start afresh, so the single report checked below
    // cannot be explained by a cached clip.
    Resources::ClearCache();
    Audio::Load("Sounds/nothing_here");
    auto broken = Audio::Load("Sounds/broken");
    std::string err = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(missing->silent());
    EXPECT_EQ(missing->length(), 0.0f);
    EXPECT_TRUE(broken->silent());
    auto count = [&](const std::string& s) {
        size_t n = 0;
        for (size_t p = err.find(s); p != std::string::npos; p = err.find(s, p + 1))
            ++n;
        return n;
    };
    // The path must occur exactly once in everything written to stderr, so a second mention within
    // one message would fail this too.
    EXPECT_EQ(count("Sounds/nothing_here"), 1u) << err;
    EXPECT_EQ(count("Sounds/broken.ogg"), 1u) << err;
}

TEST(AudioDeviceChoice, HeadlessRunsUseTheSilentDevice) {
    EXPECT_STREQ(Audio::device().name(), "silent");
}

}  // namespace
