#include "prefabs/station_prefabs.h"

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/font.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/resources/resources.h"
#include "level/dial_mask.h"
#include "level/station.h"

namespace game {

using engine::Color;
using engine::MeshBuilder;
using engine::Vector2;
using engine::Vector3;

namespace {

// The six city colours: apart in lightness as well as hue.
struct CityColor {
    const char* name;
    unsigned rgb;
};
constexpr std::array<CityColor, 6> kCityColors = {{
    {"Red", 0xD7263D},
    {"Yellow", 0xF2C14E},
    {"Green", 0x1B9E77},
    {"Blue", 0x2B59C3},
    {"Brown", 0x8C5A2B},
    {"Gray", 0xA0A7B0},
}};

constexpr const char* kPartsMaterial = "Materials/StationParts";
constexpr const char* kBadgeMaterial = "Materials/StationBadge";
constexpr const char* kDialMaterial = "Materials/StationDial";

const Color kStone = Color::Hex(0x8C8A86);
const Color kRoof = Color::Hex(0x4A4F5A);
const Color kRoofDark = Color::Hex(0x383C45);
const Color kTrim = Color::Hex(0xF3EEE2);
const Color kWood = Color::Hex(0x6B4A2E);
const Color kGlass = Color::Hex(0xF6E7B0);
const Color kBadgeDark = Color::Hex(0x26303B);
const Color kDialFace = Color::Hex(0x3A4654);
const Color kDialRun = Color::Hex(0xF7E3A3);
const Color kFineRed = Color::Hex(0xFF3B30);

// The ground under the house lies 2.2 below its root (the root stands at the station height).
constexpr float kGround = -2.2f;
// The badges face the level camera: pitched down 20.5 degrees, looking along +X.
const engine::Quaternion kFacingCamera = engine::Euler(20.5f, 90, 0);
constexpr float kRoofBadgeRadius = 1.8f;
// Height of the waiting badge and the countdown dial above the root.
constexpr float kBadgeHeight = 12;
constexpr float kDialRadius = 3.0f;

Vector3 G(float x, float y, float z) {
    return Vector3(x, kGround + y, z);
}

// ---- the three buildings, built facing -X (the level camera's side) ----

// A pitched roof whose ridge runs along Z, eaves at height y, width across X.
void PitchedRoof(MeshBuilder& mb, float y, float width, float length, float rise, float x = 0) {
    const std::vector<Vector2> tri = {{-width * 0.5f, 0}, {0, rise}, {width * 0.5f, 0}};
    mb.ExtrudeAlongLine(tri, G(x, y, -length * 0.5f), G(x, y, length * 0.5f), true, true);
}

// The roof badge that carries the colour symbol, round and standing on the roof facing the
// camera; part of the coloured mesh.
void RoofBadgeDisc(MeshBuilder& mb, const Vector3& at) {
    mb.SetTransform(glm::translate(engine::Matrix4(1.0f), at) * glm::mat4_cast(kFacingCamera) *
                    glm::rotate(engine::Matrix4(1.0f), glm::radians(-90.0f), Vector3(1, 0, 0)));
    mb.Cylinder(Vector3(0), kRoofBadgeRadius, 0.3f, 16);
    mb.ResetTransform();
}

struct HouseMeshes {
    std::shared_ptr<engine::Mesh> color, parts;
    Vector3 badge;  // where the roof badge stands
};

void Windows(MeshBuilder& mb, float x, float y, std::initializer_list<float> zs, float w = 1.6f,
             float h = 1.8f) {
    for (float z : zs) {
        mb.SetColor(kTrim);
        mb.Box(G(x - 0.05f, y, z), Vector3(0.2f, h + 0.4f, w + 0.4f));
        mb.SetColor(kGlass);
        mb.Box(G(x - 0.15f, y, z), Vector3(0.2f, h, w));
    }
}

// A country halt: one storey, pitched roof, chimney.
HouseMeshes BuildHalt() {
    HouseMeshes m;
    MeshBuilder c;
    c.SetColor(Color::White());
    c.Box(G(0, 2.9f, 0), Vector3(7.6f, 4.6f, 10.0f));
    m.badge = G(-2.0f, 8.6f, 0);
    RoofBadgeDisc(c, m.badge);
    m.color = c.Build();

    MeshBuilder p;
    p.SetColor(kStone);
    p.Box(G(0, 0.3f, 0), Vector3(8.4f, 0.6f, 10.8f));
    p.SetColor(kTrim);
    p.Box(G(0, 5.3f, 0), Vector3(7.9f, 0.3f, 10.3f));
    p.SetColor(kRoof);
    PitchedRoof(p, 5.45f, 9.0f, 11.2f, 2.6f);
    p.SetColor(kRoofDark);
    p.Box(G(1.6f, 7.3f, -3.2f), Vector3(1.2f, 2.6f, 1.2f));
    p.SetColor(kWood);
    p.Box(G(-3.85f, 1.9f, 0), Vector3(0.3f, 3.2f, 1.8f));
    Windows(p, -3.85f, 2.8f, {-3.2f, 3.2f});
    m.parts = p.Build();
    return m;
}

// A town station: a clock tower over a two-storey block.
HouseMeshes BuildTower() {
    HouseMeshes m;
    MeshBuilder c;
    c.SetColor(Color::White());
    c.Box(G(0, 2.4f, 1.4f), Vector3(7.6f, 3.8f, 7.2f));
    c.Box(G(0, 3.6f, -3.4f), Vector3(4.0f, 6.0f, 3.4f));
    m.badge = G(-2.3f, 9.6f, -3.4f);
    RoofBadgeDisc(c, m.badge);
    m.color = c.Build();

    MeshBuilder p;
    p.SetColor(kStone);
    p.Box(G(0, 0.3f, -0.2f), Vector3(8.4f, 0.6f, 10.6f));
    p.SetColor(kRoof);
    PitchedRoof(p, 4.3f, 8.6f, 7.8f, 2.0f);
    p.SetColor(kTrim);
    p.Box(G(0, 6.7f, -3.4f), Vector3(4.3f, 0.3f, 3.7f));
    p.SetColor(kRoofDark);
    p.Cone(G(0, 6.85f, -3.4f), 3.0f, 1.6f, 4);
    p.SetColor(kWood);
    p.Box(G(-3.85f, 1.8f, 1.4f), Vector3(0.3f, 3.0f, 1.8f));
    Windows(p, -3.85f, 2.6f, {-1.0f, 3.8f}, 1.4f, 1.6f);
    Windows(p, -2.05f, 4.9f, {-3.4f}, 1.4f, 1.4f);
    m.parts = p.Build();
    return m;
}

// A long goods depot: a tall coloured shed, a small awning over its door.
HouseMeshes BuildDepot() {
    HouseMeshes m;
    MeshBuilder c;
    c.SetColor(Color::White());
    c.Box(G(0.4f, 2.9f, 0), Vector3(6.8f, 4.6f, 10.4f));
    m.badge = G(-1.2f, 8.7f, 0);
    RoofBadgeDisc(c, m.badge);
    m.color = c.Build();

    MeshBuilder p;
    p.SetColor(kStone);
    p.Box(G(0, 0.3f, 0), Vector3(8.6f, 0.6f, 11.0f));
    p.SetColor(kTrim);
    p.Box(G(0.4f, 5.3f, 0), Vector3(7.1f, 0.3f, 10.7f));
    p.SetColor(kRoof);
    PitchedRoof(p, 5.45f, 7.8f, 11.2f, 2.0f, 0.4f);
    // A wide sliding door under a short awning, and a window each side.
    p.SetColor(kWood);
    p.Box(G(-3.05f, 1.9f, 0), Vector3(0.3f, 3.0f, 3.0f));
    p.SetColor(kTrim);
    p.Box(G(-3.2f, 2.0f, 0), Vector3(0.1f, 2.4f, 0.15f));
    p.SetColor(kRoofDark);
    p.Box(G(-3.6f, 3.7f, 0), Vector3(1.4f, 0.2f, 3.8f), engine::Euler(0, 0, 10));
    Windows(p, -3.05f, 3.0f, {-3.5f, 3.5f}, 1.4f, 1.4f);
    m.parts = p.Build();
    return m;
}

// ---- badges: flat shapes in the XY plane, facing -Z ----

void Disc(MeshBuilder& mb, Vector2 c, float r, float z, int segments = 24) {
    for (int i = 0; i < segments; ++i) {
        const float a0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(segments);
        mb.Triangle(Vector3(c.x, c.y, z),
                    Vector3(c.x + r * std::sin(a0), c.y + r * std::cos(a0), z),
                    Vector3(c.x + r * std::sin(a1), c.y + r * std::cos(a1), z));
    }
}
// A rectangle from (x0, y0) to (x1, y1).
void Rect(MeshBuilder& mb, float x0, float y0, float x1, float y1, float z) {
    mb.Quad(Vector3(x0, y1, z), Vector3(x1, y1, z), Vector3(x1, y0, z), Vector3(x0, y0, z));
}
// A rounded plate: a rectangle with half-disc ends.
void Pill(MeshBuilder& mb, float halfLength, float r, float z) {
    Rect(mb, -halfLength, -r, halfLength, r, z);
    Disc(mb, {-halfLength, 0}, r, z);
    Disc(mb, {halfLength, 0}, r, z);
}

// The colour symbols, about 1 across; white.
std::shared_ptr<engine::Mesh> BuildSymbol(int colour) {
    MeshBuilder mb;
    mb.SetColor(Color::White());
    const float z = 0;
    switch (colour) {
        case 1:  // circle
            Disc(mb, {0, 0}, 0.55f, z);
            break;
        case 2:  // triangle
            mb.Triangle(Vector3(0, 0.72f, z), Vector3(0.7f, -0.5f, z), Vector3(-0.7f, -0.5f, z));
            break;
        case 3:  // square
            Rect(mb, -0.55f, -0.55f, 0.55f, 0.55f, z);
            break;
        case 4:  // diamond
            mb.Quad(Vector3(0, 0.78f, z), Vector3(0.62f, 0, z), Vector3(0, -0.78f, z),
                    Vector3(-0.62f, 0, z));
            break;
        case 5:  // cross
            Rect(mb, -0.2f, -0.72f, 0.2f, 0.72f, z);
            Rect(mb, -0.72f, -0.2f, 0.72f, 0.2f, z);
            break;
        default: {  // star
            constexpr int kPoints = 5;
            for (int i = 0; i < kPoints * 2; ++i) {
                const float r0 = i % 2 == 0 ? 0.8f : 0.34f;
                const float r1 = i % 2 == 0 ? 0.34f : 0.8f;
                const float a0 = 6.2831853f * static_cast<float>(i) / (kPoints * 2);
                const float a1 = 6.2831853f * static_cast<float>(i + 1) / (kPoints * 2);
                mb.Triangle(Vector3(0, 0, z), Vector3(r0 * std::sin(a0), r0 * std::cos(a0), z),
                            Vector3(r1 * std::sin(a1), r1 * std::cos(a1), z));
            }
            break;
        }
    }
    return mb.Build();
}

// A small locomotive seen from the side, about 1 long, facing right: boiler, cab, chimney,
// wheels, times size. grow thickens it into an outline of the same shape.
std::shared_ptr<engine::Mesh> BuildParovoz(Color color, float grow, float size = 1) {
    MeshBuilder mb;
    mb.SetTransform(glm::scale(engine::Matrix4(1.0f), Vector3(size, size, 1)));
    mb.SetColor(color);
    const float g = grow;
    Rect(mb, -0.5f - g, -0.12f - g, 0.3f + g, 0.16f + g, 0);    // boiler
    Rect(mb, -0.5f - g, -0.12f - g, -0.18f + g, 0.36f + g, 0);  // cab
    Rect(mb, -0.56f - g, 0.34f - g, -0.12f + g, 0.42f + g, 0);  // cab roof
    Rect(mb, 0.14f - g, 0.16f - g, 0.24f + g, 0.34f + g, 0);    // chimney
    Rect(mb, 0.3f - g, -0.2f - g, 0.5f + g, -0.06f + g, 0);     // buffer beam
    for (float x : {-0.32f, 0.0f, 0.26f})
        Disc(mb, {x, -0.22f}, 0.12f + g, 0, 12);
    return mb.Build();
}

struct BadgeMeshes {
    std::array<std::shared_ptr<engine::Mesh>, 6> symbols;
    std::shared_ptr<engine::Mesh> bisyPlate, bisyIcon, dialBack, darkParovoz, lightParovoz;
};

BadgeMeshes& Badges() {
    static BadgeMeshes b;
    if (!b.bisyPlate) {
        for (int i = 0; i < 6; ++i)
            b.symbols[static_cast<size_t>(i)] = BuildSymbol(i + 1);
        MeshBuilder plate;
        plate.SetColor(kBadgeDark);
        Pill(plate, 2.8f, 2.0f, 0);
        b.bisyPlate = plate.Build();
        b.bisyIcon = BuildParovoz(Color::White(), 0);
        MeshBuilder back;
        back.SetColor(kDialFace);
        Disc(back, {0, 0}, kDialRadius + 0.5f, 0, 40);
        back.SetColor(Color::White());
        // Four ticks at the quarters, outside the running face.
        const float r0 = kDialRadius + 0.1f, r1 = kDialRadius + 0.5f;
        Rect(back, -0.15f, r0, 0.15f, r1, -0.02f);
        Rect(back, r0, -0.15f, r1, 0.15f, -0.02f);
        Rect(back, -0.15f, -r1, 0.15f, -r0, -0.02f);
        Rect(back, -r1, -0.15f, -r0, 0.15f, -0.02f);
        b.dialBack = back.Build();
        // Pulsing between scales 5 and 7, they stay about the dial's size.
        b.darkParovoz = BuildParovoz(kBadgeDark, 0.07f, 0.75f);
        b.lightParovoz = BuildParovoz(Color::White(), 0, 0.75f);
    }
    return b;
}

std::shared_ptr<engine::Material> Mat(const char* path) {
    return engine::Resources::Load<engine::Material>(path);
}

engine::GameObject* Child(engine::Scene& s, engine::GameObject* parent, const char* name,
                          const Vector3& pos, const engine::Quaternion& rot = {1, 0, 0, 0}) {
    engine::GameObject* g = s.CreateObject(name, parent->transform());
    g->transform()->SetLocalPosition(pos);
    g->transform()->SetLocalRotation(rot);
    return g;
}

engine::GameObject* Flat(engine::Scene& s, engine::GameObject* parent, const char* name,
                         const Vector3& pos, std::shared_ptr<engine::Mesh> mesh) {
    engine::GameObject* g = Child(s, parent, name, pos);
    auto* r = g->AddComponent<engine::MeshRenderer>(std::move(mesh), Mat(kBadgeMaterial));
    r->castShadows = false;
    return g;
}

engine::TextMesh* Text(engine::GameObject* g, float size, Color color) {
    auto* t = g->AddComponent<engine::TextMesh>();
    t->font = engine::Font::Default(true);
    t->fontSize = 64;
    t->characterSize = size;
    t->color = color;
    return t;
}

engine::GameObject* BuildHouse(engine::Scene& s, int index) {
    static std::array<HouseMeshes, kStationHouseCount> houses = {BuildHalt(), BuildTower(),
                                                                 BuildDepot()};
    const HouseMeshes& hm = houses[static_cast<size_t>(index)];
    BadgeMeshes& bm = Badges();

    engine::GameObject* root = s.CreateObject(StationHousePrefabName(index));
    // The tutorials point at the houses by this tag.
    root->tag = "StationBuild";
    Station* st = root->AddComponent<Station>();

    engine::GameObject* body = Child(s, root, "Body", Vector3(0));
    body->AddComponent<engine::MeshRenderer>(hm.parts, Mat(kPartsMaterial));
    engine::GameObject* color = Child(s, body, "Color", Vector3(0));
    // Until the city paints it: the first colour, so a stray house never shows magenta.
    st->coloringRenderer = color->AddComponent<engine::MeshRenderer>(
        hm.color, Mat(CityWallMaterialPath(ColorOfTrain::Red).c_str()));

    // The colour symbols stand just in front of the roof badge.
    engine::GameObject* roof = Child(s, root, "Roof", hm.badge, kFacingCamera);
    for (int i = 0; i < 6; ++i) {
        const std::string name = "Symbol" + std::to_string(i + 1);
        engine::GameObject* g =
            Flat(s, roof, name.c_str(), Vector3(0, 0, -0.45f), bm.symbols[static_cast<size_t>(i)]);
        g->transform()->SetLocalScale(Vector3(2.2f, 2.2f, 1));
        g->SetActive(false);
    }

    // Waiting badge: a dark plate with a locomotive and "x1"; its parts move as one.
    engine::GameObject* bisy = Child(s, root, "Bisy", Vector3(0, kBadgeHeight, 0), kFacingCamera);
    const Vector3 bisyAt(0);
    Flat(s, bisy, "Plate", bisyAt + Vector3(0, 0, 0.05f), bm.bisyPlate);
    Flat(s, bisy, "Icon", bisyAt + Vector3(-2.2f, 0, 0), bm.bisyIcon)
        ->transform()
        ->SetLocalScale(Vector3(4.0f, 4.0f, 1));
    engine::GameObject* count = Child(s, bisy, "Count", bisyAt + Vector3(1.7f, 0, -0.05f));
    st->textCount = Text(count, 3.2f, Color::White());
    st->textCount->text = "x0";
    st->objectBisy = bisy;
    bisy->SetActive(false);

    // Countdown badge: the dial runs behind two pulsing locomotives.
    engine::GameObject* time = Child(s, root, "Time", Vector3(0, kBadgeHeight, 0), kFacingCamera);
    Flat(s, time, "DialBack", Vector3(0, 0, 0.1f), bm.dialBack);
    engine::GameObject* dial = Child(s, time, "Dial", Vector3(0, 0, 0.05f));
    auto* dialRenderer = dial->AddComponent<engine::MeshRenderer>(nullptr, Mat(kDialMaterial));
    dialRenderer->castShadows = false;
    auto* mask = dial->AddComponent<DialMask>();
    mask->radius = kDialRadius;
    st->timeMask = mask;
    engine::GameObject* dark = Flat(s, time, "DarkParovoz", Vector3(0, 0, -0.05f), bm.darkParovoz);
    engine::GameObject* light =
        Flat(s, time, "LightParovoz", Vector3(0, 0, -0.1f), bm.lightParovoz);
    st->darkTimeParovoz = dark;
    st->lightTimeParovoz = light;
    st->SetTimeParovozScale(5);
    st->objectTime = time;
    time->SetActive(false);

    // The fine floats up and inwards from just above the waiting badge, clear of it.
    engine::GameObject* fine =
        Child(s, root, "MinusMoney", Vector3(0, kBadgeHeight + 4.2f, 0), kFacingCamera);
    st->textMinusMoney = Text(fine, 3.6f, kFineRed);
    fine->SetActive(false);
    return root;
}

void PutMaterial(const std::string& path, engine::Material::Kind kind, Color c) {
    engine::Resources::Put(path, std::make_shared<engine::Material>(kind, c, path));
}

}  // namespace

std::string StationHousePrefabName(int index) {
    return "House" + std::to_string(index);
}

std::string CityWallMaterialPath(ColorOfTrain c) {
    const int i = static_cast<int>(c);
    if (i < 1 || i > 6) return {};
    return std::string("Materials/") + kCityColors[static_cast<size_t>(i - 1)].name + "Wall";
}

void RegisterStationPrefabs() {
    using Kind = engine::Material::Kind;
    for (int i = 1; i <= 6; ++i) {
        const std::string path = CityWallMaterialPath(static_cast<ColorOfTrain>(i));
        auto m = std::make_shared<engine::Material>(
            Kind::Lit, Color::Hex(kCityColors[static_cast<size_t>(i - 1)].rgb), path);
        engine::Resources::Put(path, m);
        engine::Resources::Put("Materials/" + std::to_string(i) + "Wall", m);
    }
    PutMaterial(kPartsMaterial, Kind::Lit, Color::White());
    auto badge = std::make_shared<engine::Material>(Kind::Unlit, Color::White(), kBadgeMaterial);
    badge->doubleSided = true;
    engine::Resources::Put(kBadgeMaterial, badge);
    auto dial = std::make_shared<engine::Material>(Kind::Unlit, kDialRun, kDialMaterial);
    dial->doubleSided = true;
    engine::Resources::Put(kDialMaterial, dial);
    for (int i = 0; i < kStationHouseCount; ++i)
        engine::Resources::RegisterPrefab(StationHousePrefabName(i),
                                          [i](engine::Scene& s) { return BuildHouse(s, i); });
}

}  // namespace game
