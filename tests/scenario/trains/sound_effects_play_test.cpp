// The effects as a level plays them, with the real templates and a sound manager on the scene:
// Red on the high-Z edge and Yellow on the low one, joined by six straight pieces from (3, 7)
// to (8, 2). A whistle for every departure asked for at once (queued or not), none for queued
// trains leaving later; a chime for every delivery; a crash for every collision but none for a
// crash site rebuilt from the save; and nothing at all, then or later, while effects are off.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_test_support.h"
#include "game/trains/train_fixture.h"
#include "level/level_serializer.h"
#include "progress/sound_manager.h"
#include "scenes/sound_setup.h"

namespace {

using namespace trains_testing;
using game::SoundManager;

class SoundEffectsInPlay : public TrainTest {
  protected:
    SoundEffectsInPlay() {
        engine::Audio::SetDevice(std::make_unique<audio_testing::RecordingDevice>(log));
        manager = game::BuildSoundManager(app.scene());
        app.Frames(1);
        st->AppendNewCity(true, false, 315, 2, 8);
        st->AppendNewCity(false, false, 315, 9, 1);
        line = Line315(3, 7, 6);
    }
    ~SoundEffectsInPlay() override { engine::Audio::SetDevice(nullptr); }

    int Plays(const char* clip) const {
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& l) {
            return l.rfind("play " + std::string(clip) + " ", 0) == 0;
        }));
    }
    int Whistles() const { return Plays(game::kSoundGameStartTrain); }
    int Chimes() const { return Plays(game::kSoundGameFinishTrain); }
    int Crashes() const { return Plays(game::kSoundGameCrash); }

    LocomotiveScript* Send(ColorOfTrain to) {
        EXPECT_TRUE(st->AppendTrain(ColorOfTrain::Red, to, 1, 2));
        return ListOfTrains::GetInstance()->listOfTrains.back().get();
    }
    // Two trains meeting head-on in the middle of the line.
    void HeadOn() {
        LocomotiveScript* a = Train(line[1], 10, 1, 1, ColorOfTrain::Red);
        LocomotiveScript* b = Train(line[4], 10, -1, 1, ColorOfTrain::Yellow, 4);
        ASSERT_TRUE(Until([&] { return a->bCrash || b->bCrash; }, 10));
    }

    std::vector<std::string> log;
    SoundManager* manager = nullptr;
    std::vector<Rail*> line;
};

TEST_F(SoundEffectsInPlay, EachDepartureAskedForAtOnceWhistlesQueuedOrNot) {
    st->AddTaskToSpawnTrainImmidiate(ColorOfTrain::Red);
    EXPECT_EQ(TrainsOnField(), 1);
    EXPECT_EQ(Whistles(), 1);

    // Red is still busy with the first: the second waits, and whistles all the same.
    st->AddTaskToSpawnTrainImmidiate(ColorOfTrain::Red);
    EXPECT_EQ(Waiting(ColorOfTrain::Red), 1);
    EXPECT_EQ(Whistles(), 2);

    // When it leaves later, nothing more.
    ASSERT_TRUE(Until([] { return Waiting(ColorOfTrain::Red) == 0; }, 30));
    EXPECT_EQ(Registered(), 2);
    app.Frames(5);
    EXPECT_EQ(Whistles(), 2);

    // A departure after the station's countdown comes through the same door.
    st->AddTaskToSpawnTrain(ColorOfTrain::Yellow);
    ASSERT_TRUE(Until([&] { return Whistles() == 3; }, 10));
    EXPECT_EQ(Chimes() + Crashes(), 0);
}

TEST_F(SoundEffectsInPlay, ADeliveryChimesAndATurnBackDoesNot) {
    Send(ColorOfTrain::Yellow);
    ASSERT_TRUE(Until([&] { return !events->arrived.empty(); }, 30));
    EXPECT_EQ(Chimes(), 1);

    LocomotiveScript* lost = Send(ColorOfTrain::Green);
    const int8_t dir = lost->direction;
    ASSERT_TRUE(Until([&] { return lost->direction != dir; }, 30));
    app.Frames(5);
    EXPECT_EQ(Chimes(), 1);
    EXPECT_EQ(Crashes(), 0);
}

TEST_F(SoundEffectsInPlay, ACollisionSoundsOnceARebuiltSiteIsSilent) {
    HeadOn();
    if (HasFatalFailure()) return;
    app.Frames(2);
    EXPECT_EQ(Sites(), 1);
    EXPECT_EQ(Crashes(), 1);

    std::vector<game::LevelSerializer::CrashInfo> sites;
    ListOfTrains::GetInstance()->GetListCrashes(sites);
    ASSERT_EQ(sites.size(), 1u);
    ASSERT_TRUE(st->UnserializeCrash(sites[0]));
    app.Frames(2);
    EXPECT_EQ(Sites(), 2);
    EXPECT_EQ(Crashes(), 1);
}

TEST_F(SoundEffectsInPlay, WithEffectsOffNothingPlaysThenOrLater) {
    manager->OnCheckSound(true);
    st->AddTaskToSpawnTrainImmidiate(ColorOfTrain::Red);
    ASSERT_TRUE(Until([&] { return !events->arrived.empty(); }, 40));
    HeadOn();
    if (HasFatalFailure()) return;
    app.Frames(2);
    EXPECT_EQ(Whistles() + Chimes() + Crashes(), 0);

    manager->OnCheckSound(false);
    RunGame(3);
    EXPECT_EQ(Whistles() + Chimes() + Crashes(), 0);
    EXPECT_FALSE(manager->audSourceSound->isPlaying());
}

}  // namespace
