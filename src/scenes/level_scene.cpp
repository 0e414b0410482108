/*
 * Builds the playable level in code and returns a LevelScene of plain pointers to objects that the
 * engine scene owns. BuildLevelScene sets up the camera, light and optional terrain, then fills
 * one canvas, handing the same LevelScene from builder to builder, so each can use what the
 * earlier ones stored. The order matters twice over: later builders dereference earlier pointers,
 * and later children of the canvas are drawn over earlier ones. Prefabs are looked up by name on
 * the way, so RegisterLevelScenePrefabs has to run first.
 */
#include "scenes/level_scene.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/button_bonus.h"
#include "flow/main_camera_script.h"
#include "level/startup.h"
#include "levels/level_begin_dialog.h"
#include "levels/level_manager_version0.h"
#include "prefabs/game_services_prefabs.h"
#include "prefabs/level_feature_prefabs.h"
#include "prefabs/person_dialog_prefab.h"
#include "prefabs/rail_button_icons.h"
#include "prefabs/rail_prefabs.h"
#include "prefabs/rail_project_prefabs.h"
#include "prefabs/rate_panel_prefab.h"
#include "prefabs/station_prefabs.h"
#include "prefabs/terrain_prefabs.h"
#include "prefabs/train_prefabs.h"
#include "progress/game_goal_view.h"
#include "progress/ui_size.h"
#include "scenes/level_panels.h"
#include "scenes/level_rescue_tools.h"
#include "scenes/level_strips.h"
#include "scenes/scene_keys.h"
#include "scenes/sound_setup.h"
#include "scenes/tutorial_panel.h"
#include "track/button_script.h"
#include "track/drag2.h"
#include "track/rail.h"
#include "track/rail_destroyer.h"
#include "track/rail_project_manager.h"
#include "tutorials/finger_tutorial.h"
#include "tutorials/tutorial_character.h"

namespace game {

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using engine::ui::RectTransform;

const Color kButtonColor = Color::Hex(0xF4ECD6);
const Color kInk = Color::Hex(0x3A2A1A);

// The size is added to the span between the anchors. Anchors (0, 0) and (0, 1) with size (120, 0)
// give a column 120 wide and as high as its parent, while equal anchors make the size absolute.
void Place(RectTransform* rt, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 pos,
           Vector2 size) {
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
}

// Uses one point for both anchors and the pivot, so pos is the gap between a corner of rt and the
// same corner of its parent. At (1, 0), pos (-3, 1) puts the lower right corner 3 units in from
// the right and 1 up.
void Anchor(RectTransform* rt, Vector2 at, Vector2 pos, Vector2 size) {
    Place(rt, at, at, at, pos, size);
}

// A hint over a side strip while a piece is dragged: a release there drops nothing.
engine::GameObject* DropCancelHint(engine::Scene& s, const char* name, engine::Transform* canvas,
                                   float x) {
    // x is 0 for the left edge and 1 for the right. As it also serves as the pivot, the hint grows
    // inward from its edge and covers exactly the strip's width. It starts hidden, and the drag
    // ghosts receive it as panel1 or panel2.
    engine::ui::Image* img =
        engine::ui::CreateImage(s, name, canvas, Vector2(0), Color(0.84f, 0.15f, 0.24f, 0.5f));
    // Neither the hint nor its bars take pointer events, so showing it in the middle of a drag
    // doesn't put a new target under the finger.
    img->raycastTarget = false;
    RectTransform* rt = img->rectTransform();
    Place(rt, Vector2(x, 0), Vector2(x, 1), Vector2(x, 0.5f), Vector2(0), Vector2(kStripWidth, 0));
    for (float roll : {45.0f, -45.0f}) {
        engine::ui::Image* bar =
            engine::ui::CreateImage(s, "cross", rt->transform(), Vector2(76, 14), Color::White());
        bar->raycastTarget = false;
        bar->transform()->SetLocalRotation(engine::Euler(0, 0, roll));
    }
    rt->gameObject()->SetActive(false);
    return rt->gameObject();
}

// One entry per rail button. The index in the table is also the strip slot and the index in
// LevelScene::railButtons, so reordering the entries moves the buttons on screen and changes what
// the array means to its readers.
struct ButtonKind {
    bool quarter;
    int32_t rotation;
    const char* name;
};
// A quarter piece has four different turns, 90 degrees apart. A straight one looks the same after
// half a turn, so 45 and 315 cover it: 225 would repeat 45, and 135 would repeat 315.
constexpr ButtonKind kButtonKinds[6] = {
    {true, 45, "RailButtonQuarter45"},   {true, 135, "RailButtonQuarter135"},
    {true, 225, "RailButtonQuarter225"}, {true, 315, "RailButtonQuarter315"},
    {false, 45, "RailButtonStraight45"}, {false, 315, "RailButtonStraight315"},
};

// Makes the button as a stack of children on its background image: icon, count, then the cover
// that dims them. Later siblings draw on top, so the cover has to be created last. The ghost is
// shared by the buttons of the same kind, and the rotation stored on ButtonScript tells them
// apart.
ButtonScript* RailButton(engine::Scene& s, RectTransform* panel, int index, Drag2* ghost) {
    const ButtonKind& k = kButtonKinds[index];
    engine::ui::Image* bg = engine::ui::CreateImage(s, k.name, panel->transform(),
                                                    Vector2(kStripButtonSize), kButtonColor);
    PlaceInStripSlot(bg->rectTransform(), index);
    engine::GameObject* g = bg->gameObject();
    g->tag = "RailButton";
    g->AddComponent<engine::ui::Button>();

    engine::ui::Image* icon = engine::ui::CreateImage(
        s, "icon", g->transform(), Vector2(kStripButtonSize - 8), Color::White());
    icon->sprite = RailButtonIcon(k.quarter, k.rotation);
    // The background carries the Button and ButtonScript, so the pictures over it let the pointer
    // through to it.
    icon->raycastTarget = false;

    engine::ui::Text* count =
        engine::ui::CreateText(s, "count", g->transform(), Vector2(50, 26), "", 22, kInk);
    Anchor(count->rectTransform(), Vector2(1, 0), Vector2(-3, 1), Vector2(50, 26));
    count->alignment = engine::TextAnchor::LowerRight;
    count->supportRichText = true;

    engine::ui::Image* cover = engine::ui::CreateImage(
        s, "notAvailable", g->transform(), Vector2(0), Color(0.1f, 0.11f, 0.14f, 0.72f));
    cover->rectTransform()->Stretch();
    // The cover only dims. A press on a covered button still reaches the object with ButtonScript.
    cover->raycastTarget = false;
    cover->gameObject()->SetActive(false);

    auto* b = g->AddComponent<ButtonScript>();
    b->xxx = ghost;
    b->rotation = k.rotation;
    b->isQuarter = k.quarter;
    b->textWithCount = count;
    b->panelNotAvailable = cover->gameObject();
    return b;
}

// Needs out.canvas, and sets out.goal, whose parent box BuildLevelScene later gives to
// LevelUiSizeCap as the lower limit of the goal line.
void BuildHud(engine::Scene& s, LevelScene& out) {
    engine::Transform* canvas = out.canvas->transform();

    // The goal box, one line at the top middle of the field, over the band beyond the last
    // column that the camera shows at every shape; the goal view sizes it to its text. The
    // level, year, money and trains counters are at the top of the strips.
    engine::ui::Image* box = engine::ui::CreateImage(s, "GoalBox", canvas, Vector2(600, 40),
                                                     Color(1, 0.97f, 0.9f, 0.92f));
    // Hangs from the top middle, 1 unit under the edge. LevelUiSizeCap reads this offset and the
    // height back from the rect, so moving the box or making it taller also lowers the largest
    // size allowed.
    Place(box->rectTransform(), Vector2(0.5f, 1), Vector2(0.5f, 1), Vector2(0.5f, 1),
          Vector2(0, -1), Vector2(600, 40));
    box->raycastTarget = false;
    engine::ui::Text* goalText =
        engine::ui::CreateText(s, "TextGoal", box->transform(), Vector2(0), "", 30, kInk);
    goalText->rectTransform()->Stretch();
    goalText->alignment = engine::TextAnchor::MiddleCenter;
    // A long goal stays on its one line in a smaller size.
    goalText->resizeTextForBestFit = true;
    // Best fit may go down to 16 from the 30 the text is created with.
    goalText->resizeTextMinSize = 16;
    out.goal = goalText->gameObject()->AddComponent<GameGoalView>();
    out.goal->parent = box->rectTransform();
    out.goal->thisText = goalText;
}

// The strips come first because the rail buttons are placed in out.panelRight. The project manager
// and ghosts follow, and BuildRuntime later relies on the manager and the rails container made
// here.
void BuildTrackBuilding(engine::Scene& s, LevelScene& out) {
    engine::Transform* canvas = out.canvas->transform();
    BuildLevelStrips(s, out);

    out.railsContainer = s.CreateObject("RailsContainer");
    engine::GameObject* builder = s.CreateObject("RailProjectManager");
    out.projectManager = builder->AddComponent<RailProjectManager>();
    using engine::Resources;
    out.projectManager->prefabRailQuarter = Resources::LoadPrefab(kRailQuarterPrefab);
    out.projectManager->prefabRailStraight = Resources::LoadPrefab(kRailStraightPrefab);
    out.projectManager->prefabRailQuarterBridge = Resources::LoadPrefab(kRailQuarterBridgePrefab);
    out.projectManager->prefabRailStraightBridge = Resources::LoadPrefab(kRailStraightBridgePrefab);
    out.projectManager->RailsContainer = out.railsContainer;
    // Nothing to build until the first drop.
    out.projectManager->SetEnabled(false);

    out.quarterGhost = BuildDragGhost(s, true);
    out.straightGhost = BuildDragGhost(s, false);
    // Four of the buttons get the quarter ghost and two the straight one. The loop's 6 must match
    // kButtonKinds, the size of railButtons and the strip's slot count.
    for (int i = 0; i < 6; ++i)
        out.railButtons[static_cast<size_t>(i)] = RailButton(
            s, out.panelRight, i, kButtonKinds[i].quarter ? out.quarterGhost : out.straightGhost);

    // Drawn over the strips and their buttons.
    engine::GameObject* hintLeft = DropCancelHint(s, "DropCancelLeft", canvas, 0);
    engine::GameObject* hintRight = DropCancelHint(s, "DropCancelRight", canvas, 1);
    // Both ghosts share one project manager and one pair of hints, so whichever piece is dragged,
    // the drop goes to the same builder and the same hints are used.
    for (Drag2* ghost : {out.quarterGhost, out.straightGhost}) {
        ghost->railProjectManager = out.projectManager;
        ghost->panel1 = hintLeft;
        ghost->panel2 = hintRight;
    }
}

// Runs after BuildTrackBuilding, since it dereferences out.projectManager and hands over
// out.railsContainer. The same RailDestroyer goes to the manager, to startup and to out, where
// BuildRescueTools picks it up.
startup* BuildRuntime(engine::Scene& s, LevelScene& out) {
    using engine::Resources;
    engine::GameObject* destroyerObject = s.CreateObject("RailDestroyer");
    auto* destroyer = destroyerObject->AddComponent<RailDestroyer>();
    out.projectManager->railDestroyer = destroyer;
    out.destroyer = destroyer;

    engine::GameObject* controller = s.CreateObject("GameController");
    auto* st = controller->AddComponent<startup>();
    st->prefabRailQuarter = Resources::LoadPrefab(kRailQuarterPrefab);
    st->prefabRailStraight = Resources::LoadPrefab(kRailStraightPrefab);
    st->prefabRailQuarterBridge = Resources::LoadPrefab(kRailQuarterBridgePrefab);
    st->prefabRailStraightBridge = Resources::LoadPrefab(kRailStraightBridgePrefab);
    // These lists are filled in order from 0, so an index in the list equals the number passed to
    // the name function. Skipping or inserting an entry would shift each one after it.
    for (int i = 0; i <= 5; ++i)
        st->prefabLocomotives.push_back(Resources::LoadPrefab(LocomotivePrefabName(i)));
    for (int i = 0; i <= 13; ++i)
        st->prefabCarriage.push_back(Resources::LoadPrefab(CarriagePrefabName(i)));
    for (int i = 0; i < kStationHouseCount; ++i)
        st->prefabHouse.push_back(Resources::LoadPrefab(StationHousePrefabName(i)));
    // Colours count from 1 but the array from 0: colour 1 lands at index 0 and colour 6 at index
    // 5.
    for (int c = 1; c <= 6; ++c)
        st->StationsColor2[static_cast<size_t>(c - 1)] =
            Resources::Load<engine::Material>(CityWallMaterialPath(static_cast<ColorOfTrain>(c)));
    st->RailsContainer = out.railsContainer;
    st->crashPrefab = Resources::LoadPrefab("CrashSite");
    st->crashExplosion = Resources::LoadPrefab("CrashExplosion");
    st->railDestroyer = destroyer;
    st->prefabRepair = Resources::LoadPrefab("LocomotiveRepair");
    st->mainCameraScript = out.controller;
    // After startup, so that it starts after the runtime has settled the level save.
    controller->AddComponent<LevelManagerVersion0>();
    return st;
}

}  // namespace

// Makes the templates available by name before BuildTrackBuilding and BuildRuntime ask Resources
// for them. Call it before BuildLevelScene.
void RegisterLevelScenePrefabs() {
    RegisterRailPrefabs();
    RegisterRailProjectPrefabs();
    RegisterStationPrefabs();
    RegisterTrainPrefabs();
    RegisterRatePanelPrefab();
    RegisterLevelFeaturePrefabs();
    RegisterPersonDialogPrefab();
    InstallLevelBeginDialog();
    RegisterGameServicesPrefabs();
    RegisterSublightPrefab();
    RegisterTutorialCharacterPrefab();
    RegisterFingerTutorialPrefab();
}

// Both options only leave parts out. Without terrain, out.terrain stays null; without the runtime,
// so do out.runtime, out.destroyer and the fields that the rescue tools fill, so code reading
// those has to check for null.
LevelScene BuildLevelScene(engine::Scene& s, const LevelSceneOptions& options) {
    LevelScene out;
    ApplyStoredUiSize();
    Rail::InitStaticMaterial();

    out.mainCamera = s.CreateObject("Main Camera");
    out.mainCamera->tag = "MainCamera";
    out.camera = out.mainCamera->AddComponent<engine::Camera>();
    out.camera->orthographic = true;
    out.camera->nearClipPlane = 1;
    out.camera->farClipPlane = 600;
    out.camera->backgroundColor = Color::Hex(0xA9CBE6);
    out.controller = out.mainCamera->AddComponent<MainCameraScript>();
    // The scene starts placed for the screen it opens on; the controller keeps it so.
    out.controller->PlaceCamera();

    engine::GameObject* light = s.CreateObject("Light");
    light->AddComponent<engine::Light>();
    // From the upper left of the picture, over the player's shoulder.
    light->transform()->SetEulerAngles(Vector3(52, 128, 0));

    if (options.terrain) out.terrain = BuildLevelTerrain(s);

    out.canvas = engine::ui::CreateCanvas(s, "Canvas");
    BuildTrackBuilding(s, out);
    BuildHud(s, out);
    // The rescue tools are built only with the runtime, because they use the RailDestroyer that
    // BuildRuntime puts in out.destroyer.
    if (options.runtime) {
        out.runtime = BuildRuntime(s, out);
        BuildRescueTools(s, out);
    }
    // Over the rescue tools' panels: a hint may point at them.
    out.controller->tutorialPanel = BuildTutorialPanel(s, out.canvas->transform());
    out.sound = BuildSoundManager(s);
    // Last: the fader it ends with must stay the canvas's last child.
    BuildLevelPanels(s, out);
    // Binds after the buttons are built, so that out already holds them when the shortcuts are set
    // up.
    BindLevelKeys(out);
    // Added when the camera, the canvas and the goal box exist, as the cap is worked out from
    // these three. Calling Start here applies the limit before the scene is handed back, and since
    // Start only recalculates, running it again changes nothing.
    auto* cap = out.canvas->gameObject()->AddComponent<LevelUiSizeCap>();
    cap->camera = out.camera;
    cap->scaler = out.canvas->GetComponent<engine::ui::CanvasScaler>();
    cap->goalBox = out.goal->parent;
    cap->Start();
    return out;
}

}  // namespace game
