/*
 * Checks the player's progress: goals and limits, restarts, level reports, advert windows,
 * upgrades of older saves, and the save file itself. The state under test is one shared GameMoney
 * instance, backed by save.dat in the test's data folder. The fixture clears that instance around
 * each test, records analytics events in memory and puts a fake level controller on the "Main
 * Camera" object. Its tests set fields, call a method, then read back the fields, the controller's
 * calls or the events. To test loading, they save, call Clear and ask for the instance again, in
 * that order.
 */
#include "progress/game_money.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/atomic_file.h"
#include "platform/analytics/analytics.h"
#include "platform/nrbf/file.h"
#include "progress/game_money_file.h"
#include "support/test_app.h"

using game::GameMoney;
using testing_support::TestApp;

namespace {

// Takes the place of the level's controller and turns each outcome into one string, such as
// "next:quest" or "over:GameOverMoney:money". Tests can then check the kind, the reason and the
// number of calls together.
struct FakeController : engine::Component, game::ILevelOutcome {
    std::vector<std::string> calls;
    void ToNextLevel(bool toQuest) override {
        calls.push_back(std::string("next:") + (toQuest ? "quest" : "level"));
    }
    void ToGameOver(const std::string& phrase, bool byTime) override {
        calls.push_back("over:" + phrase + (byTime ? ":time" : ":money"));
    }
};

class GameMoneyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // An instance left by an earlier test would carry its values into this one, so it goes
        // before anything asks for a new one.
        GameMoney::Clear();
        game::Analytics::Install(events);
        controller = t.scene().CreateObject("Main Camera")->AddComponent<FakeController>();
    }
    void TearDown() override {
        GameMoney::Clear();
        game::Analytics::Install(nullptr);
        // The instance, the sink and the clock are all static and outlive the fixture. The advert
        // test's clock also refers to a local variable, so it must not stay installed once that
        // test has returned.
        GameMoney::s_clock = nullptr;
    }
    // Asks for the instance on each call instead of keeping it, because after Clear a test needs
    // the newly loaded one.
    GameMoney& G() { return GameMoney::GetInstance(); }
    std::string SavePath() { return t.data.File("save.dat"); }

    TestApp t;
    std::shared_ptr<game::RecordingAnalyticsSink> events =
        std::make_shared<game::RecordingAnalyticsSink>();
    FakeController* controller = nullptr;
};

TEST_F(GameMoneyTest, NewGameDefaultsAndGoalsRelativeToCurrentValues) {
    GameMoney& g = G();
    EXPECT_EQ(g.money, 100);
    EXPECT_EQ(g.year, 1800);
    EXPECT_EQ(g.over_year, 2020);
    EXPECT_FALSE(g.rails_build_restrictions);
    EXPECT_FALSE(g.hasGoal());

    g.money = 130;
    g.count = 12;
    g.parameter1 = 4;
    // Goals for money, count and parameter1 are given as amounts still to gain and stored as
    // totals: 130 + 50 = 180, 12 + 5 = 17 and 4 + 3 = 7. A goal of -1 means none and is stored
    // unchanged, without adding the current value.
    g.SetGoal2(50, 5, -1, 3, 0, 1900);
    EXPECT_EQ(g.goal_money, 180);
    EXPECT_EQ(g.goal_count, 17);
    EXPECT_EQ(g.goal_year, -1);
    EXPECT_EQ(g.goal_parameter1, 7);
    EXPECT_EQ(g.train_in_beg_level, 12);
    EXPECT_EQ(g.GetMoneyForGoalText(), "50");
    EXPECT_TRUE(engine::FileExists(SavePath())) << "setting a goal saves";
    // This form has no parameter1 goal and must clear the one set above. The year is stored as
    // given, not added to the current year.
    g.SetGoal(-1, -1, 1850, -1, 1900);
    EXPECT_EQ(g.goal_money, -1);
    EXPECT_EQ(g.goal_parameter1, -1);
    EXPECT_EQ(g.goal_year, 1850);
}

// One state of the game and what CheckGoal should do with it. A goal of -1 is not set. An
// overMoney of -1 switches the money limit off instead of being a limit of -1, which is why some
// rows survive with -50.
struct GoalCase {
    const char* name;
    int32_t money, count, year, overMoney, overYear;
    int32_t goalMoney, goalCount, goalYear;
    const char* expected;  // "" for nothing
    const char* failType;  // analytics "type", "" for none
};

class GoalCheck : public GameMoneyTest, public ::testing::WithParamInterface<GoalCase> {};

// Sets the fields directly instead of through SetGoal, so the goals in a row are absolute totals
// and nothing is checked before the single CheckGoal call.
TEST_P(GoalCheck, LimitsComeBeforeGoals) {
    const GoalCase& c = GetParam();
    GameMoney& g = G();
    g.money = c.money;
    g.count = c.count;
    g.year = c.year;
    g.over_money = c.overMoney;
    g.over_year = c.overYear;
    g.goal_money = c.goalMoney;
    g.goal_count = c.goalCount;
    g.goal_year = c.goalYear;
    g.CheckGoal();
    // Tests the first character, so an empty string means that the controller must not be called
    // at all.
    if (*c.expected) {
        ASSERT_EQ(controller->calls.size(), 1u);
        EXPECT_EQ(controller->calls[0], c.expected);
    } else {
        EXPECT_TRUE(controller->calls.empty());
    }
    if (*c.failType) {
        ASSERT_EQ(events->events.size(), 1u);
        EXPECT_EQ(events->events[0].name, "level_fail");
        EXPECT_EQ(events->events[0].params[0].text, c.failType);
    } else {
        EXPECT_TRUE(events->events.empty());
    }
}

// Both limits apply on reaching them: money 0 with limit 0 loses, and so does year 1900 with limit
// 1900, even when 5 of 5 trains are delivered. With no goal set, nothing is reported, though the
// year 2100 is past 2020. The row's name becomes part of the test's name, so it may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoalCheck,
    ::testing::Values(
        GoalCase{"NoGoal", 0, 0, 2100, 0, 2020, -1, -1, -1, "", ""},
        GoalCase{"MoneyGoalMetAtOnce", 100, 0, 1800, 0, 2020, 100, -1, -1, "next:quest", ""},
        GoalCase{"OtherGoalStillOpen", 100, 3, 1800, 0, 2020, 100, 5, -1, "", ""},
        GoalCase{"ZeroMoneyLosesAtZero", 0, 0, 1800, 0, 2020, 500, -1, -1,
                 "over:GameOverMoney:money", "money"},
        GoalCase{"YearLimitBeatsMetTrainGoal", 100, 5, 1900, 0, 1900, -1, 5, -1,
                 "over:GameOverTime:time", "year"},
        GoalCase{"NoMoneyLimitTimesOut", -50, 0, 1900, -1, 1900, 500, -1, -1,
                 "over:GameOverTime:time", "year"},
        GoalCase{"NegativeMoneyAllowedWithoutLimit", -50, 5, 1850, -1, 1900, -1, 5, -1,
                 "next:quest", ""},
        GoalCase{"YearGoal", 10, 0, 1830, 0, 1900, -1, -1, 1830, "next:quest", ""},
        // Money at the limit and the year past it: the money text, typed by year.
        GoalCase{"BothLimits", 0, 0, 1900, 0, 1900, 5, -1, -1, "over:GameOverMoney:money", "year"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameMoneyTest, GoalCheckWithoutAControllerChangesNothing) {
    engine::Destroy(controller->gameObject());
    // Runs a frame so that the destroyed object is gone before the goal is checked.
    t.Frames(1);
    GameMoney& g = G();
    // A money goal of 0 more is stored as 100, the starting money, so the 5 added next meets it.
    // With no controller to tell, the goal must stay set.
    g.SetGoal(0, -1, -1, 0, 2020);
    g.IncrementMoney(5);
    EXPECT_TRUE(g.hasGoal());
}

TEST_F(GameMoneyTest, RestartRestoresStartMoneyAndCountsRestarts) {
    GameMoney& g = G();
    g.playerLevel = 1;
    g.money = 300;
    // Records 300 as the money to go back to. The changes after this line are what the restart has
    // to undo or keep.
    g.SaveMoneyOnBegLevelAndSaveFile();
    g.count = 9;
    g.SetGoal(100, -1, -1, 0, 2020);
    // Brings the money down to 180, so that the 300 found after the restart must have been
    // restored.
    g.IncrementMoney(-120);
    g.RestoreMoneyOnBegLevelResetGoalAndSaveFile();
    EXPECT_EQ(g.money, 300);
    EXPECT_EQ(g.count, 9) << "deliveries are never rolled back";
    EXPECT_FALSE(g.hasGoal());
    EXPECT_EQ(g.count_restart_level, 1);
    EXPECT_EQ(g.playerLevel, 1);
    // The first restart left playerLevel at 1; only this second one takes it to 0.
    g.RestoreMoneyOnBegLevelResetGoalAndSaveFile();
    EXPECT_EQ(g.playerLevel, 0) << "the second restart drops the skill flag";
}

TEST_F(GameMoneyTest, LevelCompleteReportAndSkillFlag) {
    GameMoney& g = G();
    g.level = 4;
    g.money = 180;
    g.money_in_beg_level = 150;
    g.count = 20;
    g.train_in_beg_level = 12;
    // The report holds gains over the level, not totals: 180 - 150 = 30 money and 20 - 12 = 8
    // trains. No restart was counted, so playerLevel rises to 1.
    g.SendAnalitycLevelComplete();
    ASSERT_EQ(events->events.size(), 1u);
    EXPECT_EQ(events->events[0].name, "level_complete");
    EXPECT_EQ(events->events[0].level, 4);
    EXPECT_EQ(events->events[0].params[0].number, 30);
    EXPECT_EQ(events->events[0].params[3].number, 8);
    EXPECT_EQ(g.playerLevel, 1);
    g.level = 31;
    // After two restarts, finishing the level must not raise playerLevel, and the restart count
    // goes back to 0 for the next level. Level 31 is reported under a different event name.
    g.count_restart_level = 2;
    g.playerLevel = 0;
    g.SendAnalitycLevelComplete();
    EXPECT_EQ(events->events[1].name, "cmpl_last");
    EXPECT_EQ(g.playerLevel, 0);
    EXPECT_EQ(g.count_restart_level, 0);
}

// Needs no fixture, as the function is static and gets its answer from its argument. In this table
// 23 and 34 stand for themselves, 24 gives 23, and 25 to 33 give two less, such as 28 for 30.
TEST(GameMoneyStatic, MaxLevelKnownTable) {
    const std::pair<int, int> table[] = {{0, 0},   {23, 23}, {24, 23}, {25, 23}, {26, 24},
                                         {27, 25}, {28, 26}, {29, 27}, {30, 28}, {31, 29},
                                         {32, 30}, {33, 31}, {34, 34}};
    for (auto [known, highest] : table)
        EXPECT_EQ(GameMoney::GetMaxLevelKnown(known), highest) << known;
}

TEST_F(GameMoneyTest, OverYearNearEndBoundaries) {
    GameMoney& g = G();
    g.over_year = 1900;
    // With the limit at 1900, 1883 is 17 years away and counts as near, while 1882 is 18 away and
    // does not.
    g.year = 1883;
    EXPECT_TRUE(g.CheckOverYearNearEnd());
    g.year = 1882;
    EXPECT_FALSE(g.CheckOverYearNearEnd());
    // A limit of 0 lies far before the current year, and that counts as near too.
    g.over_year = 0;
    EXPECT_TRUE(g.CheckOverYearNearEnd());
}

// An older save's fields and what the upgrade should leave of them, including whether the saved
// level is removed.
struct UpgradeCase {
    int32_t known, level, playerLevel;
    int32_t expectLevel, expectPlayerLevel;
    bool levelSaveDeleted;
};

class Upgrade : public GameMoneyTest, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(Upgrade, BringsOlderFilesUpToDate) {
    const auto& c = GetParam();
    // The level save must exist beforehand, or its absence at the end would prove nothing.
    std::ofstream(t.data.File("save_level.dat")) << "level";
    GameMoney& g = G();
    g.level_known = c.known;
    g.level = c.level;
    g.playerLevel = c.playerLevel;
    g.UpgradeKnownLevels();
    EXPECT_EQ(g.level_known, GameMoney::level_known_static);
    EXPECT_EQ(g.level, c.expectLevel);
    EXPECT_EQ(g.playerLevel, c.expectPlayerLevel);
    EXPECT_EQ(!engine::FileExists(t.data.File("save_level.dat")), c.levelSaveDeleted);
}

// With 30 known the highest level is 28, so level 29 drops to 28, playerLevel goes from 2 to 1 and
// the level save is deleted; level 27 fits and keeps everything. With 20, 22 or 24 known, the
// level stands but the level save still goes. Level 31 is exactly the highest for 33 and is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, Upgrade,
    ::testing::Values(UpgradeCase{30, 29, 2, 28, 1, true}, UpgradeCase{30, 27, 1, 27, 1, false},
                      UpgradeCase{22, 5, 0, 5, 0, true}, UpgradeCase{24, 7, 0, 7, 0, true},
                      UpgradeCase{20, 19, 0, 19, 0, true}, UpgradeCase{33, 31, 1, 31, 1, false}));

TEST_F(GameMoneyTest, AdvertWindow) {
    int64_t now = 400'000'000'000;
    // The clock reads the local variable by reference, so changing now moves the time without
    // waiting.
    GameMoney::s_clock = [&] { return now; };
    GameMoney& g = G();
    g.registerPlayAd();
    EXPECT_EQ(g.countAd, 1);
    EXPECT_EQ(g.timeWhenFirstAd, now);
    // One short of the full interval, so the second advert still falls in the first window. Adding
    // 1 below reaches the interval exactly, and that already opens a new one.
    now += GameMoney::s_intervalAd - 1;
    g.registerPlayAd();
    EXPECT_EQ(g.countAd, 2) << "same window";
    now += 1;
    g.registerPlayAd();
    EXPECT_EQ(g.countAd, 1) << "five hours after the first: a new window";
    EXPECT_EQ(g.timeWhenFirstAd, now);
    // A time before the window's first advert must start the count again; otherwise a clock set
    // back would hold the old window open for longer than the interval.
    now -= 60;
    g.registerPlayAd();
    EXPECT_EQ(g.countAd, 1) << "clock set back: a new window";
    EXPECT_EQ(g.timeWhenFirstAd, now);
}

TEST_F(GameMoneyTest, FileRoundTripAndLoadRules) {
    GameMoney& g = G();
    // Values that a careless format would spoil: negative money, a list with -1 and 0 in it, and a
    // time too large for 32 bits.
    g.money = -40;
    g.money_in_beg_level = 0;
    g.level = 12;
    g.parameter1 = 0;
    g.goal_parameter1 = 0;
    g.rails_build_restrictions = std::vector<int32_t>{3, -1, 0, 2, 5, 1};
    g.timeWhenFirstAd = 13'400'000'000LL;
    ASSERT_TRUE(GameMoney::SaveFile());
    // Drops the instance in memory, so the next G() has to read the file just saved.
    GameMoney::Clear();
    GameMoney& back = G();
    EXPECT_EQ(back.money, -40);
    EXPECT_EQ(back.level, 12);
    EXPECT_EQ(back.money_in_beg_level, 150) << "0 becomes the greater of 150 and money";
    EXPECT_EQ(back.goal_parameter1, -1) << "a zero goal on a zero counter means none";
    EXPECT_EQ(back.rails_build_restrictions, (std::vector<int32_t>{3, -1, 0, 2, 5, 1}));
    EXPECT_EQ(back.timeWhenFirstAd, 13'400'000'000LL);

    back.money = 400;
    // Again 0 at the start of the level, but now with 400 money, so the greater of 150 and 400 is
    // taken.
    back.money_in_beg_level = 0;
    // No restrictions at all must load as absent, which is not the same as an empty list.
    back.rails_build_restrictions.reset();
    ASSERT_TRUE(GameMoney::SaveFile());
    GameMoney::Clear();
    EXPECT_EQ(G().money_in_beg_level, 400);
    EXPECT_FALSE(G().rails_build_restrictions);
}

TEST_F(GameMoneyTest, MissingEmptyAndDamagedFiles) {
    EXPECT_EQ(G().money, 100) << "missing: a new game";
    GameMoney::Clear();
    std::ofstream(SavePath()).close();
    EXPECT_EQ(G().level, 1) << "empty: a new game";

    // Differs from the new game's level 1, so a file that was loaded after all would show as 9.
    G().level = 9;
    ASSERT_TRUE(GameMoney::SaveFile());
    auto good = engine::ReadFileBytes(SavePath());
    ASSERT_TRUE(good);
    // Keeps the first half of a good file, so it begins properly and breaks off in the middle.
    std::vector<uint8_t> torn(good->begin(), good->begin() + static_cast<long>(good->size() / 2));
    ASSERT_TRUE(engine::WriteFileAtomic(SavePath(), torn).ok);
    GameMoney::Clear();
    // This G() call loads the file and sets the damaged copy aside, so it must come before the
    // check of the ".bad" file.
    EXPECT_EQ(G().level, 1) << "damaged: a new game";
    EXPECT_EQ(engine::ReadFileBytes(SavePath() + ".bad"), torn) << "the damaged file is kept";
}

TEST_F(GameMoneyTest, WrongShapesAreRefusedAsDamage) {
    nrbf::Document doc = game::GameMoneyToDocument(G());
    // Taken by reference, so the edits below change the document itself.
    auto& root = std::get<nrbf::Object>(*doc.Find(doc.root.AsRef()->id));
    // Value and type are changed together, so the document agrees with itself and is wrong only in
    // holding money as Int64.
    root.Find("money")->value = nrbf::Value(int64_t{5});
    root.Find("money")->type = nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int64);
    GameMoney g;
    EXPECT_FALSE(game::GameMoneyFromDocument(doc, g));
    // A refused document must not leave its 5 behind in the target.
    EXPECT_EQ(g.money, 100);
}

}  // namespace
