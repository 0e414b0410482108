#pragma once
// The track-building half of the level scene (camera, canvas with the rail buttons, the two
// ghosts, the project builder, RailsContainer) on a fresh registry and progress record, driven
// through real pointer input: a press on a rail button, moves over the field, a release.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "progress/game_money.h"
#include "scenes/level_scene.h"
#include "support/test_app.h"
#include "track/button_script.h"
#include "track/drag2.h"
#include "track/i_additional_check_rails_build_level.h"
#include "track/i_additional_check_rails_build_terrain.h"
#include "track/list_of_rails.h"
#include "track/rail.h"
#include "track/rail_project.h"
#include "track/rail_project_manager.h"

namespace drag_testing {

using game::ButtonScript;
using game::Drag2;
using game::ListOfRails;
using Type = game::ListOfRails::TypeOfRails;
using engine::Vector2;

// Button indices in the panel, top to bottom.
enum Btn { Q45 = 0, Q135, Q225, Q315, S45, S315 };

struct Statics {
    Statics() {
        game::RegisterLevelScenePrefabs();
        ListOfRails::Clear();
        game::GameMoney::Clear();
    }
    ~Statics() {
        ListOfRails::Clear();
        game::GameMoney::Clear();
    }
};

// A terrain and level check in one: the listed placements are bridge-only or refused, and the
// level accepts bridges.
class FakeGround : public engine::Component,
                   public game::IAdditionalCheckRailsBuildTerrain,
                   public game::IAdditionalCheckRailsBuildLevel {
  public:
    struct Spot {
        int x, z, rotation;
        bool quarter;
        Type type;
    };
    std::vector<Spot> spots;
    Type CanRailBuild(int32_t x, int32_t z, int32_t rotation, bool quarter) override {
        for (const Spot& s : spots)
            if (s.x == x && s.z == z && s.rotation == rotation && s.quarter == quarter)
                return s.type;
        return Type::rail;
    }
    bool TreeNeedReplace(int32_t, int32_t) override { return false; }
    bool CanRailBuild(int32_t, int32_t, int32_t, bool, Type) override { return true; }
};

class DragTest : public ::testing::Test {
  protected:
    DragTest()
        : app([this](engine::Scene& s) {
              game::LevelSceneOptions o;
              o.terrain = false;
              o.runtime = false;
              scene = game::BuildLevelScene(s, o);
          }) {
        engine::ui::EventSystem::InstallInputHook();
        app.Frames(2);
    }

    static ListOfRails* reg() { return ListOfRails::GetInstance(); }
    static game::GameMoney& money() { return game::GameMoney::GetInstance(); }
    ButtonScript* button(Btn b) { return scene.railButtons[static_cast<size_t>(b)]; }
    Drag2* ghostOf(Btn b) { return b <= Q315 ? scene.quarterGhost : scene.straightGhost; }

    static Vector2 ScreenOf(const engine::Vector3& world) {
        const engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    Vector2 ButtonCentre(Btn b) {
        return button(b)->GetComponent<engine::ui::RectTransform>()->worldRect().center();
    }

    // The pointer position that puts the ghost of kind b on cell (x, z): the inverse of the
    // ghost's "visible middle of the piece" offsets.
    static Vector2 CellPointer(Btn b, int x, int z) {
        static const float off[6][2] = {{18, 16.56f}, {1.91f, 0}, {-14.23f, 16.56f},
                                        {1.91f, 34},  {7, 24},    {-7, 24}};
        const float px = 14.14f * static_cast<float>(x) - off[b][0];
        const float pz = 14.14f * static_cast<float>(z) - off[b][1];
        return ScreenOf(engine::Vector3(px, Drag2::kPlaneY, pz));
    }

    // Press on the button and move onto the cell; the pointer stays held.
    void Grab(Btn b) {
        app.backend->Press(ButtonCentre(b));
        app.Frames(1);
    }
    void MoveTo(Vector2 p, int frames = 2) {
        app.backend->Move(p);
        app.Frames(frames);
    }
    void ReleaseAt(Vector2 p) {
        app.backend->Release(p);
        app.Frames(2);
    }
    // A whole drag from button b to cell (x, z).
    void DropAt(Btn b, int x, int z) {
        Grab(b);
        MoveTo(CellPointer(b, x, z));
        ReleaseAt(CellPointer(b, x, z));
    }

    FakeGround* InstallGround(std::vector<FakeGround::Spot> spots) {
        engine::GameObject* g = app.scene().CreateObject("FakeGround");
        auto* f = g->AddComponent<FakeGround>();
        f->spots = std::move(spots);
        reg()->SetAdditionalCheckRailsBuild(f);
        reg()->SetAdditionalCheckRailsBuildLevel(f);
        return f;
    }

    // Gives every rail button the allowance n through the progress record.
    void GiveAllowance(int n) {
        money().rails_build_restrictions = std::vector<int32_t>(6, n);
        for (ButtonScript* b : scene.railButtons)
            b->InitRestriction();
    }

    Statics statics;
    game::LevelScene scene;
    testing_support::TestApp app;
};

}  // namespace drag_testing
