// What the controller creates: trains at a city (locomotive and carriages on the hidden piece,
// the joint reserved, the city busy), repair trains, crash sites and explosions, and the level
// save's rebuilt trains and crash sites.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "flow/main_camera_script.h"
#include "level_hooks.h"
#include "support/level_fixture.h"
#include "trains/carriage_script.h"
#include "trains/crash_info.h"
#include "trains/explosion.h"
#include "trains/i_train_notification.h"
#include "trains/list_of_trains.h"
#include "trains/locomotive_script.h"

namespace {

using namespace level_testing;
using game::CarriageScript;
using game::LocomotiveScript;

// A scene component that is also the train listener, so a test can attach it to a game object and
// hand it to SetTrainNotification. Crashes are counted and the other callbacks do nothing, so a
// test that needs departures or arrivals must extend it.
class Notifications : public engine::Component, public game::ITrainNotification {
  public:
    int crashed = 0;
    void OnTrainOut() override {}
    void OnTrainCrashed() override { ++crashed; }
    void OnTrainArchieved(ColorOfTrain, const std::vector<int32_t>*, ColorOfTrain) override {}
    void OnCrashFixed() override {}
};

class LevelTrainCreation : public LevelTest {
  protected:
    // Reads the back of the singleton's list, so it means the newest train only while new trains
    // are appended there. Gives null on an empty list, which is why callers assert on it before
    // using the result.
    static LocomotiveScript* LastTrain() {
        auto& l = game::ListOfTrains::GetInstance()->listOfTrains;
        return l.empty() ? nullptr : l.back().get();
    }
    // Counts locomotive components in the scene, not entries in the train list, so a locomotive
    // left behind by a refused request would show up even if it was never listed. Carriages are
    // not included.
    size_t Vehicles() { return app.scene().FindObjectsOfType<LocomotiveScript>().size(); }
    // Builds the number by which a save record names a piece: the key of its cell and whole-degree
    // angle, plus 1000000 for a quarter. A straight and a quarter with the same cell and angle
    // thus get different numbers.
    static int Code(Rail* r) {
        return ListOfRails::GetKey(r->mceilx, r->mceilz, static_cast<int>(r->rotateAngle)) +
               (r->b_isQuarter ? 1000000 : 0);
    }
};

// Runs the same checks for both ways the two city pieces can meet, because the start position, the
// carriage offsets and the locked ends all swap with the exit direction.
TEST_F(LevelTrainCreation, TrainOnTheHiddenPieceLeavingTowardsTheField) {
    struct Case {
        bool bLeft, quarter;
        int rotation, x, z;
    };
    // Joined at the output piece's beg (exit -1) and at its end (exit +1).
    for (const Case& c : {Case{true, false, 315, 2, 8}, Case{false, false, 45, 4, 1}}) {
        // Each case needs its own Red city and an otherwise empty train list; without the reset
        // the second city would not be the first colour and the final size check of 1 would fail.
        LevelStatics::Reset();
        st->AppendNewCity(c.bLeft, c.quarter, c.rotation, c.x, c.z);
        ListOfCities::CityInfo* ci = City(ColorOfTrain::Red);
        ASSERT_NE(ci, nullptr);
        Rail* hidden = ci->cityRail.get();
        Rail* out = ci->outputRail.get();
        SCOPED_TRACE(testing::Message() << "exit " << int{ci->directionToExit});

        ASSERT_TRUE(st->AppendTrain(ColorOfTrain::Red, ColorOfTrain::Yellow, 2, 3));
        LocomotiveScript* loco = LastTrain();
        ASSERT_NE(loco, nullptr);
        EXPECT_EQ(loco->iPrefabNum, 3);
        EXPECT_EQ(loco->st.get(), st);
        EXPECT_TRUE(loco->cur_rail == hidden);
        // The train's direction is the opposite of the exit sign: exit -1 gives +1 with the start
        // at 500, exit +1 gives -1 with the start at 0. Either way it stands at the end of the
        // hidden piece that touches the output piece.
        EXPECT_EQ(loco->direction_onrail, -ci->directionToExit);
        const bool fromEnd = ci->directionToExit == -1;
        EXPECT_EQ(loco->position_on_rail, fromEnd ? 500.0f : 0.0f);
        EXPECT_EQ(loco->fCurSpeed, loco->fMaxSpeed);
        EXPECT_GT(loco->fMaxSpeed, 0);
        EXPECT_EQ(loco->curRailColor, ColorOfTrain::Red);
        EXPECT_EQ(loco->m_curColor, ColorOfTrain::Yellow);
        // The paint follows the train's own colour and not the city it leaves: Yellow is at index
        // 1, one less than its colour number.
        EXPECT_EQ(loco->colorPartOfLoco->sharedMaterial(), st->StationsColor2[1]);
        // The same parking spot is expected in both cases although the cities lie in different
        // cells, so the transform at creation does not depend on the rail.
        EXPECT_EQ(loco->transform()->position(), engine::Vector3(-100, 0, 100));

        ASSERT_EQ(loco->listCarriages.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            CarriageScript* car = loco->listCarriages[i].get();
            // Carriages trail the locomotive at 7.95 and 15.9. From 500 that gives 492.05 and
            // 484.1, from 0 it gives 7.95 and 15.9, so they always lie on the side away from the
            // exit.
            const float d = 7.95f * static_cast<float>(i + 1);
            EXPECT_FLOAT_EQ(car->position_on_rail, fromEnd ? 500 - d : d);
            EXPECT_EQ(car->direction_onrail, loco->direction_onrail);
            EXPECT_TRUE(car->cur_rail == hidden);
            EXPECT_EQ(car->locomotive.get(), loco);
            EXPECT_EQ(car->st.get(), st);
            EXPECT_FALSE(car->enabled());
            EXPECT_EQ(car->isLast, i == 1);
            // In the scene the spacing runs along z with the same step whatever the exit: 107.95
            // and 115.9.
            EXPECT_NEAR(car->transform()->position().z, 100 + d, 1e-4);
        }

        // The joint between the two city pieces is the train's.
        if (fromEnd) {
            // With exit -1 the hidden piece's end meets the output piece's beg. Just those two
            // flags may be set; the far ends must stay free.
            EXPECT_TRUE(hidden->mLockEnd && out->mLockBeg);
            EXPECT_FALSE(hidden->mLockBeg || out->mLockEnd);
            // Each list is named after the end that is locked, so the output piece goes into the
            // beg list and the hidden one into the end list. The other branch is the mirror image.
            EXPECT_TRUE(loco->blocked_rails_beg.Contains(out));
            EXPECT_TRUE(loco->blocked_rails_end.Contains(hidden));
        } else {
            EXPECT_TRUE(hidden->mLockBeg && out->mLockEnd);
            EXPECT_FALSE(hidden->mLockEnd || out->mLockBeg);
            EXPECT_TRUE(loco->blocked_rails_beg.Contains(hidden));
            EXPECT_TRUE(loco->blocked_rails_end.Contains(out));
        }
        EXPECT_EQ(loco->blocked_rails_beg.size(), 1u);
        EXPECT_EQ(loco->blocked_rails_end.size(), 1u);
        EXPECT_EQ(ci->countTrains, 1);
        EXPECT_FALSE(ci->blockedCity);  // only the flags: the lock operations are not called

        // The city is busy now: a second train is refused and nothing is created.
        const size_t vehicles = Vehicles();
        // blockedCity was just seen to be false, so this refusal has to come from what the first
        // train left at the city and not from that flag.
        EXPECT_FALSE(st->AppendTrain(ColorOfTrain::Red, ColorOfTrain::Yellow, 1, 0));
        EXPECT_EQ(Vehicles(), vehicles);
        EXPECT_EQ(game::ListOfTrains::GetInstance()->listOfTrains.size(), 1u);
    }
}

// The sign is decided when a train is created, from the mode flag on the controller that st points
// to, so one train is made before the flag changes and one after.
TEST_F(LevelTrainCreation, NewTrainsShowTheSpeedUpSignWhileTheModeIsOn) {
    AddCities(2);
    auto* controller = engine::Find("Main Camera")->AddComponent<game::MainCameraScript>();
    st->mainCameraScript = controller;
    ASSERT_TRUE(st->AppendTrain(ColorOfTrain::Red, ColorOfTrain::Yellow, 1, 0));
    EXPECT_FALSE(LastTrain()->sb);
    controller->bSpeedUpState = true;
    // Leaves from Yellow because Red is still busy with the first train and would refuse a second
    // one.
    ASSERT_TRUE(st->AppendTrain(ColorOfTrain::Yellow, ColorOfTrain::Red, 1, 0));
    EXPECT_TRUE(LastTrain()->sb);
}

// Separates the reasons for a refusal: a blocked city, a colour with no city (only Red exists) and
// a model number that is not there.
TEST_F(LevelTrainCreation, RefusedAtABlockedOrMissingCity) {
    AddCities(1);
    City(ColorOfTrain::Red)->blockedCity = true;
    EXPECT_FALSE(st->AppendTrain(ColorOfTrain::Red, ColorOfTrain::Red, 1, 0));
    EXPECT_FALSE(st->AppendTrain(ColorOfTrain::Blue, ColorOfTrain::Red, 1, 0));
    EXPECT_FALSE(st->AppendTrain(ColorOfTrain::Red, ColorOfTrain::Red, 1, 17));  // no such model
    // With the block lifted, the model number is the only reason left for the next call to fail.
    City(ColorOfTrain::Red)->blockedCity = false;
    EXPECT_FALSE(st->AppendTrain(ColorOfTrain::Red, ColorOfTrain::Red, 1, 17));
    // A refusal must leave no trace: no locomotive in the scene and no train added to the city's
    // count.
    EXPECT_EQ(Vehicles(), 0u);
    EXPECT_EQ(City(ColorOfTrain::Red)->countTrains, 0);
}

// With zero carriages there is no last element to mark, so creation must succeed without touching
// the empty list.
TEST_F(LevelTrainCreation, NoCarriagesNothingMarkedLast) {
    AddCities(1);
    ASSERT_TRUE(st->AppendTrain(ColorOfTrain::Red, ColorOfTrain::Red, 0, 0));
    LocomotiveScript* loco = LastTrain();
    EXPECT_TRUE(loco->listCarriages.empty());
    EXPECT_TRUE(app.scene().FindObjectsOfType<CarriageScript>().empty());
}

TEST_F(LevelTrainCreation, CarriageHookChoosesEachModel) {
    AddCities(1);
    TestHooks* h = TestHooks::InstallAll(st);
    // The hook's fixed answer for every request. It is asked once per carriage, so four carriages
    // mean four questions and four times model 13.
    h->carriage = 13;
    ASSERT_TRUE(st->AppendTrain(ColorOfTrain::Red, ColorOfTrain::Red, 4, 0));
    EXPECT_EQ(h->carriageAsked, 4);
    EXPECT_EQ(h->countAsked, 0);  // a direct AppendTrain does not ask for the count
    for (auto& c : LastTrain()->listCarriages)
        EXPECT_EQ(c->iPrefabNum, 13);
}

// The colour passed in only selects the city of departure. The train itself is coloured repair,
// which has no station material, so the loop checks that none of them was applied.
TEST_F(LevelTrainCreation, RepairTrainKeepsItsTemplateColour) {
    AddCities(2);
    st->SpawnRepair(ColorOfTrain::Yellow);
    LocomotiveScript* loco = LastTrain();
    ASSERT_NE(loco, nullptr);
    EXPECT_EQ(loco->iPrefabNum, 50);
    EXPECT_EQ(loco->m_curColor, ColorOfTrain::repair);
    EXPECT_TRUE(loco->listCarriages.empty());
    for (const auto& m : st->StationsColor2)
        EXPECT_NE(loco->colorPartOfLoco->sharedMaterial(), m);
    EXPECT_EQ(City(ColorOfTrain::Yellow)->countTrains, 1);
}

// ---- crash sites ----

TEST_F(LevelTrainCreation, CrashSiteHoldsItsPiecesWithOrWithoutExplosion) {
    AddCities(1);
    // Must be registered before the crashes below, since the count of 2 comes from the calls
    // themselves.
    auto* n = st->gameObject()->AddComponent<Notifications>();
    game::ListOfTrains::GetInstance()->SetTrainNotification(n);
    Rail* a = st->AppendRail(5, 4, 45, true, ListOfRails::TypeOfRails::rail);
    Rail* b = st->AppendRail(4, 3, 315, false, ListOfRails::TypeOfRails::rail);

    // The flag asks for an explosion: two sites are made but only this one brings an Explosion
    // component.
    st->AppendCrash(engine::Vector3(50, 0, 40), true, a, b);
    st->AppendCrash(engine::Vector3(60, 0, 40), false, a, a);
    std::vector<engine::GameObject*> sites = engine::FindGameObjectsWithTag("Crash");
    ASSERT_EQ(sites.size(), 2u);
    EXPECT_EQ(sites[0]->transform()->position(), engine::Vector3(50, 0, 40));
    const engine::Vector3 e = sites[0]->transform()->eulerAngles();
    // The same angle can be reported as -90 or 270. Adding 360 and taking the remainder turns both
    // into 270.
    EXPECT_NEAR(std::fmod(e.x + 360.0f, 360.0f), 270, 1e-3);
    EXPECT_EQ(a->m_iCountBlockedTrains, 2);  // one per site, the same piece twice counts once
    EXPECT_EQ(b->m_iCountBlockedTrains, 1);
    EXPECT_EQ(n->crashed, 2);
    EXPECT_EQ(game::ListOfTrains::GetInstance()->listOfCrashes.size(), 2u);
    // Two sites give 1 here, and the single restored site in the next test gives 1 as well, so
    // sites are not counted one by one.
    EXPECT_EQ(TrainsOnField(), 1);
    EXPECT_EQ(app.scene().FindObjectsOfType<game::Explosion>().size(), 1u);

    // Adds the effect alone: the explosions rise to two while the list of crashes stays at two.
    st->AppendOnlyExplosion(engine::Vector3(70, 0, 40));
    auto explosions = app.scene().FindObjectsOfType<game::Explosion>();
    ASSERT_EQ(explosions.size(), 2u);
    EXPECT_EQ(explosions[1]->transform()->position(), engine::Vector3(70, 0, 40));
    EXPECT_EQ(game::ListOfTrains::GetInstance()->listOfCrashes.size(), 2u);
}

// ---- the level save's rebuilders ----

TEST_F(LevelTrainCreation, RestoredCrashSiteTellsNobody) {
    AddCities(1);
    auto* n = st->gameObject()->AddComponent<Notifications>();
    game::ListOfTrains::GetInstance()->SetTrainNotification(n);
    Rail* a = st->AppendRail(5, 4, 45, true, ListOfRails::TypeOfRails::rail);
    game::LevelSerializer::CrashInfo rec;
    rec.x = 30, rec.y = 0.5f, rec.z = 60;
    // The record names its pieces by number only, so the piece has to be on the field before the
    // site is rebuilt.
    rec.blocked_rails_remove = {Code(a)};
    ASSERT_TRUE(st->UnserializeCrash(rec));
    auto sites = engine::FindGameObjectsWithTag("Crash");
    ASSERT_EQ(sites.size(), 1u);
    EXPECT_EQ(sites[0]->transform()->position(), engine::Vector3(30, 0.5f, 60));
    EXPECT_EQ(a->m_iCountBlockedTrains, 1);
    // Only the site and its hold on the piece come back. Reporting the crash or exploding again
    // would replay an event that happened before the save.
    EXPECT_EQ(n->crashed, 0);
    EXPECT_TRUE(app.scene().FindObjectsOfType<game::Explosion>().empty());
    EXPECT_EQ(TrainsOnField(), 1);
}

TEST_F(LevelTrainCreation, RestoredTrainComesBackWhereItWas) {
    AddCities(3);
    Rail* out = City(ColorOfTrain::Green)->outputRail.get();
    game::LevelSerializer::LocomotiveInfo li;
    li.iPrefabNum = 2;
    li.m_curColor = ColorOfTrain::Green;
    li.curRailColor = ColorOfTrain::Green;
    li.cur_rail = Code(out);
    li.position_on_rail = 6;
    li.x = 90, li.y = 2.7f, li.z = 95;
    li.ry = 90;
    // Each number serves as both model and z offset, so the second carriage is model 11 at 95 + 11
    // = 106 and a swapped order would be noticed.
    for (int i : {4, 11}) {
        game::LevelSerializer::CarriageInfo c;
        c.iPrefabNum = i;
        c.cur_rail = Code(out);
        c.x = 90, c.y = 2.7f, c.z = 95.0f + static_cast<float>(i);
        c.ry = 90;
        li.listCarriages.push_back(c);
    }
    // Compared after the rebuild, because adding the train to the count here would count it twice
    // once the saved city is restored.
    const int countBefore = City(ColorOfTrain::Green)->countTrains;
    ASSERT_TRUE(st->UnserializeTrain(li));
    LocomotiveScript* loco = LastTrain();
    ASSERT_NE(loco, nullptr);
    EXPECT_EQ(loco->iPrefabNum, 2);
    EXPECT_EQ(loco->st.get(), st);
    EXPECT_NEAR(loco->transform()->position().z, 95, 1e-4);
    EXPECT_NEAR(loco->transform()->eulerAngles().y, 90, 1e-3);
    EXPECT_TRUE(loco->cur_rail == out);
    EXPECT_EQ(loco->colorPartOfLoco->sharedMaterial(), st->StationsColor2[2]);
    ASSERT_EQ(loco->listCarriages.size(), 2u);
    EXPECT_EQ(loco->listCarriages[0]->iPrefabNum, 4);
    EXPECT_EQ(loco->listCarriages[1]->iPrefabNum, 11);
    EXPECT_NEAR(loco->listCarriages[1]->transform()->position().z, 106, 1e-4);
    EXPECT_FALSE(loco->listCarriages[0]->isLast);
    EXPECT_TRUE(loco->listCarriages[1]->isLast);
    EXPECT_FALSE(loco->listCarriages[0]->enabled());
    // The city's count comes back from the save itself, not from here.
    EXPECT_EQ(City(ColorOfTrain::Green)->countTrains, countBefore);

    // Position and carriages keep their defaults; the point is that the repair colour survives
    // without a station material being looked up for it.
    game::LevelSerializer::LocomotiveInfo repair;
    repair.iPrefabNum = 50;
    repair.m_curColor = ColorOfTrain::repair;
    repair.cur_rail = Code(out);
    ASSERT_TRUE(st->UnserializeTrain(repair));
    EXPECT_EQ(LastTrain()->m_curColor, ColorOfTrain::repair);
    for (const auto& m : st->StationsColor2)
        EXPECT_NE(LastTrain()->colorPartOfLoco->sharedMaterial(), m);
    EXPECT_EQ(game::ListOfTrains::GetInstance()->listOfTrains.size(), 2u);

    game::LevelSerializer::LocomotiveInfo bad;
    bad.iPrefabNum = 40;
    EXPECT_FALSE(st->UnserializeTrain(bad));
}

}  // namespace
