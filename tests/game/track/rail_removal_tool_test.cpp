// The rail removal tool in the real level scene, played through real taps: the mode button, the
// camera ray onto the pieces' tap targets and the sign's buttons, the back key; and what the
// mode changes and restores.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/terrain.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "flow/main_camera_script.h"
#include "level/list_of_cities.h"
#include "level/repair_asker.h"
#include "level/startup.h"
#include "progress/game_money.h"
#include "scenes/level_scene.h"
#include "support/level_fixture.h"
#include "track/button_script.h"
#include "track/drag2.h"
#include "track/i_rail_drag_notification.h"
#include "track/list_of_rails.h"
#include "track/rail.h"
#include "track/rail_destroyer.h"
#include "track/rail_project.h"
#include "track/rail_project_manager.h"
#include "track/svetofor.h"
#include "track/terrain_generator.h"
#include "trains/list_of_trains.h"
#include "trains/locomotive_script.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using game::ListOfRails;
using game::Rail;
using game::RailDestroyer;
using Type = ListOfRails::TypeOfRails;

// Counts the pieces the registry reports removed, as the levels that give pieces back hear them.
class RemovalCounter : public engine::Component, public game::IRailDragNotification {
  public:
    void OnRailFinishDragProject(int32_t, int32_t, int32_t, bool, game::RailProject*&) override {}
    void OnRailFinishBuild(int32_t, int32_t, int32_t, bool) override {}
    void OnRailStartBuild(int32_t, int32_t, int32_t, bool) override {}
    void OnRailDestroy(int32_t, int32_t, int32_t, bool, int32_t) override { ++removed; }
    int removed = 0;
};

class RemovalTool : public ::testing::Test {
  protected:
    // The endless level (31 on) offers the tool on an open field with only its cities.
    RemovalTool()
        : app(
              [this](engine::Scene& s) {
                  game::RegisterLevelScenePrefabs();
                  game::GameMoney::GetInstance().level = level;
                  game::GameMoney::GetInstance().money = 100;
                  scene = game::BuildLevelScene(s, {.terrain = withTerrain});
              },
              1280, 720, 7) {
        engine::ui::EventSystem::InstallInputHook();
        scene.runtime->bNeedAppendTrainWhenEmptyField = false;
        // Past the fade-in from black, which takes taps while it covers the screen.
        app.Frames(80);
    }

    RailDestroyer& tool() { return *scene.destroyer; }
    Rail* Lay(int x, int z, int rotation, bool quarter) {
        Rail* r = scene.runtime->AppendRail(x, z, rotation, quarter, Type::rail);
        EXPECT_NE(r, nullptr) << x << "," << z << " " << rotation;
        return r;
    }
    static Vector2 ScreenOf(const Vector3& w) {
        const Vector3 p = engine::Camera::main()->WorldToScreenPoint(w);
        return {p.x, p.y};
    }
    void TapScreen(Vector2 p) {
        app.backend->Tap(p);
        app.Frames(3);
    }
    void TapWorld(const Vector3& w) { TapScreen(ScreenOf(w)); }
    void Click(GameObject* g) {
        ASSERT_NE(g, nullptr);
        ASSERT_TRUE(g->activeInHierarchy()) << g->name;
        TapScreen(g->GetComponent<engine::ui::RectTransform>()->worldRect().center());
    }
    void ToggleMode() { Click(scene.destroyRailsButton->gameObject()); }
    static Vector3 TargetOf(Rail* r) { return r->railCatcher->transform()->position(); }
    Vector3 SignButton(const char* name) {
        return tool().dialogDestroy->transform()->Find(name)->position();
    }
    void Escape() {
        app.backend->Key(engine::KeyCode::Escape);
        app.Frames(3);
    }
    void Return() {
        app.backend->Key(engine::KeyCode::Return);
        app.Frames(3);
    }
    bool SignShown() { return tool().dialogDestroy->activeSelf(); }
    static bool Registered(int x, int z, int rotation, bool quarter) {
        return ListOfRails::GetInstance()->GetRail(x, z, rotation, quarter) != nullptr;
    }
    static bool LooksLike(Rail* r, const char* material) {
        return r->rndrForSelecting->sharedMaterial()->name == material;
    }
    static bool AnyTappable(const char* tag) {
        for (GameObject* g : engine::FindGameObjectsWithTag(tag))
            for (engine::Collider* c : g->GetComponents<engine::Collider>())
                if (c->enabled()) return true;
        return false;
    }
    // The tap targets the camera ray through p crosses, nearest first.
    static std::vector<Rail*> TargetsUnder(Vector2 p) {
        std::vector<Rail*> out;
        for (const auto& hit :
             engine::Physics::RaycastAll(engine::Camera::main()->ScreenPointToRay(p)))
            if (hit.collider->gameObject()->tag == "RailCatcher")
                out.push_back(hit.transform()->parent()->gameObject()->GetComponent<Rail>());
        return out;
    }

    static inline bool withTerrain = false;
    static inline int32_t level = 31;
    level_testing::LevelStatics statics;
    game::LevelScene scene;
    testing_support::TestApp app;
};

// Level 3 hides the mode button; the mode is switched as the removal tutorial does it.
class RemovalToolOnLevel3 : public RemovalTool {
  protected:
    static void SetUpTestSuite() { level = 3; }
    static void TearDownTestSuite() { level = 31; }
};

class RemovalToolWithTerrain : public RemovalTool {
  protected:
    static void SetUpTestSuite() { withTerrain = true; }
    static void TearDownTestSuite() { withTerrain = false; }
};

// Junction at (4, 3): trunk B = straight 315 at (4, 3) by its beg; branches A = quarter 45 at
// (5, 4) by its beg and C = quarter 135 at (3, 2) by its end. F = quarter 135 at (5, 4) meets A
// at (4, 5), a joint of two quarters with its two lights.

TEST_F(RemovalToolWithTerrain, TheModeChangesTheFieldAndLeavesItAsItWas) {
    Rail* a = Lay(5, 4, 45, true);
    Rail* b = Lay(4, 3, 315, false);
    Rail* c = Lay(3, 2, 135, true);
    Rail* f = Lay(5, 4, 135, true);
    ASSERT_TRUE(a->endSvetofor && f->begSvetofor);
    ASSERT_TRUE(a->rendererBegSwitch->enabled() && !c->rendererEndSwitch->enabled());
    game::TerrainGenerator* ground = scene.terrain;
    engine::Terrain* t = ground->TD.get();
    ASSERT_TRUE(t);
    auto applied = [t] { return t->GetAlphamaps(0, 0, t->heightmapWidth(), t->heightmapLength()); };
    GameObject* forest = engine::Find("Forest");
    ASSERT_TRUE(forest);
    std::vector<Rail*> cityPieces;
    for (const auto& [colour, city] : game::ListOfCities::GetInstance()->listCities)
        cityPieces.push_back(city->outputRail.get());
    ASSERT_FALSE(cityPieces.empty());

    ToggleMode();
    ASSERT_TRUE(tool().bDestroyerOn);
    EXPECT_TRUE(applied() == ground->WhiteLook());
    EXPECT_FALSE(forest->activeSelf());
    EXPECT_TRUE(tool().panelDestroyMode1->activeSelf() && tool().panelDestroyMode2->activeSelf());
    EXPECT_FALSE(AnyTappable("Svetofor"));
    EXPECT_FALSE(AnyTappable("Switch"));
    for (Rail* r : {a, b, c, f})
        EXPECT_TRUE(r->railCatcher->activeSelf());
    for (Rail* r : cityPieces)
        EXPECT_FALSE(r->railCatcher->activeSelf()) << "city " << int(r->cl);
    // Trains keep running.
    EXPECT_EQ(engine::Time::timeScale, 1);
    // No piece can be dragged out: a press on a rail button lands on the cover.
    for (game::ButtonScript* b : scene.railButtons) {
        const GameObject* hit = engine::ui::EventSystem::current()->RaycastUi(
            b->GetComponent<engine::ui::RectTransform>()->worldRect().center());
        EXPECT_TRUE(hit && hit->name == "Cover" &&
                    hit->transform()->parent()->gameObject() == tool().panelDestroyMode2.get());
    }

    // The banner's button leaves the mode as the strip button does.
    Click(engine::Find("ButtonDestroyModeExit"));
    ASSERT_FALSE(tool().bDestroyerOn);
    EXPECT_TRUE(applied() == ground->AlphaMapColor);
    EXPECT_TRUE(forest->activeSelf());
    EXPECT_FALSE(tool().panelDestroyMode1->activeSelf() || tool().panelDestroyMode2->activeSelf());
    EXPECT_TRUE(a->endSvetofor->GetComponent<engine::Collider>()->enabled());
    EXPECT_TRUE(f->begSvetofor->GetComponent<engine::Collider>()->enabled());
    // The junction's two arrows take taps again, and keep showing or hiding as they did; the
    // arrows of plain joints stay untappable.
    EXPECT_TRUE(a->colliderBegSwitch->enabled() && c->colliderEndSwitch->enabled());
    EXPECT_TRUE(a->rendererBegSwitch->enabled());
    EXPECT_FALSE(c->rendererEndSwitch->enabled());
    EXPECT_FALSE(a->colliderEndSwitch->enabled() || f->colliderBegSwitch->enabled());
    for (Rail* r : {a, b, c, f})
        EXPECT_FALSE(r->railCatcher->activeSelf());

    // And a tap on the arrow switches the junction as before.
    TapWorld(a->transform()->Find("loftBeg")->position());
    EXPECT_EQ(b->beg.get(), static_cast<game::IRailForMovement*>(c));
}

TEST_F(RemovalTool, TapsOnStackedPiecesCycleThroughThem) {
    // Pairs whose targets one tap covers: quarter 45 at (6, 4) over quarter 315 at (5, 5), and
    // quarter 135 at (10, 3) over quarter 225 at (9, 4).
    Rail* q45 = Lay(6, 4, 45, true);
    Rail* q315 = Lay(5, 5, 315, true);
    Rail* q135 = Lay(10, 3, 135, true);
    Rail* q225 = Lay(9, 4, 225, true);
    EXPECT_EQ(q45->GetIndexForDelete(), 46);
    EXPECT_EQ(Lay(7, 4, 45, false)->GetIndexForDelete(), 45);
    ToggleMode();
    const Vector2 first = (ScreenOf(TargetOf(q45)) + ScreenOf(TargetOf(q315))) * 0.5f;
    const Vector2 second = (ScreenOf(TargetOf(q135)) + ScreenOf(TargetOf(q225))) * 0.5f;
    ASSERT_EQ(TargetsUnder(first).size(), 2u);
    ASSERT_EQ(TargetsUnder(second).size(), 2u);

    struct Step {
        Vector2 at;
        Rail* expected;
    };
    // Each tap takes the piece whose removal index comes next after the last one chosen.
    const Step steps[] = {{first, q45},   {first, q315},  {first, q45},  {first, q315},
                          {second, q135}, {second, q225}, {second, q135}};
    for (const Step& s : steps) {
        TapScreen(s.at);
        ASSERT_EQ(tool().selectedRail.get(), s.expected) << "after " << tool().prevRailIndex;
        EXPECT_TRUE(SignShown());
        EXPECT_TRUE(LooksLike(s.expected, "Materials/MainMaterialGroundDestroyUnlocked"));
    }
    // The one left behind has its plain look again.
    EXPECT_TRUE(LooksLike(q225, "Materials/MainMaterialGround"));

    // Open ground and a city's piece select nothing: the selection stays.
    TapWorld(Vector3(60, 0, 110));
    EXPECT_EQ(tool().selectedRail.get(), q135);
    Rail* city = game::ListOfCities::GetInstance()->listCities.begin()->second->outputRail.get();
    TapWorld(city->railCatcher->transform()->position());
    EXPECT_EQ(tool().selectedRail.get(), q135);
}

TEST_F(RemovalTool, TheSignStandsBesideThePieceAndItsButtonsRemoveOrKeepIt) {
    Rail* a = Lay(5, 4, 45, true);
    Rail* b = Lay(4, 3, 315, false);
    Rail* c = Lay(3, 2, 135, true);
    Rail* bridge = scene.runtime->AppendRail(8, 4, 45, false, Type::bridge);
    ASSERT_TRUE(bridge);
    ToggleMode();

    // Beside the middle of the piece: on the arc of a quarter, half-way along a straight, 4 up
    // on a bridge.
    struct Case {
        Rail* piece;
        Vector3 offset;
    };
    const Case cases[] = {
        {a, {-20.28f, 0, 0}}, {b, {7.071f, 0, -7.071f}}, {bridge, {-7.071f, 4, -7.071f}}};
    for (const Case& k : cases) {
        tool().SetRailSelected(k.piece);
        const Vector3 d =
            tool().dialogDestroy->transform()->position() - k.piece->transform()->position();
        EXPECT_NEAR(d.x, k.offset.x, 0.01f);
        EXPECT_NEAR(d.y, k.offset.y, 0.01f);
        EXPECT_NEAR(d.z, k.offset.z, 0.01f);
    }
    EXPECT_TRUE(LooksLike(bridge, "Materials/MainMaterialBridgeUnlocked"));
    // A quarter bridge is drawn in the ground material and takes the ground looks.
    Rail* curvedBridge = scene.runtime->AppendRail(10, 4, 225, true, Type::bridge);
    ASSERT_TRUE(curvedBridge && curvedBridge->bBridge);
    tool().SetRailSelected(curvedBridge);
    EXPECT_TRUE(LooksLike(curvedBridge, "Materials/MainMaterialGroundDestroyUnlocked"));
    EXPECT_TRUE(LooksLike(bridge, "Materials/MaterialMainLightMetal"));
    tool().SetRailSelected(bridge);
    TapWorld(SignButton("Cancel"));
    EXPECT_FALSE(SignShown());
    EXPECT_EQ(tool().selectedRail.get(), nullptr);
    EXPECT_TRUE(LooksLike(bridge, "Materials/MaterialMainLightMetal"));
    EXPECT_TRUE(Registered(8, 4, 45, false));

    // OK on the trunk: both branches end in buffer stops, their arrows gone, and the piece
    // falls out of sight and goes, without a refund.
    const int money = game::GameMoney::GetInstance().money;
    TapWorld(TargetOf(b));
    ASSERT_EQ(tool().selectedRail.get(), b);
    engine::Ref<GameObject> body = b->gameObject();
    TapWorld(SignButton("OK"));
    EXPECT_FALSE(Registered(4, 3, 315, false));
    EXPECT_FALSE(SignShown());
    EXPECT_TRUE(a->breakBeg->activeSelf() && c->breakEnd->activeSelf());
    EXPECT_FALSE(a->rendererBegSwitch->enabled() || c->rendererEndSwitch->enabled());
    EXPECT_EQ(game::GameMoney::GetInstance().money, money);
    app.Seconds(1.1);
    EXPECT_FALSE(body);
    EXPECT_TRUE(tool().bDestroyerOn);
}

TEST_F(RemovalTool, AHeldPieceShowsLockedUntilItsHoldersLeave) {
    Rail* a = Lay(5, 4, 45, true);
    a->BlockRailRemove();  // a train stands on it
    ToggleMode();
    TapWorld(TargetOf(a));
    ASSERT_EQ(tool().selectedRail.get(), a);
    EXPECT_TRUE(tool().bSelectedRailIsLocked);
    EXPECT_TRUE(LooksLike(a, "Materials/MainMaterialGroundDestroyLocked"));
    EXPECT_NEAR(tool().btnOk1->material()->color.a, 100.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(tool().btnOk2->material()->color.a, 100.0f / 255.0f, 1e-6f);

    TapWorld(SignButton("OK"));
    EXPECT_TRUE(Registered(5, 4, 45, true));
    EXPECT_TRUE(SignShown());
    EXPECT_EQ(tool().selectedRail.get(), a);

    // The train has passed: the look and the button follow at once.
    a->UnlockRailRemove();
    app.Frames(1);
    EXPECT_FALSE(tool().bSelectedRailIsLocked);
    EXPECT_TRUE(LooksLike(a, "Materials/MainMaterialGroundDestroyUnlocked"));
    EXPECT_EQ(tool().btnOk1->material()->color.a, 1);
    // And the other way while the sign is open.
    a->BlockRailRemove();
    app.Frames(1);
    EXPECT_TRUE(LooksLike(a, "Materials/MainMaterialGroundDestroyLocked"));
    a->UnlockRailRemove();
    app.Frames(1);
    TapWorld(SignButton("OK"));
    EXPECT_FALSE(Registered(5, 4, 45, true));
}

TEST_F(RemovalToolOnLevel3, APieceUnderARunningTrainCannotGoUntilTheTrainHasPassed) {
    EXPECT_FALSE(scene.destroyRailsButton->gameObject()->activeSelf());
    tool().InvertDestroyerState();
    // Red's first train leaves 4 s into the level, onto the level's own track.
    Rail* held = nullptr;
    ASSERT_TRUE(app.RunUntil(
        [&] {
            for (const auto& t : game::ListOfTrains::GetInstance()->listOfTrains)
                if (t && t->GetCurRail() && t->GetCurRail()->cl == game::ColorOfTrain::unknown)
                    held = t->GetCurRail();
            return held != nullptr;
        },
        15));
    ASSERT_GT(held->m_iCountBlockedTrains, 0);
    TapWorld(TargetOf(held));
    ASSERT_EQ(tool().selectedRail.get(), held);
    EXPECT_TRUE(tool().bSelectedRailIsLocked);
    EXPECT_NEAR(tool().btnOk1->material()->color.a, 100.0f / 255.0f, 1e-6f);
    TapWorld(SignButton("OK"));
    EXPECT_TRUE(ListOfRails::GetInstance()->IsRegistered(held));
    EXPECT_TRUE(SignShown());

    ASSERT_TRUE(app.RunUntil([&] { return held->m_iCountBlockedTrains <= 0; }, 20));
    app.Frames(1);
    EXPECT_FALSE(tool().bSelectedRailIsLocked);
    EXPECT_EQ(tool().btnOk1->material()->color.a, 1);
    EXPECT_TRUE(LooksLike(held, "Materials/MainMaterialGroundDestroyUnlocked"));
    TapWorld(SignButton("OK"));
    EXPECT_FALSE(ListOfRails::GetInstance()->IsRegistered(held));
}

TEST_F(RemovalTool, EscapeLeavesTheModeBeforeItOpensThePauseMenu) {
    Rail* a = Lay(5, 4, 45, true);
    ToggleMode();
    TapWorld(TargetOf(a));
    ASSERT_TRUE(SignShown());
    Escape();
    EXPECT_FALSE(tool().bDestroyerOn);
    EXPECT_FALSE(SignShown());
    EXPECT_FALSE(a->railCatcher->activeSelf());
    EXPECT_TRUE(LooksLike(a, "Materials/MainMaterialGround"));
    EXPECT_FALSE(scene.controller->pausePanel->activeSelf());
    Escape();
    EXPECT_TRUE(scene.controller->pausePanel->activeSelf());
}

// Return answers the sign as a tap on its OK would, and only while such a tap would reach it:
// not while the tool takes no taps, not through the pause menu (whose own main button takes the
// key), and a held piece stays.
TEST_F(RemovalTool, ReturnConfirmsTheSignAsATapOnItsOkWould) {
    Rail* a = Lay(5, 4, 45, true);
    ToggleMode();
    Return();  // no sign yet
    EXPECT_TRUE(tool().bDestroyerOn);
    EXPECT_TRUE(Registered(5, 4, 45, true));

    a->BlockRailRemove();
    TapWorld(TargetOf(a));
    ASSERT_TRUE(SignShown());
    Return();
    EXPECT_TRUE(Registered(5, 4, 45, true)) << "a held piece went";
    EXPECT_TRUE(SignShown());
    a->UnlockRailRemove();

    tool().bBlock = true;
    Return();
    EXPECT_TRUE(Registered(5, 4, 45, true)) << "removed while the tool takes no taps";
    tool().bBlock = false;

    Click(scene.pauseButton->gameObject());
    ASSERT_TRUE(scene.controller->pausePanel->activeSelf());
    Return();
    EXPECT_FALSE(scene.controller->pausePanel->activeSelf());
    EXPECT_TRUE(Registered(5, 4, 45, true)) << "removed through the pause menu";
    EXPECT_TRUE(SignShown());

    Return();
    EXPECT_FALSE(Registered(5, 4, 45, true));
    EXPECT_FALSE(SignShown());
    EXPECT_TRUE(tool().bDestroyerOn);

    // A sign whose OK lies under a side strip: a finger would tap the strip, so the key does
    // nothing.
    engine::ui::EventSystem* es = engine::ui::EventSystem::current();
    Rail* under = nullptr;
    for (int x = -4; x <= 14 && !under; ++x)
        for (int z = 0; z <= 8 && !under; ++z) {
            Rail* r = scene.runtime->AppendRail(x, z, 315, true, Type::rail);
            if (!r) continue;
            tool().SetRailSelected(r);
            if (es->RaycastUi(ScreenOf(SignButton("OK")))) under = r;
        }
    ASSERT_TRUE(under) << "no piece puts its sign under the interface";
    Return();
    EXPECT_TRUE(ListOfRails::GetInstance()->IsRegistered(under));
    EXPECT_TRUE(SignShown());
}

// The repair panel opened during the mode lies over it: the back key closes what is on top, one
// thing a press.
TEST_F(RemovalTool, EscapeClosesTheRepairPanelOverTheModeBeforeTheMode) {
    ToggleMode();
    Click(scene.repairButton->gameObject());
    GameObject* repairPanel = scene.repairAsker->BackgroundPanel.get();
    ASSERT_TRUE(repairPanel->activeSelf());
    Escape();
    EXPECT_FALSE(repairPanel->activeSelf());
    EXPECT_TRUE(tool().bDestroyerOn);
    Escape();
    EXPECT_FALSE(tool().bDestroyerOn);
    EXPECT_FALSE(scene.controller->pausePanel->activeSelf());
    Escape();
    EXPECT_TRUE(scene.controller->pausePanel->activeSelf());
}

TEST_F(RemovalTool, TapsThatTheInterfaceTakesNeverReachTheTrack) {
    Rail* a = Lay(5, 4, 45, true);
    ToggleMode();
    TapWorld(TargetOf(a));
    ASSERT_TRUE(SignShown());

    // The pause menu over the field, its "Resume" right over the sign's OK of a selected piece:
    // the tap resumes the game and removes nothing.
    Click(scene.pauseButton->gameObject());
    ASSERT_TRUE(scene.controller->pausePanel->activeSelf());
    GameObject* resume =
        scene.controller->pausePanel->transform()->Find("Box/ButtonResume")->gameObject();
    engine::ui::EventSystem* es = engine::ui::EventSystem::current();
    Rail* under = nullptr;
    for (int x = 0; x <= 13 && !under; ++x)
        for (int z = 2; z <= 6 && !under; ++z) {
            Rail* r = scene.runtime->AppendRail(x, z, 315, true, Type::rail);
            if (!r) continue;
            tool().SetRailSelected(r);
            if (es->RaycastUi(ScreenOf(SignButton("OK"))) == resume) under = r;
        }
    ASSERT_TRUE(under) << "no piece puts its sign under Resume";
    // Without the menu this tap would be the sign's OK.
    bool okUnder = false;
    for (const auto& hit : engine::Physics::RaycastAll(
             engine::Camera::main()->ScreenPointToRay(ScreenOf(SignButton("OK")))))
        okUnder = okUnder || hit.collider->gameObject()->name == "OK";
    ASSERT_TRUE(okUnder);
    TapWorld(SignButton("OK"));
    EXPECT_FALSE(scene.controller->pausePanel->activeSelf());
    EXPECT_TRUE(ListOfRails::GetInstance()->IsRegistered(under));
    EXPECT_EQ(tool().selectedRail.get(), under);
    EXPECT_TRUE(SignShown());

    // A strip button over a target: the button acts, the piece under it is not chosen.
    Rail* hidden = nullptr;
    const Vector2 repair =
        scene.repairButton->GetComponent<engine::ui::RectTransform>()->worldRect().center();
    for (int rotation : {45, 135, 225, 315})
        for (int z = 0; z <= 12 && !hidden; ++z)
            for (int x = -4; x <= 10 && !hidden; ++x) {
                Rail* r = scene.runtime->AppendRail(x, z, rotation, true, Type::rail);
                if (!r) continue;
                r->SetRailcatcher(true);
                if (TargetsUnder(repair).size() == 1)
                    hidden = r;
                else
                    r->SetRailcatcher(false);
            }
    ASSERT_TRUE(hidden) << "no cell puts a target under the repair button";
    TapScreen(repair);
    EXPECT_EQ(tool().selectedRail.get(), under);
    EXPECT_TRUE(scene.repairAsker->BackgroundPanel->activeSelf());
}

TEST_F(RemovalTool, APieceTakenByANewCityWhileItsSignIsOpenStaysGone) {
    // Grey's output piece will be a straight 45 at (12, 1); the player's piece lies there.
    Rail* mine = Lay(12, 1, 45, false);
    auto* counter = scene.runtime->gameObject()->AddComponent<RemovalCounter>();
    ListOfRails::GetInstance()->SetDragNotification(counter);
    ToggleMode();
    TapWorld(TargetOf(mine));
    ASSERT_EQ(tool().selectedRail.get(), mine);
    const Vector2 ok = ScreenOf(SignButton("OK"));

    const auto before = game::ListOfCities::maxExistingCity;
    scene.runtime->AppendNewCity(false, false, 45, 12, 1);
    ASSERT_EQ(game::ListOfCities::maxExistingCity, before + 1);
    EXPECT_EQ(counter->removed, 1);
    EXPECT_FALSE(SignShown());
    EXPECT_EQ(tool().selectedRail.get(), nullptr);

    Rail* cityPiece = ListOfRails::GetInstance()->GetRail(12, 1, 45, false);
    ASSERT_TRUE(cityPiece);
    ASSERT_NE(cityPiece, mine);
    // A late OK (by the tutorial's direct call or a tap where the sign stood) changes nothing.
    tool().OnClickDialogButton("OK");
    TapScreen(ok);
    tool().DestroyRail(mine);
    EXPECT_EQ(ListOfRails::GetInstance()->GetRail(12, 1, 45, false), cityPiece);
    EXPECT_EQ(counter->removed, 1);
}

TEST_F(RemovalTool, PiecesBuiltOrRemovedDuringTheModeLeaveNoLightOrArrowTappable) {
    Rail* a = Lay(5, 4, 45, true);
    Lay(4, 3, 315, false);
    Rail* f = Lay(5, 4, 135, true);
    ASSERT_TRUE(a->endSvetofor && f->begSvetofor);
    // Dropped before the mode: quarter 135 at (3, 2) makes a junction at (4, 3), and straight 45
    // at (5, 6) makes (4, 5) a joint of three ends, without lights.
    for (auto [x, z, rotation, quarter] : {std::tuple{3, 2, 135, true}, {5, 6, 45, false}}) {
        auto* p = app.scene().CreateObject("project")->AddComponent<game::RailProject>();
        p->transform()->SetPosition(
            Vector3(game::Drag2::GetXFromCeilNum(x), 0, game::Drag2::GetZFromCeilNum(z)));
        p->SetPosition(x, z, rotation, quarter);
        ListOfRails::GetInstance()->AppendRailProject(p, x, z, rotation, quarter);
    }
    scene.projectManager->SetEnabled(true);
    ToggleMode();
    ASSERT_TRUE(
        app.RunUntil([] { return Registered(3, 2, 135, true) && Registered(5, 6, 45, false); }, 5));
    Rail* branch = ListOfRails::GetInstance()->GetRail(3, 2, 135, true);
    Rail* third = ListOfRails::GetInstance()->GetRail(5, 6, 45, false);
    EXPECT_TRUE(branch->railCatcher->activeSelf() && third->railCatcher->activeSelf());
    ASSERT_TRUE(branch->rendererEndSwitch->enabled() || a->rendererBegSwitch->enabled());
    EXPECT_FALSE(AnyTappable("Switch"));
    EXPECT_FALSE(a->endSvetofor);

    // Removing the third end brings the two lights back, still untappable until the mode ends.
    TapWorld(TargetOf(third));
    ASSERT_EQ(tool().selectedRail.get(), third)
        << ScreenOf(TargetOf(third)).x << "," << ScreenOf(TargetOf(third)).y;
    TapWorld(SignButton("OK"));
    ASSERT_FALSE(Registered(5, 6, 45, false));
    ASSERT_TRUE(a->endSvetofor && f->begSvetofor);
    EXPECT_FALSE(AnyTappable("Svetofor"));
    EXPECT_FALSE(AnyTappable("Switch"));
    ToggleMode();
    EXPECT_TRUE(a->endSvetofor->GetComponent<engine::Collider>()->enabled());
    EXPECT_TRUE(branch->colliderEndSwitch->enabled() && a->colliderBegSwitch->enabled());
}

}  // namespace
