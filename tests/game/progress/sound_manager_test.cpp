// The sound manager on its own scene object, with the settings screen's switches built as the
// scenes build them, and a device that records what is played: the preferences it starts from,
// the mute switches and what they write, the shuffled playlist on the real clock, effects that
// are never queued, and effects asked for while no manager lives.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_test_support.h"
#include "engine/core/data_writer.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/resources/resources.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/toggle.h"
#include "progress/sound_manager.h"
#include "scenes/settings_screen.h"
#include "scenes/sound_setup.h"
#include "support/level_fixture.h"
#include "support/test_app.h"

namespace {

using engine::Audio;
using engine::AudioClip;
using engine::PlayerPrefs;
using game::SoundManager;
using Log = std::vector<std::string>;

// What the device is asked to play, from before the scene starts.
struct RecordedAudio {
    RecordedAudio() { Audio::SetDevice(std::make_unique<audio_testing::RecordingDevice>(log)); }
    // The body runs before log is destroyed, so the device that writes into log is taken away
    // while the vector still exists.
    ~RecordedAudio() { Audio::SetDevice(nullptr); }
    int Plays(const std::string& clip) const {
        // An entry counts when it begins with "play", the clip's name and a space. The closing
        // space keeps "Music/1" from also matching a longer name such as "Music/10".
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& l) {
            return l.rfind("play " + clip + " ", 0) == 0;
        }));
    }
    Log log;
};

// Stands short WAV tracks (or silent stand-ins) in for "Music/1".."Music/5" while it lives.
class StandInTracks {
  public:
    // Track k lasts k quarter seconds; silent: none can be loaded.
    explicit StandInTracks(bool silent = false) {
        for (int k = 1; k <= SoundManager::s_iCountClips; ++k) {
            const std::string path = "Music/" + std::to_string(k);
            saved_[path] = Audio::Load(path);
            std::shared_ptr<AudioClip> clip;
            if (silent) {
                clip = AudioClip::Silent(path);
            } else {
                const std::string file = dir_.File(std::to_string(k) + ".wav");
                // The lengths differ from track to track, 2000 frames for track 1 up to 10000 for
                // track 5, so a wait measured against the wrong track's length shows up in the
                // timing test.
                audio_testing::WriteFile(file, audio_testing::WavBytes({.frames = 2000 * k}));
                clip = AudioClip::FromFile(file, path, true);
            }
            engine::Resources::Put<AudioClip>(path, clip);
        }
    }
    // Puts the earlier clips back under their paths, as the resource table outlives this object
    // and later tests load from it. This happens before dir_, which holds the WAV files, is
    // destroyed.
    ~StandInTracks() {
        for (auto& [path, clip] : saved_)
            engine::Resources::Put<AudioClip>(path, clip);
    }

  private:
    testing_support::TempDir dir_;
    std::map<std::string, std::shared_ptr<AudioClip>> saved_;
};

class SoundTest : public ::testing::Test {
  protected:
    // prefs: preferences in place before the scene starts.
    explicit SoundTest(std::map<std::string, int> prefs = {})
        : app([this, prefs](engine::Scene& s) {
              // The preferences go in before the manager is built, because it reads them when it
              // starts. The map is captured by copy: the builder can run again on a scene load,
              // long after the constructor's argument is gone.
              for (const auto& [key, value] : prefs)
                  PlayerPrefs::SetInt(key, value);
              manager = game::BuildSoundManager(s);
              engine::ui::Canvas* canvas = engine::ui::CreateCanvas(s, "Canvas");
              settings = game::BuildSettingsScreen(s, canvas->transform(), manager);
          }) {}

    // The name must be that of a child of "Box" on the settings screen, since the result of Find
    // is used directly.
    engine::ui::Toggle* Switch(const char* name) {
        return settings->transform()
            ->Find("Box/" + std::string(name))
            ->gameObject()
            ->GetComponent<engine::ui::Toggle>();
    }
    engine::AudioSource& music() { return *manager->audSourceMusic; }
    bool PrefsOnDisk() const {
        // Saves are written on another thread, so waiting ones are flushed first; otherwise a
        // missing file could just mean a write that has not landed yet.
        engine::FlushDataFiles();
        return std::filesystem::exists(PlayerPrefs::FilePath());
    }
    static int StoredInt(const char* key) {
        // Reloading drops the values held in memory, so the answer is what was saved. The default
        // of -1 tells a key that was never written from a stored 0 or 1.
        PlayerPrefs::Reload();
        return PlayerPrefs::GetInt(key, -1);
    }
    void PlayAllFour() {
        SoundManager::PlayGameStartTrain();
        SoundManager::PlayGameFinishTrain();
        SoundManager::PlayGameCrash();
        SoundManager::PlayQuestBuy();
    }
    int EffectPlays() const {
        int n = 0;
        for (const char* clip : {game::kSoundGameStartTrain, game::kSoundGameFinishTrain,
                                 game::kSoundGameCrash, game::kSoundQuestBuy})
            n += audio.Plays(clip);
        return n;
    }
    int MusicPlays() const {
        int n = 0;
        for (int k = 1; k <= SoundManager::s_iCountClips; ++k)
            n += audio.Plays("Music/" + std::to_string(k));
        return n;
    }

    level_testing::LevelStatics statics;
    RecordedAudio audio;
    SoundManager* manager = nullptr;
    engine::GameObject* settings = nullptr;
    // Declared last on purpose: building the app runs the scene builder, which assigns manager and
    // settings and plays into audio, so those must be initialised by then. It is also destroyed
    // first, while they still exist.
    testing_support::TestApp app;
};

TEST_F(SoundTest, StartsAsTheCurrentManagerWithMusicPlaying) {
    EXPECT_EQ(SoundManager::s_SoundManager.get(), manager);
    auto sources = manager->gameObject()->GetComponents<engine::AudioSource>();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(manager->audSourceMusic.get(), sources[0]);
    EXPECT_EQ(manager->audSourceSound.get(), sources[1]);
    // The component is disabled once started, yet the timing test below still expects new tracks,
    // so whatever advances the playlist must not depend on this flag.
    EXPECT_FALSE(manager->enabled());
    EXPECT_TRUE(SoundManager::s_bMusic && SoundManager::s_bSound);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(MusicPlays(), 1);
    // iPrevClip holds a track number counted from 1, matching the "Music/k" paths, and not an
    // index from 0.
    EXPECT_GE(manager->iPrevClip, 1);
    EXPECT_LE(manager->iPrevClip, SoundManager::s_iCountClips);
}

class MusicOffInThePreferences : public SoundTest {
  protected:
    // "Sound" is left unset, so effects start at their default, which is on.
    MusicOffInThePreferences() : SoundTest({{"Music", 0}}) {}
};

TEST_F(MusicOffInThePreferences, TheSceneStartsSilentAndTheSwitchShowsIt) {
    // Five seconds is well past the 2 s gap between tracks, so a start that was merely delayed
    // would be caught as well.
    app.Seconds(5);
    EXPECT_FALSE(SoundManager::s_bMusic);
    EXPECT_FALSE(music().isPlaying());
    EXPECT_EQ(MusicPlays(), 0);

    settings->SetActive(true);
    app.Frames(2);
    // The switches mean mute: on stands for s_bMusic false, and off for sound being played.
    EXPECT_TRUE(Switch("ToggleMusic")->isOn());
    EXPECT_FALSE(Switch("ToggleSound")->isOn());
    // Showing the stored state changed nothing.
    EXPECT_FALSE(SoundManager::s_bMusic);
    EXPECT_EQ(MusicPlays(), 0);
}

TEST_F(MusicOffInThePreferences, AnythingButOneCountsAsOff) {
    for (int stored : {0, 2, -1}) {
        PlayerPrefs::SetInt("Music", stored);
        PlayerPrefs::SetInt("Sound", stored);
        // The scene's start has already read the preferences, so Start is called by hand to read
        // the new values. The 2 and -1 show that the test is for exactly 1, not for non-zero.
        manager->Start();
        EXPECT_FALSE(SoundManager::s_bMusic) << stored;
        EXPECT_FALSE(SoundManager::s_bSound) << stored;
    }
}

TEST_F(SoundTest, TheMusicSwitchWritesOnlyWhenTheStateChanges) {
    settings->SetActive(true);
    app.Frames(2);
    engine::ui::Toggle* sw = Switch("ToggleMusic");
    ASSERT_FALSE(sw->isOn());

    sw->SetIsOn(true);
    EXPECT_FALSE(SoundManager::s_bMusic);
    EXPECT_FALSE(music().isPlaying());
    EXPECT_EQ(StoredInt("Music"), 0);

    // Set again: already silent, so not even the write.
    std::filesystem::remove(PlayerPrefs::FilePath());
    // The handler is called directly, as the switch is already on. The file was just removed, so
    // finding it again would betray a write.
    manager->OnCheckBackgroundMusic(true);
    EXPECT_FALSE(PrefsOnDisk());
    app.Seconds(3);
    EXPECT_EQ(MusicPlays(), 1);  // only the track of the start

    sw->SetIsOn(false);
    EXPECT_TRUE(SoundManager::s_bMusic);
    EXPECT_TRUE(music().isPlaying());
    // Unmuting starts a track anew, which the device sees as a second play.
    EXPECT_EQ(MusicPlays(), 2);
    EXPECT_EQ(StoredInt("Music"), 1);
    // Cleared again: nothing.
    std::filesystem::remove(PlayerPrefs::FilePath());
    manager->OnCheckBackgroundMusic(false);
    EXPECT_FALSE(PrefsOnDisk());
    EXPECT_EQ(MusicPlays(), 2);
}

TEST_F(SoundTest, TheEffectsSwitchWritesEveryTime) {
    settings->SetActive(true);
    app.Frames(2);
    Switch("ToggleSound")->SetIsOn(true);
    EXPECT_FALSE(SoundManager::s_bSound);
    EXPECT_EQ(StoredInt("Sound"), 0);
    // A write still waiting could bring the file back after the removal, and the check below would
    // then pass without a new write.
    engine::FlushDataFiles();
    std::filesystem::remove(PlayerPrefs::FilePath());
    // The state is already off, but unlike the music handler this one must save again.
    manager->OnCheckSound(true);
    EXPECT_TRUE(PrefsOnDisk());
    EXPECT_EQ(StoredInt("Sound"), 0);
    Switch("ToggleSound")->SetIsOn(false);
    EXPECT_TRUE(SoundManager::s_bSound);
    EXPECT_EQ(StoredInt("Sound"), 1);
}

TEST_F(SoundTest, EffectsOffPlayNothingThenOrLater) {
    manager->OnCheckSound(true);
    PlayAllFour();
    EXPECT_EQ(EffectPlays(), 0);
    EXPECT_FALSE(manager->audSourceSound->isPlaying());

    manager->OnCheckSound(false);
    // Gives an effect held back during the mute time to come out.
    app.Seconds(2);
    EXPECT_EQ(EffectPlays(), 0);  // nothing was queued

    PlayAllFour();
    for (const char* clip : {game::kSoundGameStartTrain, game::kSoundGameFinishTrain,
                             game::kSoundGameCrash, game::kSoundQuestBuy})
        EXPECT_EQ(audio.Plays(clip), 1) << clip;
}

TEST_F(SoundTest, EffectsOverlapEachOtherAndTheMusic) {
    const std::string track = "Music/" + std::to_string(manager->iPrevClip);
    SoundManager::PlayGameStartTrain();
    app.Frames(3);
    SoundManager::PlayGameStartTrain();
    EXPECT_EQ(audio.Plays(game::kSoundGameStartTrain), 2);
    EXPECT_TRUE(manager->audSourceSound->isPlaying());
    EXPECT_TRUE(music().isPlaying());
    // Effects go through their own source, so the music source keeps its clip.
    EXPECT_EQ(music().clip->name(), track);
}

// Whatever the game speed, each track follows the last after its length and 2 s of real time,
// and never repeats it.
TEST_F(SoundTest, TracksFollowAfterTheirLengthAndTwoSecondsOfRealTime) {
    // At scale 0 game time stands still and no track would ever follow; at 2 a wait of 3 s would
    // shrink to 1.5 s. Both must give the same real gaps.
    for (float scale : {0.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        StandInTracks tracks;
        manager->PlayMusic();  // again, with the short tracks
        engine::Time::timeScale = scale;
        struct Start {
            double at;
            std::shared_ptr<AudioClip> clip;
        };
        std::vector<Start> starts = {{engine::Time::unscaledTime, music().clip}};
        while (starts.size() < 12) {
            app.Frames(1);
            // A new start is seen as a change of clip. A track that repeated itself would go
            // unnoticed here, but would then fail below as a gap that is too long.
            if (music().clip != starts.back().clip)
                starts.push_back({engine::Time::unscaledTime, music().clip});
            // The longest regular gap is 1.25 + 2 = 3.25 s, so this limit ends the loop if the
            // playlist has stopped.
            ASSERT_LT(engine::Time::unscaledTime - starts.back().at, 10);
        }
        for (size_t i = 1; i < starts.size(); ++i) {
            EXPECT_NE(starts[i].clip->name(), starts[i - 1].clip->name());
            // Track 3 lasts 0.75 s, so the next is due 2.75 s after its start. The tolerance is
            // one and a half frames, 0.025 s, because the clip is looked at once a frame.
            EXPECT_NEAR(starts[i].at - starts[i - 1].at, starts[i - 1].clip->length() + 2,
                        1.5 / 60);
        }
        // The time scale is global and would otherwise carry over into later tests.
        engine::Time::timeScale = 1;
    }
}

TEST_F(SoundTest, ATrackThatCannotBeLoadedLeavesAGapNotABusyLoop) {
    StandInTracks silent(true);
    manager->PlayMusic();
    int draws = 0;
    int32_t last = manager->iPrevClip;
    const double start = engine::Time::unscaledTime;
    // Draws fall at about 2, 4, 6, 8 and 10 s; the extra half second keeps the end away from the
    // fifth. The draw made by PlayMusic is not counted, as last was taken after it.
    while (engine::Time::unscaledTime - start < 10.5) {
        app.Frames(1);
        // Comparing numbers is enough to count draws, since a draw never gives the previous number
        // again.
        if (manager->iPrevClip != last) ++draws;
        last = manager->iPrevClip;
    }
    // One draw every 2 s.
    EXPECT_EQ(draws, 5);
    EXPECT_FALSE(music().isPlaying());
}

TEST(Playlist, NeverTheSameTrackTwiceAndEveryTrackInTurn) {
    engine::Random::InitState(7);
    std::map<int32_t, int> seen;
    int32_t prev = 3;
    std::vector<int32_t> first;
    for (int i = 0; i < 500; ++i) {
        const int32_t n = SoundManager::NextClip(prev);
        ASSERT_NE(n, prev);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, SoundManager::s_iCountClips);
        if (i < 20) first.push_back(n);
        ++seen[n];
        prev = n;
    }
    EXPECT_EQ(seen.size(), 5u);
    for (const auto& [track, count] : seen)
        EXPECT_GT(count, 60) << track;  // about 100 each
    // The same seed, the same playlist.
    engine::Random::InitState(7);
    // The next track depends on the previous one as well as on the seed, so both are reset before
    // the replay.
    prev = 3;
    for (int32_t expected : first) {
        const int32_t n = SoundManager::NextClip(prev);
        EXPECT_EQ(n, expected);
        prev = n;
    }
}

// The test above needs InitState to restart the playlist's draws too, while here those draws must
// not move the game generator's state: the two are kept apart.
TEST(Playlist, DrawingTracksLeavesTheGameGeneratorAlone) {
    engine::Random::InitState(7);
    const uint64_t before = engine::Random::StateDigest();
    // The previous track runs through 0 to 4 twice, so 0, which is no track's number, has to be
    // accepted as well.
    for (int i = 0; i < 10; ++i)
        SoundManager::NextClip(i % 5);
    EXPECT_EQ(engine::Random::StateDigest(), before);
}

// An effect asked for after the manager went with its scene, and before the next scene's
// manager started, plays nothing (and, under ASan, touches nothing freed).
TEST(SoundAcrossScenes, AnEffectBetweenScenesPlaysNothing) {
    level_testing::LevelStatics statics;
    RecordedAudio audio;
    int builds = 0;
    testing_support::TestApp app([&](engine::Scene& s) {
        ++builds;
        // On the first build there has been no manager yet; on the second, the old one has gone
        // with its scene.
        game::SoundManager::PlayGameCrash();
        game::BuildSoundManager(s);
        // The manager is built but has not started, so it is not the current one yet and this must
        // stay silent.
        game::SoundManager::PlayGameStartTrain();
    });
    ASSERT_TRUE(SoundManager::s_SoundManager);
    SoundManager::PlayGameFinishTrain();
    EXPECT_EQ(audio.Plays(game::kSoundGameFinishTrain), 1);

    engine::SceneManager::LoadScene("Test");
    app.Frames(1);
    EXPECT_EQ(builds, 2);
    // The builder has asked for this effect twice by now, once in each build, and neither request
    // may reach the device or be kept for later.
    EXPECT_EQ(audio.Plays(game::kSoundGameCrash), 0);
    EXPECT_EQ(audio.Plays(game::kSoundGameStartTrain), 0);
    // The new scene's manager has taken over.
    SoundManager::PlayGameCrash();
    EXPECT_EQ(audio.Plays(game::kSoundGameCrash), 1);
}

TEST(SoundAcrossScenes, WithoutAnyManagerEffectsDoNothing) {
    level_testing::LevelStatics statics;
    RecordedAudio audio;
    // No scene builder is given, so no manager is ever made here.
    testing_support::TestApp app;
    SoundManager::PlayGameStartTrain();
    SoundManager::PlayGameFinishTrain();
    SoundManager::PlayGameCrash();
    SoundManager::PlayQuestBuy();
    EXPECT_TRUE(audio.log.empty());
}

}  // namespace
