// The departure machinery: where and what trains are asked for, the countdown, the queue of
// waiting trains, the empty-field check, the colour draws and the locomotive models by year.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/random.h"
#include "engine/render/text_mesh.h"
#include "level_hooks.h"
#include "support/level_fixture.h"
#include "trains/carriage_script.h"
#include "trains/list_of_trains.h"
#include "trains/locomotive_script.h"

namespace {

using namespace level_testing;
using game::LocomotiveScript;

class LevelDepartures : public LevelTest {
  protected:
    // Trains stop moving, so a city stays busy as long as a test needs.
    static void FreezeTrains() {
        // Disabling a train stops its updates but leaves it in the list and leaves the city's
        // train count alone.
        for (auto& t : game::ListOfTrains::GetInstance()->listOfTrains)
            if (t) t->SetEnabled(false);
    }
    // Returns null on an empty field, so tests that expect a train assert the count or the pointer
    // before using it.
    static LocomotiveScript* FirstTrain() {
        auto& l = game::ListOfTrains::GetInstance()->listOfTrains;
        return l.empty() ? nullptr : l.front().get();
    }
};

TEST_F(LevelDepartures, OneCityLevelAlwaysPicksItAndItsOwnColour) {
    AddCities(1);
    // With a single city the redraws that try to avoid the own colour can find nothing else, so
    // they must end and return Red.
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(st->GetRandomColorTrain(ColorOfTrain::Red), ColorOfTrain::Red);

    st->AddTaskToSpawnTrain();
    ASSERT_TRUE(City(ColorOfTrain::Red)->isShowingTime);
    // The mask has a bit set while a city counts down. Red's countdown sets it to 1, and it must
    // be back at 0 once the train has left.
    EXPECT_EQ(startup::bitmaskCurrentTimeSpawnTrain, 1);
    // The two runs enclose the four-second countdown: no train at 3.9 seconds, one at 4.1.
    RunGame(3.9);
    EXPECT_EQ(TrainsOnField(), 0);
    RunGame(0.2);
    ASSERT_EQ(TrainsOnField(), 1);
    EXPECT_FALSE(City(ColorOfTrain::Red)->isShowingTime);
    EXPECT_EQ(startup::bitmaskCurrentTimeSpawnTrain, 0);
    EXPECT_EQ(FirstTrain()->m_curColor, ColorOfTrain::Red);
    EXPECT_EQ(FirstTrain()->curRailColor, ColorOfTrain::Red);
}

TEST_F(LevelDepartures, ColourDrawAvoidsTheOwnCityTwice) {
    AddCities(2);
    int own = 0;
    const int n = 4000;
    for (int i = 0; i < n; ++i) {
        const ColorOfTrain k = st->GetRandomColorTrain(ColorOfTrain::Red);
        ASSERT_TRUE(k == ColorOfTrain::Red || k == ColorOfTrain::Yellow);
        own += k == ColorOfTrain::Red;
    }
    // Three draws of 1/2 each land on the own city: 1/8 of the trains, 500 of 4000.
    EXPECT_GT(own, 400);
    // The spread around 500 is about 21, the root of 4000 * 1/8 * 7/8, so limits 100 away hardly
    // ever fail by chance. They still exclude a single redraw, which would give 1/4 or 1000
    // trains.
    EXPECT_LT(own, 600);
}

TEST_F(LevelDepartures, ColourHookDecidesUnlessItHasNoPreference) {
    AddCities(3);
    TestHooks* h = TestHooks::InstallAll(st);
    // The hook's answer is final, even when it names the very city the train starts from, which
    // the random draw tries to avoid.
    h->destination = ColorOfTrain::Green;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(st->GetRandomColorTrain(ColorOfTrain::Green), ColorOfTrain::Green);
    // Here unknown means no preference, and the choice falls back to the random draw among the
    // three cities.
    h->destination = ColorOfTrain::unknown;
    std::set<ColorOfTrain> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(st->GetRandomColorTrain(ColorOfTrain::Red));
    EXPECT_EQ(seen.size(), 3u);
    // The hook is asked once per choice whether or not it has an answer: 20 + 200 = 220.
    EXPECT_EQ(h->colorAsked, 220);
}

// The second request ends the running countdown, sends one train at once and puts the other in the
// queue. The two requests must give exactly two trains, one on the field and one waiting.
TEST_F(LevelDepartures, TwoRequestsWithinTheCountdownQueueOneAndSendOne) {
    AddCities(1);
    TestHooks* h = TestHooks::InstallAll(st);
    st->AddTaskToSpawnTrain(ColorOfTrain::Red);
    RunGame(1);
    st->AddTaskToSpawnTrain(ColorOfTrain::Red);

    Station* s = StationOf(ColorOfTrain::Red);
    EXPECT_FALSE(City(ColorOfTrain::Red)->isShowingTime);
    EXPECT_EQ(startup::bitmaskCurrentTimeSpawnTrain, 0);  // the empty-field check may run again
    EXPECT_FALSE(s->objectTime->activeSelf());
    EXPECT_EQ(TrainsOnField(), 1);
    EXPECT_EQ(h->typeAsked, 1);
    EXPECT_EQ(Waiting(ColorOfTrain::Red), 1);
    // The waiting train is counted three times, per city, in the level's total and in the
    // station's badge, and the three have to agree.
    EXPECT_EQ(startup::iCountBisyTrains, 1);
    EXPECT_EQ(s->iCountBisy, 1);
    EXPECT_EQ(s->textCount->text, "x1");
    EXPECT_TRUE(s->objectBisy->activeSelf());

    // The cancelled countdown never asks for its train: the city stays busy with the first.
    FreezeTrains();
    // Five seconds is longer than the three that were left of the cancelled countdown, so a timer
    // still running would have asked for a train type by now.
    RunGame(5);
    EXPECT_EQ(h->typeAsked, 1);
    EXPECT_EQ(Waiting(ColorOfTrain::Red), 1);
}

// Follows one city through a whole queue: blocked, two trains waiting, freed, busy again with the
// first train, freed again and empty. The badge and the fines must follow the queue at each stage.
TEST_F(LevelDepartures, BusyCityQueuesShowsTheCountFinesAndSendsInTheFirstFreeFrame) {
    AddCities(2);
    ListOfCities::CityInfo* red = City(ColorOfTrain::Red);
    red->blockedCity = true;
    const int before = money().GetMoney();
    st->AddTaskToSpawnTrain(ColorOfTrain::Red);
    // The countdown runs even at a blocked city. When it ends the train joins the queue instead of
    // entering the field.
    RunGame(4.1);
    Station* s = StationOf(ColorOfTrain::Red);
    EXPECT_EQ(TrainsOnField(), 0);
    EXPECT_EQ(Waiting(ColorOfTrain::Red), 1);
    EXPECT_EQ(s->textCount->text, "x1");
    EXPECT_TRUE(s->objectBisy->activeSelf());
    // A second request at a city with a queue queues at once, without a countdown.
    st->AddTaskToSpawnTrain(ColorOfTrain::Red);
    EXPECT_FALSE(red->isShowingTime);
    EXPECT_EQ(s->textCount->text, "x2");
    RunGame(10);
    // The fines for the whole wait so far come to 2.
    EXPECT_EQ(money().GetMoney(), before - 2);

    red->blockedCity = false;
    // A single frame is enough for a waiting train to leave once the city is free.
    app.Frames(1);
    EXPECT_EQ(TrainsOnField(), 1);
    EXPECT_EQ(Waiting(ColorOfTrain::Red), 1);
    EXPECT_EQ(s->textCount->text, "x1");
    EXPECT_EQ(red->countTrains, 1);  // the new train makes the city busy again
    // Stand-in for a train still on Red's pieces: off the field, its count kept.
    FirstTrain()->DestroyAllTrain();
    // The train is gone but the city's count is still 1, so the queue must not move. It depends on
    // that count and not on what stands on the field.
    app.Frames(5);
    EXPECT_EQ(TrainsOnField(), 0);
    EXPECT_EQ(Waiting(ColorOfTrain::Red), 1);

    // Red frees: the second leaves, the badge goes and the fines stop.
    red->countTrains = 0;
    app.Frames(1);
    EXPECT_EQ(TrainsOnField(), 1);
    EXPECT_EQ(red->countTrains, 1);
    EXPECT_EQ(Waiting(ColorOfTrain::Red), 0);
    EXPECT_EQ(startup::iCountBisyTrains, 0);
    EXPECT_FALSE(s->objectBisy->activeSelf());
    const int after = money().GetMoney();
    FreezeTrains();
    // Frozen trains cannot arrive and change the money, so an unchanged sum shows that no fine is
    // charged once the queue is empty.
    RunGame(25);
    EXPECT_EQ(money().GetMoney(), after);
}

TEST_F(LevelDepartures, EachFreeCitySendsOneWaitingTrainPerFrame) {
    AddCities(3);
    for (ColorOfTrain c : {ColorOfTrain::Red, ColorOfTrain::Green}) {
        // Blocking the city first makes both immediate requests queue. Two cities with two trains
        // each give the total of 4 below.
        City(c)->blockedCity = true;
        st->AddTaskToSpawnTrainImmidiate(c);
        st->AddTaskToSpawnTrainImmidiate(c);
    }
    EXPECT_EQ(startup::iCountBisyTrains, 4);
    City(ColorOfTrain::Red)->blockedCity = false;
    City(ColorOfTrain::Green)->blockedCity = false;
    // The limit of one train per frame applies to each city separately, so Red and Green both send
    // in this same frame. Each train makes its city busy and holds back the next one.
    app.Frames(1);
    EXPECT_EQ(TrainsOnField(), 2);
    EXPECT_EQ(Waiting(ColorOfTrain::Red), 1);
    EXPECT_EQ(Waiting(ColorOfTrain::Green), 1);
}

TEST_F(LevelDepartures, WaitingTrainsOfAMissingCityNeverLeave) {
    AddCities(1);
    // Blue is a valid city colour but has no city here. The request is kept in the queue, and
    // since a missing city counts as busy it never leaves.
    st->AddTaskToSpawnTrainImmidiate(ColorOfTrain::Blue);
    EXPECT_EQ(Waiting(ColorOfTrain::Blue), 1);
    app.Frames(10);
    EXPECT_EQ(Waiting(ColorOfTrain::Blue), 1);
    EXPECT_EQ(TrainsOnField(), 0);
    // Colours that are no city at all are refused outright.
    st->AddTaskToSpawnTrain(ColorOfTrain::unknown);
    st->AddTaskToSpawnTrainImmidiate(ColorOfTrain::multicolor);
    // The total is still the one train for Blue, so the two refused colours were not queued
    // either.
    EXPECT_EQ(startup::iCountBisyTrains, 1);
}

TEST_F(LevelDepartures, DepartureHooksChooseCarriagesAndModel) {
    AddCities(2);
    TestHooks* h = TestHooks::InstallAll(st);
    h->carriages = 3;
    h->trainType = 4;
    h->carriage = 9;
    st->AddTaskToSpawnTrainImmidiate(ColorOfTrain::Yellow);
    // The train can be read without running a frame, because an immediate request at a free city
    // creates it within the call.
    LocomotiveScript* loco = FirstTrain();
    ASSERT_NE(loco, nullptr);
    EXPECT_EQ(loco->iPrefabNum, 4);
    ASSERT_EQ(loco->listCarriages.size(), 3u);
    for (auto& c : loco->listCarriages)
        EXPECT_EQ(c->iPrefabNum, 9);
    // The number of carriages is asked for once per train and the carriage model once per
    // carriage, hence 1 and 3.
    EXPECT_EQ(h->countAsked, 1);
    EXPECT_EQ(h->carriageAsked, 3);
}

// ---- the empty-field check ----

TEST_F(LevelDepartures, EmptyFieldCheckNeverAsksDuringACountdown) {
    AddCities(2);
    st->bNeedAppendTrainWhenEmptyField = true;
    st->AddTaskToSpawnTrain(ColorOfTrain::Red);
    // The check picks its city at random, so it is repeated 30 times. One countdown anywhere must
    // hold it back, also for the idle Yellow.
    for (int i = 0; i < 30; ++i)
        st->CheckEmptyField();
    EXPECT_FALSE(City(ColorOfTrain::Yellow)->isShowingTime);
    EXPECT_EQ(startup::iCountBisyTrains, 0);
    EXPECT_EQ(TrainsOnField(), 0);
}

TEST_F(LevelDepartures, EmptyFieldCheckAsksBelowTheMinimum) {
    AddCities(2);
    st->CheckEmptyField();  // switched off
    EXPECT_EQ(startup::bitmaskCurrentTimeSpawnTrain, 0);
    st->bNeedAppendTrainWhenEmptyField = true;
    st->CheckEmptyField();
    // Which city was picked is random, so the test asks just for some bit in the mask and not for
    // a certain one.
    EXPECT_NE(startup::bitmaskCurrentTimeSpawnTrain, 0);
}

TEST_F(LevelDepartures, EmptyFieldCheckCountsCrashSitesAsOneTrainAndWaitingTrains) {
    AddCities(2);
    st->bNeedAppendTrainWhenEmptyField = true;
    st->AppendCrash(engine::Vector3(40, 0, 40), false, nullptr, nullptr);
    st->AppendCrash(engine::Vector3(60, 0, 40), false, nullptr, nullptr);
    st->AppendCrash(engine::Vector3(80, 0, 40), false, nullptr, nullptr);
    ASSERT_EQ(TrainsOnField(), 1);
    // Three crash sites count as one train, which already meets the minimum of 1, so no train is
    // asked for.
    st->CheckEmptyField();
    EXPECT_EQ(startup::bitmaskCurrentTimeSpawnTrain, 0);

    // From 1821 a player with a level wants one train more.
    money().year = 1821;
    money().playerLevel = 1;
    EXPECT_EQ(st->GetMinCountTrainsOnField(), 2);
    // One for the crash sites and one waiting make 2, which meets the raised minimum. Back at zero
    // waiting the sum is 1 and the check asks for a train.
    startup::iCountBisyTrains = 1;  // a waiting train counts too
    st->CheckEmptyField();
    EXPECT_EQ(startup::bitmaskCurrentTimeSpawnTrain, 0);
    startup::iCountBisyTrains = 0;
    st->CheckEmptyField();
    EXPECT_NE(startup::bitmaskCurrentTimeSpawnTrain, 0);
}

TEST_F(LevelDepartures, MinimumFollowsThePlayerLevelFrom1821) {
    struct Case {
        int year, playerLevel, base, min;
    };
    // The extra train is a single one whatever the size of the level: base 2 with player level 3
    // gives 3, not 5. Without a level, or in 1820, the base stays as it is.
    for (const Case& c :
         {Case{1820, 1, 1, 1}, Case{1821, 1, 1, 2}, Case{1900, 0, 1, 1}, Case{1900, 3, 2, 3}}) {
        money().year = c.year;
        money().playerLevel = c.playerLevel;
        st->iMinCountTrainsOnField = c.base;
        EXPECT_EQ(st->GetMinCountTrainsOnField(), c.min) << c.year << " " << c.playerLevel;
    }
}

// ---- the multicolour express ----

TEST_F(LevelDepartures, MulticolourExpressByYearAndLevelBand) {
    AddCities(3);
    struct Case {
        int level, year, sent;
        bool allowed, comes;
    };
    // The field sent is the number of expresses already dispatched, and each further one has its
    // own earliest year. Neighbouring rows stand on both sides of a limit, such as 1819 and 1820
    // for the first.
    const Case cases[] = {
        {3, 1900, 0, true, false},    // levels 1 to 3 never send one
        {4, 1819, 0, true, false},    // not before 1820
        {4, 1820, 0, true, true},     // the first from 1820
        {4, 1849, 1, true, false},    // the second from 1850 up to level 10
        {4, 1850, 1, true, true},     //
        {10, 1845, 1, true, false},   //
        {11, 1844, 1, true, false},   // from 1845 on level 11 and up
        {11, 1845, 1, true, true},    //
        {11, 1870, 2, true, true},    //
        {20, 2000, 0, false, false},  // the level script forbids them
    };
    TestHooks* h = TestHooks::InstallAll(st);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " year " << c.year);
        money().level = c.level;
        money().year = c.year;
        st->bAllowMulticolorTrains = c.allowed;
        h->colorAsked = 0;
        int express = 0;
        const int n = 300;
        for (int i = 0; i < n; ++i) {
            // Set again before each choice, because a chosen express raises the counter by one.
            // Otherwise the next choice would be judged by the rule for a later express.
            st->paramMulticolorExpress = c.sent;
            if (st->GetRandomColorTrain(ColorOfTrain::Red) == ColorOfTrain::multicolor) {
                ++express;
                ASSERT_EQ(st->paramMulticolorExpress, c.sent + 1);
            } else {
                ASSERT_EQ(st->paramMulticolorExpress, c.sent);
            }
        }
        // Offered with probability 1/3 at each choice; the hook is asked only when it is not.
        if (c.comes) {
            // One third of 300 is 100 with a spread of about 8, so the limits of 60 and 140 leave
            // ample room for chance.
            EXPECT_GT(express, 60);
            EXPECT_LT(express, 140);
        } else {
            EXPECT_EQ(express, 0);
        }
        // A choice that turned into an express never reaches the hook, so the calls make up the
        // remainder exactly.
        EXPECT_EQ(h->colorAsked, n - express);
    }
}

// ---- locomotive models ----

TEST_F(LevelDepartures, LocomotiveModelByYear) {
    struct Case {
        int year;
        std::set<int32_t> types;
    };
    // The years come in pairs around each change, so a limit moved by one year would show. Old
    // models drop out as new ones appear: 1859 still allows 0, and 1860 replaces it with 3.
    const Case cases[] = {
        {1800, {0}},       {1819, {0}},       {1820, {0, 1}},    {1839, {0, 1}},
        {1840, {0, 1, 2}}, {1859, {0, 1, 2}}, {1860, {1, 2, 3}}, {1899, {1, 2, 3}},
        {1900, {2, 3}},    {1919, {2, 3}},    {1920, {2, 3, 4}}, {1939, {2, 3, 4}},
        {1940, {3, 4}},    {1989, {3, 4}},    {1990, {3, 4, 5}}, {2030, {3, 4, 5}},
    };
    for (const Case& c : cases) {
        money().year = c.year;
        std::set<int32_t> seen;
        for (int i = 0; i < 300; ++i)
            seen.insert(st->GetNumPrefabLoco());
        // Comparing whole sets checks both directions: no model outside its years, and each
        // allowed one drawn at least once in 300 tries.
        EXPECT_EQ(seen, c.types) << c.year;
    }
    TestHooks* h = TestHooks::InstallAll(st);
    h->trainType = 5;
    money().year = 1800;
    // The hook overrides the year limits too, since in 1800 the random draw gives only type 0.
    EXPECT_EQ(st->GetNumPrefabLoco(), 5);
}

}  // namespace
