/*
 * Builds the templates for planned pieces of track, each with a cancel badge, and the ghosts that
 * stand in for a piece being dragged. RegisterRailProjectPrefabs stores the materials by path and
 * registers one factory for each mix of shape and kind; a factory runs BuildProject, which fetches
 * those materials again by path. BuildDragGhost assembles its object directly in the scene and
 * hands it the rail and bridge templates of its shape, so registration has to come first. The body
 * meshes come from RailBodyMesh, shared with the real pieces.
 */
#include "prefabs/rail_project_prefabs.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/font.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/resources/resources.h"
#include "prefabs/rail_prefabs.h"
#include "track/cancel_rail_button.h"
#include "track/drag2.h"
#include "track/rail_project.h"

namespace game {

namespace {

using engine::Color;
using engine::Vector3;

constexpr const char* kProjectMaterial = "Materials/RailProject";
constexpr const char* kProjectBridgeMaterial = "Materials/RailProjectBridge";
constexpr const char* kCancelMaterial = "Materials/RailProjectCancel";
constexpr const char* kGhostMaterial = "Materials/RailGhost";

constexpr float kCancelRadius = 3.2f;  // about 60 pixels across on a 1280-wide screen

// A round red badge with a white cross, standing upright in its XY plane and readable from both
// sides (its turn in the project puts it facing the camera one way or the other).
std::shared_ptr<engine::Mesh> CancelBadgeMesh() {
    // Built on the first call and kept, so every project's badge shares one mesh.
    static std::shared_ptr<engine::Mesh> mesh;
    if (mesh) return mesh;
    engine::MeshBuilder mb;
    // Cylinders are built along Y; a quarter turn about X lays that axis along Z, so the round
    // faces look along Z.
    mb.SetTransform(glm::mat4_cast(engine::Euler(90, 0, 0)));
    mb.SetColor(Color::Hex(0xFFFFFF));
    mb.Cylinder(Vector3(0, -0.45f, 0), kCancelRadius, 0.9f, 20);
    mb.SetColor(Color::Hex(0xD7263D));
    // Red has a radius of 2.75 inside the white 3.2, leaving a rim 0.45 wide, and runs from -0.5
    // to 0.5 against the white's -0.45 to 0.45. Standing 0.05 proud on both faces keeps it from
    // being hidden or flickering.
    mb.Cylinder(Vector3(0, -0.5f, 0), kCancelRadius - 0.45f, 1.0f, 20);
    // The cross is placed directly in upright coordinates, so the turn must be dropped first.
    mb.ResetTransform();
    mb.SetColor(Color::White());
    // One cross per face: each bar is 0.12 thick around 0.55, so it spans 0.49 to 0.61 and sinks
    // slightly into the red face at 0.5.
    for (float z : {-0.55f, 0.55f}) {
        for (float roll : {45.0f, -45.0f})
            mb.Box(Vector3(0, 0, z), Vector3(3.6f, 0.75f, 0.12f), engine::Euler(0, 0, roll));
    }
    mesh = mb.Build();
    return mesh;
}

std::shared_ptr<engine::Material> Mat(const char* path) {
    return engine::Resources::Load<engine::Material>(path);
}

engine::GameObject* BuildProject(engine::Scene& s, bool quarter, bool bridge) {
    engine::GameObject* root = s.CreateObject(RailProjectPrefabName(quarter, bridge));
    auto* rp = root->AddComponent<RailProject>();
    rp->iType = bridge ? 2 : 1;
    // Straight rail 1, quarter rail 2, straight bridge 10, quarter bridge 15. BuildDragGhost
    // repeats the two rail prices for its first label, so change them together.
    rp->iPrice = bridge ? (quarter ? 15 : 10) : (quarter ? 2 : 1);

    engine::GameObject* body = s.CreateObject("body", root->transform());
    auto* r = body->AddComponent<engine::MeshRenderer>(
        RailBodyMesh(quarter, bridge), Mat(bridge ? kProjectBridgeMaterial : kProjectMaterial));
    r->castShadows = false;

    engine::GameObject* cancel = s.CreateObject("cancelButton", root->transform());
    cancel->AddComponent<engine::MeshRenderer>(CancelBadgeMesh(), Mat(kCancelMaterial));
    // The tap area reaches 0.6 past the badge's rim, 3.8 in all.
    cancel->AddComponent<engine::SphereCollider>()->radius = kCancelRadius + 0.6f;
    cancel->AddComponent<cancelRailButton>();
    rp->cancelButton = cancel;
    return root;
}

void PutMaterial(const char* path, engine::Material::Kind kind, Color c) {
    engine::Resources::Put(path, std::make_shared<engine::Material>(kind, c, path));
}

}  // namespace

const char* RailProjectPrefabName(bool isQuarter, bool isBridge) {
    if (isQuarter) return isBridge ? kRailProjectQuarterBridgePrefab : kRailProjectQuarterPrefab;
    return isBridge ? kRailProjectStraightBridgePrefab : kRailProjectStraightPrefab;
}

void RegisterRailProjectPrefabs() {
    using Kind = engine::Material::Kind;
    // Planned track: the piece's own colours washed in a pale blue, half see-through.
    PutMaterial(kProjectMaterial, Kind::Transparent, Color(0.62f, 0.85f, 1.0f, 0.55f));
    PutMaterial(kProjectBridgeMaterial, Kind::Transparent, Color(0.62f, 0.85f, 1.0f, 0.6f));
    // White leaves the badge's red and white, which are stored in its mesh, unchanged.
    PutMaterial(kCancelMaterial, Kind::Lit, Color::White());
    PutMaterial(kGhostMaterial, Kind::Transparent, Color::White());
    for (bool quarter : {true, false}) {
        for (bool bridge : {false, true}) {
            // The flags are captured by value because the factory outlives this loop.
            engine::Resources::RegisterPrefab(
                RailProjectPrefabName(quarter, bridge),
                [quarter, bridge](engine::Scene& s) { return BuildProject(s, quarter, bridge); });
        }
    }
}

// Call after RegisterRailProjectPrefabs, which supplies the ghost material and both project
// templates loaded below.
Drag2* BuildDragGhost(engine::Scene& s, bool isQuarter) {
    engine::GameObject* root = s.CreateObject(isQuarter ? "quarter rail" : "straight rail");
    root->transform()->SetPosition(Drag2::kIdlePosition);
    // Both looks hang under the same root, and neither is hidden here.
    for (bool bridge : {false, true}) {
        engine::GameObject* look = s.CreateObject(bridge ? "bridge" : "rail", root->transform());
        auto* r = look->AddComponent<engine::MeshRenderer>(RailBodyMesh(isQuarter, bridge),
                                                           Mat(kGhostMaterial));
        r->castShadows = false;
    }
    engine::GameObject* label = s.CreateObject("price", root->transform());
    auto* text = label->AddComponent<engine::TextMesh>();
    text->font = engine::Font::Default(true);
    text->characterSize = 3.8f;
    text->color = Color::Hex(0xB3152B);
    // The verdict starts as "a piece": the label shows the piece's price until a verdict changes.
    text->text = Drag2::PriceText(isQuarter ? 2 : 1);

    auto* ghost = root->AddComponent<Drag2>();
    ghost->isQuarter = isQuarter;
    ghost->price = text;
    ghost->prefabRailProject =
        engine::Resources::LoadPrefab(RailProjectPrefabName(isQuarter, false));
    ghost->prefabRailProjectBridge =
        engine::Resources::LoadPrefab(RailProjectPrefabName(isQuarter, true));
    return ghost;
}

}  // namespace game
