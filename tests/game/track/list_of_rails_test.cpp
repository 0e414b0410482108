// The rail registry: its tables, linking, junctions, the light rule, the placement verdicts,
// projects, hooks and the level-save collectors.

#include "track/list_of_rails.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "track/i_additional_check_rails_build_level.h"
#include "track/i_additional_check_rails_build_terrain.h"
#include "track/i_rail_drag_notification.h"
#include "track/rail_project.h"
#include "track/svetofor.h"
#include "track_fixture.h"

namespace {

using namespace track_testing;

// ---- the tables follow from the geometry ----

struct End {
    int dx, dz;  // point relative to the reference cell
    int hx, hz;  // heading there (direction of growing position)
};
struct Kind {
    bool quarter;
    int rotation;
    End beg, end;
};
// The geometry of the six kinds, written out independently of the registry.
const Kind kKinds[] = {
    {true, 45, {-1, -1, -1, 1}, {-1, 1, 1, 1}},    {true, 135, {-1, 1, 1, 1}, {1, 1, 1, -1}},
    {true, 225, {1, 1, 1, -1}, {1, -1, -1, -1}},   {true, 315, {1, -1, -1, -1}, {-1, -1, -1, 1}},
    {false, 45, {0, 0, -1, -1}, {-1, -1, -1, -1}}, {false, 315, {0, 0, 1, -1}, {1, -1, 1, -1}},
};
const Kind& KindOf(int quarter, int rotation) {
    for (const Kind& k : kKinds)
        if (k.quarter == (quarter == 1) && k.rotation == rotation) return k;
    ADD_FAILURE() << "no kind " << quarter << "/" << rotation;
    return kKinds[0];
}
// The direction in which a mover leaves the point into the piece through that side.
std::pair<int, int> Leaving(const Kind& k, int side) {
    const End& e = side == 0 ? k.beg : k.end;
    return side == 0 ? std::pair{e.hx, e.hz} : std::pair{-e.hx, -e.hz};
}

TEST(ListOfRailsTables, SiblingsAndNeighboursShareTheEndPoint) {
    for (int b = 0; b < 6; ++b) {
        const Kind& k = kKinds[b];
        SCOPED_TRACE(testing::Message() << "block " << b);
        for (int i = 0; i < 4; ++i) {
            const int32_t* rec = ListOfRails::settingsForAppend + b * 20 + i * 5;
            const int side = i < 2 ? 0 : 1;
            const End& mine = side == 0 ? k.beg : k.end;
            const Kind& o = KindOf(rec[0], rec[1]);
            const End& theirs = rec[4] == 0 ? o.beg : o.end;
            EXPECT_EQ(rec[2] + theirs.dx, mine.dx) << "sibling " << i;
            EXPECT_EQ(rec[3] + theirs.dz, mine.dz) << "sibling " << i;
            EXPECT_EQ(Leaving(o, rec[4]), Leaving(k, side)) << "sibling " << i;
        }
        for (int i = 0; i < 6; ++i) {
            const int32_t* rec = ListOfRails::settings + b * 30 + i * 5;
            const int side = i < 3 ? 0 : 1;
            const End& mine = side == 0 ? k.beg : k.end;
            const Kind& o = KindOf(rec[0], rec[1]);
            const End& theirs = rec[4] == 0 ? o.beg : o.end;
            EXPECT_EQ(rec[2] + theirs.dx, mine.dx) << "neighbour " << i;
            EXPECT_EQ(rec[3] + theirs.dz, mine.dz) << "neighbour " << i;
            // A mover leaving this piece through the point enters the neighbour.
            const auto out = Leaving(k, side);
            EXPECT_EQ(Leaving(o, rec[4]), std::pair(-out.first, -out.second)) << "neighbour " << i;
        }
    }
}

TEST(ListOfRailsTables, EndPointsAndPointEnds) {
    for (const Kind& k : kKinds) {
        const int i = k.quarter ? k.rotation / 45 - 1 : (k.rotation == 45 ? 10 : 14);
        const int32_t* c = ListOfRails::beg_end_point_coordinates + i;
        EXPECT_EQ(std::tuple(c[0], c[1], c[2], c[3]),
                  std::tuple(k.beg.dx, k.beg.dz, k.end.dx, k.end.dz));
    }
    std::set<std::tuple<int, int, int>> ends;  // every (kind, rotation, side) once
    for (int i = 0; i < 12; ++i) {
        const int32_t* rec = ListOfRails::point_coordinates + i * 5;
        EXPECT_EQ(rec[0], i < 8 ? 1 : 0);
        const Kind& o = KindOf(rec[0], rec[1]);
        const End& e = rec[4] == 0 ? o.beg : o.end;
        EXPECT_EQ(rec[2] + e.dx, 0);
        EXPECT_EQ(rec[3] + e.dz, 0);
        ends.insert({rec[0], rec[1], rec[4]});
    }
    EXPECT_EQ(ends.size(), 12u);
}

// ---- linking and junctions ----
// At cell (4, 3): A = quarter 45 at (5, 4) by its beg; B = straight 315 at (4, 3) by its beg,
// from the other side; C = quarter 135 at (3, 2) by its end, A's sibling; D = quarter 315 at
// (5, 4) by its end, B's sibling.

class ListOfRailsJunction : public TrackTest {};

TEST_F(ListOfRailsJunction, SinglePiecesLinkBothWaysWithoutArrows) {
    Rail* a = Place(5, 4, 45, true);
    EXPECT_TRUE(a->breakBeg->activeSelf());
    Rail* b = Place(4, 3, 315, false);
    EXPECT_TRUE(Is(a->beg, b) && Is(a->beg1, b) && !a->beg2);
    EXPECT_TRUE(Is(b->beg, a) && Is(b->beg1, a) && !b->beg2);
    EXPECT_FALSE(a->end || b->end);
    EXPECT_FALSE(a->breakBeg->activeSelf());
    EXPECT_FALSE(b->breakBeg->activeSelf());
    EXPECT_TRUE(a->breakEnd->activeSelf());
    for (Rail* r : {a, b}) {
        EXPECT_FALSE(Shown(r->rendererBegSwitch) || Shown(r->rendererEndSwitch));
        EXPECT_FALSE(Tappable(r->colliderBegSwitch) || Tappable(r->colliderEndSwitch));
    }
    EXPECT_EQ(reg()->GetRail(5, 4, 45, true), a);
    EXPECT_EQ(reg()->GetRail(ListOfRails::GetKey(4, 3, 315), false), b);
    EXPECT_EQ(reg()->GetRail(4, 3, 315, true), nullptr);  // the other kind's map
}

TEST_F(ListOfRailsJunction, SecondPieceMakesASwitchThatKeepsItsSetting) {
    Rail* a = Place(5, 4, 45, true);
    Rail* b = Place(4, 3, 315, false);
    Rail* c = Place(3, 2, 135, true);
    EXPECT_TRUE(Is(b->beg1, a) && Is(b->beg2, c));
    EXPECT_TRUE(Is(b->beg, a));  // the first branch stays active
    EXPECT_TRUE(Is(c->end, b));
    // The arrows live on the branches, at the side facing the trunk.
    EXPECT_TRUE(Shown(a->rendererBegSwitch));
    EXPECT_FALSE(Shown(c->rendererEndSwitch));
    EXPECT_TRUE(Tappable(a->colliderBegSwitch));
    EXPECT_TRUE(Tappable(c->colliderEndSwitch));
    EXPECT_FALSE(Shown(b->rendererBegSwitch) || Tappable(b->colliderBegSwitch));
    EXPECT_EQ(Arrow(a, true)->isSwitched(), 1);
    EXPECT_EQ(Arrow(c, false)->isSwitched(), 0);
}

TEST_F(ListOfRailsJunction, TapOnEitherArrowThrowsTheTrunk) {
    Rail* a = Place(5, 4, 45, true);
    Rail* b = Place(4, 3, 315, false);
    Rail* c = Place(3, 2, 135, true);
    Arrow(a, true)->ClickSwitch();  // the shown arrow
    EXPECT_TRUE(Is(b->beg, c));
    EXPECT_FALSE(Shown(a->rendererBegSwitch));
    EXPECT_TRUE(Shown(c->rendererEndSwitch));
    EXPECT_TRUE(Tappable(a->colliderBegSwitch) && Tappable(c->colliderEndSwitch));
    EXPECT_EQ(Arrow(c, false)->isSwitched(), 2);

    // A tap goes through the world pointer event as well; the hidden arrow's tap area works.
    a->transform()->Find("loftBeg")->gameObject()->GetComponent<game::SwitchBeg>()->OnMouseDown();
    EXPECT_TRUE(Is(b->beg, a));
    Arrow(a, true)->ClickSwitch();
    Arrow(c, false)->ClickSwitch();
    EXPECT_TRUE(Is(b->beg, a));
    // A mover on B heading for the point now takes A; C would find the switch against it.
    EXPECT_FALSE(b->IsSwitchLocked(a));
    EXPECT_TRUE(b->IsSwitchLocked(c));
}

TEST_F(ListOfRailsJunction, TwoByTwoSiblingTakesTheJunctionAndOneTapThrowsBoth) {
    Rail* a = Place(5, 4, 45, true);
    Rail* b = Place(4, 3, 315, false);
    Rail* c = Place(3, 2, 135, true);
    Arrow(a, true)->ClickSwitch();  // B now leads to C
    ASSERT_TRUE(Is(b->beg, c));
    Rail* d = Place(5, 4, 315, true);
    // D copies B's side: the same two branches and the same selection.
    EXPECT_TRUE(Is(d->end1, a) && Is(d->end2, c));
    EXPECT_TRUE(Is(d->end, c));
    EXPECT_FALSE(d->breakEnd->activeSelf());
    // The branches now have both trunks.
    EXPECT_TRUE(Is(a->beg1, b) && Is(a->beg2, d));
    EXPECT_TRUE(Is(c->end1, b) && Is(c->end2, d));

    // One tap on a branch arrow throws both trunks.
    Arrow(c, false)->ClickSwitch();
    EXPECT_TRUE(Is(b->beg, a));
    EXPECT_TRUE(Is(d->end, a));
    EXPECT_TRUE(Shown(a->rendererBegSwitch));
    EXPECT_FALSE(Shown(c->rendererEndSwitch));
    Arrow(a, true)->ClickSwitch();
    EXPECT_TRUE(Is(b->beg, c) && Is(d->end, c));
}

TEST_F(ListOfRailsJunction, RemovingOneBranchLeavesAPlainJoint) {
    Rail* a = Place(5, 4, 45, true);
    Rail* b = Place(4, 3, 315, false);
    Rail* c = Place(3, 2, 135, true);
    Arrow(a, true)->ClickSwitch();
    Remove(c);
    EXPECT_TRUE(Is(b->beg, a) && Is(b->beg1, a) && !b->beg2);
    EXPECT_FALSE(Shown(a->rendererBegSwitch) || Tappable(a->colliderBegSwitch));
    EXPECT_EQ(reg()->GetRail(3, 2, 135, true), nullptr);
    // Removing the trunk puts the buffer stop back on the remaining branch.
    Remove(b);
    EXPECT_FALSE(a->beg);
    EXPECT_TRUE(a->breakBeg->activeSelf());
}

// ---- the light rule ----
// E = quarter 45 at (5, 4) and F = quarter 135 at (5, 4) meet at (4, 5) (E's end, F's beg).

class ListOfRailsLights : public TrackTest {};

TEST_F(ListOfRailsLights, TwoEndsLightAThirdRemovesRemovalRestores) {
    Rail* e = Place(5, 4, 45, true);
    EXPECT_FALSE(e->endSvetofor);  // one end alone
    Rail* f = Place(5, 4, 135, true);
    ASSERT_TRUE(e->endSvetofor);
    ASSERT_TRUE(f->begSvetofor);
    EXPECT_FALSE(e->begSvetofor || f->endSvetofor);
    EXPECT_TRUE(e->endSvetofor->isGreen);
    EXPECT_EQ(e->endSvetofor->transform()->parent(), e->transform());
    // On the radius through the end point, 3 inside the arc (k = 17 for rotation 45).
    const engine::Vector3 p = e->endSvetofor->transform()->position();
    const float phi = (45 + 270) * engine::kDeg2Rad;
    EXPECT_NEAR(p.x, e->posx + 17 * std::sin(phi), 1e-3);
    EXPECT_NEAR(p.z, e->posz + 17 * std::cos(phi), 1e-3);
    EXPECT_NEAR(p.y, 0, 1e-5);
    EXPECT_NEAR(f->begSvetofor->transform()->eulerAngles().y, 315, 1e-3);
    const engine::Vector3 q = f->begSvetofor->transform()->position();
    EXPECT_NEAR(q.x, f->posx + 23 * std::sin((135 + 180) * engine::kDeg2Rad), 1e-3);

    // A third end at the cell (straight 45 at (5, 6), F's sibling) is a junction: no lights.
    Rail* g = Place(5, 6, 45, false);
    EXPECT_FALSE(e->endSvetofor || f->begSvetofor || g->endSvetofor);
    Remove(g);
    EXPECT_TRUE(e->endSvetofor && f->begSvetofor);
    app.Frames(1);  // the removed lights go at the end of the frame
    EXPECT_EQ(engine::FindGameObjectsWithTag("Svetofor").size(), 2u);
}

TEST_F(ListOfRailsLights, NoLightOnStraightsCityPiecesOrBridgePairs) {
    // Quarter A and straight B at (4, 3): only the quarter gets one.
    Rail* a = Place(5, 4, 45, true);
    Rail* b = Place(4, 3, 315, false);
    EXPECT_TRUE(a->begSvetofor);
    EXPECT_FALSE(b->begSvetofor || b->endSvetofor);

    // A quarter whose neighbour is a city's hidden piece.
    Rail* city = Place(7, 4, 315, false);
    city->radius = 500;
    city->cl = game::ColorOfTrain::Red;
    Rail* q = Place(8, 5, 45, true);  // beg point (7, 4): the city piece's beg
    ASSERT_TRUE(Is(q->beg, city));
    EXPECT_FALSE(q->begSvetofor);

    // Two bridges meeting get none; a bridge meeting a rail piece does.
    Rail* e = Place(11, 4, 45, true, Type::bridge);
    Rail* f = Place(11, 4, 135, true, Type::bridge);
    EXPECT_TRUE(Is(e->end, f));
    EXPECT_FALSE(e->endSvetofor || f->begSvetofor);
    Rail* g = Place(14, 5, 45, true, Type::bridge);
    Rail* h = Place(14, 5, 135, true);
    EXPECT_TRUE(g->endSvetofor && h->begSvetofor);
}

TEST_F(ListOfRailsLights, TapTogglesTheLightAndItsLamps) {
    Place(5, 4, 45, true);
    Rail* f = Place(5, 4, 135, true);
    game::Svetofor* light = f->begSvetofor.get();
    ASSERT_TRUE(light);
    auto* red = light->transform()->Find("traffLite/red")->gameObject();
    auto* green = light->transform()->Find("traffLite/green")->gameObject();
    EXPECT_TRUE(green->activeSelf());
    EXPECT_FALSE(red->activeSelf());
    light->OnMouseDown();
    EXPECT_FALSE(light->isGreen);
    EXPECT_TRUE(red->activeSelf());
    EXPECT_FALSE(green->activeSelf());
    // Trains heading for it now stop at the light.
    float s = 50;
    EXPECT_TRUE(f->CheckNeedInvertTrain(10, -1, 2, s, false));
    EXPECT_FLOAT_EQ(s, 8);
    light->OnMouseDown();
    EXPECT_TRUE(light->isGreen && green->activeSelf() && !red->activeSelf());
}

// ---- placement verdicts ----

class CheckHooks : public engine::Object,
                   public game::IAdditionalCheckRailsBuildTerrain,
                   public game::IAdditionalCheckRailsBuildLevel {
  public:
    Type terrain = Type::rail;
    bool levelAccepts = true;
    Type askedType = Type::disabled;
    Type CanRailBuild(int32_t, int32_t, int32_t, bool) override { return terrain; }
    bool TreeNeedReplace(int32_t, int32_t) override { return false; }
    bool CanRailBuild(int32_t, int32_t, int32_t, bool, Type type) override {
        askedType = type;
        return levelAccepts;
    }
};

class ListOfRailsCheck : public TrackTest {
  protected:
    game::RailProject* Project(int x, int z, int rotation, bool quarter) {
        auto* p = app.scene().CreateObject("project")->AddComponent<game::RailProject>();
        p->mceilx = x;
        p->mceilz = z;
        p->m_rotation = rotation;
        p->b_isQuarter = quarter;
        reg()->AppendRailProject(p, x, z, rotation, quarter);
        return p;
    }
};

TEST_F(ListOfRailsCheck, TakenKeysOfTheSameKind) {
    Place(5, 4, 45, true);
    EXPECT_EQ(reg()->CheckAppendRail2(5, 4, 45, true), Type::disabled);
    // A straight piece may share the quarter's key.
    EXPECT_EQ(reg()->CheckAppendRail2(5, 4, 45, false), Type::rail);
    Project(6, 5, 135, true);
    EXPECT_EQ(reg()->CheckAppendRail2(6, 5, 135, true), Type::disabled);
    EXPECT_EQ(reg()->CheckAppendRail2(6, 5, 225, true), Type::rail);
}

TEST_F(ListOfRailsCheck, AtMostTwoPiecesLeaveAPointOnOneSide) {
    // The beg-point siblings of a quarter 45 at (5, 4): quarter 135 at (3, 2), straight 315 at
    // (3, 4); pieces or projects count alike.
    struct Case {
        const char* name;
        int quarterSibling;   // 0 none, 1 piece, 2 project
        int straightSibling;  // same
        Type verdict;
    };
    const Case cases[] = {
        {"both pieces", 1, 1, Type::disabled},       {"piece and project", 1, 2, Type::disabled},
        {"project and piece", 2, 1, Type::disabled}, {"two projects", 2, 2, Type::disabled},
        {"only the quarter", 1, 0, Type::rail},      {"only a project", 0, 2, Type::rail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListOfRails::Clear();
        if (c.quarterSibling == 1) Place(3, 2, 135, true);
        if (c.quarterSibling == 2) Project(3, 2, 135, true);
        if (c.straightSibling == 1) Place(3, 4, 315, false);
        if (c.straightSibling == 2) Project(3, 4, 315, false);
        EXPECT_EQ(reg()->CheckAppendRail2(5, 4, 45, true), c.verdict);
    }
    // The same rule at the end point: quarter 315 at (3, 6) and straight 45 at (4, 5).
    ListOfRails::Clear();
    Place(3, 6, 315, true);
    Place(4, 5, 45, false);
    EXPECT_EQ(reg()->CheckAppendRail2(5, 4, 45, true), Type::disabled);
}

TEST_F(ListOfRailsCheck, TerrainAndLevelHooks) {
    struct Case {
        const char* name;
        bool terrainInstalled, levelInstalled;
        Type terrain;
        bool levelAccepts;
        Type verdict;
    };
    const Case cases[] = {
        {"no terrain check: level ignored", false, true, Type::rail, false, Type::rail},
        {"ground refuses", true, true, Type::disabled, true, Type::disabled},
        {"rail, no level check", true, false, Type::rail, false, Type::rail},
        {"rail, level accepts", true, true, Type::rail, true, Type::rail},
        {"rail, level refuses", true, true, Type::rail, false, Type::disabled},
        {"bridge needs a level that allows it", true, false, Type::bridge, true, Type::disabled},
        {"bridge, level accepts", true, true, Type::bridge, true, Type::bridge},
        {"bridge, level refuses", true, true, Type::bridge, false, Type::disabled},
        {"unknown ground answer", true, true, static_cast<Type>(7), false, Type::rail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckHooks hooks;
        hooks.terrain = c.terrain;
        hooks.levelAccepts = c.levelAccepts;
        ListOfRails::Clear();
        if (c.terrainInstalled) reg()->SetAdditionalCheckRailsBuild(&hooks);
        if (c.levelInstalled) reg()->SetAdditionalCheckRailsBuildLevel(&hooks);
        EXPECT_EQ(reg()->CheckAppendRail2(5, 4, 45, true), c.verdict);
        if (c.terrainInstalled && c.levelInstalled &&
            (c.terrain == Type::rail || c.terrain == Type::bridge)) {
            EXPECT_EQ(hooks.askedType, c.terrain);
        }
    }
    // A hook that is gone reads as none.
    {
        CheckHooks hooks;
        hooks.terrain = Type::disabled;
        reg()->SetAdditionalCheckRailsBuild(&hooks);
    }
    EXPECT_EQ(reg()->CheckAppendRail2(5, 4, 45, true), Type::rail);
}

TEST_F(ListOfRailsCheck, ProjectsInOrderAndCancelledForACity) {
    game::RailProject* p1 = Project(3, 2, 135, true);
    game::RailProject* p2 = Project(3, 4, 315, false);
    EXPECT_EQ(reg()->GetFirstProjectRail(), p1);
    EXPECT_EQ(reg()->railsProjectAll.size(), 2u);

    // A city at quarter 45 (5, 4): both projects are in the way; only the first is cancelled.
    EXPECT_FALSE(reg()->GetTwoNeightboursForCity(5, 4, 45, true).has_value());
    EXPECT_EQ(reg()->GetFirstProjectRail(), p2);
    EXPECT_FALSE(reg()->railsProjectQuarter.count(ListOfRails::GetKey(3, 2, 135)));
    EXPECT_TRUE(reg()->railsProjectStraight.count(ListOfRails::GetKey(3, 4, 315)));
    engine::Ref<game::RailProject> gone(p1);
    app.Frames(1);
    EXPECT_FALSE(gone);

    reg()->removeProjectRail(p2);
    EXPECT_EQ(reg()->GetFirstProjectRail(), nullptr);
    EXPECT_EQ(reg()->CheckAppendRail2(3, 4, 315, false), Type::rail);
}

TEST_F(ListOfRailsCheck, TwoPiecesInTheWayOfACity) {
    EXPECT_FALSE(reg()->GetTwoNeightboursForCity(5, 4, 45, true).has_value());
    Rail* end1 = Place(3, 6, 315, true);  // end-point sibling 1
    EXPECT_FALSE(reg()->GetTwoNeightboursForCity(5, 4, 45, true).has_value());
    Rail* beg2 = Place(3, 4, 315, false);  // beg-point sibling 2
    auto two = reg()->GetTwoNeightboursForCity(5, 4, 45, true);
    ASSERT_TRUE(two.has_value());
    EXPECT_EQ(Rail::AsRail(two->rail1.get()), beg2);  // table order, not placing order
    EXPECT_EQ(Rail::AsRail(two->rail2.get()), end1);
}

// ---- hooks ----

class DragRecorder : public engine::Object, public game::IRailDragNotification {
  public:
    std::vector<std::string> calls;
    void OnRailFinishDragProject(int32_t x, int32_t z, int32_t r, bool q,
                                 game::RailProject*& p) override {
        calls.push_back(Text("drag", x, z, r, q) + (p ? "" : " null"));
    }
    void OnRailFinishBuild(int32_t x, int32_t z, int32_t r, bool q) override {
        calls.push_back(Text("finish", x, z, r, q));
    }
    void OnRailStartBuild(int32_t x, int32_t z, int32_t r, bool q) override {
        calls.push_back(Text("start", x, z, r, q));
    }
    void OnRailDestroy(int32_t x, int32_t z, int32_t r, bool q, int32_t t) override {
        calls.push_back(Text("destroy", x, z, r, q) + " type " + std::to_string(t));
    }
    static std::string Text(const char* what, int x, int z, int r, bool q) {
        return std::string(what) + " " + std::to_string(x) + "," + std::to_string(z) + " " +
               std::to_string(r) + (q ? " q" : " s");
    }
};

TEST_F(ListOfRailsCheck, DragHookHearsEveryBuildingEvent) {
    DragRecorder first, hook;
    reg()->SetDragNotification(&first);
    reg()->SetDragNotification(&hook);  // the last installed wins
    Rail* r = Place(5, 4, 45, true, Type::bridge);
    Project(6, 5, 315, false);
    reg()->NotifyRailStartBuild(6, 5, 315, false);
    reg()->RemoveRail(r);
    EXPECT_EQ(reg()->GetRail(5, 4, 45, true), nullptr);
    EXPECT_TRUE(first.calls.empty());
    EXPECT_EQ(hook.calls, (std::vector<std::string>{"finish 5,4 45 q", "drag 6,5 315 s",
                                                    "start 6,5 315 s", "destroy 5,4 45 q type 2"}));
}

TEST_F(ListOfRailsCheck, NeighboursWithoutSiblingsKeepTheCallersSideValues) {
    Place(3, 2, 135, true);  // beg-point sibling 1 of a quarter 45 at (5, 4), by its end
    game::IRailForBuild* nb = nullptr;
    game::IRailForBuild* ne = reg()->GetRail(3, 2, 135, true);
    int32_t tb = 7, te = 7;
    EXPECT_TRUE(reg()->GetNeighbours(5, 4, 45, true, nb, tb, ne, te));
    EXPECT_EQ(Rail::AsRail(nb), reg()->GetRail(3, 2, 135, true));
    EXPECT_EQ(tb, 1);
    EXPECT_EQ(ne, nullptr);
    EXPECT_EQ(te, 7);
}

TEST_F(ListOfRailsCheck, DuplicateKeyIsRefusedAndChangesNothing) {
    Rail* a = Place(5, 4, 45, true);
    Rail* twin = game::InstantiateRail(app.scene(), 5, 4, 45, true, Type::rail);
    EXPECT_FALSE(reg()->AppendRail(twin, 5, 4, 45, true, nullptr, 0, nullptr, 0));
    EXPECT_EQ(reg()->GetRail(5, 4, 45, true), a);
}

// ---- level save ----

class ListOfRailsSave : public TrackTest {};

TEST_F(ListOfRailsSave, RailListSkipsCityPiecesInKeyOrder) {
    Place(4, 3, 315, false);
    Place(5, 4, 45, true, Type::bridge);
    Place(3, 2, 135, true);
    Rail* city = Place(101, 100, 45, false);
    city->radius = 500;
    city->cl = game::ColorOfTrain::Yellow;
    Rail* output = Place(7, 4, 315, false);
    output->cl = game::ColorOfTrain::Yellow;
    std::vector<game::RailInfo> list;
    reg()->GetListRails(list);
    ASSERT_EQ(list.size(), 3u);
    auto t = [](const game::RailInfo& i) {
        return std::tuple(i.ceilx, i.ceilz, i.rotation, i.isQuarter, i.iType);
    };
    EXPECT_EQ(t(list[0]), std::tuple(5, 4, 45, true, 2));   // key 45054
    EXPECT_EQ(t(list[1]), std::tuple(3, 2, 135, true, 1));  // key 135032
    EXPECT_EQ(t(list[2]), std::tuple(4, 3, 315, false, 1));
}

TEST_F(ListOfRailsSave, SavedSwitchComesBackThrown) {
    auto build = [this] {
        Place(5, 4, 45, true);
        Place(4, 3, 315, false);
        return Place(3, 2, 135, true);
    };
    Rail* c = build();
    Arrow(c, false)->ClickSwitch();
    std::vector<game::ActiveSwitchInfo> saved;
    reg()->GetListActiveSwitch(saved);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].iIndex, ListOfRails::GetKey(3, 2, 135));
    EXPECT_TRUE(saved[0].bQuarter);
    EXPECT_FALSE(saved[0].bBeg);

    // A fresh level: the same pieces, then the saved switches.
    ListOfRails::Clear();
    for (engine::GameObject* g : engine::FindGameObjectsWithTag("Rail"))
        app.scene().Destroy(g);
    app.Frames(1);
    build();
    Rail* b = reg()->GetRail(4, 3, 315, false);
    ASSERT_TRUE(Is(b->beg, reg()->GetRail(5, 4, 45, true)));
    for (const auto& info : saved)
        reg()->SetActiveSwitch(info);
    EXPECT_TRUE(Is(b->beg, reg()->GetRail(3, 2, 135, true)));
    // Restoring an arrow that is already shown, or of a missing piece, changes nothing.
    for (const auto& info : saved)
        reg()->SetActiveSwitch(info);
    reg()->SetActiveSwitch({ListOfRails::GetKey(9, 9, 45), true, true});
    EXPECT_TRUE(Is(b->beg, reg()->GetRail(3, 2, 135, true)));
    std::vector<game::ActiveSwitchInfo> again;
    reg()->GetListActiveSwitch(again);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].iIndex, saved[0].iIndex);
}

}  // namespace
