// Reservations of joints by trains, removal counts, locked switches, the city lock, and the
// collision exemptions between pieces.

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/render/mesh_renderer.h"
#include "track/rail_city_link.h"
#include "track_fixture.h"

namespace {

using namespace track_testing;
using game::RailSet;

class RailLocks : public TrackTest {
  protected:
    ~RailLocks() override { Rail::SetCityLink(nullptr); }
    RailSet begSet, endSet, removeSet;
};

// Three straight 45 pieces in a row, R0 -> R1 -> R2 (each one's end is the next one's beg). A
// train runs along them with its head 10 ahead of its tail; both ends lie 2 beyond their
// vehicles' reference points. Both checks run several times every step.
TEST_F(RailLocks, JointsReservedOnceAndReleasedByTheTrailingEnd) {
    for (int8_t dir : {int8_t(1), int8_t(-1)}) {
        SCOPED_TRACE(dir == 1 ? "towards the ends" : "towards the begs");
        ListOfRails::Clear();
        begSet.clear();
        endSet.clear();
        removeSet.clear();
        Rail* chain[3] = {Place(5 - 0, 4 - 0, 45, false), nullptr, nullptr};
        chain[1] = Place(4, 3, 45, false);
        chain[2] = Place(3, 2, 45, false);
        ASSERT_TRUE(Is(chain[0]->end, chain[1]) && Is(chain[1]->end, chain[2]));
        // Travel order: forwards R0, R1, R2; backwards R2, R1, R0.
        Rail* order[3] = {chain[0], chain[1], chain[2]};
        if (dir == -1) std::swap(order[0], order[2]);
        auto locate = [&](float s, Rail*& r, float& pos) {
            int i = std::min(2, static_cast<int>(std::floor(s / 20)));
            r = order[i];
            const float along = s - 20.0f * static_cast<float>(i);
            pos = dir == 1 ? along : 20 - along;
        };
        // The joint between order[j] and order[j + 1], and whether it is reserved.
        auto jointLocked = [&](int j) {
            const bool first = dir == 1 ? order[j]->mLockEnd : order[j]->mLockBeg;
            const bool second = dir == 1 ? order[j + 1]->mLockBeg : order[j + 1]->mLockEnd;
            EXPECT_EQ(first, second);
            return first;
        };
        bool ok = true;
        for (float s = 12; s <= 58 && ok; s += 0.25f) {
            Rail* head;
            Rail* tail;
            float hp, tp;
            locate(s, head, hp);
            locate(s - 10, tail, tp);
            for (int k = 0; k < 3; ++k) {
                head->CheckRailForBlock(hp, dir, 2, begSet, endSet, removeSet);
                tail->CheckRailForUnblock(tp, dir, 2, begSet, endSet, removeSet);
            }
            // The head reaches joint j at 20(j + 1) - 2; the tail leaves it 2 past it.
            for (int j = 0; j < 2; ++j) {
                const float at = 20.0f * static_cast<float>(j + 1);
                const bool expected = s >= at - 2 && s - 10 < at + 2;
                if (jointLocked(j) != expected) {
                    ADD_FAILURE() << "joint " << j << " at s " << s;
                    ok = false;
                }
            }
            // One count on each piece the train has entered and not yet left.
            const int counts[3] = {0, s >= 18 && s - 10 < 42 ? 1 : 0, s >= 38 ? 1 : 0};
            for (int i = 0; i < 3; ++i) {
                if (order[i]->m_iCountBlockedTrains != counts[i]) {
                    ADD_FAILURE() << "count of piece " << i << " at s " << s << ": "
                                  << order[i]->m_iCountBlockedTrains;
                    ok = false;
                }
            }
        }
        EXPECT_TRUE(begSet.empty());
        EXPECT_TRUE(endSet.empty());
        ASSERT_EQ(removeSet.size(), 1u);
        EXPECT_EQ(removeSet.items()[0].get(), order[2]);
    }
}

// Quarter 45 at (5, 4) meets quarter 225 at (3, 6) end to end: each locks its end side.
TEST_F(RailLocks, PiecesMeetingEndToEndLockTheSidesThatFaceEachOther) {
    Rail* r = Place(5, 4, 45, true);
    Rail* n = Place(3, 6, 225, true);
    ASSERT_TRUE(Is(r->end, n) && Is(n->end, r));
    EXPECT_FALSE(r->CheckRailForBlock(r->GetMaxLength() - 3, 1, 2, begSet, endSet, removeSet));
    EXPECT_TRUE(r->CheckRailForBlock(r->GetMaxLength() - 2, 1, 2, begSet, endSet, removeSet));
    EXPECT_TRUE(r->mLockEnd && n->mLockEnd);
    EXPECT_FALSE(r->mLockBeg || n->mLockBeg);
    EXPECT_TRUE(endSet.Contains(r) && endSet.Contains(n) && begSet.empty());
    EXPECT_EQ(n->m_iCountBlockedTrains, 1);
    EXPECT_EQ(r->m_iCountBlockedTrains, 0);
    // The tail, on n, moving away from the joint (towards n's beg).
    EXPECT_FALSE(n->CheckRailForUnblock(n->GetMaxLength() - 1, -1, 2, begSet, endSet, removeSet));
    EXPECT_TRUE(n->CheckRailForUnblock(n->GetMaxLength() - 2, -1, 2, begSet, endSet, removeSet));
    EXPECT_FALSE(r->mLockEnd || n->mLockEnd);
    EXPECT_TRUE(endSet.empty());
}

TEST_F(RailLocks, RemovalCountsFromOtherHolders) {
    Rail* r = Place(5, 4, 45, true);
    r->BlockRailRemove();
    r->BlockRailRemove();
    r->UnlockRailRemove();
    EXPECT_EQ(r->m_iCountBlockedTrains, 1);
}

// Junction at (4, 3): trunk B = straight 315 at (4, 3), branches A = quarter 45 at (5, 4)
// (active) and C = quarter 135 at (3, 2).
TEST_F(RailLocks, ReservedJunctionCannotBeThrownAndShowsTheLockedArrow) {
    Rail* a = Place(5, 4, 45, true);
    Rail* b = Place(4, 3, 315, false);
    Rail* c = Place(3, 2, 135, true);
    auto material = [](const engine::Ref<engine::MeshRenderer>& r) { return r->sharedMaterial(); };
    ASSERT_TRUE(Rail::materialLockedSwitch && Rail::materialUnlockedSwitch);
    EXPECT_NE(Rail::materialLockedSwitch, Rail::materialUnlockedSwitch);
    EXPECT_EQ(material(a->rendererBegSwitch), Rail::materialUnlockedSwitch);

    // A train on B reaches the junction heading for its beg.
    ASSERT_TRUE(b->CheckRailForBlock(1.5f, -1, 2, begSet, endSet, removeSet));
    EXPECT_TRUE(b->mLockBeg && a->mLockBeg);
    EXPECT_EQ(material(a->rendererBegSwitch), Rail::materialLockedSwitch);
    Arrow(c, false)->ClickSwitch();
    Arrow(a, true)->ClickSwitch();
    EXPECT_TRUE(Is(b->beg, a));
    EXPECT_TRUE(Shown(a->rendererBegSwitch) && !Shown(c->rendererEndSwitch));

    // Its tail has passed the joint on A.
    ASSERT_TRUE(a->CheckRailForUnblock(2, 1, 2, begSet, endSet, removeSet));
    EXPECT_FALSE(b->mLockBeg || a->mLockBeg);
    EXPECT_EQ(material(a->rendererBegSwitch), Rail::materialUnlockedSwitch);
    EXPECT_EQ(a->m_iCountBlockedTrains, 1);  // the train is still on A
    Arrow(c, false)->ClickSwitch();
    EXPECT_TRUE(Is(b->beg, c));
}

// In a two-by-two junction a branch's active link at the joint may be the other trunk: the
// arrow recoloured is still the one at the joint.
TEST_F(RailLocks, TwoByTwoLockRecoloursTheArrowAtTheJoint) {
    Rail* a = Place(5, 4, 45, true);
    Place(4, 3, 315, false);
    Place(3, 2, 135, true);
    Rail* d = Place(5, 4, 315, true);
    ASSERT_TRUE(Is(d->end, a));
    ASSERT_FALSE(Is(a->beg, d));
    d->LockEnd();
    EXPECT_EQ(a->rendererBegSwitch->sharedMaterial(), Rail::materialLockedSwitch);
    EXPECT_EQ(a->rendererEndSwitch->sharedMaterial(), Rail::materialUnlockedSwitch);
    d->UnlockEnd();
    EXPECT_EQ(a->rendererBegSwitch->sharedMaterial(), Rail::materialUnlockedSwitch);
}

class FakeCities : public game::IRailCityLink {
  public:
    std::map<game::ColorOfTrain, int8_t> exits;
    std::map<game::ColorOfTrain, bool> blocked;
    int8_t GetDirectionToExit(game::ColorOfTrain c) const override {
        auto it = exits.find(c);
        return it == exits.end() ? 0 : it->second;
    }
    void SetBlockedCity(game::ColorOfTrain c, bool b) override { blocked[c] = b; }
};

TEST_F(RailLocks, CityIsBlockedWhileItsOutputPieceFarJointIsReserved) {
    FakeCities cities;
    cities.exits = {{game::ColorOfTrain::Red, 1}, {game::ColorOfTrain::Yellow, -1}};
    Rail::SetCityLink(&cities);
    Rail* red = Place(5, 4, 45, true);
    red->cl = game::ColorOfTrain::Red;
    Rail* yellow = Place(9, 4, 45, true);
    yellow->cl = game::ColorOfTrain::Yellow;
    Rail* hidden = Place(101, 100, 45, false);
    hidden->cl = game::ColorOfTrain::Red;
    hidden->radius = 500;
    Rail* player = Place(13, 4, 45, true);

    red->LockEnd();  // not the side that counts for a city left by +1
    EXPECT_FALSE(cities.blocked.count(game::ColorOfTrain::Red));
    red->LockBeg();
    EXPECT_TRUE(cities.blocked[game::ColorOfTrain::Red]);
    red->UnlockBeg();
    EXPECT_FALSE(cities.blocked[game::ColorOfTrain::Red]);
    yellow->LockBeg();
    EXPECT_FALSE(cities.blocked.count(game::ColorOfTrain::Yellow));
    yellow->LockEnd();
    EXPECT_TRUE(cities.blocked[game::ColorOfTrain::Yellow]);
    cities.blocked.clear();
    hidden->LockBeg();
    hidden->LockEnd();
    player->LockBeg();
    EXPECT_TRUE(cities.blocked.empty());
}

// ---- collision exemptions, on bare pieces with every link set by hand ----

class CrashCheck : public ::testing::Test {
  protected:
    Rail* Bare() { return app.scene().CreateObject("piece")->AddComponent<Rail>(); }
    testing_support::TestApp app;
};

TEST_F(CrashCheck, AdditionalCheckForCrashCases) {
    struct Case {
        const char* name;
        bool exempt;
        // Sets up s and r (and helpers x, y, t, z) for the case.
        void (*setup)(Rail* s, Rail* r, Rail* x, Rail* y, Rail* t, Rail* z);
    };
    // Both pieces fully linked on both sides unless a case says otherwise; the "absent equals
    // absent" rule is the last case.
    const Case cases[] = {
        {"ordinary joint, both ways", false,
         [](Rail* s, Rail* r, Rail* x, Rail* y, Rail*, Rail* z) {
             s->beg1 = s->beg = x;
             s->end1 = s->end = r;
             r->beg1 = r->beg = s;
             r->end1 = r->end = y;
             s->beg2 = z;  // fill the empty slots with pieces r does not lead to
             s->end2 = z;
             r->beg2 = x;
             r->end2 = x;
         }},
        {"unrelated pieces", false,
         [](Rail* s, Rail* r, Rail* x, Rail* y, Rail* t, Rail* z) {
             s->beg1 = s->beg = x;
             s->beg2 = x;
             s->end1 = s->end = y;
             s->end2 = y;
             r->beg1 = r->beg = t;
             r->end1 = r->end = z;
         }},
        {"branches of one trunk (r's beg)", true,
         [](Rail* s, Rail* r, Rail* x, Rail* y, Rail* t, Rail*) {
             s->beg1 = s->beg = t;
             s->beg2 = y;
             s->end1 = s->end = x;
             s->end2 = y;
             r->beg1 = r->beg = t;
             r->end1 = r->end = y;
         }},
        {"branches of one trunk (r's end)", true,
         [](Rail* s, Rail* r, Rail* x, Rail* y, Rail* t, Rail* z) {
             s->beg1 = s->beg = x;
             s->beg2 = y;
             s->end1 = s->end = t;
             s->end2 = y;
             r->beg1 = r->beg = z;
             r->end1 = r->end = t;
         }},
        {"r leads into s against s's switch (r's beg)", true,
         [](Rail* s, Rail* r, Rail* x, Rail* y, Rail* t, Rail* z) {
             s->beg1 = s->beg = x;
             s->beg2 = y;
             s->end1 = s->end = t;
             s->end2 = r;
             r->beg1 = r->beg = s;
             r->end1 = r->end = z;
         }},
        {"r leads into s against s's switch (r's end)", true,
         [](Rail* s, Rail* r, Rail* x, Rail* y, Rail* t, Rail* z) {
             s->beg1 = s->beg = x;
             s->beg2 = r;
             s->end1 = s->end = t;
             s->end2 = y;
             r->beg1 = r->beg = z;
             r->end1 = r->end = s;
         }},
        {"s leads into r against r's switch (r's beg)", true,
         [](Rail* s, Rail* r, Rail* x, Rail* y, Rail* t, Rail* z) {
             s->beg1 = s->beg = x;
             s->beg2 = y;
             s->end1 = s->end = r;
             s->end2 = y;
             r->beg1 = r->beg = z;
             r->beg2 = s;
             r->end1 = r->end = t;
         }},
        {"s leads into r against r's switch (r's end)", true,
         [](Rail* s, Rail* r, Rail* x, Rail* y, Rail* t, Rail* z) {
             s->beg1 = s->beg = r;
             s->beg2 = y;
             s->end1 = s->end = x;
             s->end2 = y;
             r->beg1 = r->beg = t;
             r->end1 = r->end = z;
             r->end2 = s;
         }},
        {"r has a dead end and s an empty slot", true,
         [](Rail* s, Rail* r, Rail* x, Rail* y, Rail* t, Rail*) {
             s->beg1 = s->beg = x;
             s->end1 = s->end = y;
             r->beg1 = r->beg = t;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rail* s = Bare();
        Rail* r = Bare();
        Rail* x = Bare();
        Rail* y = Bare();
        Rail* t = Bare();
        Rail* z = Bare();
        c.setup(s, r, x, y, t, z);
        EXPECT_EQ(s->AdditionalCheckForCrash(r), c.exempt);
    }
    Rail* s = Bare();
    EXPECT_FALSE(s->AdditionalCheckForCrash(s));
}

}  // namespace
