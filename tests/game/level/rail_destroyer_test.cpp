// The removal routine a new city uses to clear its place: unlinking (buffer stops, junctions
// reduced to plain joints), unregistering, settling the lights, and the fall on real time.

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "support/level_fixture.h"
#include "track/rail_destroyer.h"
#include "track/svetofor.h"

namespace {

using namespace level_testing;
using Type = ListOfRails::TypeOfRails;

class LevelRailRemoval : public LevelTest {
  protected:
    Rail* Lay(int x, int z, int rotation, bool quarter) {
        Rail* r = st->AppendRail(x, z, rotation, quarter, Type::rail);
        EXPECT_NE(r, nullptr);
        return r;
    }
    game::RailDestroyer* destroyer() { return st->railDestroyer.get(); }
    static bool Registered(int x, int z, int rotation, bool quarter) {
        return ListOfRails::GetInstance()->GetRail(x, z, rotation, quarter) != nullptr;
    }
    static bool Shown(const engine::Ref<engine::MeshRenderer>& r) { return r && r->enabled(); }
};

// Junction at (4, 3): trunk B = straight 315 at (4, 3) by its beg; branches A = quarter 45 at
// (5, 4) by its beg and C = quarter 135 at (3, 2) by its end.

TEST_F(LevelRailRemoval, RemovingATrunkLeavesBothBranchesWithBufferStops) {
    Rail* a = Lay(5, 4, 45, true);
    Rail* b = Lay(4, 3, 315, false);
    Rail* c = Lay(3, 2, 135, true);
    ASSERT_TRUE(Shown(a->rendererBegSwitch));
    destroyer()->DestroyRail(b);
    EXPECT_FALSE(Registered(4, 3, 315, false));
    EXPECT_FALSE(a->beg || a->beg1 || c->end || c->end1);
    EXPECT_TRUE(a->breakBeg->activeSelf());
    EXPECT_TRUE(c->breakEnd->activeSelf());
    EXPECT_FALSE(Shown(a->rendererBegSwitch) || Shown(c->rendererEndSwitch));
    // The removed piece keeps its own links; nothing refers to it any more.
    EXPECT_TRUE(b->beg1 == a);
}

TEST_F(LevelRailRemoval, RemovingABranchLeavesAPlainJoint) {
    Rail* a = Lay(5, 4, 45, true);
    Rail* b = Lay(4, 3, 315, false);
    Rail* c = Lay(3, 2, 135, true);
    destroyer()->DestroyRail(a);
    EXPECT_TRUE(b->beg == c && b->beg1 == c && !b->beg2);
    EXPECT_FALSE(Shown(c->rendererEndSwitch) || c->colliderEndSwitch->enabled());
    EXPECT_FALSE(b->breakBeg->activeSelf());
    EXPECT_TRUE(Registered(3, 2, 135, true));
}

TEST_F(LevelRailRemoval, ThreeEndsBecomingTwoGetTheirLightsBack) {
    // E = quarter 45 and F = quarter 135 at (5, 4) meet at (4, 5); G = straight 45 at (5, 6)
    // makes it a junction of three ends.
    Rail* e = Lay(5, 4, 45, true);
    Rail* f = Lay(5, 4, 135, true);
    Rail* g = Lay(5, 6, 45, false);
    ASSERT_FALSE(e->endSvetofor || f->begSvetofor);
    destroyer()->DestroyRail(g);
    EXPECT_TRUE(e->endSvetofor && f->begSvetofor);
}

TEST_F(LevelRailRemoval, ThePieceFallsForASecondOfRealTimeThenGoes) {
    Rail* a = Lay(5, 4, 45, true);
    a->railCatcher->SetActive(true);
    engine::Ref<engine::GameObject> obj = a->gameObject();
    const float y = a->transform()->position().y;
    engine::Time::timeScale = 0;  // the fall runs on real time, also behind a pause panel
    destroyer()->DestroyRail(a);
    EXPECT_FALSE(Registered(5, 4, 45, true));
    EXPECT_FALSE(a->railCatcher->activeSelf());
    ASSERT_NE(a->transform()->parent(), nullptr);
    EXPECT_EQ(a->transform()->parent()->gameObject()->name, "RailContainer");
    app.Seconds(0.5);
    ASSERT_TRUE(obj);
    EXPECT_LT(a->transform()->position().y, y - 0.5f);
    app.Seconds(0.6);
    EXPECT_FALSE(obj);
    EXPECT_EQ(engine::Find("RailContainer"), nullptr);
    engine::Time::timeScale = 1;
}

TEST_F(LevelRailRemoval, AHeldPieceIsRefused) {
    Rail* a = Lay(5, 4, 45, true);
    Rail* b = Lay(4, 3, 315, false);
    b->m_iCountBlockedTrains = 1;
    EXPECT_FALSE(destroyer()->ExternalDestroyRail(b));
    EXPECT_TRUE(Registered(4, 3, 315, false));
    EXPECT_TRUE(a->beg == b);
    EXPECT_FALSE(destroyer()->ExternalDestroyRail(nullptr));
    b->m_iCountBlockedTrains = 0;
    EXPECT_TRUE(destroyer()->ExternalDestroyRail(b));
    EXPECT_FALSE(Registered(4, 3, 315, false));
    EXPECT_TRUE(a->breakBeg->activeSelf());
}

}  // namespace
