// The level selector, Level3's fresh and restored starts and its city rules by year, and the
// endless level.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/time.h"
#include "levels/level2.h"
#include "levels/level29.h"
#include "levels/level3.h"
#include "levels/level30_hard.h"
#include "levels/level4.h"
#include "levels/level5.h"
#include "levels/level_dialog_request.h"
#include "levels/level_manager_version0.h"
#include "levels/level_unlimit.h"
#include "support/level_fixture.h"
#include "tutorials/level_tutorial_fast.h"

namespace {

using game::Level3;
using game::LevelManagerVersion0;
using game::LevelUnlimit;
using level_testing::ColorOfTrain;
using level_testing::LevelTest;
using level_testing::ListOfCities;
using level_testing::ListOfRails;

// Numbers from 1 to 30 have scripts of their own; those on either side, such as -3, 0, 31 and 250,
// fall to the endless level.
TEST(LevelSelector, EveryLevelNumberHasItsScript) {
    struct Case {
        int level;
        const char* script;
    };
    const Case cases[] = {
        {0, "LevelUnlimit"},  {-3, "LevelUnlimit"},  {1, "LevelTutorial_fast"}, {2, "Level2"},
        {3, "Level3"},        {17, "Level17"},       {29, "Level29"},           {30, "Level30Hard"},
        {31, "LevelUnlimit"}, {250, "LevelUnlimit"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelManagerVersion0::ScriptNameFor(c.level), c.script) << c.level;
    // A name alone is not enough: each one returned must also be known to HasScript. Level 31 is
    // included to cover the endless script.
    for (int level = 1; level <= 31; ++level)
        EXPECT_TRUE(LevelManagerVersion0::HasScript(LevelManagerVersion0::ScriptNameFor(level)))
            << level;
}

// Tells whether the attached script is a T. Each instance is a plain function, so a table of cases
// can hold the expected type beside the level number; a null level gives false.
template <class T>
bool Is(game::ILevel* l) {
    return dynamic_cast<T*>(l) != nullptr;
}

// Runs the real selector inside the test app. Select attaches the script and lets it start, and
// the tests then move the year or the clock by hand and read the cities, goals and train times
// that the script leaves behind.
class ScriptTest : public LevelTest {
  protected:
    // Both buttons must exist before a script starts. The hangar button is handed to Init by
    // Select, while the rail button is only created under its name and read back by the tests.
    ScriptTest() {
        hangar = app.scene().CreateObject("ButtonHangar");
        destroyButton = app.scene().CreateObject("ButtonDestroyRails");
    }
    // The selector on the runtime's object, as the level scene has it, for the given level.
    game::ILevel* Select(int level, bool bHasSave) {
        // Init takes no level number, so the level goes into the money object before the selector
        // is attached. Cities, rails or a year that a restored level should find must likewise be
        // set up before Select is called.
        money().level = level;
        st->bHasSave = bHasSave;
        auto* selector = st->gameObject()->AddComponent<LevelManagerVersion0>();
        game::ILevel* l = selector->Init(hangar, nullptr, bHasSave);
        st->level = l;
        app.Frames(2);  // the script starts
        return l;
    }
    // Counts curved and straight rails together, so a restored start that laid even one extra
    // piece of either kind would change the sum.
    static int Rails() {
        return static_cast<int>(ListOfRails::GetInstance()->railsQuarter.size() +
                                ListOfRails::GetInstance()->railsStraight.size());
    }
    engine::GameObject* hangar = nullptr;
    engine::GameObject* destroyButton = nullptr;
};

TEST_F(ScriptTest, TheSelectorAttachesTheLevelsScriptOrTheEndlessOne) {
    struct Case {
        int level;
        bool (*is)(game::ILevel*);
        bool hangarShown;
    };
    const Case cases[] = {
        {0, Is<LevelUnlimit>, true},   {1, Is<game::LevelTutorial_fast>, false},
        {2, Is<game::Level2>, false},  {3, Is<Level3>, false},
        {4, Is<game::Level4>, false},  {5, Is<game::Level5>, true},
        {29, Is<game::Level29>, true}, {30, Is<game::Level30Hard>, true},
        {31, Is<LevelUnlimit>, true},  {250, Is<LevelUnlimit>, true},
    };
    for (const Case& c : cases) {
        // All cases share one hangar button, and levels 1 to 4 leave it hidden. Without showing it
        // again, level 5 would start from the state level 4 left.
        hangar->SetActive(true);
        game::ILevel* l = Select(c.level, true);
        ASSERT_NE(l, nullptr);
        EXPECT_TRUE(c.is(l)) << c.level;
        EXPECT_EQ(hangar->activeSelf(), c.hangarShown) << c.level;
        // The old script is stopped and its component destroyed before the next case, and the
        // frame lets the destruction take effect. Otherwise scripts of several levels would run
        // side by side on the same object.
        l->DisableLevel();
        app.scene().Destroy(dynamic_cast<engine::Component*>(l));
        app.Frames(1);
    }
}

// The goal is counted from the trains already there: with a count of 4 before the start, seven
// more make 11.
TEST_F(ScriptTest, Level3FreshPlacesItsCitiesTrackGoalAndFirstTrain) {
    money().count = 4;
    const double now = engine::Time::time;
    Select(3, false);
    ASSERT_EQ(ListOfCities::maxExistingCity, 2);
    ASSERT_NE(City(ColorOfTrain::Red), nullptr);
    EXPECT_EQ(City(ColorOfTrain::Red)->ceilx, 2);
    EXPECT_EQ(City(ColorOfTrain::Yellow)->ceilx, 8);
    EXPECT_NE(ListOfRails::GetInstance()->GetRail(5, 4, 135, true), nullptr);
    EXPECT_NE(ListOfRails::GetInstance()->GetRail(8, 3, 315, false), nullptr);
    EXPECT_EQ(money().year, 1800);
    EXPECT_EQ(money().goal_count, 4 + 7);
    EXPECT_EQ(money().over_year, 2020);
    EXPECT_EQ(money().over_money, 0);
    EXPECT_GE(st->whenNextTrain, now + 30);
    // The first wait is 30 to 80 seconds. The time was noted before Select ran its two frames, so
    // the upper bound gets 0.1 s of slack; the lower bound needs none.
    EXPECT_LE(st->whenNextTrain, now + 80 + 0.1);
    // The first train is on its way at Red: its countdown runs.
    EXPECT_TRUE(City(ColorOfTrain::Red)->isShowingTime);
    EXPECT_FALSE(City(ColorOfTrain::Yellow)->isShowingTime);
    EXPECT_FALSE(destroyButton->activeSelf());
}

TEST_F(ScriptTest, Level3RestoredKeepsTheLevelAndGrowsByTheYear) {
    // A level saved in 1900 with three cities.
    AddCities(3);
    money().year = 1900;
    const int railsBefore = Rails();
    Select(3, true);
    EXPECT_EQ(ListOfCities::maxExistingCity, 3);
    EXPECT_EQ(Rails(), railsBefore);
    // A fresh start would have set the goal to the count plus seven. The restored one leaves the
    // goal alone, as it does the year, the cities and the rails.
    EXPECT_EQ(money().goal_count, -1);
    EXPECT_FALSE(destroyButton->activeSelf());

    // The fourth city 10 s after the start (at most 3 cities, past 1880).
    RunGame(9.5);
    EXPECT_EQ(ListOfCities::maxExistingCity, 3);
    RunGame(0.6);
    EXPECT_EQ(ListOfCities::maxExistingCity, 4);
    EXPECT_EQ(City(ColorOfTrain::Blue)->ceilx, 5);
    EXPECT_EQ(City(ColorOfTrain::Blue)->ceilz, 8);
    // The fifth waits for the year to pass 1920, then comes at the next check.
    money().year = 1920;
    // Thirty seconds span several of the checks made every 10 s, so it is the year 1920 itself
    // that holds the fifth city back: the rule needs a later year, and 1921 is the first that
    // passes.
    RunGame(30);
    EXPECT_EQ(ListOfCities::maxExistingCity, 4);
    money().year = 1921;
    RunGame(10.1);
    EXPECT_EQ(ListOfCities::maxExistingCity, 5);
    EXPECT_EQ(City(ColorOfTrain::Brown)->ceilx, 9);
}

TEST_F(ScriptTest, Level3CityRulesByYear) {
    // Fresh, each year once the previous city stands: 1841 -> Green at (6,1), 1881 -> Blue at
    // (5,8), 1921 -> Brown at (9,8), 1961 -> Gray at (2,1); never before its year.
    Select(3, false);
    // Each is told by Father with its colour and place.
    struct Step {
        int year;
        ColorOfTrain colour;
        int x, z, place;
    };
    const Step steps[] = {{1841, ColorOfTrain::Green, 6, 1, 5},
                          {1881, ColorOfTrain::Blue, 5, 8, 2},
                          {1921, ColorOfTrain::Brown, 9, 8, 2},
                          {1961, ColorOfTrain::Gray, 2, 1, 6}};
    // The log is emptied after the start, so from here it holds one request per added city. With
    // the two starting cities taken off, its size must be the city count minus 2: one entry after
    // Green, four after Gray.
    game::LevelDialogs::ClearLog();
    int cities = 2;
    for (const Step& s : steps) {
        // Each step tries the year before first. For Green, a whole check passes in 1840 with two
        // cities still standing, and the next check, in 1841, brings the third. 10.1 s is just
        // over the 10 s between checks, so each wait holds one.
        money().year = s.year - 1;
        RunGame(10.1);
        EXPECT_EQ(ListOfCities::maxExistingCity, cities) << s.year;
        money().year = s.year;
        RunGame(10.1);
        ASSERT_EQ(ListOfCities::maxExistingCity, ++cities) << s.year;
        EXPECT_EQ(City(s.colour)->ceilx, s.x) << s.year;
        EXPECT_EQ(City(s.colour)->ceilz, s.z) << s.year;
        ASSERT_EQ(game::LevelDialogs::Log().size(), static_cast<size_t>(cities - 2));
        EXPECT_EQ(
            game::LevelDialogs::Log().back(),
            (game::LevelDialogRequest{1.5f, "Father", 0, "", static_cast<int>(s.colour), s.place}));
    }
    // Six cities: the rules stop asking.
    money().year = 2000;
    RunGame(20);
    EXPECT_EQ(ListOfCities::maxExistingCity, 6);
}

TEST_F(ScriptTest, Level3AsksForATrainWhenItsClockRunsOut) {
    Select(3, true);
    AddCities(2);
    // The clock is set by hand to run out in one second, in place of the random wait: after 0.9 s
    // no city may show a countdown, and after 1.1 s one must. Either city will do, as the test
    // does not fix which is chosen.
    st->whenNextTrain = static_cast<float>(engine::Time::time) + 1;
    RunGame(0.9);
    EXPECT_FALSE(City(ColorOfTrain::Red)->isShowingTime ||
                 City(ColorOfTrain::Yellow)->isShowingTime);
    RunGame(0.2);
    EXPECT_TRUE(City(ColorOfTrain::Red)->isShowingTime ||
                City(ColorOfTrain::Yellow)->isShowingTime);
    // The next wait is at least 30 s again; the bound is 29 because a little of it has gone by
    // since the request.
    EXPECT_GE(st->whenNextTrain, engine::Time::time + 29);
    // A torn-down level asks for nothing more and adds no city.
    st->level->DisableLevel();
    money().year = 1900;
    // A time of 0 is long past, so a running script would ask at once and set a new time. In 1900
    // it would also add a third city to these two within the 25 s. Both values standing still show
    // that the level has stopped.
    st->whenNextTrain = 0;
    const int cities = ListOfCities::maxExistingCity;
    RunGame(25);
    EXPECT_EQ(st->whenNextTrain, 0);
    EXPECT_EQ(ListOfCities::maxExistingCity, cities);
}

TEST_F(ScriptTest, TheEndlessLevelSetsItsGoalOnEveryStart) {
    Select(31, false);
    EXPECT_EQ(ListOfCities::maxExistingCity, 2);
    EXPECT_EQ(money().year, 1800);
    EXPECT_EQ(money().goal_year, 2020);
    EXPECT_EQ(money().over_year, 2025);
    // The train interval belongs to LevelUnlimit and not to the level interface, so the script is
    // cast to its own type to read it.
    auto* script = dynamic_cast<LevelUnlimit*>(st->level.get());
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->minTime, 30);
    EXPECT_EQ(script->maxTime, 60);
    // One more city per 25 years.
    money().year = 1826;
    RunGame(10.1);
    EXPECT_EQ(ListOfCities::maxExistingCity, 3);
    // Trains come faster as cities are added: with two cities the wait is 30 to 60 s, with three
    // it is 20 to 40 s.
    EXPECT_EQ(script->minTime, 20);
    EXPECT_EQ(script->maxTime, 40);
}

TEST_F(ScriptTest, TheEndlessLevelRestoredKeepsItsCitiesButNotAnOldGoal) {
    AddCities(3);
    money().year = 1850;
    // A goal unlike the endless level's own, so that the checks below can tell a replaced goal
    // from one that was kept.
    money().SetGoal(-1, 5, -1, 0, 1900);
    Select(40, true);
    EXPECT_EQ(ListOfCities::maxExistingCity, 3);
    EXPECT_EQ(money().year, 1850);
    EXPECT_EQ(money().goal_count, -1);
    EXPECT_EQ(money().goal_year, 2020);
    EXPECT_EQ(money().over_year, 2025);
    auto* script = dynamic_cast<LevelUnlimit*>(st->level.get());
    ASSERT_NE(script, nullptr);
    // The interval follows the three restored cities at once, without waiting for a new city to be
    // added.
    EXPECT_EQ(script->minTime, 20);
}

}  // namespace
