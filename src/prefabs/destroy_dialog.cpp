/*
 * Builds the removal sign out of flat meshes made in code. BuildDestroyDialog creates the root,
 * hangs the plate and two buttons under it, gives each button a mark as a child, and returns the
 * root with the two renderers whose colour changes later. Depth orders the layers: smaller z is
 * nearer the player, so the buttons stand before the plate and the marks before the buttons.
 */
#include "prefabs/destroy_dialog.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"

namespace game {

namespace {

using engine::Color;
using engine::MeshBuilder;
using engine::Vector3;

// The centres are 2 * 3.4 = 6.8 apart and the two radii add up to 5.6, which leaves a gap of 1.2,
// so the tap spheres do not overlap.
constexpr float kButtonRadius = 2.8f;
constexpr float kButtonApart = 3.4f;  // each button's centre from the sign's middle
const Color kPlate = Color::Hex(0xFFF8E6);
const Color kOk = Color::Hex(0x1B9E77);
const Color kCancel = Color::Hex(0xE9DAB8);
const Color kInk = Color::Hex(0x3A2A1A);

// Flat shapes in the XY plane, a little thick so that they read from any side.
void FlatDisc(MeshBuilder& mb, float r, float z) {
    // The cylinder stands along Y, so it is turned to face along Z first and moved to depth z
    // afterwards. Starting it at -0.1 with a height of 0.2 centres its thickness on z.
    mb.SetTransform(glm::translate(engine::Matrix4(1.0f), Vector3(0, 0, z)) *
                    glm::rotate(engine::Matrix4(1.0f), glm::radians(-90.0f), Vector3(1, 0, 0)));
    mb.Cylinder(Vector3(0, -0.1f, 0), r, 0.2f, 20);
    mb.ResetTransform();
}
void Bar(MeshBuilder& mb, float x, float y, float length, float roll, float z) {
    mb.Box(Vector3(x, y, z), Vector3(length, 0.55f, 0.2f), engine::Euler(0, 0, roll));
}

std::shared_ptr<engine::Mesh> DiscMesh(Color c, float r) {
    MeshBuilder mb;
    mb.SetColor(c);
    FlatDisc(mb, r, 0);
    return mb.Build();
}

std::shared_ptr<engine::Mesh> PlateMesh() {
    MeshBuilder mb;
    mb.SetColor(kPlate);
    // The box is 6.8 wide, from one button centre to the other, and 2 * 2.8 + 1.2 = 6.8 high.
    mb.Box(Vector3(0, 0, 0), Vector3(2 * kButtonApart, 2 * kButtonRadius + 1.2f, 0.2f));
    for (float x : {-kButtonApart, kButtonApart}) {
        mb.SetTransform(glm::translate(engine::Matrix4(1.0f), Vector3(x, 0, 0)));
        FlatDisc(mb, kButtonRadius + 0.6f, 0);
    }
    // The tip below is given in the sign's own coordinates, so no transform may be left over. Its
    // upper edge at y = -3.3 lies inside the box, which ends at -3.4, and z = -0.11 keeps it just
    // in front of the box's face at -0.1.
    mb.ResetTransform();
    // The tip that points down at the piece.
    mb.Triangle(Vector3(-1.2f, -kButtonRadius - 0.5f, -0.11f),
                Vector3(0, -kButtonRadius - 2.4f, -0.11f),
                Vector3(1.2f, -kButtonRadius - 0.5f, -0.11f));
    return mb.Build();
}

std::shared_ptr<engine::Mesh> TickMesh() {
    MeshBuilder mb;
    mb.SetColor(Color::White());
    // The short bar falls to the right and the long one rises from its lower end; they overlap
    // near (-0.25, -0.9) to form the tick's corner.
    Bar(mb, -0.75f, -0.25f, 1.9f, -45, -0.2f);
    Bar(mb, 0.55f, 0.25f, 3.0f, 50, -0.2f);
    return mb.Build();
}

std::shared_ptr<engine::Mesh> CrossMesh() {
    MeshBuilder mb;
    mb.SetColor(kInk);
    Bar(mb, 0, 0, 3.0f, 45, -0.2f);
    Bar(mb, 0, 0, 3.0f, -45, -0.2f);
    return mb.Build();
}

engine::GameObject* Child(engine::Scene& s, engine::GameObject* parent, const char* name,
                          const Vector3& at) {
    engine::GameObject* g = s.CreateObject(name, parent->transform());
    g->transform()->SetLocalPosition(at);
    return g;
}

// Each call makes a material of its own, so a colour put on one part does not spread to the
// others.
engine::MeshRenderer* Draw(engine::GameObject* g, std::shared_ptr<engine::Mesh> mesh,
                           engine::Material::Kind kind) {
    auto* r = g->AddComponent<engine::MeshRenderer>(
        std::move(mesh), std::make_shared<engine::Material>(kind, Color::White()));
    r->castShadows = false;
    return r;
}

engine::GameObject* Button(engine::Scene& s, engine::GameObject* root, const char* name, float x) {
    // The disc is 0.2 thick, so at z = -0.15 its face is at -0.25, clear of the plate's face at
    // -0.1. The marks are centred 0.2 further forward, and their backs just meet the disc.
    engine::GameObject* b = Child(s, root, name, Vector3(x, kDestroyDialogLift, -0.15f));
    b->tag = "ButtonDestroy";
    b->AddComponent<engine::SphereCollider>()->radius = kButtonRadius;
    return b;
}

}  // namespace

DestroyDialog BuildDestroyDialog(engine::Scene& s, engine::GameObject* parent) {
    using Kind = engine::Material::Kind;
    DestroyDialog d;
    d.root = s.CreateObject("DialogDestroy", parent->transform());
    Draw(Child(s, d.root, "Plate", Vector3(0, kDestroyDialogLift, 0)), PlateMesh(), Kind::Unlit);

    engine::GameObject* ok = Button(s, d.root, "OK", -kButtonApart);
    // Transparent, so that the locked colour's alpha dims them.
    d.ok1 = Draw(ok, DiscMesh(kOk, kButtonRadius), Kind::Transparent);
    // The tick is transparent like its disc, so that both can be dimmed together.
    d.ok2 = Draw(Child(s, ok, "Tick", Vector3(0)), TickMesh(), Kind::Transparent);

    engine::GameObject* cancel = Button(s, d.root, "Cancel", kButtonApart);
    Draw(cancel, DiscMesh(kCancel, kButtonRadius), Kind::Unlit);
    Draw(Child(s, cancel, "Cross", Vector3(0)), CrossMesh(), Kind::Unlit);

    d.root->SetActive(false);
    return d;
}

}  // namespace game
