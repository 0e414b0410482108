// Laying track by drag: the ghost's range and snapping, its verdict tint and price, drops and
// refused drops, the project builder's timing, and the allowance counts of the rail buttons.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "drag_fixture.h"
#include "engine/core/application.h"
#include "engine/render/material.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/text.h"
#include "track/i_rail_drag_notification.h"

namespace drag_testing {
namespace {

TEST(DragSnap, NearestOddCellWithTheLowerColumnOnATie) {
    struct Case {
        float x, z;
        int cx, cz;
    };
    const Case cases[] = {
        {3.5f, 4.5f, 3, 4},  // candidates (3,4) and (4,5) equally far: the lower column
        {3.5f, 3.5f, 3, 4},  // candidates (3,4) and (4,3): the lower column
        {3.2f, 3.9f, 3, 4},   {4.9f, 3.2f, 5, 4}, {2.0f, 3.0f, 2, 3},  // on an odd cell
        {2.0f, 2.0f, 2, 3},  // on an even cell: (2,3) and (3,2) tie
        {0.01f, 2.99f, 0, 3},
    };
    for (const Case& c : cases) {
        int cx = 0, cz = 0;
        Drag2::SnapToOddCell(c.x, c.z, cx, cz);
        EXPECT_EQ(cx, c.cx) << c.x << "," << c.z;
        EXPECT_EQ(cz, c.cz) << c.x << "," << c.z;
        EXPECT_EQ((cx + cz) % 2, 1) << c.x << "," << c.z;
    }
}

TEST_F(DragTest, TheGhostStaysWithinTheRangeOfItsKind) {
    struct Case {
        Btn b;
        int maxX, maxZ;  // with the pointer at the top left corner of the screen
        int minX, minZ;  // at the bottom right corner
    };
    const Case cases[] = {
        {Q45, 13, 6, 2, 3},  {Q135, 11, 6, 2, 1}, {Q225, 11, 6, 0, 3},
        {Q315, 11, 8, 2, 3}, {S45, 12, 7, 2, 3},  {S315, 10, 7, 1, 2},
    };
    for (const Case& c : cases) {
        Drag2* ghost = ghostOf(c.b);
        Grab(c.b);
        EXPECT_TRUE(ghost->bMove);
        MoveTo(Vector2(1, 719));
        EXPECT_EQ(ghost->ceilx, c.maxX) << c.b;
        EXPECT_EQ(ghost->ceilz, c.maxZ) << c.b;
        MoveTo(Vector2(1279, 1), 12);
        EXPECT_EQ(ghost->ceilx, c.minX) << c.b;
        EXPECT_EQ(ghost->ceilz, c.minZ) << c.b;
        // It glides to the cell's centre on the building plane.
        const engine::Vector3 p = ghost->transform()->position();
        EXPECT_NEAR(p.x, Drag2::GetXFromCeilNum(c.minX), 1e-3f) << c.b;
        EXPECT_NEAR(p.z, Drag2::GetZFromCeilNum(c.minZ), 1e-3f) << c.b;
        EXPECT_NEAR(p.y, Drag2::kPlaneY, 1e-4f) << c.b;
        ReleaseAt(Vector2(1279, 1));  // over the right strip: nothing is dropped
        EXPECT_FALSE(ghost->bMove);
        EXPECT_EQ(ghost->ceilx, Drag2::kIdleCell);
        EXPECT_TRUE(reg()->railsProjectAll.empty()) << c.b;
    }
}

// The point the autoplay player aims at for a cell is where a real drag puts the ghost on it,
// for every cell a kind can reach; cells it cannot reach have no point.
TEST_F(DragTest, ThePointForACellPutsTheGhostThere) {
    for (Btn b : {Q45, Q135, Q225, Q315, S45, S315}) {
        const ButtonScript* bs = button(b);
        Drag2* ghost = ghostOf(b);
        Grab(b);
        int reached = 0;
        for (int x = -1; x <= 15; ++x) {
            for (int z = -1; z <= 10; ++z) {
                const auto w = Drag2::PointerWorldForCell(bs->isQuarter, bs->rotation, x, z);
                if (!w) continue;
                ++reached;
                EXPECT_EQ((x + z) % 2, 1) << b << " " << x << "," << z;
                MoveTo(ScreenOf(*w));
                EXPECT_EQ(ghost->ceilx, x) << b;
                EXPECT_EQ(ghost->ceilz, z) << b;
            }
        }
        ReleaseAt(Vector2(1279, 1));
        EXPECT_GE(reached, 20) << b;
    }
}

TEST_F(DragTest, TheTintAndPriceFollowTheVerdict) {
    InstallGround({{6, 3, 45, true, Type::bridge},
                   {8, 3, 45, true, Type::disabled},
                   {6, 3, 45, false, Type::bridge}});
    struct Step {
        Btn b;
        int x, z;
        engine::Color rail, bridge;
        const char* price;
    };
    const Step steps[] = {
        {Q45, 6, 3, Drag2::clrTransparent, Drag2::clrAllow, "-$15.000"},
        {Q45, 8, 3, Drag2::clrDisallow, Drag2::clrTransparent, ""},
        {Q45, 4, 3, Drag2::clrAllow, Drag2::clrTransparent, "-$2.000"},
        {S45, 6, 3, Drag2::clrTransparent, Drag2::clrAllow, "-$10.000"},
        {S45, 4, 3, Drag2::clrAllow, Drag2::clrTransparent, "-$1.000"},
    };
    for (const Step& s : steps) {
        Drag2* ghost = ghostOf(s.b);
        if (!ghost->bMove) Grab(s.b);
        const std::string before = ghost->price->text;
        MoveTo(CellPointer(s.b, s.x, s.z), 1);
        ASSERT_EQ(ghost->ceilx, s.x);
        ASSERT_EQ(ghost->ceilz, s.z);
        // The label waits 0.1 s of real time; the fades take 0.2 s.
        EXPECT_EQ(ghost->price->text, before) << s.x << "," << s.z;
        app.Frames(15);
        EXPECT_EQ(ghost->price->text, s.price) << s.x << "," << s.z;
        EXPECT_EQ(ghost->materialObj->color, s.rail) << s.x << "," << s.z;
        EXPECT_EQ(ghost->materialObjBridge->color, s.bridge) << s.x << "," << s.z;
        if (s.b == Q45 && s.x == 4) ReleaseAt(Vector2(1279, 300));  // on to the straight ghost
    }
}

TEST_F(DragTest, ReleasesOverTheStripsOrAForbiddenCellDropNothing) {
    InstallGround({{8, 3, 45, true, Type::disabled}});
    GiveAllowance(3);
    const float strip = scene.quarterGhost->width_panel;
    ASSERT_GT(strip, 100.0f);
    const Vector2 onCell = CellPointer(Q45, 6, 3);
    for (float x : {strip - 2, static_cast<float>(engine::Screen::width) - strip + 2}) {
        Grab(Q45);
        MoveTo(onCell);
        ASSERT_EQ(scene.quarterGhost->ceilx, 6);
        // A release at the strip: the ghost may follow the pointer there, but drops nothing.
        ReleaseAt(Vector2(x, onCell.y));
        EXPECT_TRUE(reg()->railsProjectAll.empty()) << x;
    }
    DropAt(Q45, 8, 3);
    EXPECT_TRUE(reg()->railsProjectAll.empty());
    EXPECT_EQ(button(Q45)->virtualRestrictions, 3);
    EXPECT_FALSE(scene.quarterGhost->panel1->activeSelf());

    // The strip hints show while the pointer is over the field, and go with the release.
    Grab(Q45);
    MoveTo(onCell);
    EXPECT_TRUE(scene.quarterGhost->panel1->activeSelf());
    EXPECT_TRUE(scene.quarterGhost->panel2->activeSelf());
    ReleaseAt(onCell);
    EXPECT_FALSE(scene.quarterGhost->panel1->activeSelf());
    EXPECT_EQ(reg()->railsProjectAll.size(), 1u);
}

// Records the building reports with their game times.
class BuildLog : public engine::Component, public game::IRailDragNotification {
  public:
    struct Entry {
        char what;  // 'd' dropped, 's' started, 'f' finished
        int x, z;
        double at;
    };
    std::vector<Entry> log;
    void OnRailFinishDragProject(int32_t x, int32_t z, int32_t, bool,
                                 game::RailProject*&) override {
        log.push_back({'d', x, z, engine::Time::time});
    }
    void OnRailFinishBuild(int32_t x, int32_t z, int32_t, bool) override {
        log.push_back({'f', x, z, engine::Time::time});
    }
    void OnRailStartBuild(int32_t x, int32_t z, int32_t, bool) override {
        log.push_back({'s', x, z, engine::Time::time});
    }
    void OnRailDestroy(int32_t, int32_t, int32_t, bool, int32_t) override {}
    std::vector<Entry> Of(char what) const {
        std::vector<Entry> out;
        for (const Entry& e : log)
            if (e.what == what) out.push_back(e);
        return out;
    }
};

TEST_F(DragTest, QuickDropsAreBuiltInOrderThreeSecondsOnAndHalfASecondApart) {
    auto* log = app.scene().CreateObject("log")->AddComponent<BuildLog>();
    reg()->SetDragNotification(log);
    const int cells[3][2] = {{4, 3}, {6, 3}, {8, 3}};
    for (const auto& c : cells)
        DropAt(Q45, c[0], c[1]);
    ASSERT_EQ(reg()->railsProjectAll.size(), 3u);
    const auto drops = log->Of('d');
    ASSERT_EQ(drops.size(), 3u);
    ASSERT_LT(drops[2].at - drops[0].at, 0.5);

    app.RunUntil([&] { return log->Of('f').size() == 3; }, 8);
    const auto started = log->Of('s');
    ASSERT_EQ(started.size(), 3u);
    const double expected[3] = {3.0, 3.5, 4.0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(started[static_cast<size_t>(i)].x, cells[i][0]);
        EXPECT_NEAR(started[static_cast<size_t>(i)].at - drops[0].at, expected[i], 0.05) << i;
        EXPECT_NE(reg()->GetRail(cells[i][0], cells[i][1], 45, true), nullptr) << i;
    }
    // Each piece reports itself finished when its build animation ends.
    const auto finished = log->Of('f');
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(finished[static_cast<size_t>(i)].at - started[static_cast<size_t>(i)].at,
                    game::RailProjectManager::kBuildAnimationSeconds, 0.05)
            << i;
    EXPECT_TRUE(reg()->railsProjectAll.empty());
    app.Frames(2);
    EXPECT_FALSE(scene.projectManager->enabled());
}

TEST_F(DragTest, APausedGameBuildsNothing) {
    DropAt(S45, 4, 3);
    const double dropped = engine::Time::time;
    engine::Time::timeScale = 0;
    app.Seconds(5);
    EXPECT_EQ(reg()->GetRail(4, 3, 45, false), nullptr);
    engine::Time::timeScale = 1;
    app.RunUntil([&] { return reg()->GetRail(4, 3, 45, false) != nullptr; }, 4);
    EXPECT_NEAR(engine::Time::time - dropped, 3.0, 0.05);
}

TEST_F(DragTest, CancellingGivesTheShownCountBackAndBuildingTakesTheStoredOne) {
    // Slot 4 (straight 315) unlimited.
    money().rails_build_restrictions = std::vector<int32_t>{3, 3, 3, 3, -1, 3};
    for (ButtonScript* each : scene.railButtons)
        each->InitRestriction();
    const int32_t startMoney = money().money;
    ButtonScript* b = button(Q135);
    EXPECT_TRUE(b->textWithCount->gameObject()->activeSelf());
    EXPECT_EQ(b->textWithCount->text(), "x3");

    DropAt(Q135, 5, 4);
    ASSERT_EQ(reg()->railsProjectAll.size(), 1u);
    game::RailProject* rp = reg()->GetFirstProjectRail();
    EXPECT_EQ(b->virtualRestrictions, 2);
    EXPECT_EQ(b->textWithCount->text(), "x2");
    EXPECT_EQ((*money().rails_build_restrictions)[2], 3);

    // A tap on the project's cancel button.
    app.backend->Tap(ScreenOf(rp->cancelButton->transform()->position()));
    app.Frames(3);
    EXPECT_TRUE(reg()->railsProjectAll.empty());
    EXPECT_EQ(b->virtualRestrictions, 3);
    EXPECT_EQ(b->textWithCount->text(), "x3");
    EXPECT_EQ((*money().rails_build_restrictions)[2], 3);
    EXPECT_EQ(money().money, startMoney);

    DropAt(Q135, 5, 4);
    app.RunUntil([&] { return reg()->GetRail(5, 4, 135, true) != nullptr; }, 4);
    EXPECT_EQ(b->virtualRestrictions, 2);
    EXPECT_EQ((*money().rails_build_restrictions)[2], 2);
    EXPECT_EQ(money().money, startMoney - 2);
    // An unlimited button is left as it is.
    DropAt(S315, 7, 4);
    app.RunUntil([&] { return reg()->GetRail(7, 4, 315, false) != nullptr; }, 4);
    EXPECT_EQ(button(S315)->virtualRestrictions, -1);
    EXPECT_EQ((*money().rails_build_restrictions)[4], -1);
    EXPECT_FALSE(button(S315)->textWithCount->gameObject()->activeSelf());
    EXPECT_EQ(money().money, startMoney - 3);
}

TEST_F(DragTest, AButtonWithNothingLeftShowsItsCoverAndStartsNoDrag) {
    money().rails_build_restrictions = std::vector<int32_t>{3, 0, 3, 3, 3, 3};
    for (ButtonScript* b : scene.railButtons)
        b->InitRestriction();
    ButtonScript* empty = button(Q45);  // slot 1
    EXPECT_EQ(empty->virtualRestrictions, 0);
    EXPECT_TRUE(empty->panelNotAvailable->activeSelf());
    EXPECT_FALSE(empty->textWithCount->gameObject()->activeSelf());
    EXPECT_FALSE(button(Q225)->panelNotAvailable->activeSelf());

    DropAt(Q45, 6, 3);
    EXPECT_FALSE(scene.quarterGhost->bMove);
    EXPECT_EQ(scene.quarterGhost->ceilx, Drag2::kIdleCell);
    EXPECT_TRUE(reg()->railsProjectAll.empty());

    // The last piece of a button: the count goes, the cover comes.
    ButtonScript* last = button(Q225);
    last->virtualRestrictions = 1;
    last->ShowVisualRestriction();
    DropAt(Q225, 6, 3);
    EXPECT_EQ(last->virtualRestrictions, 0);
    EXPECT_TRUE(last->panelNotAvailable->activeSelf());
}

}  // namespace
}  // namespace drag_testing
