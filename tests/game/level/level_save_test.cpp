// The level save on the real level scene: level 3 left in a busy state and found again exactly as
// it was after the scene starts anew; the departure clock; a save is used once; which ways out of
// a level write or delete the file; and damaged files, which start the level afresh.

#include <sys/mount.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/atomic_file.h"
#include "engine/core/component.h"
#include "engine/core/data_writer.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "flow/game_pause.h"
#include "flow/main_camera_script.h"
#include "level/level_save_file.h"
#include "level/level_serializer.h"
#include "level/list_of_cities.h"
#include "level/startup.h"
#include "level/station.h"
#include "levels/level3.h"
#include "platform/nrbf/file.h"
#include "platform/nrbf/writer.h"
#include "progress/game_money.h"
#include "scenes/level_scene.h"
#include "support/level_fixture.h"
#include "track/i_switch.h"
#include "track/list_of_rails.h"
#include "track/rail.h"
#include "trains/list_of_trains.h"
#include "trains/locomotive_script.h"
#include "trains/rail_code.h"

namespace {

// The disk as the writer thread leaves it once it has written what was saved.
bool OnDisk(const std::string& path) {
    // The flush comes before the look at the folder, because a save or deletion may still be
    // waiting for the writer thread and the answer would depend on timing. A call therefore also
    // settles the disk for any direct file read that follows it.
    engine::FlushDataFiles();
    return std::filesystem::exists(path);
}

namespace fs = std::filesystem;
using game::ColorOfTrain;
using game::GameMoney;
using game::LevelSerializer;
using game::ListOfCities;
using game::ListOfRails;
using game::ListOfTrains;
using game::LocomotiveScript;
using game::Rail;
using Serial = LevelSerializer::Serial;

// Runs a check at its Start, which comes after the runtime's: the level as the restore left it,
// before anything has moved.
class AtSceneStart : public engine::Component {
  public:
    // A copy of the fixture's atStart taken while the scene is built, so clearing that member
    // later does not disarm a probe already attached.
    std::function<void()> check;
    void Start() override {
        if (check) check();
    }
};

// Runs level 3 in a test app and lets a test rebuild the scene as often as it likes. Tests save or
// plant files, call Reload, and then look at the registries and the new runtime through the small
// accessors. Objects of the old scene, and pointers to them, must not be used after a Reload.
class LevelSave : public ::testing::Test {
  protected:
    LevelSave()
        : app(
              [this](engine::Scene& s) {
                  // Prefabs and the level number must be in place before Build, since the scene
                  // being built starts the level that GameMoney names.
                  game::RegisterLevelScenePrefabs();
                  GameMoney::GetInstance().level = 3;
                  Build(s);
              },
              1280, 720, 5) {
        // Later loads of the level scene come through here and leave the level number alone. That
        // is why a test can set money().level to 1 and have the next Reload start level 1.
        engine::SceneManager::Register(game::MainCameraScript::kLevelScene,
                                       [this](engine::Scene& s) { Build(s); });
        // The level script, attached as the runtime starts, starts a frame later.
        app.Frames(1);
    }

    // Called for the first scene and for each reload. It replaces the scene handles, so st() and
    // scene.controller then refer to the new level, and it counts the build so that a test can
    // tell a reload really happened.
    void Build(engine::Scene& s) {
        scene = game::BuildLevelScene(s, {.terrain = false});
        ++scenesBuilt;
        if (atStart) {
            // The probe goes on the runtime's own object after the runtime itself, which puts its
            // Start behind the runtime's and so behind the restore.
            auto* probe = scene.runtime->gameObject()->AddComponent<AtSceneStart>();
            probe->check = atStart;
        }
    }

    game::startup* st() { return scene.runtime; }
    static std::string SavePath() { return LevelSerializer::destination(); }
    // A save that could not be accepted ends up under this name, with its bytes unchanged.
    static std::string BadPath() { return LevelSerializer::destination() + ".bad"; }
    // The save a running level was resumed from waits under this name. It does not count as a save
    // while that level runs, but becomes one again if a newer save fails.
    static std::string ResumedPath() { return LevelSerializer::destination() + ".resumed"; }
    static GameMoney& money() { return GameMoney::GetInstance(); }

    // The level scene starts again, as after the fade of a restart: registries cleared first.
    void Reload() {
        // The count is compared afterwards to prove that one scene was built, no more and no
        // fewer. The assertion leaves only this helper, so a test that must not go on after a
        // failed reload checks HasFatalFailure itself.
        const int before = scenesBuilt;
        // Cleared so that the end of the fade leads to the level scene; the build count below
        // would not move otherwise.
        scene.controller->toQuestScene = false;
        scene.controller->OnStopFaderDark();
        app.Frames(2);
        ASSERT_EQ(scenesBuilt, before + 1);
    }

    // Looks a piece up in the registry by cell, rotation and kind, and gives null if there is
    // none. Tests use it both to reach a piece and to show that one is absent.
    static Rail* Piece(int x, int z, int rotation, bool quarter) {
        return ListOfRails::GetInstance()->GetRail(x, z, rotation, quarter);
    }
    // Finds the first train in list order with the given destination colour, or null. Empty
    // entries in the list are skipped.
    static LocomotiveScript* TrainBound(ColorOfTrain c) {
        for (const auto& t : ListOfTrains::GetInstance()->listOfTrains)
            if (t && t->m_curColor == c) return t.get();
        return nullptr;
    }

    level_testing::LevelStatics statics;
    game::LevelScene scene;
    int scenesBuilt = 0;
    // While this is set, each scene built gets a probe that runs it. The tests' lambdas capture
    // locals by reference, so it must not run once those locals are gone.
    std::function<void()> atStart;
    // Declared last on purpose: the builder handed to it writes scene and scenesBuilt and reads
    // atStart, so these must be constructed before the app and outlive it.
    testing_support::TestApp app;
};

// ---- records compared field by field (positions and angles to float rounding) ----

void ExpectPose(const auto& a, const auto& b, const std::string& where) {
    // Serves locomotives and carriages alike, as both records have the same pose fields. For the
    // yaw, adding 720 keeps the sum positive and fmod drops whole turns: 315 against -45 gives 360
    // + 720 = 1080, remainder 0, so the two count as equal.
    EXPECT_NEAR(a.x, b.x, 1e-3) << where;
    EXPECT_NEAR(a.y, b.y, 1e-3) << where;
    EXPECT_NEAR(a.z, b.z, 1e-3) << where;
    // Euler angles come back through a rotation: compare the yaw, the one that varies.
    EXPECT_NEAR(std::fmod(a.ry - b.ry + 720.0f, 360.0f), 0, 1e-2) << where;
}

// Pieces, cities, crashes, trains and carriages are compared index by index, so the restore has to
// keep their order as well as their contents. Each size is asserted before its loop, which keeps
// the indexing in range and stops the comparison at the first list that differs in length.
void ExpectSameSerial(const Serial& a, const Serial& b) {
    ASSERT_EQ(a.railInfo.size(), b.railInfo.size());
    for (size_t i = 0; i < a.railInfo.size(); ++i) {
        const auto &x = a.railInfo[i], &y = b.railInfo[i];
        EXPECT_EQ(std::tie(x.ceilx, x.ceilz, x.rotation, x.isQuarter, x.iType),
                  std::tie(y.ceilx, y.ceilz, y.rotation, y.isQuarter, y.iType))
            << "piece " << i;
    }
    // Arrows are found in creation order, which the restore changes: compare them as a set.
    auto arrows = [](const Serial& s) {
        // Piece index, curve flag and end flag together identify an arrow, so the set ignores the
        // order in which arrows were found.
        std::set<std::tuple<int32_t, bool, bool>> out;
        for (const auto& sw : s.activeSwitchInfo)
            out.insert({sw.iIndex, sw.bQuarter, sw.bBeg});
        return out;
    };
    EXPECT_EQ(arrows(a), arrows(b));
    ASSERT_EQ(a.cityInfo.size(), b.cityInfo.size());
    for (size_t i = 0; i < a.cityInfo.size(); ++i) {
        const auto &x = a.cityInfo[i], &y = b.cityInfo[i];
        EXPECT_EQ(std::tie(x.bLeft, x.bIsQuarter, x.bRotation, x.ceilx, x.ceilz, x.blocked,
                           x.countTrains),
                  std::tie(y.bLeft, y.bIsQuarter, y.bRotation, y.ceilx, y.ceilz, y.blocked,
                           y.countTrains))
            << "city " << i;
        EXPECT_NEAR(x.fTimeTrain, y.fTimeTrain, 1e-3) << "city " << i;
    }
    ASSERT_EQ(a.crashInfo.size(), b.crashInfo.size());
    for (size_t i = 0; i < a.crashInfo.size(); ++i) {
        EXPECT_NEAR(a.crashInfo[i].x, b.crashInfo[i].x, 1e-3);
        EXPECT_NEAR(a.crashInfo[i].z, b.crashInfo[i].z, 1e-3);
        EXPECT_EQ(a.crashInfo[i].blocked_rails_remove, b.crashInfo[i].blocked_rails_remove);
    }
    ASSERT_EQ(a.locoInfo.size(), b.locoInfo.size());
    for (size_t i = 0; i < a.locoInfo.size(); ++i) {
        const auto &x = a.locoInfo[i], &y = b.locoInfo[i];
        const std::string where = "train " + std::to_string(i);
        // Speeds, forces and distances are compared for exact equality: they should pass through
        // the file unchanged, unlike the pose, which is rebuilt from a rotation.
        EXPECT_EQ(std::tie(x.fCurSpeed, x.fMaxSpeed, x.fForce, x.iPrefabNum, x.full_distance,
                           x.position_on_rail, x.cur_rail, x.direction_onrail, x.direction,
                           x.blocked_rails_beg, x.blocked_rails_end, x.blocked_rails_remove,
                           x.length_of_end_point, x.m_curColor, x.curRailColor),
                  std::tie(y.fCurSpeed, y.fMaxSpeed, y.fForce, y.iPrefabNum, y.full_distance,
                           y.position_on_rail, y.cur_rail, y.direction_onrail, y.direction,
                           y.blocked_rails_beg, y.blocked_rails_end, y.blocked_rails_remove,
                           y.length_of_end_point, y.m_curColor, y.curRailColor))
            << where;
        ExpectPose(x, y, where);
        ASSERT_EQ(x.listCarriages.size(), y.listCarriages.size()) << where;
        for (size_t k = 0; k < x.listCarriages.size(); ++k) {
            const auto &c = x.listCarriages[k], &d = y.listCarriages[k];
            EXPECT_EQ(std::tie(c.iPrefabNum, c.prev_distance_locomotive, c.position_on_rail,
                               c.cur_rail, c.direction_onrail, c.length_of_end_point),
                      std::tie(d.iPrefabNum, d.prev_distance_locomotive, d.position_on_rail,
                               d.cur_rail, d.direction_onrail, d.length_of_end_point))
                << where << " carriage " << k;
            ExpectPose(c, d, where + " carriage " + std::to_string(k));
        }
    }
    EXPECT_EQ(a.listOfBisyTrains, b.listOfBisyTrains);
    // Needs a tolerance because the seconds left are taken from the running clock on saving and
    // added to it again on restoring.
    EXPECT_NEAR(a.whenNextTrain, b.whenNextTrain, 1e-3);
    EXPECT_EQ(a.stageNextTrain, b.stageNextTrain);
    EXPECT_EQ(a.paramMulticolorExpress, b.paramMulticolorExpress);
}

// Locks and removal counts of every piece, by piece code.
std::map<int32_t, std::tuple<bool, bool, int32_t>> PieceStates() {
    // Keyed by piece code and not by pointer, so that a snapshot from before a reload can be
    // compared with one from after it, when all the piece objects are new. Registry entries that
    // are not a Rail are left out.
    std::map<int32_t, std::tuple<bool, bool, int32_t>> out;
    for (const auto* map :
         {&ListOfRails::GetInstance()->railsQuarter, &ListOfRails::GetInstance()->railsStraight})
        for (const auto& [key, ref] : *map)
            if (Rail* r = Rail::AsRail(ref.get()))
                out[game::RailCode(*r)] = {r->mLockBeg, r->mLockEnd, r->m_iCountBlockedTrains};
    return out;
}

TEST_F(LevelSave, ABusyLevelComesBackExactlyAsItWasLeft) {
    // Level 3 fresh: Red and Yellow and their track; Red's first train leaves after its
    // countdown and runs out onto the level's pieces.
    ASSERT_EQ(ListOfCities::maxExistingCity, 2);
    // Waits for a train that has left the coloured city track, is more than 5 along a neutral
    // piece and has freed Red's city. The last condition matters because a second train is put on
    // Red's hidden piece further down.
    ASSERT_TRUE(app.RunUntil(
        [] {
            // The list is empty until the countdown ends, and this runs again and again until
            // then, so the first train must not be taken for granted.
            LocomotiveScript* t = ListOfTrains::GetInstance()->listOfTrains.empty()
                                      ? nullptr
                                      : ListOfTrains::GetInstance()->listOfTrains[0].get();
            const Rail* r = t ? t->GetCurRail() : nullptr;
            return r && r->cl == ColorOfTrain::unknown && t->position_on_rail > 5 &&
                   !ListOfCities::GetInstance()->CityIsBisy(ColorOfTrain::Red);
        },
        20));
    game::startup& s = *st();
    // A third city, a countdown with 1.2 s left at it, a train on Yellow's hidden piece with one
    // more queued behind it (badge "x1"), an express on Red's hidden piece, a crash site, and
    // Yellow's junction thrown towards the curve.
    s.AppendNewCity(true, false, 45, 5, 8);
    ASSERT_EQ(ListOfCities::maxExistingCity, 3);
    ListOfCities::GetInstance()->GetCity(ColorOfTrain::Green)->station->showTimeTrain(1.2f);
    ASSERT_TRUE(s.AppendTrain(ColorOfTrain::Yellow, ColorOfTrain::Red, 2, 1));
    // Comes after the train above has taken Yellow's hidden piece. With the piece occupied, the
    // new train has to wait, which raises Yellow's queue at index 2 to 1.
    s.AddTaskToSpawnTrainImmidiate(ColorOfTrain::Yellow);
    ASSERT_EQ(game::startup::listOfBisyTrains[2], 1);
    ASSERT_TRUE(s.AppendTrain(ColorOfTrain::Red, ColorOfTrain::multicolor, 1, 2));
    s.paramMulticolorExpress = 1;
    s.AppendCrash(engine::Vector3(150, 0, 100), false, Piece(5, 6, 315, false),
                  Piece(6, 5, 315, false));
    // The straight and the curve meet at one junction. The click on the straight's end arrow moves
    // the active arrow to the curve, and the checks after the reload expect the curve's end arrow
    // shown and the straight's hidden.
    Rail* straight = Piece(8, 3, 315, false);
    Rail* curve = Piece(8, 1, 135, true);
    straight->transform()
        ->Find("loftEnd")
        ->gameObject()
        ->GetComponent<game::ISwitch>()
        ->ClickSwitch();
    ASSERT_TRUE(curve->rendererEndSwitch->enabled());
    // Puts the script's next departure well beyond the few seconds this test still runs.
    s.whenNextTrain = static_cast<float>(engine::Time::time) + 20;

    // Taken from the live level with no frame between it and the save below, so the record and the
    // file describe the same moment.
    const Serial before = *LevelSerializer::GetSerial(s);
    // Red's first train, Yellow's train and the express. The train queued at Yellow has no record
    // here, as it exists only as a count in listOfBisyTrains.
    ASSERT_EQ(before.locoInfo.size(), 3u);
    ASSERT_EQ(before.crashInfo.size(), 1u);
    const auto statesBefore = PieceStates();
    ASSERT_TRUE(LevelSerializer::Serialize(s));
    ASSERT_TRUE(LevelSerializer::isExist());

    Serial after;
    std::map<int32_t, std::tuple<bool, bool, int32_t>> statesAfter;
    uint8_t bitsAfter = 0;
    // The snapshot has to be taken inside the reload: Reload runs two frames, and by its return
    // trains and countdowns would have moved on from the restored state.
    atStart = [&] {
        after = *LevelSerializer::GetSerial(*st());
        statesAfter = PieceStates();
        bitsAfter = game::startup::bitmaskCurrentTimeSpawnTrain;
    };
    Reload();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(st()->bHasSave);
    // isExist and the file's presence are checked apart because they can disagree: a used save
    // that cannot be moved stays on disk and still does not count as one.
    EXPECT_FALSE(LevelSerializer::isExist()) << "a save is used once";
    EXPECT_FALSE(OnDisk(SavePath()));
    EXPECT_TRUE(OnDisk(ResumedPath())) << "kept aside until a newer save";
    EXPECT_FALSE(OnDisk(BadPath()));
    ExpectSameSerial(before, after);
    EXPECT_EQ(statesBefore, statesAfter);
    // 4 is 1 << 2, a single bit. The exact comparison also shows that no other city's countdown
    // was started by the restore.
    EXPECT_EQ(bitsAfter, 4) << "Green's countdown keeps its bit";
    // The level script must hold the new runtime, not the one that went away with the old scene.
    EXPECT_EQ(app.scene().FindObjectOfType<game::Level3>()->st.get(), st());
    EXPECT_TRUE(Piece(8, 1, 135, true)->rendererEndSwitch->enabled());
    EXPECT_FALSE(Piece(8, 3, 315, false)->rendererEndSwitch->enabled());
    EXPECT_EQ(ListOfCities::GetInstance()->GetCity(ColorOfTrain::Yellow)->station->iCountBisy, 1);

    LocomotiveScript* express = TrainBound(ColorOfTrain::multicolor);
    ASSERT_NE(express, nullptr);
    EXPECT_NE(express->transform()->Find("SirenaPlace/SirenaPrefab"), nullptr);
    // The repeating colour change is a pending call on the train, which the record comparison
    // above does not cover, so it is checked on the object.
    EXPECT_TRUE(express->IsInvoking("SetMulticolor"));

    // Green's countdown sends its train 1.2 s after the restore, and only then.
    const double restoredAt = engine::Time::time;
    auto greenTrain = [] {
        return ListOfCities::GetInstance()->GetCity(ColorOfTrain::Green)->countTrains > 0;
    };
    // The 3 second limit only ends a hopeless wait. The near check after it is what rejects a
    // train sent too early or too late, with 0.05 s of room for the frames Reload has already run.
    ASSERT_TRUE(app.RunUntil(greenTrain, 3));
    EXPECT_NEAR(engine::Time::time - restoredAt, 1.2, 0.05);
}

// Saving keeps the time left until departure, and the restore raises it to half a second if it is
// less: 0.2 becomes 0.5, 12 stays 12, and -3, a departure already overdue, becomes 0.5.
TEST_F(LevelSave, TheDepartureClockKeepsTheSecondsLeftWithHalfASecondAtLeast) {
    struct Case {
        float left, expected;
    };
    double left = 0;
    // Measured at scene start, before further frames eat into the time left.
    atStart = [&] { left = st()->whenNextTrain - engine::Time::time; };
    for (const Case c : {Case{0.2f, 0.5f}, Case{12, 12}, Case{-3, 0.5f}}) {
        st()->whenNextTrain = static_cast<float>(engine::Time::time) + c.left;
        ASSERT_TRUE(LevelSerializer::Serialize(*st()));
        Reload();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(st()->bHasSave);
        EXPECT_NEAR(left, c.expected, 1e-3) << c.left;
    }
    atStart = nullptr;
    // The script asks for its train when that time is up: a countdown starts somewhere.
    game::startup::bitmaskCurrentTimeSpawnTrain = 0;
    // With the mask zeroed above and each station's countdown stopped here, a mask that is not
    // zero after the reload can only come from a new request.
    for (auto& [clr, ci] : ListOfCities::GetInstance()->listCities)
        if (ci->station) ci->station->showTimeTrain(0);
    st()->whenNextTrain = static_cast<float>(engine::Time::time) + 0.2f;
    ASSERT_TRUE(LevelSerializer::Serialize(*st()));
    Reload();
    const double restoredAt = engine::Time::time;
    ASSERT_TRUE(app.RunUntil([] { return game::startup::bitmaskCurrentTimeSpawnTrain != 0; }, 2));
    EXPECT_NEAR(engine::Time::time - restoredAt, 0.5, 0.05);
}

// With a stage set, whenNextTrain is not turned into seconds left. The 7 has to come back as
// exactly 7 although a second of play and a reload lie in between.
TEST_F(LevelSave, AStagedScriptsClockIsKeptAsItIs) {
    st()->stageNextTrain = 2;
    st()->whenNextTrain = 7;
    app.Seconds(1);
    ASSERT_TRUE(LevelSerializer::Serialize(*st()));
    Reload();
    EXPECT_EQ(st()->stageNextTrain, 2);
    EXPECT_EQ(st()->whenNextTrain, 7);
}

TEST_F(LevelSave, ASpedUpTrainComesBackAtItsTemplateSpeed) {
    ASSERT_TRUE(app.RunUntil([] { return !ListOfTrains::GetInstance()->listOfTrains.empty(); }, 6));
    LocomotiveScript* t = ListOfTrains::GetInstance()->listOfTrains[0].get();
    app.Frames(30);
    t->ClickSpeedUp();
    // Read after the click, because these two fields hold the values from before the speed-up
    // while the current ones are raised.
    const float templateMax = t->fPrevMaxSpeed, templateForce = t->fPrevForce;
    // Waits until the train really exceeds its template speed; otherwise the check on the restored
    // current speed would hold without the restore doing anything.
    ASSERT_TRUE(app.RunUntil([&] { return t->fCurSpeed > templateMax; }, 5));
    ASSERT_TRUE(LevelSerializer::Serialize(*st()));
    Reload();
    ASSERT_EQ(ListOfTrains::GetInstance()->listOfTrains.size(), 1u);
    LocomotiveScript* back = ListOfTrains::GetInstance()->listOfTrains[0].get();
    EXPECT_EQ(back->fMaxSpeed, templateMax);
    EXPECT_EQ(back->fForce, templateForce);
    // The current speed has to come down too, or the train would start above its own maximum.
    EXPECT_LE(back->fCurSpeed, templateMax);
}

TEST_F(LevelSave, ASaveIsUsedOnceAndLevelOneNeverRestoresButDeletesIt) {
    // This piece is not part of level 3's own track, so it serves as a marker here and in later
    // tests: present means the save was restored, absent means the level started afresh.
    st()->AppendRail(3, 4, 315, false, ListOfRails::TypeOfRails::rail);
    ASSERT_TRUE(LevelSerializer::Serialize(*st()));
    Reload();
    ASSERT_TRUE(st()->bHasSave);
    ASSERT_NE(Piece(3, 4, 315, false), nullptr);
    // The restart after a restore finds no file: level 3 starts afresh.
    Reload();
    EXPECT_FALSE(st()->bHasSave);
    EXPECT_EQ(Piece(3, 4, 315, false), nullptr);
    EXPECT_EQ(ListOfCities::maxExistingCity, 2);

    ASSERT_TRUE(LevelSerializer::Serialize(*st()));
    // Build does not set the level again, so the reload starts level 1 with a valid level 3 save
    // waiting on disk.
    money().level = 1;
    Reload();
    EXPECT_FALSE(st()->bHasSave);
    EXPECT_FALSE(OnDisk(SavePath()))
        << "the first level never restores it, and its lesson deletes it";
}

TEST_F(LevelSave, AResumedLevelKeepsItsSaveAsideUntilANewerOneIsOnDiskOrTheLevelEnds) {
    st()->AppendRail(3, 4, 315, false, ListOfRails::TypeOfRails::rail);
    ASSERT_TRUE(LevelSerializer::Serialize(*st()));
    engine::FlushDataFiles();
    // These bytes are the reference for the rest of the test: the copy set aside has to stay
    // identical to them until a newer save has reached the disk.
    const auto resumedFrom = engine::ReadFileBytes(SavePath());
    ASSERT_TRUE(resumedFrom);
    Reload();
    ASSERT_TRUE(st()->bHasSave);
    EXPECT_FALSE(LevelSerializer::isExist()) << "used once";
    EXPECT_FALSE(OnDisk(SavePath()));
    EXPECT_FALSE(OnDisk(SavePath() + ".bak"));
    EXPECT_EQ(engine::ReadFileBytes(ResumedPath()), resumedFrom) << "kept aside while it runs";

    // Quitting on a full disk: the new save fails, and the copy the level came from is still its
    // save, which the next start resumes (as after a kill).
    st()->AppendRail(5, 4, 315, false, ListOfRails::TypeOfRails::rail);
    // 0 makes the very next write fail and -1 switches the failure off again. The flush between
    // the two is essential, since the write happens on the writer thread and could otherwise run
    // after the failure was lifted.
    engine::SetAtomicWriteFailAfterForTests(0);
    testing::internal::CaptureStderr();
    app.scene().BroadcastApplicationQuit();
    engine::FlushDataFiles();
    engine::SetAtomicWriteFailAfterForTests(-1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("not saved"), std::string::npos) << said;
    EXPECT_FALSE(OnDisk(SavePath()));
    EXPECT_EQ(engine::ReadFileBytes(ResumedPath()), resumedFrom);
    // The same copy did not count while the level was running. Once the newer save has failed, it
    // is the level's save again.
    EXPECT_TRUE(LevelSerializer::isExist()) << "the hangar leads back into the level";
    Reload();
    ASSERT_TRUE(st()->bHasSave);
    EXPECT_NE(Piece(3, 4, 315, false), nullptr);
    EXPECT_EQ(Piece(5, 4, 315, false), nullptr) << "what the failed save held is lost";
    EXPECT_EQ(engine::ReadFileBytes(ResumedPath()), resumedFrom) << "resumed, and kept aside";
    EXPECT_FALSE(LevelSerializer::isExist());

    // A save that works supersedes the copy; the restart ends the level, and nothing of it comes
    // back.
    testing::internal::CaptureStderr();
    LevelSerializer::Serialize(*st());  // (false: it tells the last one failed)
    engine::FlushDataFiles();
    // The success after a failure is reported once on stderr, so the flush must come before the
    // capture ends.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("saved " + SavePath() + " again"),
              std::string::npos);
    EXPECT_TRUE(OnDisk(SavePath()));
    EXPECT_FALSE(OnDisk(ResumedPath()));
    Reload();
    ASSERT_TRUE(st()->bHasSave);
    ASSERT_TRUE(OnDisk(ResumedPath()));
    scene.controller->ProcessRestartLevel(false);
    Reload();
    EXPECT_FALSE(st()->bHasSave);
    EXPECT_EQ(Piece(3, 4, 315, false), nullptr);
    // Ending the level has to remove all three names; any one left behind could bring the finished
    // level back.
    for (const std::string& p : {SavePath(), SavePath() + ".bak", ResumedPath()})
        EXPECT_FALSE(OnDisk(p)) << p;
}

// A data folder that turns read-only under the running game: a small memory file system of the
// test's own (mounting needs root; elsewhere the test skips).
TEST_F(LevelSave, ASaveThatCannotBeMovedOrDeletedIsSaidOnceAndNeverResumed) {
    const std::string dir = app.data.path();
    // A write still under way would rename its temporary file from under the mount.
    engine::FlushDataFiles();
    // Mounts over the app's data folder, so later paths under it reach the small file system and
    // the original contents are hidden until the unmount.
    if (::mount("railwright-test", dir.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno) << ")";
    // Unmounts when the test body is left, also through a failed assertion, and before the fixture
    // is torn down. MNT_DETACH lets it succeed even if something still has a file open there.
    struct Unmount {
        std::string dir;
        ~Unmount() { ::umount2(dir.c_str(), MNT_DETACH); }
    } unmount{dir};
    // Progress and level save are both written while the folder still accepts writes; the remount
    // below then freezes them.
    ASSERT_TRUE(GameMoney::SaveFile());
    st()->AppendRail(3, 4, 315, false, ListOfRails::TypeOfRails::rail);
    ASSERT_TRUE(LevelSerializer::Serialize(*st()));
    engine::FlushDataFiles();
    const auto saved = engine::ReadFileBytes(SavePath());
    ASSERT_TRUE(saved);
    ASSERT_EQ(::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);

    testing::internal::CaptureStderr();
    // The level resumes; its save cannot be moved aside, and stays as it is, used once.
    Reload();
    EXPECT_TRUE(st()->bHasSave);
    // The file is still there and readable, so this answer comes from the running program
    // remembering that the save was used.
    EXPECT_FALSE(LevelSerializer::isExist());
    EXPECT_FALSE(OnDisk(ResumedPath()));
    Reload();
    EXPECT_FALSE(st()->bHasSave);
    // The level ends (or --level asks for a fresh one): the deletion fails.
    LevelSerializer::RemoveLevelSave();
    EXPECT_FALSE(LevelSerializer::isExist());
    Reload();
    EXPECT_FALSE(st()->bHasSave);
    LevelSerializer::RemoveLevelSave();
    Reload();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(st()->bHasSave);
    EXPECT_EQ(Piece(3, 4, 315, false), nullptr);
    // (The progress file, which the level start saves, says its own line.)
    const std::string line = "railwright: not deleted: cannot remove " + SavePath() +
                             ": Read-only file system (said once)\n";
    EXPECT_NE(said.find(line), std::string::npos) << said;
    // First and last occurrence at the same position means the name appears a single time,
    // although two deletions and several reloads ran into the same obstacle.
    EXPECT_EQ(said.find("save_level.dat"), said.rfind("save_level.dat")) << said;
    EXPECT_EQ(engine::ReadFileBytes(SavePath()), saved) << "the player's file is left as it was";
}

TEST_F(LevelSave, ALevelWithoutAGoalWritesNothing) {
    money().ResetGoal();
    EXPECT_FALSE(LevelSerializer::GetSerial(*st()));
    EXPECT_FALSE(LevelSerializer::Serialize(*st()));
    EXPECT_FALSE(OnDisk(SavePath()));
}

// ---- when the file is written and deleted, through the level scene controller ----

TEST_F(LevelSave, TheControllersWaysOutWriteOrDeleteTheFile) {
    // One way of leaving the level, with whether a level save should be on disk afterwards.
    struct Way {
        const char* name;
        std::function<void()> act;
        bool written;
    };
    const std::vector<Way> ways = {
        {"win", [this] { scene.controller->ToNextLevel(false); }, false},
        {"next level button", [this] { scene.controller->ButtonNextLevel(false); }, false},
        {"restart", [this] { scene.controller->ProcessRestartLevel(false); }, false},
        {"restart after game over", [this] { scene.controller->ButtonRestartGameover(); }, false},
        {"background",
         [this] {
             app.backend->SendApp({engine::AppEvent::Type::Pause});
             app.Frames(1);
         },
         true},
        {"quit", [this] { app.scene().BroadcastApplicationQuit(); }, true},
    };
    for (const Way& w : ways) {
        ASSERT_TRUE(money().hasGoal()) << w.name;
        // A stale save from earlier, or none.
        engine::FlushDataFiles();
        // Planted so that a way that ends the level has something to delete. For the ways that
        // save, the main file is removed again, so finding it afterwards proves it was newly
        // written.
        engine::WriteFileAtomic(SavePath(), std::string("stale"));
        engine::WriteFileAtomic(SavePath() + ".bak", std::string("older"));
        if (w.written) fs::remove(SavePath());
        w.act();
        engine::FlushDataFiles();
        EXPECT_EQ(OnDisk(SavePath()), w.written) << w.name;
        if (!w.written) {
            EXPECT_FALSE(OnDisk(SavePath() + ".bak")) << w.name;
        }
        if (w.written) {
            EXPECT_TRUE(LevelSerializer::isExist()) << w.name;
        }
        // Removed before the reload, which would otherwise take it for a save to resume instead of
        // starting level 3 afresh.
        fs::remove(SavePath());
        // Back to a running level 3 for the next way.
        app.backend->SendApp({engine::AppEvent::Type::Resume});
        // A way out may have changed the level number or the goal, so both are put back before the
        // next start; the loop's first assertion checks that a goal is set again.
        money().level = 3;
        money().ResetGoal();
        Reload();
        if (HasFatalFailure()) return;
        ASSERT_FALSE(st()->bHasSave);
    }
}

TEST_F(LevelSave, LeavingForTheHangarSavesAndWhileThereIsNoHangarComesStraightBack) {
    st()->AppendRail(3, 4, 315, false, ListOfRails::TypeOfRails::rail);
    app.RunUntil([] { return !ListOfTrains::GetInstance()->listOfTrains.empty(); }, 6);
    // Nothing advances between this record and the call that leaves the level, so the two scenes
    // can be compared exactly.
    const Serial before = *LevelSerializer::GetSerial(*st());
    bool restored = false;
    Serial after;
    atStart = [&] {
        restored = st()->bHasSave;
        after = *LevelSerializer::GetSerial(*st());
    };
    const int built = scenesBuilt;
    scene.controller->ToAngar();
    // Already true before the fade has run: the save is made on leaving, not when the next scene
    // loads.
    ASSERT_TRUE(LevelSerializer::isExist());
    // The fade to black takes a second of real time.
    app.Seconds(1.5);
    ASSERT_EQ(scenesBuilt, built + 1);
    EXPECT_TRUE(restored);
    EXPECT_FALSE(LevelSerializer::isExist()) << "used once";
    EXPECT_FALSE(OnDisk(SavePath()));
    EXPECT_NE(Piece(3, 4, 315, false), nullptr);
    ExpectSameSerial(before, after);
}

TEST_F(LevelSave, BetweenLevelsTheBackgroundWritesOnlyTheProgress) {
    // Without a goal there is no level in progress to save, so going to the background leaves only
    // the progress file.
    money().ResetGoal();
    app.backend->SendApp({engine::AppEvent::Type::Pause});
    app.Frames(1);
    EXPECT_FALSE(OnDisk(SavePath()));
    EXPECT_TRUE(OnDisk(GameMoney::destination()));
}

// ---- damaged files ----

// A record the restore accepts: two cities, a piece and a train on Red's output piece.
Serial SmallLevel() {
    // The smallest level that still has something of each kind the damage table alters. Each call
    // returns a fresh record, so one case's change cannot reach another.
    Serial s;
    s.cityInfo = {{true, true, 45, 2, 7, false, 0, 0}, {false, true, 225, 8, 1, false, 0, 0}};
    s.railInfo = {{3, 4, 315, false, 1}};
    LevelSerializer::LocomotiveInfo t;
    t.iPrefabNum = 1;
    // A piece code is rotation * 1000 + x * 10 + z, plus 1000000 for a curve. Red's city piece is
    // a curve turned 45 at cell (2, 7), which gives 1045027; the train has to name a piece that
    // the record's cities or pieces really create.
    t.cur_rail = 1000000 + 45 * 1000 + 2 * 10 + 7;
    t.m_curColor = ColorOfTrain::Yellow;
    t.curRailColor = ColorOfTrain::Red;
    LevelSerializer::CarriageInfo car;
    car.iPrefabNum = 3;
    car.cur_rail = t.cur_rail;
    t.listCarriages = {car};
    s.locoInfo = {t};
    // Seven entries are required, indexed by colour with Red at 1. The damage table shows that
    // both shorter and longer lists are refused.
    s.listOfBisyTrains = std::vector<int32_t>(7, 0);
    s.whenNextTrain = 10;
    return s;
}

std::vector<uint8_t> Bytes(const Serial& s) {
    return *nrbf::Write(game::LevelSaveToDocument(s));
}

// The control for the damage table: since this record restores, a case built from it is refused
// because of its one change and not because of the base.
TEST_F(LevelSave, TheSmallLevelOfTheDamageTableRestores) {
    engine::WriteFileAtomic(SavePath(), Bytes(SmallLevel()));
    Reload();
    EXPECT_TRUE(st()->bHasSave);
    EXPECT_EQ(ListOfTrains::GetInstance()->listOfTrains.size(), 1u);
    EXPECT_NE(Piece(3, 4, 315, false), nullptr);
}

TEST_F(LevelSave, ADamagedFileStartsTheLevelAfreshAndIsKeptAsBad) {
    const std::vector<uint8_t> good = Bytes(SmallLevel());
    auto with = [](const std::function<void(Serial&)>& change) {
        Serial s = SmallLevel();
        change(s);
        return Bytes(s);
    };
    // Keeps the first n bytes; n must not exceed the size of the good file.
    auto truncated = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + n); };
    nrbf::Document wrongType = game::LevelSaveToDocument(SmallLevel());
    nrbf::Member* stage = wrongType.FindObject(wrongType.root.AsRef()->id)->Find("stageNextTrain");
    // Type and value are changed together so that the document can still be written. The file is
    // then well formed, and only the restore's own check of the member type can refuse it.
    stage->type = nrbf::MemberType::Primitive(nrbf::PrimitiveType::Single);
    stage->value = nrbf::Value(2.5f);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"truncated after the header", truncated(17)},
        {"truncated in the middle", truncated(good.size() / 2)},
        {"truncated before the end record", truncated(good.size() - 1)},
        {"wrong member type", *nrbf::Write(wrongType)},
        {"3 waiting-train entries",
         with([](Serial& s) { s.listOfBisyTrains = std::vector<int32_t>(3, 0); })},
        {"9 waiting-train entries",
         with([](Serial& s) { s.listOfBisyTrains = std::vector<int32_t>(9, 1); })},
        {"train on an unknown piece", with([](Serial& s) { s.locoInfo[0].cur_rail = 12345; })},
        {"carriage on an unknown piece",
         with([](Serial& s) { s.locoInfo[0].listCarriages[0].cur_rail = 315099; })},
        {"carriage template 99",
         with([](Serial& s) { s.locoInfo[0].listCarriages[0].iPrefabNum = 99; })},
        {"locomotive template 99", with([](Serial& s) { s.locoInfo[0].iPrefabNum = 99; })},
        {"piece turned 90 degrees", with([](Serial& s) { s.railInfo[0].rotation = 90; })},
        {"piece off the field", with([](Serial& s) { s.railInfo[0].ceilz = 12; })},
        {"two pieces under one key", with([](Serial& s) { s.railInfo.push_back(s.railInfo[0]); })},
        {"piece of type 7", with([](Serial& s) { s.railInfo[0].iType = 7; })},
        {"seven cities", with([](Serial& s) {
             // Five more on top of the two make seven, at x = 0, 2, 4, 6 and 8.
             for (int i = 0; i < 5; ++i)
                 s.cityInfo.push_back({true, false, 45, 2 * i, 8, false, 0, 0});
         })},
        {"second city on the first one's piece",
         with([](Serial& s) { s.cityInfo[1] = s.cityInfo[0]; })},
        // Found only while building: the third city's piece has the other two as siblings and
        // takes one of them away.
        {"a city that takes another city's piece", with([](Serial& s) {
             s.cityInfo = {{true, true, 135, 2, 2, false, 0, 0},
                           {false, false, 315, 2, 4, false, 0, 0},
                           {true, true, 45, 4, 4, false, 0, 0}};
             // Moves the train and its carriage to the first of the new cities, code 1135022. Left
             // at 1045027 they would name a missing piece, and the file would be refused before
             // any building began.
             s.locoInfo[0].cur_rail = 1000000 + 135 * 1000 + 2 * 10 + 2;
             s.locoInfo[0].listCarriages[0].cur_rail = s.locoInfo[0].cur_rail;
         })},
        {"direction 0", with([](Serial& s) { s.locoInfo[0].direction = 0; })},
        {"not a number", with([](Serial& s) { s.locoInfo[0].x = std::nanf(""); })},
        {"unknown colour",
         with([](Serial& s) { s.locoInfo[0].m_curColor = static_cast<ColorOfTrain>(9); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's leftover, so the .bad file found below has to come from this
        // case.
        fs::remove(BadPath());
        ASSERT_TRUE(engine::WriteFileAtomic(SavePath(), c.bytes).ok);
        testing::internal::CaptureStderr();
        Reload();
        const std::string err = testing::internal::GetCapturedStderr();
        if (HasFatalFailure()) return;
        EXPECT_FALSE(st()->bHasSave);
        // Level 3 as a fresh start makes it, and nothing of the file.
        EXPECT_EQ(ListOfCities::maxExistingCity, 2);
        EXPECT_EQ(Piece(3, 4, 315, false), nullptr);
        EXPECT_TRUE(ListOfTrains::GetInstance()->listOfTrains.empty());
        EXPECT_FALSE(OnDisk(SavePath()));
        // The three-byte fallback matches no case, so a missing .bad file fails the comparison
        // instead of passing as empty.
        EXPECT_EQ(engine::ReadFileBytes(BadPath()).value_or(std::vector<uint8_t>{1, 2, 3}),
                  c.bytes);
        // One newline means the player gets exactly one line per damaged file, however many things
        // are wrong in it.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("save_level.dat.bad"), std::string::npos) << err;
    }
}

TEST_F(LevelSave, ASaveWinsOverTheCopyAsideUnlessItCannotBeReadAtAll) {
    const std::vector<uint8_t> level = Bytes(SmallLevel());
    Serial older = SmallLevel();
    // The older level lacks the piece at (3, 4), which is how the check after the reload tells the
    // two files apart.
    older.railInfo.clear();
    const std::vector<uint8_t> olderBytes = Bytes(older);
    engine::WriteFileAtomic(ResumedPath(), olderBytes);
    engine::WriteFileAtomic(SavePath(), level);
    EXPECT_TRUE(LevelSerializer::isExist());
    Reload();
    ASSERT_TRUE(st()->bHasSave);
    EXPECT_NE(Piece(3, 4, 315, false), nullptr) << "the save's piece, not the copy's level";
    EXPECT_FALSE(OnDisk(SavePath()));
    EXPECT_EQ(engine::ReadFileBytes(ResumedPath()), level) << "the older copy is gone";

    // A torn save without a backup: the copy aside is the level.
    LevelSerializer::RemoveLevelSave();
    // Settles any deletion still under way before new files are planted under the same names.
    engine::FlushDataFiles();
    engine::WriteFileAtomic(ResumedPath(), level);
    // Only the first 40 bytes, too few to be a level. With no whole save to read, the copy set
    // aside is resumed and the torn file goes to .bad.
    engine::WriteFileAtomic(SavePath(), std::vector<uint8_t>(level.begin(), level.begin() + 40));
    testing::internal::CaptureStderr();
    Reload();
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(st()->bHasSave) << err;
    EXPECT_NE(Piece(3, 4, 315, false), nullptr);
    EXPECT_TRUE(OnDisk(BadPath())) << err;
    EXPECT_EQ(engine::ReadFileBytes(ResumedPath()), level);
}

TEST_F(LevelSave, ADamagedFileWithAWholeBackupRestoresTheBackup) {
    const std::vector<uint8_t> good = Bytes(SmallLevel());
    // Half of a good file, so it begins properly and the damage shows only on reading further.
    const std::vector<uint8_t> torn(good.begin(), good.begin() + good.size() / 2);
    engine::WriteFileAtomic(SavePath(), torn);
    engine::WriteFileAtomic(SavePath() + ".bak", good);
    testing::internal::CaptureStderr();
    Reload();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(st()->bHasSave);
    EXPECT_NE(Piece(3, 4, 315, false), nullptr);
    EXPECT_EQ(engine::ReadFileBytes(BadPath()).value_or(std::vector<uint8_t>{}), torn);
    EXPECT_FALSE(OnDisk(SavePath())) << "used once, backup or not";
    EXPECT_FALSE(OnDisk(SavePath() + ".bak"));
    // What is kept aside is what the level was really resumed from, the backup's bytes and not the
    // torn ones.
    EXPECT_EQ(engine::ReadFileBytes(ResumedPath()), good) << "the backup, kept aside";
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// An empty file is treated as no file at all: nothing is reported, nothing is kept as .bad, and
// the level starts afresh.
TEST_F(LevelSave, AnEmptyFileWithoutBackupIsNoSave) {
    engine::WriteFileAtomic(SavePath(), std::string());
    EXPECT_FALSE(LevelSerializer::isExist());
    testing::internal::CaptureStderr();
    Reload();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(st()->bHasSave);
    EXPECT_EQ(ListOfCities::maxExistingCity, 2);
    EXPECT_FALSE(OnDisk(BadPath()));
}

TEST_F(LevelSave, AFileWithoutCitiesIsDeletedAndTheLevelStartsAfresh) {
    Serial s = SmallLevel();
    s.cityInfo.clear();
    // The train stood on Red's city piece, which goes with the cities. Clearing it leaves the
    // missing cities as the only thing special about the file, which is then dropped without being
    // kept as .bad.
    s.locoInfo.clear();
    engine::WriteFileAtomic(SavePath(), Bytes(s));
    Reload();
    EXPECT_FALSE(st()->bHasSave);
    EXPECT_EQ(ListOfCities::maxExistingCity, 2);
    EXPECT_FALSE(OnDisk(SavePath()));
    EXPECT_FALSE(OnDisk(BadPath()));
}

TEST_F(LevelSave, WaitingTrainsOfMissingCitiesAndNegativeCountsBecomeZero) {
    Serial s = SmallLevel();
    // Index 1 is Red, whose 2 is kept. Index 2 is Yellow, which exists, but -4 becomes 0. The 5 at
    // index 0 and the 3 at index 6 belong to no city in the file and also become 0, leaving a
    // total of 2.
    s.listOfBisyTrains = std::vector<int32_t>{5, 2, -4, 0, 0, 0, 3};
    s.cityInfo[0].blocked = true;  // so that Red's queue stays put
    engine::WriteFileAtomic(SavePath(), Bytes(s));
    Reload();
    ASSERT_TRUE(st()->bHasSave);
    EXPECT_EQ(game::startup::listOfBisyTrains, (std::array<int32_t, 7>{0, 2, 0, 0, 0, 0, 0}));
    // The total must be summed from the corrected counts; the raw numbers would give 5 + 2 - 4 + 3
    // = 6.
    EXPECT_EQ(game::startup::iCountBisyTrains, 2);
    EXPECT_EQ(ListOfCities::GetInstance()->GetCity(ColorOfTrain::Red)->station->iCountBisy, 2);
}

}  // namespace
