// Multicolour expresses as they leave in play: Red on the high-Z edge sends every train down six
// straight pieces to Yellow on the low edge, where it is delivered, while the year runs on as
// the year counter runs it (one year every 10 s of game time).

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <vector>

#include "game/level/level_hooks.h"
#include "support/level_fixture.h"
#include "trains/list_of_trains.h"
#include "trains/locomotive_script.h"

namespace {

using namespace level_testing;

class ExpressDepartures : public LevelTest {
  protected:
    ExpressDepartures() {
        st->AppendNewCity(true, false, 315, 2, 8);
        st->AppendNewCity(false, false, 315, 9, 1);
        for (int i = 0; i < 6; ++i)
            st->AppendRail(3 + i, 7 - i, 315, false, ListOfRails::TypeOfRails::rail);
        // One model and one carriage for all, so that no train catches up with the one ahead.
        hooks = TestHooks::InstallAll(st);
        hooks->destination = ColorOfTrain::Yellow;
        hooks->trainType = 2;
        money().year = 1800;
    }

    // Runs until `year`, the year counting from 1800 at the start; asks Red for a train every
    // `every` seconds; records the year of each express that leaves.
    void PlayUntil(int year, double every) {
        double nextAsk = engine::Time::time;
        const double t0 = engine::Time::time - (money().year - 1800) * 10.0;
        while (money().year < year) {
            if (engine::Time::time >= nextAsk) {
                st->AddTaskToSpawnTrain(ColorOfTrain::Red);
                nextAsk += every;
            }
            app.Frames(1);
            money().year = 1800 + static_cast<int>((engine::Time::time - t0) / 10.0);
            Watch();
            mostWaiting = std::max(mostWaiting, startup::iCountBisyTrains);
        }
    }
    // Notes the trains that appeared since the last frame.
    void Watch() {
        std::set<const game::LocomotiveScript*> now;
        for (const auto& r : game::ListOfTrains::GetInstance()->listOfTrains) {
            const game::LocomotiveScript* l = r.get();
            if (!l) continue;
            now.insert(l);
            if (seen.count(l)) continue;
            ++departures;
            if (l->m_curColor == ColorOfTrain::multicolor) expressYears.push_back(money().year);
        }
        seen = now;
    }

    TestHooks* hooks = nullptr;
    std::set<const game::LocomotiveScript*> seen;
    int departures = 0, mostWaiting = 0;
    std::vector<int> expressYears;
};

struct Case {
    int level;
    bool allowed;
    std::vector<int> earliest;  // the earliest year each express may leave
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << "level " << c.level << (c.allowed ? "" : ", forbidden");
}

class ExpressTimeline : public ExpressDepartures, public ::testing::WithParamInterface<Case> {};

// "From level 4 one express may leave from 1820 and one more every 30 years (every 25 from level
// 11); levels 1 to 3, and levels that forbid them, send none."
TEST_P(ExpressTimeline, LeaveWhenTheYearsAllowThem) {
    const Case& c = GetParam();
    money().level = c.level;
    st->bAllowMulticolorTrains = c.allowed;
    PlayUntil(1858, 3);
    // Trains left all along, and some had to wait while Red was busy with the one before.
    EXPECT_GT(departures, 100);
    EXPECT_GT(mostWaiting, 0);
    ASSERT_EQ(expressYears.size(), c.earliest.size())
        << "expresses left in " << testing::PrintToString(expressYears);
    for (size_t i = 0; i < c.earliest.size(); ++i) {
        // With a train asked for every 3 s, one comes within a few years of being allowed.
        EXPECT_GE(expressYears[i], c.earliest[i]) << i;
        EXPECT_LE(expressYears[i], c.earliest[i] + 3) << i;
    }
    EXPECT_EQ(st->paramMulticolorExpress, static_cast<int>(c.earliest.size()));
}

INSTANTIATE_TEST_SUITE_P(Levels, ExpressTimeline,
                         ::testing::Values(Case{3, true, {}}, Case{4, false, {}},
                                           Case{4, true, {1820, 1850}},
                                           Case{11, true, {1820, 1845}}));

// "Red is held (a wreck on its pieces) when the first express of 1821 is drawn there: the draw
// counts it though the train waits, so the waiting trains leave as ordinary ones and no other
// express comes before the next allowed years."
TEST_F(ExpressDepartures, AnExpressDrawnForABusyCityIsUsedUp) {
    money().level = 4;
    money().year = 1821;
    ListOfCities::CityInfo* red = City(ColorOfTrain::Red);
    red->blockedCity = true;
    for (int i = 0; i < 8; ++i)
        st->AddTaskToSpawnTrainImmidiate(ColorOfTrain::Red);
    EXPECT_EQ(Waiting(ColorOfTrain::Red), 8);
    EXPECT_EQ(TrainsOnField(), 0);
    ASSERT_EQ(st->paramMulticolorExpress, 1);
    red->blockedCity = false;
    PlayUntil(1828, 4);
    EXPECT_GT(departures, 20);
    EXPECT_TRUE(expressYears.empty())
        << "expresses left in " << testing::PrintToString(expressYears);
    EXPECT_EQ(st->paramMulticolorExpress, 1);
}

}  // namespace
