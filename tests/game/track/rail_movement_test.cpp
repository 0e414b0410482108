// Geometry and movement of single pieces: poses, crossing to the next piece, the stop check.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "support/test_app.h"
#include "track/drag2.h"
#include "track/rail.h"
#include "track/svetofor.h"

namespace {

using game::Drag2;
using game::Rail;

// Holds one scene and one mover for a test. Pieces pose the mover through GetMovement, so a case
// reads the result from the mover's transform and must read it before the next pose overwrites it.
class RailMovement : public ::testing::Test {
  protected:
    // A bare piece: no template, no registry. Links are made by hand where a case needs them.
    Rail* Piece(int x, int z, int rotation, bool quarter) {
        engine::GameObject* g = app.scene().CreateObject("piece");
        Rail* r = g->AddComponent<Rail>();
        r->b_isQuarter = quarter;
        r->SetPosition(x, z, rotation);
        return r;
    }
    engine::Transform* Mover() { return mover->transform(); }
    // Running distance 0 and divisor 1 keep the bob constant, so two poses differ only by
    // geometry. The position comes back as a copy, which lets one expression compare two calls
    // although both move the same mover.
    engine::Vector3 PoseAt(Rail* r, float p, int8_t dir = 1) {
        r->GetMovement(p, Mover(), dir, 0, 1);
        return Mover()->position();
    }

    testing_support::TestApp app;
    // Created from app in its initializer, so app has to stay declared above it.
    engine::GameObject* mover = app.scene().CreateObject("mover");
};

TEST_F(RailMovement, StraightPoseAtBothEnds) {
    Rail* r = Piece(5, 4, 45, false);
    r->GetMovement(0, Mover(), 1, 0, 1);
    EXPECT_NEAR(Mover()->position().x, 68.79f, 1e-4);
    EXPECT_NEAR(Mover()->position().z, 50.0f, 1e-4);
    EXPECT_NEAR(Mover()->position().y, 2.829f, 1e-4);  // cos(0) * 0.09 + 2.739
    EXPECT_NEAR(Mover()->eulerAngles().y, 135.0f, 1e-3);
    // Travelling towards beg turns the mover half a circle: 135 + 180 = 315.
    r->GetMovement(0, Mover(), -1, 0, 1);
    EXPECT_NEAR(Mover()->eulerAngles().y, 315.0f, 1e-3);

    // 20 along at 45 degrees takes 20 * 0.7071 = 14.142136 off both axes: 68.79 becomes 54.647864
    // and 50 becomes 35.857864.
    engine::Vector3 end = PoseAt(r, 20);
    EXPECT_NEAR(end.x, 54.647864f, 1e-4);
    EXPECT_NEAR(end.z, 35.857864f, 1e-4);
    // Within 0.003 of cell (4, 3): the pitch is 14.14, not 10 * sqrt(2).
    EXPECT_NEAR(end.x, Drag2::GetXFromCeilNum(4), 0.003);
    EXPECT_NEAR(end.z, Drag2::GetZFromCeilNum(3), 0.003);
}

TEST_F(RailMovement, BobbingHeightFollowsRunningDistance) {
    Rail* r = Piece(5, 4, 45, false);
    r->GetMovement(3, Mover(), 1, 10, 40);
    // The height uses the last two arguments and not the position 3: cos(10 * 12 / 40) = cos(3),
    // about -0.99, which gives roughly 2.65.
    EXPECT_NEAR(Mover()->position().y, std::cos(10.0f * 12 / 40) * 0.09f + 2.739f, 1e-5);
}

TEST_F(RailMovement, QuarterBearingAtBothEnds) {
    Rail* r = Piece(5, 4, 45, true);
    // A quarter of a circle of radius 20: 20 * pi / 2. The piece's own position is the centre of
    // that circle, not a point on the track.
    EXPECT_NEAR(r->GetMaxLength(), 31.415927f, 1e-5);
    engine::Vector3 a = PoseAt(r, 0);
    // GetMovement leaves the bearing in radians in current_angle_pos, so it is checked right after
    // the pose that set it. X follows the sine and z the cosine: at 225 degrees both are 20 *
    // -0.7071 = -14.142.
    EXPECT_NEAR(r->current_angle_pos, 225.0f * engine::kDeg2Rad, 1e-5);
    EXPECT_NEAR(a.x, r->posx - 14.142f, 1e-3);
    EXPECT_NEAR(a.z, r->posz - 14.142f, 1e-3);
    engine::Vector3 b = PoseAt(r, 31.415927f);
    EXPECT_NEAR(r->current_angle_pos, 315.0f * engine::kDeg2Rad, 1e-5);
    EXPECT_NEAR(b.x, r->posx - 14.142f, 1e-3);
    EXPECT_NEAR(b.z, r->posz + 14.142f, 1e-3);
}

// Every kind's end points are the cells of its geometry, and the mover's +X axis points along
// the direction of travel (train models are built facing +X).
TEST_F(RailMovement, AllSixKindsEndPointsAndHeading) {
    struct Kind {
        bool quarter;
        int rotation;
        // Cell offsets from the piece's own cell. A straight begins in its own cell; a quarter has
        // both ends one cell away diagonally. At (6, 3), quarter 45 runs from (5, 2) to (5, 4).
        int begDx, begDz, endDx, endDz;
    };
    const Kind kinds[] = {
        {true, 45, -1, -1, -1, 1},  {true, 135, -1, 1, 1, 1},  {true, 225, 1, 1, 1, -1},
        {true, 315, 1, -1, -1, -1}, {false, 45, 0, 0, -1, -1}, {false, 315, 0, 0, 1, -1},
    };
    const int x = 6, z = 3;
    for (const Kind& k : kinds) {
        SCOPED_TRACE(testing::Message() << (k.quarter ? "quarter " : "straight ") << k.rotation);
        Rail* r = Piece(x, z, k.rotation, k.quarter);
        const float len = r->GetMaxLength();
        engine::Vector3 a = PoseAt(r, 0), b = PoseAt(r, len);
        EXPECT_NEAR(a.x, Drag2::GetXFromCeilNum(x + k.begDx), 0.01);
        EXPECT_NEAR(a.z, Drag2::GetZFromCeilNum(z + k.begDz), 0.01);
        EXPECT_NEAR(b.x, Drag2::GetXFromCeilNum(x + k.endDx), 0.01);
        EXPECT_NEAR(b.z, Drag2::GetZFromCeilNum(z + k.endDz), 0.01);
        // The samples stay 0.5 inside the ends so that the 0.01 steps on either side of them
        // remain on the piece.
        for (float p : {0.5f, len * 0.5f, len - 0.5f}) {
            for (int8_t dir : {int8_t(1), int8_t(-1)}) {
                // Multiplying the step by dir makes the difference point the way the mover
                // travels, also when the position is decreasing.
                engine::Vector3 ahead = PoseAt(r, p + 0.01f * dir) - PoseAt(r, p - 0.01f * dir);
                ahead.y = 0;
                // Pose again at p, since the two samples above left the mover beside it.
                r->GetMovement(p, Mover(), dir, 0, 1);
                engine::Vector3 right = Mover()->right();
                // A dot product of 0.9999 allows less than one degree between the heading and the
                // track.
                EXPECT_GT(glm::dot(glm::normalize(ahead), right), 0.9999f) << "p " << p;
            }
        }
    }
}

// A at (5, 4) quarter 45 has its beg point at cell (4, 3). The straight 315 at (4, 3) starts
// there (it is entered through its beg); the quarter 315 at (5, 4) ends there.
TEST_F(RailMovement, CrossingToTheActiveLinkInBothOrientations) {
    struct Case {
        const char* name;
        int x, z, rotation;
        bool quarter;
        bool enteredThroughBeg;
    };
    const Case cases[] = {{"through beg", 4, 3, 315, false, true},
                          {"through end", 5, 4, 315, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rail* a = Piece(5, 4, 45, true);
        Rail* n = Piece(c.x, c.z, c.rotation, c.quarter);
        // The links are made on both pieces because the case crosses from a to n and then back.
        a->AppendBegRail(n);
        if (c.enteredThroughBeg)
            n->AppendBegRail(a);
        else
            n->AppendEndRail(a);

        // 0.5 beyond the beg end. The overshoot is carried onto the next piece: entering by beg
        // gives 0.5 and turns dir to 1, entering by end gives 31.415927 - 0.5 and keeps dir at -1.
        float pos = -0.5f;
        int8_t dir = -1;
        engine::Ref<game::IRailForMovement> cur(a);
        EXPECT_TRUE(a->MoveToNewRailIfNeed(pos, dir, cur));
        EXPECT_EQ(cur.get(), static_cast<game::IRailForMovement*>(n));
        if (c.enteredThroughBeg) {
            EXPECT_FLOAT_EQ(pos, 0.5f);
            EXPECT_EQ(dir, 1);
        } else {
            EXPECT_FLOAT_EQ(pos, n->GetMaxLength() - 0.5f);
            EXPECT_EQ(dir, -1);
        }
        // The shared point is the same place on both pieces.
        const float shared = c.enteredThroughBeg ? 0.0f : n->GetMaxLength();
        EXPECT_LT(glm::distance(PoseAt(a, 0), PoseAt(n, shared)), 0.01f);

        // And back again through n's side: a is entered through its beg.
        pos = c.enteredThroughBeg ? -0.25f : n->GetMaxLength() + 0.25f;
        // Leave n by the end that touches a, 0.25 too far. Both variants must then give the same
        // result on a: 0.25 from its beg, moving forward.
        dir = c.enteredThroughBeg ? -1 : 1;
        EXPECT_TRUE(n->MoveToNewRailIfNeed(pos, dir, cur));
        EXPECT_EQ(cur.get(), static_cast<game::IRailForMovement*>(a));
        EXPECT_FLOAT_EQ(pos, 0.25f);
        EXPECT_EQ(dir, 1);
    }
}

TEST_F(RailMovement, ExactlyAtAnEndStaysOnThePiece) {
    Rail* a = Piece(5, 4, 45, true);
    Rail* n = Piece(4, 3, 315, false);
    // Both sides are linked, so a refusal to cross can't come from a missing neighbour; only a
    // position strictly outside 0 to the length crosses.
    a->AppendBegRail(n);
    a->AppendEndRail(n);
    for (float p : {0.0f, a->GetMaxLength()}) {
        float pos = p;
        int8_t dir = 1;
        engine::Ref<game::IRailForMovement> cur(a);
        EXPECT_FALSE(a->MoveToNewRailIfNeed(pos, dir, cur));
        EXPECT_EQ(pos, p);
        EXPECT_EQ(dir, 1);
        EXPECT_EQ(cur.get(), static_cast<game::IRailForMovement*>(a));
    }
}

TEST_F(RailMovement, ThirdLinkAtASideIsRefused) {
    Rail* r = Piece(5, 4, 45, true);
    Rail* a = Piece(4, 3, 315, false);
    Rail* b = Piece(5, 4, 315, true);
    Rail* c = Piece(3, 2, 225, true);
    EXPECT_TRUE(r->CheckAddRailBeg());
    EXPECT_TRUE(r->AppendBegRail(a));
    EXPECT_TRUE(r->AppendBegRail(b));
    EXPECT_FALSE(r->CheckAddRailBeg());
    EXPECT_FALSE(r->AppendBegRail(c));
    EXPECT_EQ(r->beg1.get(), static_cast<game::IRailForMovement*>(a));
    EXPECT_EQ(r->beg2.get(), static_cast<game::IRailForMovement*>(b));
    EXPECT_EQ(r->beg.get(), static_cast<game::IRailForMovement*>(a));  // the first stays active
    // The two sides are counted apart: a full beg leaves room at the end.
    EXPECT_TRUE(r->CheckAddRailEnd());
}

// The stop check on a straight piece (length 20), the mover's front 2 ahead of its reference.
TEST_F(RailMovement, StopCheckTable) {
    enum Ahead { DeadEnd, SwitchAgainst, RedLight, GreenLight };
    struct Case {
        const char* name;
        Ahead ahead;
        int8_t dir;
        float p;
        // Distance the mover is about to cover, passed by reference; when the check stops the
        // train it is cut to sAfter, otherwise it stays as it was.
        float s;
        bool ignoreLights;
        bool stops;
        float sAfter;
    };
    // Room ahead is 20 - p - 2 going forward and p - 2 going back, so p 8 and p 12 both leave 10.
    // An S equal to the room already stops. A switch set against the train keeps 7 more clear: 10
    // - 7 = 3, and 5 - 7 is clamped to 0. At p 19 the front is at 21, past the light, which then
    // no longer counts.
    const Case cases[] = {
        {"dead end 10 ahead, S 15", DeadEnd, 1, 8, 15, false, true, 10},
        {"dead end 10 ahead, S 5", DeadEnd, 1, 8, 5, false, false, 5},
        {"dead end exactly reached", DeadEnd, 1, 8, 10, false, true, 10},
        {"dead end behind, 10 ahead, S 15", DeadEnd, -1, 12, 15, false, true, 10},
        {"dead end behind, 10 ahead, S 5", DeadEnd, -1, 12, 5, false, false, 5},
        {"switch against 10 ahead, S 15", SwitchAgainst, 1, 8, 15, false, true, 3},
        {"switch against 10 ahead, S 2", SwitchAgainst, 1, 8, 2, false, false, 2},
        {"switch against 5 ahead clamps at 0", SwitchAgainst, 1, 13, 15, false, true, 0},
        {"switch against behind, 10 ahead", SwitchAgainst, -1, 12, 15, false, true, 3},
        {"switch against behind, 5 ahead", SwitchAgainst, -1, 7, 15, false, true, 0},
        {"switch against ignores the light flag", SwitchAgainst, 1, 8, 15, true, true, 3},
        {"red light 10 ahead, S 15", RedLight, 1, 8, 15, false, true, 10},
        {"red light 10 ahead, S 5", RedLight, 1, 8, 5, false, false, 5},
        {"red light ignored", RedLight, 1, 8, 15, true, false, 15},
        {"red light already passed", RedLight, 1, 19, 15, false, false, 15},
        {"green light", GreenLight, 1, 8, 15, false, false, 15},
        {"red light behind, 10 ahead", RedLight, -1, 12, 15, false, true, 10},
        {"red light behind, already passed", RedLight, -1, 1, 15, false, false, 15},
        {"red light behind ignored", RedLight, -1, 12, 15, true, false, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rail* r = Piece(5, 4, 45, false);
        const bool forward = c.dir == 1;
        if (c.ahead != DeadEnd) {
            // The piece beyond: linked both ways, or set to another branch.
            Rail* n = Piece(4, 3, 45, false);
            if (forward)
                r->AppendEndRail(n);
            else
                r->AppendBegRail(n);
            if (c.ahead == SwitchAgainst) {
                // The first link appended stays active, so other has to go in before r; n is then
                // set to other and r holds only the second place.
                Rail* other = Piece(3, 5, 45, false);
                n->AppendBegRail(other);
                n->AppendBegRail(r);
            } else {
                n->AppendBegRail(r);
            }
        }
        if (c.ahead == RedLight || c.ahead == GreenLight) {
            // The light goes on the end r is travelling towards, and n is linked and set to r, so
            // nothing but the light can stop the train.
            auto* light = app.scene().CreateObject("light")->AddComponent<game::Svetofor>();
            light->isGreen = c.ahead == GreenLight;
            (forward ? r->endSvetofor : r->begSvetofor) = light;
        }
        // A copy, because the check writes to it and the table is const.
        float s = c.s;
        EXPECT_EQ(r->CheckNeedInvertTrain(c.p, c.dir, 2, s, c.ignoreLights), c.stops);
        EXPECT_FLOAT_EQ(s, c.sAfter);
    }
}

TEST_F(RailMovement, SwitchLockedOnlyForPiecesThatAreNotActiveLinks) {
    Rail* n = Piece(4, 3, 45, false);
    Rail* a = Piece(5, 4, 45, false);
    Rail* b = Piece(3, 5, 45, false);
    // Append order decides the outcome: a becomes the active link and may pass, while b, linked
    // second, finds the switch locked.
    n->AppendBegRail(a);
    n->AppendBegRail(b);
    EXPECT_FALSE(n->IsSwitchLocked(a));
    EXPECT_TRUE(n->IsSwitchLocked(b));
}

}  // namespace
