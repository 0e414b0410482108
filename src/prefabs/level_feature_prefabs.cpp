#include "prefabs/level_feature_prefabs.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/resources.h"
#include "prefabs/rail_prefabs.h"

namespace game {

using engine::Color;
using engine::MeshBuilder;
using engine::Vector3;

namespace {

constexpr const char* kFeatureMaterial = "Materials/LevelFeatures";

const Color kGrass = Color::Hex(0x6F8F4E);
const Color kRock = Color::Hex(0x8A7F6E);
const Color kStone = Color::Hex(0xA39A8A);
const Color kStoneDark = Color::Hex(0x7D7466);
const Color kDark = Color::Hex(0x17130F);

constexpr float kHillHalfLength = 7;  // along the track, from the tunnel's centre
constexpr float kPortalHalfWidth = 4.2f;
constexpr float kPortalHeight = 6.4f;

// One portal: a dark mouth framed by stone jambs, a lintel and a keystone, facing `side` (+1 or
// -1 along local Z) at the hill's end.
void Portal(MeshBuilder& mb, float side) {
    const float z = side * kHillHalfLength;
    mb.SetColor(kDark);
    const float hw = kPortalHalfWidth - 0.9f;
    const float zf = z + side * 0.35f;
    if (side > 0)
        mb.Quad(Vector3(-hw, -3, zf), Vector3(-hw, kPortalHeight - 4.4f, zf),
                Vector3(hw, kPortalHeight - 4.4f, zf), Vector3(hw, -3, zf));
    else
        mb.Quad(Vector3(hw, -3, zf), Vector3(hw, kPortalHeight - 4.4f, zf),
                Vector3(-hw, kPortalHeight - 4.4f, zf), Vector3(-hw, -3, zf));
    mb.SetColor(kStone);
    for (float x : {-kPortalHalfWidth + 0.45f, kPortalHalfWidth - 0.45f})
        mb.Box(Vector3(x, 0, z), Vector3(0.9f, kPortalHeight, 1.2f));
    mb.Box(Vector3(0, kPortalHeight - 3.6f, z), Vector3(2 * kPortalHalfWidth + 0.6f, 1.2f, 1.3f));
    mb.SetColor(kStoneDark);
    mb.Box(Vector3(0, kPortalHeight - 2.7f, z), Vector3(1.4f, 0.8f, 1.35f));
    // The wing walls that hold the hillside back.
    for (float x : {-kPortalHalfWidth - 1.6f, kPortalHalfWidth + 1.6f})
        mb.Box(Vector3(x, -1.2f, z), Vector3(2.6f, 3.6f, 0.9f));
}

std::shared_ptr<engine::Mesh> BuildTunnelMesh() {
    MeshBuilder mb;
    // The hill: a long mound with a rocky crown, sunk into the ground so that its foot blends in.
    mb.SetColor(kGrass);
    mb.SetTransform(engine::TRS(Vector3(0, -2.4f, 0), {1, 0, 0, 0}, Vector3(1.25f, 0.62f, 0.9f)));
    mb.Sphere(Vector3(0), 10, 14, 8);
    mb.SetColor(kRock);
    mb.SetTransform(engine::TRS(Vector3(1.5f, 2.6f, -1), {1, 0, 0, 0}, Vector3(1, 0.5f, 1)));
    mb.Sphere(Vector3(0), 4.5f, 8, 5);
    mb.ResetTransform();
    Portal(mb, 1);
    Portal(mb, -1);
    return mb.Build(MeshBuilder::Shading::Flat);
}

// The old bridge of a straight piece (0,0,0) to (0,0,-20): a stone deck with parapets on two
// round-topped piers and abutments at the ends.
std::shared_ptr<engine::Mesh> BuildStoneBridgeMesh() {
    MeshBuilder mb;
    mb.SetColor(kStone);
    mb.Box(Vector3(0, -0.35f, -10), Vector3(9, 0.7f, 20.4f));
    mb.SetColor(kStoneDark);
    for (float x : {-4.1f, 4.1f})
        mb.Box(Vector3(x, 0.6f, -10), Vector3(0.8f, 1.2f, 20.4f));
    for (float z : {-5.0f, -15.0f}) {
        mb.SetColor(kStone);
        mb.Box(Vector3(0, -4.5f, z), Vector3(6.5f, 8, 2.6f));
        mb.SetColor(kStoneDark);
        mb.Cylinder(Vector3(0, -8.5f, z), 1.9f, 1.2f, 10);
    }
    mb.SetColor(kStone);
    for (float z : {0.6f, -20.6f})
        mb.Box(Vector3(0, -3.5f, z), Vector3(10, 6.5f, 2));
    return mb.Build(MeshBuilder::Shading::Flat);
}

engine::GameObject* Feature(engine::Scene& s, const char* name,
                            const std::shared_ptr<engine::Mesh>& mesh) {
    engine::GameObject* root = s.CreateObject(name);
    root->AddComponent<engine::MeshRenderer>(
        mesh, engine::Resources::Load<engine::Material>(kFeatureMaterial));
    return root;
}

}  // namespace

void RegisterLevelFeaturePrefabs() {
    engine::Resources::Put(kFeatureMaterial,
                           std::make_shared<engine::Material>(engine::Material::Kind::Lit,
                                                              Color::White(), kFeatureMaterial));
    engine::Resources::RegisterPrefab(kTunnelPrefab, [](engine::Scene& s) {
        static const std::shared_ptr<engine::Mesh> mesh = BuildTunnelMesh();
        return Feature(s, kTunnelPrefab, mesh);
    });
    engine::Resources::RegisterPrefab(kBridgeStraightPrefab, [](engine::Scene& s) {
        static const std::shared_ptr<engine::Mesh> mesh = BuildStoneBridgeMesh();
        engine::GameObject* root = Feature(s, kBridgeStraightPrefab, mesh);
        // The track over it: the plain straight piece's own model.
        engine::GameObject* track = s.CreateObject("track", root->transform());
        track->AddComponent<engine::MeshRenderer>(
            RailBodyMesh(false, false),
            engine::Resources::Load<engine::Material>("Materials/MainMaterialGround"));
        return root;
    });
}

}  // namespace game
