/*
 * Builds the traffic light template from two meshes that its copies share: a post with dark
 * glasses, and one white lamp used for both colours. The lit lamps are separate child objects
 * slightly larger than the glasses, so switching a light means activating one child and
 * deactivating the other. Registration stores the three materials under their paths before the
 * template, because the builder looks them up by path.
 */
#include "prefabs/svetofor_prefab.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/resources.h"
#include "track/svetofor.h"

namespace game {

using engine::Color;
using engine::MeshBuilder;
using engine::Vector3;

namespace {

constexpr const char* kPostMaterial = "Materials/SvetoforPost";
constexpr const char* kRedMaterial = "Materials/SvetoforRed";
constexpr const char* kGreenMaterial = "Materials/SvetoforGreen";
// Lamp centres above the ground, used for both the glasses in the post mesh and the lit lamps.
// Both lie inside the head, which spans 3.0 to 6.0.
constexpr float kRedY = 5.2f;
constexpr float kGreenY = 3.8f;

// Plinth, post, head with visors and the two dark glasses.
std::shared_ptr<engine::Mesh> BuildPostMesh() {
    MeshBuilder mb;
    mb.SetColor(Color::Hex(0x6E6E6E));
    mb.Box(Vector3(0, 0.25f, 0), Vector3(1.4f, 0.5f, 1.4f));
    mb.SetColor(Color::Hex(0x33373D));
    mb.Cylinder(Vector3(0, 0.5f, 0), 0.2f, 3.0f, 8);
    // A slim head: the round lamps stand out of it on every side, so they read from any angle.
    mb.Box(Vector3(0, 4.5f, 0), Vector3(1.0f, 3.0f, 1.0f));
    mb.Cylinder(Vector3(0, 6.0f, 0), 0.7f, 0.15f, 8);
    mb.SetColor(Color::Hex(0x1E1E22));
    // Radius 0.68 against the head's half width of 0.5 lets each glass bulge 0.18 out of the four
    // faces.
    for (float y : {kRedY, kGreenY})
        mb.Sphere(Vector3(0, y, 0), 0.68f, 10, 6);
    return mb.Build();
}

std::shared_ptr<engine::Mesh> BuildLampMesh() {
    MeshBuilder mb;
    mb.SetColor(Color::White());
    // At 0.72 the lamp encloses the 0.68 glass by 0.04 and hides it when lit. Keep the same
    // segment counts as the glass, or its corners could poke through.
    mb.Sphere(Vector3(0), 0.72f, 10, 6);
    return mb.Build();
}

engine::GameObject* BuildSvetofor(engine::Scene& s) {
    static std::shared_ptr<engine::Mesh> post = BuildPostMesh();
    static std::shared_ptr<engine::Mesh> lamp = BuildLampMesh();

    engine::GameObject* root = s.CreateObject(kSvetoforPrefab);
    root->tag = "Svetofor";
    root->AddComponent<engine::MeshRenderer>(
        post, engine::Resources::Load<engine::Material>(kPostMaterial));
    auto* tap = root->AddComponent<engine::BoxCollider>();
    // The tap box reaches from the ground to 6.4 and 1.6 to each side, far wider than the post,
    // which makes it easier to hit.
    tap->center = Vector3(0, 3.2f, 0);
    tap->size = Vector3(3.2f, 6.4f, 3.2f);
    root->AddComponent<Svetofor>();

    // The head stays at the root's origin, so the lamp heights match the glasses in the post mesh.
    engine::GameObject* head = s.CreateObject("traffLite", root->transform());
    auto lampAt = [&](const char* name, float y, const char* material) {
        engine::GameObject* g = s.CreateObject(name, head->transform());
        g->transform()->SetLocalPosition(Vector3(0, y, 0));
        g->AddComponent<engine::MeshRenderer>(lamp,
                                              engine::Resources::Load<engine::Material>(material));
        return g;
    };
    lampAt("red", kRedY, kRedMaterial)->SetActive(false);  // a new light is green
    lampAt("green", kGreenY, kGreenMaterial);
    return root;
}

}  // namespace

void RegisterSvetoforPrefab() {
    using Kind = engine::Material::Kind;
    engine::Resources::Put(kPostMaterial, std::make_shared<engine::Material>(
                                              Kind::Lit, Color::White(), kPostMaterial));
    // Unlit keeps the lamps at full colour whatever the scene's light does.
    engine::Resources::Put(kRedMaterial, std::make_shared<engine::Material>(
                                             Kind::Unlit, Color::Hex(0xFF3B30), kRedMaterial));
    engine::Resources::Put(kGreenMaterial, std::make_shared<engine::Material>(
                                               Kind::Unlit, Color::Hex(0x34E36A), kGreenMaterial));
    engine::Resources::RegisterPrefab(kSvetoforPrefab, BuildSvetofor);
}

}  // namespace game
