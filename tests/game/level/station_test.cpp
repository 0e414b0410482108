// The station building: its badges clear of the field's edges, the waiting count and its fines,
// and the four-second countdown with its dial and pulsing icons.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/transform.h"
#include "engine/render/text_mesh.h"
#include "level/dial_mask.h"
#include "support/level_fixture.h"

namespace {

using namespace level_testing;
using engine::Vector3;

// Compares each axis on its own within 0.001, because the expected positions are float sums of a
// start and a shift; `what` tells in a failure which part was off.
void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3) << what;
}

// Adds to the level fixture a way to stand a house at any coordinates without founding a city, so
// the edge rules can be tried at exact positions. The timed tests use AddCities and StationOf
// instead, since fines and countdowns act on a real city.
class LevelStations : public LevelTest {
  protected:
    Station* HouseAt(const Vector3& p) {
        engine::GameObject* g =
            app.scene().Instantiate(engine::Resources::LoadPrefab(game::StationHousePrefabName(1)),
                                    p, engine::Quaternion(1, 0, 0, 0));
        return g->GetComponent<Station>();
    }
    static Vector3 Pos(engine::GameObject* g) { return g->transform()->position(); }
};

// Works from differences: positions are read before InitAdditionalIconsPosition and compared with
// themselves plus the row's shift, so the prefab's own layout does not matter.
TEST_F(LevelStations, BadgesMoveClearOfTheFarEdges) {
    struct Case {
        Vector3 at;
        // Expected shifts, not positions. At x = 150 the fine text and the countdown both drop by
        // 3. At x = 168 the countdown moves by -22 in z without that drop, while the fine text
        // takes both.
        Vector3 bisy, fine, time;
        // Expected posTextMinusTo and posTextMinusToY. The first turns from 10 to -10 between z =
        // 50, still on the low side, and z = 50.5; the second is 10 at x = 40 and -5 from x = 150
        // on.
        int to, toY;
    };
    const Case cases[] = {
        {{40, 2.2f, 20}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 10, 10},
        {{40, 2.2f, 50}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 10, 10},
        {{40, 2.2f, 50.5f}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, -10, 10},
        {{40, 2.2f, 101}, {4, 0, 0}, {4, 0, 0}, {4, 0, 0}, -10, 10},
        {{150, 2.2f, 20}, {0, 0, 0}, {0, -3, 0}, {0, -3, 0}, 10, -5},
        // Both shifts at the far end.
        {{168, 2.2f, 20}, {0, 0, -22}, {0, -3, -22}, {0, 0, -22}, 10, -5},
        {{175, 2.2f, 101.56f}, {4, 0, -22}, {4, -3, -22}, {4, 0, -22}, -10, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "house at " << c.at.x << ", " << c.at.z);
        Station* s = HouseAt(c.at);
        engine::GameObject* fine = s->textMinusMoney->gameObject();
        // World positions copied by value before the call; the transforms themselves would already
        // show the shifted places afterwards.
        std::vector<Vector3> children;
        for (engine::Transform* t : s->objectBisy->transform()->children())
            children.push_back(t->position());
        // Guards the loop below, which would pass without comparing anything if the badge had no
        // parts.
        ASSERT_GE(children.size(), 2u);
        const Vector3 badge = Pos(s->objectBisy.get());
        const Vector3 f = Pos(fine), t = Pos(s->objectTime.get());
        s->InitAdditionalIconsPosition();
        // The waiting badge's parts move, not the badge object itself.
        ExpectNear(Pos(s->objectBisy.get()), badge, "badge");
        for (size_t i = 0; i < children.size(); ++i)
            ExpectNear(s->objectBisy->transform()->GetChild(static_cast<int>(i))->position(),
                       children[i] + c.bisy, "badge part");
        ExpectNear(Pos(fine), f + c.fine, "fine text");
        ExpectNear(Pos(s->objectTime.get()), t + c.time, "countdown");
        EXPECT_EQ(s->posTextMinusTo, c.to);
        EXPECT_EQ(s->posTextMinusToY, c.toY);
    }
}

// The clock adds up over the test: 9.9 s no fine, 10.1 s the first, 12.3 s its text gone, 20.1 s
// the second, 25.1 s still only two. Changing one RunGame moves all later checks against the
// ten-second period.
TEST_F(LevelStations, ThreeWaitingTrainsAreFinedEveryTenSeconds) {
    AddCities(1);
    Station* s = StationOf(ColorOfTrain::Red);
    const int before = money().GetMoney();
    s->appendBisyTrain(3);
    EXPECT_EQ(s->textCount->text, "x3");
    EXPECT_TRUE(s->objectBisy->activeSelf());
    EXPECT_FALSE(s->textMinusMoney->gameObject()->activeSelf());
    RunGame(9.9);
    EXPECT_EQ(money().GetMoney(), before);
    RunGame(0.2);
    // One unit of money for each waiting train, shown in the text as thousands: 3 becomes
    // "-$3.000".
    EXPECT_EQ(money().GetMoney(), before - 3);
    EXPECT_EQ(s->textMinusMoney->text, "-$3.000");
    EXPECT_TRUE(s->textMinusMoney->gameObject()->activeSelf());
    // The text floats towards the field's inside (-Z from the high-Z edge) and up, fades out
    // and hides.
    engine::Transform* ft = s->textMinusMoney->transform();
    // Taken about 0.1 s into the float, not at its very beginning, which is why the replay is
    // later compared with a tolerance of 1.5.
    const Vector3 start = ft->position();
    RunGame(1.0);
    EXPECT_LT(ft->position().z, start.z);
    EXPECT_GT(ft->position().y, start.y);
    RunGame(1.2);
    EXPECT_FALSE(s->textMinusMoney->gameObject()->activeSelf());
    EXPECT_NEAR(s->textMinusMoney->color.a, 0, 1e-3);
    RunGame(7.8);
    EXPECT_EQ(money().GetMoney(), before - 6);
    // Played again from its start.
    EXPECT_TRUE(s->textMinusMoney->gameObject()->activeSelf());
    EXPECT_NEAR(ft->position().z, start.z, 1.5);
    EXPECT_GT(s->textMinusMoney->color.a, 0.9f);
    RunGame(5);
    EXPECT_EQ(money().GetMoney(), before - 6);
}

// Tells a restarted period from one that merely kept running. The second queue begins 25 s after
// the first, so an old timer would fine again at 30 s, only 5 s in, and fail the check at 9.9 s.
TEST_F(LevelStations, AnEmptiedQueueStopsFiningAndANewOneStartsAFreshPeriod) {
    AddCities(1);
    Station* s = StationOf(ColorOfTrain::Red);
    const int before = money().GetMoney();
    s->appendBisyTrain();
    s->appendBisyTrain();
    RunGame(5);
    s->removeBisyTrain();
    EXPECT_EQ(s->textCount->text, "x1");
    s->removeBisyTrain();
    EXPECT_FALSE(s->objectBisy->activeSelf());
    s->removeBisyTrain();  // nothing waits: nothing changes
    EXPECT_EQ(s->iCountBisy, 0);
    RunGame(20);
    EXPECT_EQ(money().GetMoney(), before);
    // A direct call with a count of zero must charge nothing, whatever the timer does.
    s->FineForBisyTrains();
    EXPECT_EQ(money().GetMoney(), before);

    s->appendBisyTrain();
    RunGame(9.9);
    EXPECT_EQ(money().GetMoney(), before);
    RunGame(0.2);
    EXPECT_EQ(money().GetMoney(), before - 1);
    EXPECT_EQ(s->textMinusMoney->text, "-$1.000");
}

// The dial's cutoff is the share of the four seconds still left: 1 at rest before the first run,
// 0.5 after two seconds, 0 at the end.
TEST_F(LevelStations, CountdownRunsTheDialAndPulsesTheIcons) {
    AddCities(1);
    Station* s = StationOf(ColorOfTrain::Red);
    game::DialMask* dial = s->timeMask.get();
    ASSERT_NE(dial, nullptr);
    EXPECT_FLOAT_EQ(dial->alphaCutoff(), 1);
    st->AddTaskToSpawnTrain(ColorOfTrain::Red);
    EXPECT_TRUE(s->objectTime->activeSelf());
    // Start values outside the pulse's range, so the first frame replaces both.
    float lo = 100, hi = 0;
    // Steps frame by frame instead of using RunGame, since the smallest and largest scale can only
    // be caught by sampling every frame.
    while (engine::Time::time < 2.0) {
        app.Frames(1);
        const float sc = s->lightTimeParovoz->transform()->localScale().x;
        lo = std::min(lo, sc);
        hi = std::max(hi, sc);
        EXPECT_EQ(s->darkTimeParovoz->transform()->localScale(), Vector3(sc, sc, 1));
    }
    // The pulse must really swing, below 5.2 and above 6.8, within the two seconds; a constant
    // scale fails one of the two checks.
    EXPECT_LT(lo, 5.2f);
    EXPECT_GT(hi, 6.8f);
    EXPECT_NEAR(dial->alphaCutoff(), 0.5, 0.03);
    EXPECT_NEAR(s->GetPositionTime(), 2.0, 0.03);
    // The dial's face shows the part past the cutoff: a half turn clockwise from the top.
    for (size_t i = 1; i < dial->mesh()->vertices.size(); ++i)
        EXPECT_GE(dial->mesh()->vertices[i].x, -1e-4);

    // Brings the total to about 4.1 s, just past the end, where the countdown hides and its train
    // enters the field.
    RunGame(2.1);
    EXPECT_FALSE(s->objectTime->activeSelf());
    EXPECT_EQ(s->GetPositionTime(), 0);
    EXPECT_EQ(TrainsOnField(), 1);
    EXPECT_FLOAT_EQ(dial->alphaCutoff(), 0);

    // The next countdown runs the dial from the start again.
    City(ColorOfTrain::Red)->countTrains = 0;
    // The train that just came is cleared from the city's state by hand, so the next countdown
    // starts as for a city without one.
    City(ColorOfTrain::Red)->blockedCity = false;
    s->showTimeTrain(4);
    app.Frames(1);
    EXPECT_GT(dial->alphaCutoff(), 0.95f);
    EXPECT_TRUE(s->objectTime->activeSelf());
}

// A countdown may start partway: the remaining time sets the dial at once, 1.5 / 4 = 0.375, before
// any frame has run.
TEST_F(LevelStations, ACountdownResumedWithOneAndAHalfSecondsLeft) {
    AddCities(1);
    Station* s = StationOf(ColorOfTrain::Red);
    s->showTimeTrain(1.5f);
    EXPECT_TRUE(City(ColorOfTrain::Red)->isShowingTime);
    // Red holds the lowest bit of the mask, value 1, and Yellow the next, value 2; the bit stays
    // set as long as the countdown runs.
    EXPECT_EQ(startup::bitmaskCurrentTimeSpawnTrain, 1);
    EXPECT_NEAR(s->GetPositionTime(), 1.5, 1e-4);
    // 2.5 s into the dial's four.
    EXPECT_NEAR(s->timeMask->alphaCutoff(), 0.375, 1e-4);
    app.Frames(1);
    EXPECT_TRUE(s->objectTime->activeSelf());
    EXPECT_EQ(startup::bitmaskCurrentTimeSpawnTrain, 1);
    // With the single frame before it this stops at about 1.37 s, short of 1.5; the next 0.2 s
    // crosses the end.
    RunGame(1.35);
    EXPECT_EQ(TrainsOnField(), 0);
    RunGame(0.2);
    EXPECT_EQ(TrainsOnField(), 1);
    EXPECT_EQ(startup::bitmaskCurrentTimeSpawnTrain, 0);
}

// A time of zero cancels: the city's flag, the icons and the mask bit are cleared at once, without
// the train that a countdown running out would bring.
TEST_F(LevelStations, CancellingTheCountdownAsksForNothing) {
    AddCities(2);
    Station* s = StationOf(ColorOfTrain::Yellow);
    s->showTimeTrain(0);  // nothing shows: nothing happens
    EXPECT_EQ(startup::bitmaskCurrentTimeSpawnTrain, 0);
    s->showTimeTrain(4);
    EXPECT_EQ(startup::bitmaskCurrentTimeSpawnTrain, 2);
    RunGame(1);
    s->showTimeTrain(0);
    EXPECT_FALSE(City(ColorOfTrain::Yellow)->isShowingTime);
    EXPECT_FALSE(s->objectTime->activeSelf());
    EXPECT_EQ(startup::bitmaskCurrentTimeSpawnTrain, 0);
    EXPECT_EQ(s->GetPositionTime(), 0);
    // Six seconds in all since the start, well past the four at which the cancelled countdown
    // would have ended; the train must be neither on the field nor in the waiting count.
    RunGame(5);
    EXPECT_EQ(TrainsOnField(), 0);
    EXPECT_EQ(startup::iCountBisyTrains, 0);
}

}  // namespace
