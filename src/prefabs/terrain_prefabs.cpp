#include "prefabs/terrain_prefabs.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/terrain.h"
#include "track/forest_combine.h"
#include "track/terrain_generator.h"

namespace game {

namespace {

using engine::Color;
using engine::Vector3;

// Samples: heights and weights share one grid, 600 along X (0.432 units apart, so the mountain
// band starting at sample 491 begins at X = 172, beyond the last stations, and rises steeply
// enough to show along the top of the picture) and 61 along Z (3 units apart: the ground's
// bumps are gentle, and a finer grid costs draw time for nothing).
constexpr int kSamplesX = 600;
constexpr int kSamplesZ = 61;
constexpr float kSampleX = 212.0f / 491.0f;
// Height range: the ground's samples (0.01 to 0.011 of it) lie about the track's foot, most of
// them just below it.
constexpr float kHeightRange = 1000;
const Vector3 kOrigin(-40, -0.0108f * kHeightRange, -40);
const Vector3 kSize(kSampleX*(kSamplesX - 1), kHeightRange, 180);

}  // namespace

std::shared_ptr<engine::Mesh> TreeMesh() {
    static std::shared_ptr<engine::Mesh> mesh;
    if (mesh) return mesh;
    engine::MeshBuilder mb;
    mb.SetColor(Color::White());
    mb.Cylinder(Vector3(0), 0.9f, 4.5f, 6);
    mb.NextSubMesh();
    // Three stacked cones: a fir, readable from the steep level camera.
    // Slim, so that a tree beside a curve leaves the track in sight.
    mb.Cone(Vector3(0, 3.0f, 0), 3.6f, 5.0f, 7);
    mb.Cone(Vector3(0, 5.6f, 0), 2.9f, 4.4f, 7);
    mb.Cone(Vector3(0, 8.0f, 0), 2.1f, 4.2f, 7);
    mesh = mb.Build();
    return mesh;
}

TerrainGenerator* BuildLevelTerrain(engine::Scene& s) {
    engine::GameObject* ground = s.CreateObject("Terrain");
    ground->transform()->SetPosition(kOrigin);
    auto* terrain = ground->AddComponent<engine::Terrain>();
    terrain->size = kSize;
    // The sun stands high over the player's shoulder: the gentle meadow throws no shadow, and
    // the mountains' fall behind them, out of sight.
    terrain->castShadows = false;
    terrain->SetResolution(kSamplesX, kSamplesZ, kSamplesX, kSamplesZ);
    auto& layers = terrain->layers();
    layers[0].color = Color::Hex(0x689C3F);  // meadow
    layers[1].color = Color::Hex(0x525C70);  // grey-blue rock
    layers[2].color = Color::Hex(0x2F8391);  // blue-green water
    layers[3].color = Color::Hex(0xF4F6F2);  // the removal mode's pale ground
    // White caps along the far edge: the mountain band turns white as it rises out of view.
    terrain->material()->snowLine = {6, 16};
    auto* gen = ground->AddComponent<TerrainGenerator>();
    gen->TD = terrain;
    gen->mesh_tree = TreeMesh();

    engine::GameObject* forest = s.CreateObject("Forest");
    auto* fc = forest->AddComponent<forestCombine>();
    auto part = [&s, forest](const char* name, Color c) {
        engine::GameObject* g = s.CreateObject(name, forest->transform());
        return g->AddComponent<engine::MeshRenderer>(
            nullptr, std::make_shared<engine::Material>(engine::Material::Kind::Lit, c, name));
    };
    fc->tree = part("trunks", Color::Hex(0x7A5234));
    fc->leaves = part("leaves", Color::Hex(0x2F7A3A));
    fc->leaves_yellow = part("leaves yellow", Color::Hex(0xA08E2C));
    return gen;
}

}  // namespace game
