#include "prefabs/hangar_prefabs.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/resources.h"
#include "prefabs/model_primitives.h"
#include "prefabs/quest_models.h"

namespace game {

namespace {

using engine::Color;
using engine::MeshBuilder;
using engine::Vector3;

constexpr const char* kRoomMaterial = "Materials/HangarRoom";
constexpr const char* kGlassMaterial = "Materials/HangarSkylight";
constexpr const char* kSunMaterial = "Materials/HangarSunbeam";

// The room: floor from x -24 to 24 and z -26 to 12, the back wall at z 12, the left at x -24.
constexpr float kLeft = -24, kRight = 24, kFront = -26, kBack = 12, kWallTop = 13;

using engine::Euler;
using model_primitives::Ball;
using model_primitives::Box;
using model_primitives::CylY;
using model_primitives::CylZ;

// Planks along X in three browns.
void Floor(MeshBuilder& mb) {
    const Color planks[3] = {Color::Hex(0x8A5C34), Color::Hex(0x7A4F2C), Color::Hex(0x946640)};
    int i = 0;
    for (float z = kFront; z < kBack; z += 1.6f, ++i)
        Box(mb, planks[i % 3], Vector3(0, -1.0f, z + 0.8f), Vector3(kRight - kLeft, 0.2f, 1.56f));
}

// Courses of bricks, every other course half a brick along; the mortar shows between them.
void BrickWall(MeshBuilder& mb, bool back) {
    const Color bricks[3] = {Color::Hex(0x9B4A32), Color::Hex(0x8A3F2A), Color::Hex(0xA85A3C)};
    const float length = back ? kRight - kLeft : kBack - kFront;
    const float brick = 2.4f, course = 0.8f;
    // Mortar behind the bricks.
    if (back)
        Box(mb, Color::Hex(0xB9A48A), Vector3(0, kWallTop * 0.5f, kBack + 0.3f),
            Vector3(length, kWallTop, 0.2f));
    else
        Box(mb, Color::Hex(0xB9A48A), Vector3(kLeft - 0.3f, kWallTop * 0.5f, (kFront + kBack) / 2),
            Vector3(0.2f, kWallTop, length));
    int row = 0;
    for (float y = 0; y < kWallTop - 0.01f; y += course, ++row) {
        const float shift = (row % 2) ? brick * 0.5f : 0;
        int col = 0;
        for (float a = -shift; a < length; a += brick, ++col) {
            const float a0 = std::max(a, 0.0f), a1 = std::min(a + brick, length);
            if (a1 - a0 < 0.2f) continue;
            const float mid = (a0 + a1) * 0.5f;
            const Color c = bricks[(row * 7 + col * 3) % 3];
            if (back)
                Box(mb, c, Vector3(kLeft + mid, y + course * 0.5f, kBack + 0.1f),
                    Vector3(a1 - a0 - 0.12f, course - 0.12f, 0.3f));
            else
                Box(mb, c, Vector3(kLeft - 0.1f, y + course * 0.5f, kFront + mid),
                    Vector3(0.3f, course - 0.12f, a1 - a0 - 0.12f));
        }
    }
}

// A tool board on the back wall: a wrench, a hammer, a saw, and a shelf of oil cans.
void Tools(MeshBuilder& mb) {
    const Color board = Color::Hex(0x6B4A2E), steel = Color::Hex(0x9AA1A8),
                handle = Color::Hex(0x5E3B1E), can = Color::Hex(0x2E6B4F);
    const float z = kBack - 0.3f;
    Box(mb, board, Vector3(-12, 6.5f, z), Vector3(9, 4.5f, 0.2f));
    // Wrench: a bar and two jaws.
    Box(mb, steel, Vector3(-15, 6.5f, z - 0.2f), Vector3(0.35f, 3.0f, 0.15f));
    Box(mb, steel, Vector3(-15, 8.1f, z - 0.2f), Vector3(1.0f, 0.5f, 0.15f));
    Box(mb, steel, Vector3(-15, 4.9f, z - 0.2f), Vector3(0.9f, 0.45f, 0.15f));
    // Hammer.
    Box(mb, handle, Vector3(-12.5f, 6.2f, z - 0.2f), Vector3(0.3f, 2.8f, 0.15f));
    Box(mb, steel, Vector3(-12.5f, 7.8f, z - 0.2f), Vector3(1.4f, 0.6f, 0.3f));
    // Saw.
    Box(mb, steel, Vector3(-9.6f, 6.3f, z - 0.2f), Vector3(2.8f, 0.9f, 0.06f));
    Box(mb, handle, Vector3(-8.0f, 6.4f, z - 0.2f), Vector3(0.6f, 1.0f, 0.2f));
    // Shelf with cans.
    Box(mb, board, Vector3(6, 5.0f, z - 0.6f), Vector3(8, 0.25f, 1.4f));
    for (float x : {3.0f, 4.6f, 6.2f, 7.8f, 9.0f}) {
        mb.SetColor(x > 7 ? Color::Hex(0xB03A2E) : can);
        mb.Cylinder(Vector3(x, 5.12f, z - 0.6f), 0.4f, 1.0f, 8);
    }
    // Workbench on the left with a vice.
    const Color bench = Color::Hex(0x7A5232);
    Box(mb, bench, Vector3(-17, 2.6f, -2), Vector3(3.2f, 0.3f, 9));
    for (float dz : {-6.0f, 2.0f})
        for (float dx : {-18.3f, -15.7f})
            Box(mb, bench, Vector3(dx, 1.25f, dz), Vector3(0.3f, 2.5f, 0.3f));
    Box(mb, Color::Hex(0x3A4654), Vector3(-16.2f, 3.1f, -4.5f), Vector3(1.0f, 0.7f, 0.9f));
    // A barrel and a crate by the back wall.
    mb.SetColor(Color::Hex(0x6E4524));
    mb.Cylinder(Vector3(15, 0, 9), 1.1f, 2.6f, 10);
    Box(mb, Color::Hex(0xA0783E), Vector3(18.5f, 1.0f, 8.5f), Vector3(2.2f, 2.0f, 2.2f));
}

// The skylight: a glazed band of the roof, over the locomotive, in its wooden frame.
void SkylightFrame(MeshBuilder& mb) {
    const Color beam = Color::Hex(0x5E3B1E);
    for (float x = -20; x <= 20.1f; x += 5)
        Box(mb, beam, Vector3(x, kWallTop + 0.3f, 0), Vector3(0.4f, 0.4f, 2 * (kBack - 0)));
    Box(mb, beam, Vector3(0, kWallTop, kBack - 0.2f), Vector3(kRight - kLeft, 0.6f, 0.6f));
    Box(mb, beam, Vector3(0, kWallTop + 0.3f, -6), Vector3(kRight - kLeft, 0.4f, 0.4f));
}

// Made once and registered under their paths, so that other code may load them too.
std::shared_ptr<engine::Material> MakeMaterial(const char* path, engine::Material::Kind kind,
                                               Color c) {
    auto m = std::make_shared<engine::Material>(kind, c, path);
    engine::Resources::Put<engine::Material>(path, m);
    return m;
}

std::shared_ptr<engine::Material> RoomMaterial() {
    static auto m = MakeMaterial(kRoomMaterial, engine::Material::Kind::Lit, Color::White());
    return m;
}

std::shared_ptr<engine::Material> GlassMaterial() {
    // Daylight: not shaded by the room's light.
    static auto m =
        MakeMaterial(kGlassMaterial, engine::Material::Kind::Unlit, Color::Hex(0xDCEEFF));
    return m;
}

std::shared_ptr<engine::Material> SunMaterial() {
    static auto m = MakeMaterial(kSunMaterial, engine::Material::Kind::Transparent,
                                 Color(1.0f, 0.9f, 0.65f, 0.13f));
    return m;
}

// Daylight falling from the skylight onto the floor around the locomotive: slanted shafts and
// the bright patches where they land.
std::shared_ptr<engine::Mesh> Sunbeams() {
    MeshBuilder mb;
    const std::vector<engine::Vector2> square = {
        {-1.6f, -1.2f}, {-1.6f, 1.2f}, {1.6f, 1.2f}, {1.6f, -1.2f}};
    for (float x : {-9.0f, -1.0f, 7.0f}) {
        const Vector3 top(x - 5, kWallTop + 0.2f, 4), floor(x, -0.85f, -1);
        mb.ExtrudeAlongLine(square, top, floor, true, false);
        mb.Box(floor, Vector3(3.4f, 0.02f, 2.6f));
    }
    return mb.Build();
}

// The room. Budget: kWorkshopTriangleBudget (about 8,500; the bricks are most of it).
engine::GameObject* BuildWorkshop(engine::Scene& s) {
    static std::shared_ptr<engine::Mesh> room, glass, sun;
    if (!room) {
        MeshBuilder mb;
        Floor(mb);
        BrickWall(mb, true);
        BrickWall(mb, false);
        Tools(mb);
        SkylightFrame(mb);
        room = mb.Build();
        MeshBuilder gb;
        gb.Box(Vector3(0, kWallTop + 0.2f, kBack * 0.5f - 3), Vector3(kRight - kLeft, 0.1f, 12));
        glass = gb.Build();
        sun = Sunbeams();
    }
    engine::GameObject* root = s.CreateObject(kWorkshopPrefab);
    engine::GameObject* walls = s.CreateObject("Room", root->transform());
    walls->AddComponent<engine::MeshRenderer>(room, RoomMaterial());
    engine::GameObject* sky = s.CreateObject("Skylight", root->transform());
    sky->AddComponent<engine::MeshRenderer>(glass, GlassMaterial());
    engine::GameObject* beams = s.CreateObject("Sunbeams", root->transform());
    beams->AddComponent<engine::MeshRenderer>(sun, SunMaterial());
    return root;
}

// A short straight track, 26 long, its rail tops at Y 0: steel rails on brown sleepers, rustier
// under the later locomotives (they waited longer). Budget: 400 triangles.
engine::GameObject* BuildRails(engine::Scene& s, int quest) {
    static std::map<int, std::shared_ptr<engine::Mesh>> meshes;
    auto& mesh = meshes[quest];
    if (!mesh) {
        MeshBuilder mb;
        mb.SetColor(quest <= 3 ? Color::Hex(0x5E3B1E) : Color::Hex(0x4E3826));
        mb.BoxesAlongLine(Vector3(-13, -0.55f, 0), Vector3(13, -0.55f, 0), 2, Vector3(1, 0.5f, 5));
        for (float z : {-1.5f, 1.5f}) {
            mb.SetColor(Color::Hex(0x50555C));
            mb.Box(Vector3(0, -0.15f, z), Vector3(26, 0.3f, 0.3f));
            mb.SetColor(Color::Hex(0x9AA1A8));
            mb.Box(Vector3(0, -0.02f, z), Vector3(26, 0.06f, 0.32f));
        }
        // Ballast under it all.
        mb.SetColor(Color::Hex(0x7D766C));
        mb.Box(Vector3(0, -0.9f, 0), Vector3(27, 0.3f, 6.4f));
        mesh = mb.Build();
    }
    engine::GameObject* root = s.CreateObject("Quest" + std::to_string(quest) + "Rails");
    root->AddComponent<engine::MeshRenderer>(mesh, RoomMaterial());
    return root;
}

// The junk that fills the workshop before the first locomotive comes in: broken crates, a heap
// of scrap, old wheels and sacks, across the track's place. Budget: 600 triangles.
engine::GameObject* BuildTrash(engine::Scene& s) {
    static std::shared_ptr<engine::Mesh> mesh;
    if (!mesh) {
        MeshBuilder mb;
        const Color crate = Color::Hex(0x7A5634), scrap = Color::Hex(0x5B4A3E),
                    rust = Color::Hex(0x8A4B2A), sack = Color::Hex(0xA8916A);
        Box(mb, crate, Vector3(-5, -0.3f, 0.5f), Vector3(1.6f, 1.4f, 1.6f), Euler(0, 20, 0));
        Box(mb, crate, Vector3(-4.6f, 1.0f, 0.7f), Vector3(1.1f, 1.0f, 1.1f), Euler(0, -15, 8));
        Box(mb, crate, Vector3(3.8f, -0.4f, -1.2f), Vector3(1.4f, 1.2f, 1.4f), Euler(0, 40, 0));
        Box(mb, scrap, Vector3(0, -0.6f, 0), Vector3(4.5f, 0.9f, 3.2f), Euler(0, 10, 0));
        Box(mb, rust, Vector3(-0.8f, 0.1f, 0.4f), Vector3(3.2f, 0.25f, 0.3f), Euler(0, 30, 12));
        Box(mb, rust, Vector3(0.9f, 0.2f, -0.5f), Vector3(2.6f, 0.2f, 0.25f), Euler(0, -25, -10));
        CylZ(mb, rust, 1.8f, 0.2f, 1.4f, 0.9f, 0.25f, 12);
        CylZ(mb, rust, -2.4f, 0.0f, -1.5f, 0.7f, 0.22f, 12);
        Ball(mb, sack, Vector3(5.2f, -0.4f, 1.2f), 0.8f);
        Ball(mb, sack, Vector3(2.6f, -0.5f, 2.0f), 0.7f);
        CylY(mb, Color::Hex(0x4A4038), Vector3(-2.8f, -1.0f, 1.6f), 0.5f, 1.3f, 10);
        mesh = mb.Build();
    }
    engine::GameObject* root = s.CreateObject("Trash");
    root->AddComponent<engine::MeshRenderer>(mesh, RoomMaterial());
    return root;
}

}  // namespace

void RegisterHangarPrefabs() {
    engine::Resources::RegisterPrefab(kWorkshopPrefab, BuildWorkshop);
    engine::Resources::RegisterPrefab(kTrashPrefab, BuildTrash);
    for (int q = 2; q <= 5; ++q) {
        const std::string n = "questModels/Quest" + std::to_string(q);
        engine::Resources::RegisterPrefab(n,
                                          [q](engine::Scene& s) { return BuildQuestModel(s, q); });
        engine::Resources::RegisterPrefab(n + "Rails",
                                          [q](engine::Scene& s) { return BuildRails(s, q); });
    }
}

}  // namespace game
