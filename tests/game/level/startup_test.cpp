// The controller's own housekeeping: the level start, tearing the level down, laying fixed
// pieces, and what it keeps when the application quits.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/text.h"
#include "level_hooks.h"
#include "progress/game_time_view.h"
#include "support/level_fixture.h"
#include "track/drag2.h"

namespace {

using namespace level_testing;
using Type = ListOfRails::TypeOfRails;

class LevelStartup : public LevelTest {};

TEST_F(LevelStartup, LevelStartReportsTheAttemptOnceForKnownLevels) {
    auto& events = statics.analytics->events;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "level_start");
    EXPECT_EQ(events[0].level, 1);
    ASSERT_EQ(events[0].params.size(), 1u);
    EXPECT_EQ(events[0].params[0].name, "try_num");
    EXPECT_EQ(events[0].params[0].number, 0);

    // The start again on level 5 after two restarts, and past the last known level.
    money().level = 5;
    money().count_restart_level = 2;
    st->Start();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].level, 5);
    EXPECT_EQ(events[1].params[0].number, 2);
    money().level = game::GameMoney::GetMaxLevelKnown(game::GameMoney::level_known_static);
    st->Start();
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(LevelStartup, ClearingTheQueuesDisablesTheLevelScript) {
    AddCities(2);
    TestHooks* h = TestHooks::InstallAll(st);
    City(ColorOfTrain::Yellow)->blockedCity = true;
    st->AddTaskToSpawnTrainImmidiate(ColorOfTrain::Yellow);
    st->AddTaskToSpawnTrain(ColorOfTrain::Red);
    ASSERT_EQ(startup::iCountBisyTrains, 1);
    ASSERT_NE(startup::bitmaskCurrentTimeSpawnTrain, 0);
    st->ClearBisyTrains();
    EXPECT_EQ(startup::iCountBisyTrains, 0);
    EXPECT_EQ(startup::bitmaskCurrentTimeSpawnTrain, 0);
    for (int v : startup::listOfBisyTrains)
        EXPECT_EQ(v, 0);
    EXPECT_EQ(h->disabled, 1);
}

TEST_F(LevelStartup, FixedPiecesAreLaidWithoutChecksUnderTheContainer) {
    Rail* bridge = st->AppendRail(6, 4, 135, true, Type::bridge);
    ASSERT_NE(bridge, nullptr);
    EXPECT_TRUE(bridge->bBridge);
    EXPECT_EQ(bridge->transform()->parent(), st->RailsContainer->transform());
    const engine::Vector3 p = bridge->transform()->position();
    EXPECT_NEAR(p.x, game::Drag2::GetXFromCeilNum(6), 1e-4);
    EXPECT_NEAR(p.y, 0.08890057, 1e-6);
    EXPECT_NEAR(p.z, game::Drag2::GetZFromCeilNum(4), 1e-4);
    EXPECT_NEAR(bridge->transform()->eulerAngles().y, 135, 1e-3);
    EXPECT_EQ(bridge->mceilx, 6);

    Rail* straight = st->AppendRail(5, 5, 45, false, Type::rail);
    ASSERT_NE(straight, nullptr);
    EXPECT_FALSE(straight->bBridge || straight->b_isQuarter);
    // Linked to what is there: both begin at (5, 5), heading away from each other.
    EXPECT_TRUE(straight->beg == bridge && bridge->beg == straight);

    // A taken key: no second, unregistered piece.
    EXPECT_EQ(st->AppendRail(6, 4, 135, true, Type::rail), nullptr);
    app.Frames(1);
    EXPECT_EQ(engine::FindGameObjectsWithTag("Rail").size(), 2u);
}

TEST_F(LevelStartup, YearTextRefreshesWhenToldAndMissingTextsAreSkipped) {
    st->UpdateGoalAndYearView();  // neither "TextGoal" nor "TextYear" exists
    engine::GameObject* year = app.scene().CreateObject("TextYear");
    auto* text = year->AddComponent<engine::ui::Text>();
    year->AddComponent<game::GameTimeView>();
    app.Frames(1);
    money().year = 1850;
    EXPECT_EQ(text->text().find("1850"), std::string::npos);
    st->UpdateGoalAndYearView();
    EXPECT_NE(text->text().find("1850"), std::string::npos) << text->text();
}

TEST_F(LevelStartup, QuitKeepsTheProgressAndLeavesTheRatingClockToTheController) {
    RunGame(100);
    money().money = 321;
    // No level scene controller keeps the clock here: what was stored stays.
    engine::PlayerPrefs::SetInt("Rate2Time", 1234);
    st->OnApplicationQuit();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Rate2Time", -1), 1234);
    ASSERT_TRUE(std::filesystem::exists(game::GameMoney::destination()));
    game::GameMoney::Clear();
    EXPECT_EQ(money().money, 321);
}

}  // namespace
