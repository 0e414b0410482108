// Collisions through the trigger contacts: head-on, running into a crash site, the exemption at
// junctions, the repair train clearing sites, and the registry.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/collider.h"
#include "train_fixture.h"
#include "trains/explosion.h"

namespace {

using namespace trains_testing;

class Collisions : public TrainTest {
  protected:
    int Vehicles() {
        return static_cast<int>(app.scene().FindObjectsOfType<LocomotiveScript>().size() +
                                app.scene().FindObjectsOfType<CarriageScript>().size());
    }
    int Explosions() {
        return static_cast<int>(app.scene().FindObjectsOfType<game::Explosion>().size());
    }
};

TEST_F(Collisions, HeadOnMakesOneSiteAndEachTrainPaysForItsVehicles) {
    std::vector<Rail*> line = Line315(3, 7, 5);
    LocomotiveScript* a = Train(line[1], 10, 1, 2, ColorOfTrain::Red);
    LocomotiveScript* b = Train(line[3], 10, -1, 1, ColorOfTrain::Yellow, 4);
    const int before = money().GetMoney();
    ASSERT_TRUE(Until([&] { return a->bCrash || b->bCrash; }, 10));
    EXPECT_TRUE(a->bCrash && b->bCrash);
    EXPECT_EQ(Sites(), 1);
    EXPECT_EQ(Explosions(), 1);
    EXPECT_EQ(events->crashed, 1);
    EXPECT_EQ(money().GetMoney(), before - 3 - 2);
    EXPECT_EQ(Registered(), 0);
    EXPECT_EQ(TrainsOnField(), 1);
    CrashInfo* site = engine::FindWithTag("Crash")->GetComponent<CrashInfo>();
    EXPECT_TRUE(site->blocked_rails.Contains(a->GetCurRail()));
    EXPECT_TRUE(site->blocked_rails.Contains(b->GetCurRail()));
    // The site lies on the ground between the two fronts (taken from the other's bounding box,
    // which stands out of a box turned on the diagonal).
    const engine::Vector3 p = site->transform()->position();
    EXPECT_EQ(p.y, 0);
    auto flat = [](engine::Vector3 v) { return engine::Vector2(v.x, v.z); };
    const float da = glm::distance(flat(p), flat(a->transform()->position()));
    const float db = glm::distance(flat(p), flat(b->transform()->position()));
    const float ab =
        glm::distance(flat(a->transform()->position()), flat(b->transform()->position()));
    EXPECT_LT(std::max(da, db), 6.5f);
    EXPECT_LT(da + db, ab + 1.0f);

    // Both trains fly in arcs onto the site and vanish; nothing of theirs stays reserved.
    float highest = 0;
    ASSERT_TRUE(Until(
        [&] {
            for (auto* c : app.scene().FindObjectsOfType<CarriageScript>())
                highest = std::max(highest, c->transform()->position().y);
            return Vehicles() == 0;
        },
        10));
    EXPECT_GT(highest, 6.0f);
    EXPECT_EQ(Sites(), 1);
    EXPECT_EQ(events->crashed, 1);
    EXPECT_EQ(money().GetMoney(), before - 5);
    for (Rail* r : line) {
        EXPECT_FALSE(r->mLockBeg || r->mLockEnd);
        EXPECT_EQ(r->m_iCountBlockedTrains, site->blocked_rails.Contains(r) ? 1 : 0);
    }
}

TEST_F(Collisions, RunningIntoASiteWrecksTheTrainWithoutASecondNotice) {
    std::vector<Rail*> line = Line315(3, 7, 5);
    st->AppendCrash(engine::Vector3(line[3]->posx + 7, 0, line[3]->posz - 7), false, line[3],
                    nullptr);
    ASSERT_EQ(events->crashed, 1);
    CrashInfo* site = engine::FindWithTag("Crash")->GetComponent<CrashInfo>();
    // The locomotive goes in the very contact: follow it through a weak reference.
    engine::Ref<LocomotiveScript> a = Train(line[1], 10, 1, 2);
    const int before = money().GetMoney();
    Rail* where = nullptr;
    ASSERT_TRUE(Until(
        [&] {
            if (!a) return true;
            where = a->GetCurRail();
            return a->bCrash;
        },
        10));
    EXPECT_EQ(money().GetMoney(), before - 3);
    EXPECT_EQ(Explosions(), 1);
    EXPECT_EQ(events->crashed, 1);
    EXPECT_TRUE(site->blocked_rails.Contains(where));
    EXPECT_EQ(site->blocked_rails.size(), where == line[3] ? 1u : 2u);
    EXPECT_EQ(Registered(), 0);
    ASSERT_TRUE(Until([&] { return Vehicles() == 0; }, 10));
    EXPECT_EQ(Sites(), 1);
    // With only sites on the field it counts as one train.
    st->AppendCrash(engine::Vector3(200, 0, 40), false, nullptr, nullptr);
    st->AppendCrash(engine::Vector3(240, 0, 40), false, nullptr, nullptr);
    EXPECT_EQ(TrainsOnField(), 1);
}

// Branches of the junction at (4, 3): quarter 45 at (5, 4) (the trunk's active link) and quarter
// 135 at (3, 2). A train waits on the first one by the joint; one on the other branch runs up
// to the switch set against it and turns back. Their volumes overlap, and nothing happens.
TEST_F(Collisions, VehiclesOnTwoBranchesOfAJunctionNeverCollide) {
    Rail* active = Lay(5, 4, 45, true);
    Lay(4, 3, 315, false);
    Rail* other = Lay(3, 2, 135, true);
    LocomotiveScript* waiting = Train(active, 5, 1, 0, ColorOfTrain::Red, 5);
    waiting->fMaxSpeed = waiting->fCurSpeed = 0.01f;
    LocomotiveScript* coming = Train(other, 14, 1, 1, ColorOfTrain::Yellow, 5);
    auto* wc = waiting->GetComponent<engine::Collider>();
    auto* cc = coming->GetComponent<engine::Collider>();
    bool touched = false;
    for (int i = 0; i < 120; ++i) {
        app.Frames(1);
        touched = touched || engine::detail::Overlap(wc->shape(), cc->shape());
    }
    EXPECT_TRUE(touched);
    EXPECT_EQ(coming->direction, -1);
    EXPECT_FALSE(waiting->bCrash || coming->bCrash);
    EXPECT_EQ(Sites(), 0);
    EXPECT_EQ(Registered(), 2);
}

TEST_F(Collisions, RepairTrainClearsEverySiteOnItsWay) {
    std::vector<Rail*> line = Line315(3, 7, 5);
    for (int i : {2, 3})
        st->AppendCrash(engine::Vector3(line[static_cast<size_t>(i)]->posx + 7, 0,
                                        line[static_cast<size_t>(i)]->posz - 7),
                        false, line[static_cast<size_t>(i)], line[static_cast<size_t>(i)]);
    ASSERT_EQ(Sites(), 2);
    LocomotiveScript* repair = Train(line[0], 10, 1, 0, ColorOfTrain::repair);
    ASSERT_EQ(repair->iPrefabNum, 50);
    const int before = money().GetMoney();
    int stops = 0;
    float last = repair->fCurSpeed;
    ASSERT_TRUE(Until(
        [&] {
            if (repair->fCurSpeed < last && repair->fCurSpeed == 0) ++stops;
            last = repair->fCurSpeed;
            return Sites() == 0;
        },
        15));
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(events->fixed, 2);
    EXPECT_EQ(money().GetMoney(), before - 2);
    EXPECT_TRUE(ListOfTrains::GetInstance()->listOfCrashes.empty());
    EXPECT_FALSE(repair->bCrash);
    EXPECT_EQ(Registered(), 1);
    // The sites' hold on their pieces is gone; only the repair train's own counts remain.
    for (Rail* r : line)
        EXPECT_EQ(r->m_iCountBlockedTrains, repair->blocked_rails_remove.Contains(r) ? 1 : 0);
}

TEST_F(Collisions, ClearingTheRegistryRemovesTrainsAndSites) {
    std::vector<Rail*> line = Line315(3, 7, 5);
    Train(line[1], 10, 1, 2);
    st->AppendCrash(engine::Vector3(200, 0, 40), false, line[4], nullptr);
    ASSERT_EQ(TrainsOnField(), 2);
    ListOfTrains::Clear();
    app.Frames(1);
    EXPECT_EQ(Vehicles(), 0);
    EXPECT_EQ(Sites(), 0);
    EXPECT_EQ(line[4]->m_iCountBlockedTrains, 0);
    EXPECT_EQ(TrainsOnField(), 0);
}

}  // namespace
