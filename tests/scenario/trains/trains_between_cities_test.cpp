// Trains between two cities, played headless with the real templates: Red on the high-Z edge
// (output straight 315 at (2, 8)) and Yellow on the low edge (output straight 315 at (9, 1)),
// joined by six straight pieces from (3, 7) to (8, 2).

#include <gtest/gtest.h>

#include "game/trains/train_fixture.h"

namespace {

using namespace trains_testing;

class TrainsBetweenCities : public TrainTest {
  protected:
    TrainsBetweenCities() {
        st->AppendNewCity(true, false, 315, 2, 8);
        st->AppendNewCity(false, false, 315, 9, 1);
        line = Line315(3, 7, 6);
        red = City(ColorOfTrain::Red);
        yellow = City(ColorOfTrain::Yellow);
    }

    LocomotiveScript* Send(ColorOfTrain to, int carriages, int type = 2) {
        EXPECT_TRUE(st->AppendTrain(ColorOfTrain::Red, to, carriages, type));
        return ListOfTrains::GetInstance()->listOfTrains.back().get();
    }

    // Every piece of the level, the cities' own included.
    std::vector<Rail*> AllPieces() const {
        std::vector<Rail*> all = line;
        for (auto* c : {red, yellow}) {
            all.push_back(c->cityRail.get());
            all.push_back(c->outputRail.get());
        }
        return all;
    }
    void ExpectNothingHeld() const {
        for (Rail* r : AllPieces()) {
            EXPECT_FALSE(r->mLockBeg || r->mLockEnd) << r->mceilx << "," << r->mceilz;
            EXPECT_EQ(r->m_iCountBlockedTrains, 0) << r->mceilx << "," << r->mceilz;
        }
        for (auto* c : {red, yellow}) {
            EXPECT_EQ(c->countTrains, 0);
            EXPECT_FALSE(c->blockedCity);
        }
    }

    std::vector<Rail*> line;
    ListOfCities::CityInfo* red = nullptr;
    ListOfCities::CityInfo* yellow = nullptr;
};

TEST_F(TrainsBetweenCities, DeliveryPaysCountsAndReleasesEverything) {
    const int money0 = money().GetMoney(), count0 = money().GetCount();
    LocomotiveScript* loco = Send(ColorOfTrain::Yellow, 2);
    std::vector<int32_t> models;
    for (const auto& c : loco->listCarriages)
        models.push_back(c->iPrefabNum);
    ASSERT_TRUE(Until([&] { return !events->arrived.empty(); }, 30));
    const TrainEvents::Arrival& a = events->arrived[0];
    EXPECT_EQ(a.clr, ColorOfTrain::Yellow);
    EXPECT_EQ(a.station, ColorOfTrain::Yellow);
    ASSERT_TRUE(a.hasList);
    EXPECT_EQ(a.carriages, models);
    EXPECT_EQ(money().GetMoney(), money0 + 6);
    EXPECT_EQ(money().GetCount(), count0 + 1);
    EXPECT_EQ(Registered(), 0);
    app.Frames(1);
    EXPECT_TRUE(app.scene().FindObjectsOfType<CarriageScript>().empty());
    ExpectNothingHeld();

    // The express is taken by the first city it reaches, for three times the pay.
    Send(ColorOfTrain::multicolor, 2);
    ASSERT_TRUE(Until([&] { return events->arrived.size() == 2; }, 30));
    EXPECT_EQ(events->arrived[1].clr, ColorOfTrain::multicolor);
    EXPECT_EQ(events->arrived[1].station, ColorOfTrain::Yellow);
    EXPECT_EQ(money().GetMoney(), money0 + 6 + 18);
    EXPECT_EQ(money().GetCount(), count0 + 2);
    app.Frames(1);
    ExpectNothingHeld();
}

// Bound for a city that does not exist, the train is turned back at Yellow and then at Red. A
// city counts it exactly while some vehicle of it is on the city's pieces.
TEST_F(TrainsBetweenCities, WrongCityTurnsItBackAndCitiesCountItWhileItIsOnTheirPieces) {
    const int money0 = money().GetMoney();
    LocomotiveScript* loco = Send(ColorOfTrain::Green, 2);
    auto on = [&](ColorOfTrain c) {
        if (loco->GetCurRail()->cl == c) return 1;
        for (const auto& car : loco->listCarriages)
            if (car->GetCurRail()->cl == c) return 1;
        return 0;
    };
    int turns = 0;
    int8_t dir = loco->direction;
    double t = 0;
    bool sawYellow = false;
    while (turns < 2 && t < 60) {
        app.Frames(1);
        t += dt();
        ASSERT_EQ(red->countTrains, on(ColorOfTrain::Red)) << "at " << t;
        ASSERT_EQ(yellow->countTrains, on(ColorOfTrain::Yellow)) << "at " << t;
        sawYellow = sawYellow || yellow->countTrains == 1;
        if (loco->direction != dir) {
            ++turns;
            dir = loco->direction;
            EXPECT_EQ(loco->fCurSpeed, 0);
            EXPECT_EQ(loco->m_curColor, ColorOfTrain::Green);
            EXPECT_EQ(loco->curRailColor, turns == 1 ? ColorOfTrain::Yellow : ColorOfTrain::Red);
            // Turned only once the whole train had left the field: Yellow's hidden piece runs
            // off the low edge, Red's off the high one.
            const float z = loco->transform()->position().z;
            if (turns == 1) {
                EXPECT_LT(z, -100);
            } else {
                EXPECT_GT(z, 200);
            }
        }
    }
    EXPECT_EQ(turns, 2);
    EXPECT_TRUE(sawYellow);
    EXPECT_EQ(money().GetMoney(), money0);
    EXPECT_TRUE(events->arrived.empty());
    EXPECT_EQ(Registered(), 1);
}

// A train leaving Red meets one coming up the line while its last carriage is still on the
// hidden city piece, far outside the field.
TEST_F(TrainsBetweenCities, CollisionWithTheRearStillInTheCityRemovesItAtOnce) {
    LocomotiveScript* leaving = Send(ColorOfTrain::Yellow, 3);
    engine::Ref<CarriageScript> hidden = leaving->listCarriages[2].get();
    engine::Ref<CarriageScript> onField = leaving->listCarriages[0].get();
    Train(line[1], 5, -1, 1, ColorOfTrain::Red, 4);
    const int money0 = money().GetMoney();
    float hiddenX = 0;
    ASSERT_TRUE(Until(
        [&] {
            if (hidden) hiddenX = hidden->transform()->position().x;
            return leaving->bCrash;
        },
        10));
    EXPECT_EQ(money().GetMoney(), money0 - 4 - 2);
    EXPECT_EQ(red->countTrains, 0);
    // Gone in the frame of the crash; the others fly.
    EXPECT_GT(hiddenX, 500);
    EXPECT_FALSE(hidden);
    ASSERT_TRUE(onField);
    EXPECT_LT(onField->transform()->position().x, 500);
    EXPECT_TRUE(onField->bCrash);
    EXPECT_TRUE(onField->enabled());
    EXPECT_EQ(Sites(), 1);
    EXPECT_EQ(events->crashed, 1);
    ASSERT_TRUE(Until([&] { return !onField; }, 10));
}

TEST_F(TrainsBetweenCities, RepairTrainClearsTwoSitesAndLeavesThroughAnyCity) {
    for (size_t i : {2u, 4u})
        st->AppendCrash(engine::Vector3(line[i]->posx + 7, 0, line[i]->posz - 7), false, line[i],
                        nullptr);
    const int money0 = money().GetMoney(), count0 = money().GetCount();
    st->SpawnRepair(ColorOfTrain::Red);
    ASSERT_EQ(Registered(), 1);
    EXPECT_EQ(red->countTrains, 1);
    ASSERT_TRUE(Until([&] { return !events->arrived.empty(); }, 40));
    EXPECT_EQ(events->fixed, 2);
    EXPECT_EQ(Sites(), 0);
    EXPECT_EQ(events->arrived[0].clr, ColorOfTrain::repair);
    EXPECT_FALSE(events->arrived[0].hasList);
    EXPECT_EQ(events->arrived[0].station, ColorOfTrain::Yellow);
    EXPECT_EQ(money().GetMoney(), money0 - 2);
    EXPECT_EQ(money().GetCount(), count0);
    app.Frames(1);
    ExpectNothingHeld();
}

}  // namespace
