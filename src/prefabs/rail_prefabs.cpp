#include "prefabs/rail_prefabs.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/resources.h"
#include "prefabs/svetofor_prefab.h"
#include "track/drag2.h"
#include "track/rail.h"
#include "track/switch_arrow.h"

namespace game {

using engine::Color;
using engine::MeshBuilder;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kRadius = 20;  // quarter arc and straight length
constexpr float kQuarterSweep = 90;
// 9 degrees: the chord strays 0.06 from the arc, half a pixel at 1920 x 1080.
constexpr int kArcSegments = 10;
constexpr float kGauge = 3;
constexpr float kBedTop = 0.3f;
constexpr float kSleeperTop = 0.8f;
constexpr float kRailTop = 1.3f;
constexpr float kArrowHeight = 1.6f;  // just above the rails
constexpr float kArrowAlong = 10;     // from the joint: far enough for two branches to part

const Color kBallast = Color::Hex(0x9C8E78);
const Color kSleeper = Color::Hex(0x6B4A2E);
const Color kSteel = Color::Hex(0x4C535C);
const Color kSteelTop = Color::Hex(0x8A929C);
const Color kBridgeSteel = Color::Hex(0x8A4A32);
const Color kBridgeDark = Color::Hex(0x5E3424);
const Color kStone = Color::Hex(0x8C8A86);

constexpr const char* kGroundMaterial = "Materials/MainMaterialGround";
constexpr const char* kBridgeMaterial = "Materials/MaterialMainLightMetal";
constexpr const char* kPartsMaterial = "Materials/TrackParts";
constexpr const char* kArrowLocked = "Materials/RailwayArrowMaterialLocked";
constexpr const char* kArrowUnlocked = "Materials/RailwayArrowMaterialUnlocked";
constexpr const char* kGroundLocked = "Materials/MainMaterialGroundDestroyLocked";
constexpr const char* kGroundUnlocked = "Materials/MainMaterialGroundDestroyUnlocked";
constexpr const char* kBridgeLocked = "Materials/MainMaterialBridgeLocked";
constexpr const char* kBridgeUnlocked = "Materials/MainMaterialBridgeUnlocked";
// The removal looks tint the bodies' own colours: a piece that cannot go now turns a dull red,
// the one ready to go lights up warm and bright.
constexpr Color kLockedTint(1.0f, 0.42f, 0.4f);
constexpr Color kUnlockedTint(1.55f, 1.4f, 0.7f);

// The centre line of a piece in its own frame: position p from the beg point.
struct Path {
    bool quarter;
    float length() const { return quarter ? kRadius * 3.1415927f * 0.5f : kRadius; }
    float Bearing(float p) const { return 180.0f + p * 180.0f / (kRadius * 3.1415927f); }
    Vector3 Point(float p, float y) const {
        if (!quarter) return {0, y, -p};
        Vector3 v = MeshBuilder::ArcPoint(Vector3(0, y, 0), kRadius, Bearing(p));
        return v;
    }
    // Unit direction of growing position.
    Vector3 Tangent(float p) const {
        return quarter ? MeshBuilder::ArcTangent(Bearing(p)) : Vector3(0, 0, -1);
    }
};

// A cross-section swept along the whole piece; x is the offset to the outside of the curve
// (to the right of travel on a straight piece, which is the same side).
// closed: the profile is a closed outline and the ends are capped; open: only the faces along
// it (counter-clockwise faces outwards), for shapes whose underside nobody sees.
void Sweep(MeshBuilder& mb, const Path& path, const std::vector<Vector2>& profile,
           bool closed = true) {
    if (path.quarter) {
        mb.ExtrudeAlongArc(profile, Vector3(0), kRadius, 180, kQuarterSweep, kArcSegments, closed,
                           closed);
    } else {
        mb.ExtrudeAlongLine(profile, Vector3(0), Vector3(0, 0, -kRadius), closed, closed);
    }
}

std::vector<Vector2> Rect(float x0, float x1, float y0, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Boxes spaced along the piece at a sideways offset (sleepers at 0, posts at the edges).
void Along(MeshBuilder& mb, const Path& path, float offset, float y, float spacing,
           const Vector3& size) {
    if (path.quarter) {
        mb.BoxesAlongArc(Vector3(0, y, 0), kRadius + offset, 180, kQuarterSweep, spacing, size);
    } else {
        mb.BoxesAlongLine(Vector3(offset, y, 0), Vector3(offset, y, -kRadius), spacing, size);
    }
}

void AddTrack(MeshBuilder& mb, const Path& path) {
    mb.SetColor(kSleeper);
    Along(mb, path, 0, (kBedTop + kSleeperTop) * 0.5f, 2, Vector3(5, kSleeperTop - kBedTop, 1));
    // The rails: the web's two sides under a head; what lies on the sleepers is never seen.
    for (float side : {-kGauge * 0.5f, kGauge * 0.5f}) {
        const float x0 = side - 0.22f, x1 = side + 0.22f, y0 = kSleeperTop, y1 = kRailTop - 0.12f;
        mb.SetColor(kSteel);
        Sweep(mb, path, {{x1, y0}, {x1, y1}}, false);
        Sweep(mb, path, {{x0, y1}, {x0, y0}}, false);
        const float h0 = side - 0.2f, h1 = side + 0.2f;
        mb.SetColor(kSteelTop);
        Sweep(mb, path, {{h1, y1}, {h1, kRailTop}, {h0, kRailTop}, {h0, y1}}, false);
    }
}

std::shared_ptr<engine::Mesh> BuildBodyMesh(bool quarter, bool bridge) {
    const Path path{quarter};
    MeshBuilder mb;
    // Rails and sleepers come first in the mesh, so that the bed under them is hidden by the
    // depth test before it is shaded, not painted over.
    AddTrack(mb, path);
    if (!bridge) {
        mb.SetColor(kBallast);
        Sweep(mb, path, {{3.6f, 0}, {3.1f, kBedTop}, {-3.1f, kBedTop}, {-3.6f, 0}}, false);
    } else {
        // Deck, plate girders, handrail on posts, and stone piers down into the water.
        mb.SetColor(kBridgeDark);
        Sweep(mb, path, Rect(-3.9f, 3.9f, -0.5f, kBedTop));
        mb.SetColor(kBridgeSteel);
        for (float s : {-1.0f, 1.0f}) {
            Sweep(mb, path, Rect(s * 3.4f - 0.25f, s * 3.4f + 0.25f, kBedTop, 1.4f));
            Along(mb, path, s * 3.4f, 1.95f, 2.5f, Vector3(0.25f, 1.1f, 0.25f));
            Sweep(mb, path, Rect(s * 3.4f - 0.15f, s * 3.4f + 0.15f, 2.4f, 2.65f));
        }
        mb.SetColor(kStone);
        const float len = path.length();
        for (float p : {1.2f, len * 0.5f, len - 1.2f}) {
            const Vector3 c = path.Point(p, -2.6f);
            const Vector3 t = path.Tangent(p);
            mb.Box(c, Vector3(6.5f, 4.2f, 1.6f), engine::LookRotation(t));
        }
    }
    return mb.Build();
}

// What a piece on the ground casts: the rails, the sleepers, and the bed's two slopes and two
// ends. The bed's top is left out: whatever its shadow would fall on lies under the bed (the
// slopes and ends bound the shadow on the ground around it), and drawing the wide top into the
// shadow map every frame is most of the track's share of that pass.
std::shared_ptr<engine::Mesh> BuildBodyShadowMesh(bool quarter) {
    const Path path{quarter};
    MeshBuilder mb;
    AddTrack(mb, path);
    Sweep(mb, path, {{3.6f, 0}, {3.1f, kBedTop}}, false);
    Sweep(mb, path, {{-3.1f, kBedTop}, {-3.6f, 0}}, false);
    for (float p : {0.0f, path.length()}) {
        const Vector3 side = glm::cross(path.Tangent(p), Vector3(0, 1, 0));
        const Vector3 low = path.Point(p, 0), high = path.Point(p, kBedTop);
        mb.Quad(low + side * 3.6f, high + side * 3.1f, high - side * 3.1f, low - side * 3.6f);
    }
    return mb.Build();
}

// Flat convex polygon (x, z) raised from y0 to y1, faces outward.
void Prism(MeshBuilder& mb, const std::vector<Vector2>& poly, float y0, float y1) {
    Vector2 c(0);
    for (const Vector2& p : poly)
        c += p;
    c /= static_cast<float>(poly.size());
    auto facing = [&mb](Vector3 a, Vector3 b, Vector3 cc, const Vector3& out) {
        if (glm::dot(glm::cross(b - a, cc - a), out) < 0) std::swap(b, cc);
        mb.Triangle(a, b, cc);
    };
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector2 a = poly[i], b = poly[(i + 1) % n];
        facing({c.x, y1, c.y}, {a.x, y1, a.y}, {b.x, y1, b.y}, {0, 1, 0});
        facing({c.x, y0, c.y}, {a.x, y0, a.y}, {b.x, y0, b.y}, {0, -1, 0});
        Vector2 mid = (a + b) * 0.5f - c;
        const Vector3 out(mid.x, 0, mid.y);
        facing({a.x, y0, a.y}, {b.x, y0, b.y}, {b.x, y1, b.y}, out);
        facing({a.x, y0, a.y}, {b.x, y1, b.y}, {a.x, y1, a.y}, out);
    }
}

// An arrow 4.4 long pointing along +Z, lying flat.
std::shared_ptr<engine::Mesh> BuildArrowMesh() {
    MeshBuilder mb;
    mb.SetColor(Color::White());
    Prism(mb, {{-1.5f, 0.4f}, {0, 2.4f}, {1.5f, 0.4f}}, 0, 0.35f);
    Prism(mb, {{-0.5f, -2.0f}, {0.5f, -2.0f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}, 0, 0.35f);
    return mb.Build();
}

// A buffer stop facing +Z (towards the open end): posts, a striped beam, a block on the rails.
std::shared_ptr<engine::Mesh> BuildBufferStopMesh() {
    MeshBuilder mb;
    mb.SetColor(Color::Hex(0x3A3A3A));
    for (float s : {-1.0f, 1.0f}) {
        mb.Box(Vector3(s * kGauge * 0.5f, 1.3f, -0.3f), Vector3(0.35f, 1.9f, 0.35f));
        mb.Box(Vector3(s * kGauge * 0.5f, 1.0f, -1.1f), Vector3(0.25f, 0.25f, 1.8f),
               engine::Euler(-35, 0, 0));
    }
    mb.SetColor(Color::Hex(0xC8322A));
    mb.Box(Vector3(0, 2.25f, 0), Vector3(4.4f, 0.8f, 0.5f));
    mb.SetColor(Color::Hex(0xF2F2F2));
    for (float x : {-1.4f, 0.0f, 1.4f})
        mb.Box(Vector3(x, 2.25f, 0.27f), Vector3(0.5f, 0.82f, 0.05f));
    return mb.Build();
}

// A round red badge with a white cross, floating over the piece in the removal mode.
std::shared_ptr<engine::Mesh> BuildCatcherMesh() {
    MeshBuilder mb;
    mb.SetColor(Color::Hex(0xD7263D));
    mb.Cylinder(Vector3(0, 0, 0), 2.2f, 0.4f, 12);
    mb.SetColor(Color::White());
    mb.Box(Vector3(0, 0.45f, 0), Vector3(2.8f, 0.12f, 0.6f), engine::Euler(0, 45, 0));
    mb.Box(Vector3(0, 0.45f, 0), Vector3(2.8f, 0.12f, 0.6f), engine::Euler(0, -45, 0));
    return mb.Build();
}

struct Meshes {
    std::shared_ptr<engine::Mesh> body[2][2];     // [quarter][bridge]
    std::shared_ptr<engine::Mesh> bodyShadow[2];  // [quarter], pieces on the ground
    std::shared_ptr<engine::Mesh> arrow, bufferStop, catcher;
};

// Shared by every piece of a kind; built on first use.
Meshes& SharedMeshes() {
    static Meshes m;
    if (!m.arrow) {
        for (int q = 0; q < 2; ++q) {
            for (int b = 0; b < 2; ++b)
                m.body[q][b] = BuildBodyMesh(q == 1, b == 1);
            m.bodyShadow[q] = BuildBodyShadowMesh(q == 1);
        }
        m.arrow = BuildArrowMesh();
        m.bufferStop = BuildBufferStopMesh();
        m.catcher = BuildCatcherMesh();
    }
    return m;
}

std::shared_ptr<engine::Material> Mat(const char* path) {
    return engine::Resources::Load<engine::Material>(path);
}

engine::GameObject* Child(engine::Scene& s, engine::GameObject* parent, const char* name,
                          const Vector3& pos, const engine::Quaternion& rot) {
    engine::GameObject* g = s.CreateObject(name, parent->transform());
    g->transform()->SetLocalPosition(pos);
    g->transform()->SetLocalRotation(rot);
    return g;
}

template <class SwitchSide>
void AddArrow(engine::Scene& s, engine::GameObject* root, Rail* rail, const Path& path, bool beg) {
    // The arrow points away from its joint along the piece.
    const float p = beg ? kArrowAlong : path.length() - kArrowAlong;
    const Vector3 dir = path.Tangent(p) * (beg ? 1.0f : -1.0f);
    engine::GameObject* g = Child(s, root, beg ? "loftBeg" : "loftEnd", path.Point(p, kArrowHeight),
                                  engine::LookRotation(dir));
    g->tag = "Switch";
    auto* r = g->AddComponent<engine::MeshRenderer>(SharedMeshes().arrow, Mat(kArrowUnlocked));
    r->SetEnabled(false);
    auto* c = g->AddComponent<engine::SphereCollider>();
    c->radius = 3.2f;
    c->SetEnabled(false);
    g->AddComponent<SwitchSide>();
    (beg ? rail->rendererBegSwitch : rail->rendererEndSwitch) = r;
    (beg ? rail->colliderBegSwitch : rail->colliderEndSwitch) = c;
}

void AddBufferStop(engine::Scene& s, engine::GameObject* root, Rail* rail, const Path& path,
                   bool beg) {
    const float p = beg ? 0.8f : path.length() - 0.8f;
    // Faces the open end.
    const Vector3 out = path.Tangent(p) * (beg ? -1.0f : 1.0f);
    engine::GameObject* g =
        Child(s, root, beg ? "breakBeg" : "breakEnd", path.Point(p, 0), engine::LookRotation(out));
    g->AddComponent<engine::MeshRenderer>(SharedMeshes().bufferStop, Mat(kPartsMaterial));
    (beg ? rail->breakBeg : rail->breakEnd) = g;
}

engine::GameObject* BuildPiece(engine::Scene& s, bool quarter, bool bridge) {
    const Path path{quarter};
    engine::GameObject* root = s.CreateObject(RailPrefabName(quarter, bridge));
    root->tag = "Rail";
    Rail* rail = root->AddComponent<Rail>();
    rail->b_isQuarter = quarter;
    rail->railType = bridge ? 2 : 1;
    rail->bBridge = bridge;
    if (quarter) rail->prefabSvetofor = engine::Resources::LoadPrefab(kSvetoforPrefab);

    engine::GameObject* body = Child(s, root, "body", Vector3(0), {1, 0, 0, 0});
    rail->rndrForSelecting = body->AddComponent<engine::MeshRenderer>(
        SharedMeshes().body[quarter][bridge],
        Mat(bridge && !quarter ? kBridgeMaterial : kGroundMaterial));
    // A bridge's deck throws its shadow on the water below: it casts whole.
    if (!bridge) rail->rndrForSelecting->shadowMesh = SharedMeshes().bodyShadow[quarter];

    AddArrow<SwitchBeg>(s, root, rail, path, true);
    AddArrow<SwitchEnd>(s, root, rail, path, false);
    AddBufferStop(s, root, rail, path, true);
    AddBufferStop(s, root, rail, path, false);

    const float mid = path.length() * 0.5f;
    engine::GameObject* catcher =
        Child(s, root, "RailCatcher", path.Point(mid, bridge ? 4.5f : 2.5f), {1, 0, 0, 0});
    catcher->tag = "RailCatcher";
    catcher->AddComponent<engine::MeshRenderer>(SharedMeshes().catcher, Mat(kPartsMaterial));
    catcher->AddComponent<engine::SphereCollider>()->radius = 5;
    catcher->SetActive(false);
    rail->railCatcher = catcher;
    return root;
}

void PutMaterial(const char* path, engine::Material::Kind kind, Color c) {
    engine::Resources::Put(path, std::make_shared<engine::Material>(kind, c, path));
}

}  // namespace

const char* RailPrefabName(bool isQuarter, bool isBridge) {
    if (isQuarter) return isBridge ? kRailQuarterBridgePrefab : kRailQuarterPrefab;
    return isBridge ? kRailStraightBridgePrefab : kRailStraightPrefab;
}

std::shared_ptr<engine::Mesh> RailBodyMesh(bool isQuarter, bool isBridge) {
    return SharedMeshes().body[isQuarter][isBridge];
}

void RegisterRailPrefabs() {
    using Kind = engine::Material::Kind;
    // The bodies carry their colours in the mesh; the removal tool swaps these for its looks.
    PutMaterial(kGroundMaterial, Kind::Lit, Color::White());
    PutMaterial(kBridgeMaterial, Kind::Lit, Color::White());
    PutMaterial(kPartsMaterial, Kind::Lit, Color::White());
    PutMaterial(kArrowUnlocked, Kind::Lit, Color::Hex(0xFFD23F));
    PutMaterial(kArrowLocked, Kind::Lit, Color::Hex(0xD7263D));
    PutMaterial(kGroundLocked, Kind::Lit, kLockedTint);
    PutMaterial(kGroundUnlocked, Kind::Lit, kUnlockedTint);
    PutMaterial(kBridgeLocked, Kind::Lit, kLockedTint);
    PutMaterial(kBridgeUnlocked, Kind::Lit, kUnlockedTint);
    RegisterSvetoforPrefab();
    for (bool quarter : {true, false}) {
        for (bool bridge : {false, true}) {
            engine::Resources::RegisterPrefab(
                RailPrefabName(quarter, bridge),
                [quarter, bridge](engine::Scene& s) { return BuildPiece(s, quarter, bridge); });
        }
    }
}

Rail* InstantiateRail(engine::Scene& scene, int32_t ceilx, int32_t ceilz, int32_t rotation,
                      bool isQuarter, ListOfRails::TypeOfRails type, float y,
                      engine::Transform* parent) {
    const bool bridge = type == ListOfRails::TypeOfRails::bridge;
    engine::Prefab prefab = engine::Resources::LoadPrefab(RailPrefabName(isQuarter, bridge));
    const Vector3 pos(Drag2::GetXFromCeilNum(ceilx), y, Drag2::GetZFromCeilNum(ceilz));
    engine::GameObject* g =
        scene.Instantiate(prefab, pos, engine::Euler(0, static_cast<float>(rotation), 0), parent);
    Rail* rail = g ? g->GetComponent<Rail>() : nullptr;
    if (rail) rail->SetPosition(ceilx, ceilz, rotation);
    return rail;
}

Rail* PlaceRail(engine::Scene& scene, int32_t ceilx, int32_t ceilz, int32_t rotation,
                bool isQuarter, ListOfRails::TypeOfRails type, engine::Transform* parent) {
    ListOfRails* reg = ListOfRails::GetInstance();
    IRailForBuild* nb = nullptr;
    IRailForBuild* ne = nullptr;
    int32_t tb = 0, te = 0;
    reg->GetNeighbours(ceilx, ceilz, rotation, isQuarter, nb, tb, ne, te);
    Rail* rail =
        InstantiateRail(scene, ceilx, ceilz, rotation, isQuarter, type, 0.08890057f, parent);
    if (!rail) return nullptr;
    if (!reg->AppendRail(rail, ceilx, ceilz, rotation, isQuarter, nb, tb, ne, te)) {
        scene.Destroy(rail->gameObject());
        return nullptr;
    }
    rail->Optimize();
    return rail;
}

}  // namespace game
