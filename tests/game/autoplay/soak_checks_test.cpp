// The soak's invariants on a small level: each holds on a sound level and each catches the
// fault it is there for; the money log follows every way money changes; the tutorial answer
// taps a hole, or drags from a hole over a rail button to another hole.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "autoplay/soak_checks.h"
#include "autoplay/tutorial_tapper.h"
#include "progress/money_log.h"
#include "support/level_fixture.h"

namespace {

using namespace level_testing;

struct Fault {
    const char* name;
    std::function<void()> make;
    const char* report;  // a part of the report line
};

class SoakFault : public LevelTest, public ::testing::WithParamInterface<Fault> {};

Rail* RedOutput() {
    return ListOfCities::GetInstance()->GetCity(ColorOfTrain::Red)->outputRail.get();
}

TEST_P(SoakFault, HoldsOnASoundLevelAndReportsTheFault) {
    AddCities(2);
    app.Frames(2);
    game::SoakChecks checks;
    ASSERT_EQ(checks.Check(app.scene()), "");
    GetParam().make();
    const std::string report = checks.Check(app.scene());
    EXPECT_NE(report.find(GetParam().report), std::string::npos) << report;
}

INSTANTIATE_TEST_SUITE_P(
    Invariants, SoakFault,
    ::testing::Values(
        Fault{"MoneyWrittenPastTheLog", [] { game::GameMoney::GetInstance().money += 5; },
              "but its start plus every recorded change"},
        Fault{"CityCountsMoreTrainsThanExist",
              [] { ListOfCities::GetInstance()->GetCity(ColorOfTrain::Red)->countTrains = 2; },
              "counts 2 trains on its pieces but 0 trains exist"},
        Fault{"WaitingTrainsDoNotAddUp", [] { startup::iCountBisyTrains = 1; },
              "waiting trains add up to 0"},
        Fault{"LockWithoutATrain", [] { RedOutput()->mLockEnd = true; },
              "joint of the straight 315 at (2, 8) is locked but no train holds it"},
        Fault{"RemovalCountLeftBehind", [] { RedOutput()->BlockRailRemove(); },
              "has a removal count of 1 but its trains and crash sites hold 0"},
        Fault{"PieceFiledUnderAnotherKey",
              [] {
                  ListOfRails* reg = ListOfRails::GetInstance();
                  reg->railsStraight[ListOfRails::GetKey(5, 5, 45)] = RedOutput();
              },
              "files the straight 315 at (2, 8) under key"},
        Fault{"PieceMissingFromTheRegistry",
              [] { ListOfRails::GetInstance()->RemoveRail(RedOutput()); },
              "is in the scene but not in the track registry"}),
    [](const ::testing::TestParamInfo<Fault>& i) { return std::string(i.param.name); });

class MoneyLogFollows : public LevelTest {};

TEST_F(MoneyLogFollows, EveryWayMoneyChanges) {
    game::GameMoney& g = money();
    const std::function<void()> ops[] = {
        [&] { g.IncrementMoney(7, "test"); },
        [&] { g.SetInitMoney(400); },
        [&] { g.SaveMoneyOnBegLevelAndSaveFile(); },
        [&] { g.IncrementMoney(-30, "test"); },
        [&] { g.RestoreMoneyOnBegLevelResetGoalAndSaveFile(); },
        [&] { g.InitDefault(); },
        [&] {
            g.SetInitMoney(1234);
            game::GameMoney::SaveFile();
            g.SetInitMoney(5);
            game::GameMoney::LoadFile();
        },
    };
    int step = 0;
    for (const auto& op : ops) {
        op();
        EXPECT_EQ(game::MoneyLog::Expected(), g.money) << "step " << step;
        ++step;
    }
    EXPECT_EQ(g.money, 1234);
    EXPECT_GE(game::MoneyLog::changes(), 6u);
}

TEST(TutorialAnswer, TapsAHoleOrDragsFromARailButtonToAnotherHole) {
    const std::vector<engine::ui::Rect> rails = {{1200, 600, 80, 80}};
    EXPECT_FALSE(game::AnswerOverlay({}, rails, 0));
    EXPECT_FALSE(game::AnswerOverlay({true, {}, 0}, rails, 0));

    // Holes on the field only: a tap on each in turn.
    const game::OverlayView field{true, {{300, 300}, {500, 400}}, 80};
    for (unsigned turn : {0u, 1u, 2u}) {
        auto g = game::AnswerOverlay(field, rails, turn);
        ASSERT_TRUE(g);
        EXPECT_EQ(g->kind, game::Gesture::Kind::Tap);
        EXPECT_EQ(g->from, field.holes[turn % 2]);
    }
    // A hole over a rail button: the piece is dragged from it onto the other hole.
    const game::OverlayView drag{true, {{400, 300}, {1240, 640}}, 80};
    auto g = game::AnswerOverlay(drag, rails, 5);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->kind, game::Gesture::Kind::Drag);
    EXPECT_EQ(g->from, drag.holes[1]);
    EXPECT_EQ(g->to, drag.holes[0]);
}

}  // namespace
