// Departures as the player sees them.

#include <gtest/gtest.h>

#include <sstream>

#include "engine/render/text_mesh.h"
#include "game/level/level_hooks.h"
#include "level/dial_mask.h"
#include "support/level_fixture.h"
#include "trains/list_of_trains.h"
#include "trains/locomotive_script.h"

namespace {

using namespace level_testing;

class LevelDeparturesPlay : public LevelTest {
  protected:
    std::string State() {
        std::ostringstream s;
        s << "trains " << TrainsOnField() << ", waiting " << startup::iCountBisyTrains
          << ", countdowns " << int{startup::bitmaskCurrentTimeSpawnTrain};
        return s.str();
    }
};

// "One city, an empty field: 5 s in, the station starts its countdown; its dial runs for 4 s
// and a Red train leaves Red."
TEST_F(LevelDeparturesPlay, AnEmptyFieldGetsATrainThroughTheCountdown) {
    AddCities(1);
    st->bNeedAppendTrainWhenEmptyField = true;
    Station* red = StationOf(ColorOfTrain::Red);
    ASSERT_TRUE(app.RunUntil([] { return startup::bitmaskCurrentTimeSpawnTrain != 0; }, 6,
                             [this] { return State(); }));
    EXPECT_NEAR(engine::Time::time, 5.0, 0.05);
    EXPECT_TRUE(red->objectTime->activeSelf());
    app.Frames(60);
    EXPECT_LT(red->timeMask->alphaCutoff(), 0.8f);
    ASSERT_TRUE(app.RunUntil([] { return TrainsOnField() == 1; }, 4.5, [this] { return State(); }));
    EXPECT_NEAR(engine::Time::time, 9.0, 0.1);
    EXPECT_FALSE(red->objectTime->activeSelf());
    auto* loco = game::ListOfTrains::GetInstance()->listOfTrains.front().get();
    EXPECT_EQ(loco->m_curColor, ColorOfTrain::Red);
    // One train is the minimum: no second countdown starts while it runs.
    for (int i = 0; i < 180 && TrainsOnField() == 1; ++i) {
        ASSERT_EQ(startup::bitmaskCurrentTimeSpawnTrain, 0) << engine::Time::time;
        app.Frames(1);
    }
}

// "Red's output is held: two trains asked for there wait ("x2") and cost $2,000 every ten
// seconds; when Red frees, the first leaves at once and the second once the first is gone."
TEST_F(LevelDeparturesPlay, WaitingTrainsLeaveOneAfterAnother) {
    AddCities(2);
    // Both are bound for Red, where they are delivered on their way back from its dead end.
    TestHooks::InstallAll(st)->destination = ColorOfTrain::Red;
    ListOfCities::CityInfo* red = City(ColorOfTrain::Red);
    Station* s = StationOf(ColorOfTrain::Red);
    red->blockedCity = true;
    const int start = money().GetMoney();
    st->AddTaskToSpawnTrain(ColorOfTrain::Red);
    app.Seconds(1);
    st->AddTaskToSpawnTrain(ColorOfTrain::Red);  // during the countdown: both wait now
    EXPECT_EQ(s->textCount->text, "x2");
    app.Seconds(10.2);
    EXPECT_EQ(money().GetMoney(), start - 2);
    EXPECT_EQ(s->textMinusMoney->text, "-$2.000");

    red->blockedCity = false;
    app.Frames(1);
    EXPECT_EQ(TrainsOnField(), 1);
    EXPECT_EQ(s->textCount->text, "x1");
    // The first train keeps Red busy while it is on Red's pieces.
    ASSERT_TRUE(app.RunUntil([] { return TrainsOnField() == 2 || startup::iCountBisyTrains == 0; },
                             60, [this] { return State(); }));
    EXPECT_EQ(startup::iCountBisyTrains, 0);
    EXPECT_FALSE(s->objectBisy->activeSelf());
}

}  // namespace
