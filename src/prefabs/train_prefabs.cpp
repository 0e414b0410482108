#include "prefabs/train_prefabs.h"

#include <array>
#include <map>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/shadow_proxy.h"
#include "engine/resources/resources.h"
#include "prefabs/train_models.h"
#include "trains/carriage_script.h"
#include "trains/crash_info.h"
#include "trains/explosion.h"
#include "trains/locomotive_script.h"
#include "trains/siren_light.h"
#include "trains/smoke_from_loco.h"
#include "trains/speed_up_button.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

// Each path is used twice: RegisterTrainPrefabs puts a material under it, and the builders ask for
// it again through Mat.
constexpr const char* kBodyMaterial = "Materials/TrainBody";
// The painted part before the level controller paints it.
constexpr const char* kPaintMaterial = "Materials/TrainPaint";
// Serves both the painted part of the repair locomotive and its symbol plate, so the two match
// without being painted later.
constexpr const char* kRepairMaterial = "Materials/TrainRepairOrange";
constexpr const char* kSymbolMaterial = "Materials/TrainSymbol";
constexpr const char* kSirenRedMaterial = "Materials/SirenRed";
constexpr const char* kSirenBlueMaterial = "Materials/SirenBlue";
constexpr const char* kSignMaterial = "Materials/SpeedUpSign";

// Template values of the six locomotive types: top speed (units/s), force, and the distance
// from the reference point to the front end. A new train leaves at top speed; after a reversal
// a train of 2 carriages is back at it after fMaxSpeed * 4 / fForce seconds (1.5 s for the
// oldest, under 1 s for the newest). A cell diagonal is 20 units.
struct LocoValues {
    float fMaxSpeed, fForce, length_of_end_point;
};
// The row number is the locomotive type. The array size follows kLocomotiveTypeCount, so raising
// that count without adding a row would compile and give the new type zeros for speed, force and
// end distance.
constexpr std::array<LocoValues, kLocomotiveTypeCount> kLocoValues = {{
    {11.0f, 30.0f, 4.2f},
    {12.5f, 36.0f, 4.25f},
    {14.0f, 44.0f, 4.45f},
    {16.0f, 56.0f, 4.45f},
    {18.0f, 68.0f, 4.3f},
    {20.0f, 84.0f, 4.3f},
}};
// By the formula above, 15 * 4 / 60 gives 1 s to regain top speed after a reversal.
constexpr LocoValues kRepairValues = {15.0f, 60.0f, 4.2f};
// One end distance for all carriage models; their trigger box reaches only 6.4 / 2 = 3.2 from the
// reference point.
constexpr float kCarriageEnd = 3.7f;

// The level camera's rotation: signs and plates turn their faces (-Z) to it.
const engine::Quaternion kFacingCamera = engine::Euler(20.5f, 90, 0);
// Boxes in a vehicle's shadow stand-in: enough for a chimney, a cab and a roof to show.
constexpr int kShadowSlices = 10;

// The lookup happens when a template is built, not when it is registered, so the materials have to
// be put before the first build.
std::shared_ptr<engine::Material> Mat(const char* path) {
    return engine::Resources::Load<engine::Material>(path);
}

// Position and rotation are set as local values under the parent, so a child of a turned parent
// turns with it, as the symbols do on the tilted plate.
GameObject* Child(engine::Scene& s, GameObject* parent, const char* name, const Vector3& pos,
                  const engine::Quaternion& rot = {1, 0, 0, 0}) {
    GameObject* g = s.CreateObject(name, parent->transform());
    g->transform()->SetLocalPosition(pos);
    g->transform()->SetLocalRotation(rot);
    return g;
}

// Returns the renderer rather than the object, since callers mostly go on to set shadow options;
// gameObject() leads back to the object.
engine::MeshRenderer* MeshChild(engine::Scene& s, GameObject* parent, const char* name,
                                std::shared_ptr<engine::Mesh> mesh,
                                std::shared_ptr<engine::Material> mat, const Vector3& pos = {},
                                const engine::Quaternion& rot = {1, 0, 0, 0}) {
    GameObject* g = Child(s, parent, name, pos, rot);
    return g->AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(mat));
}

// Root of a vehicle: tag, trigger box, body and painted part. Returns the painted renderer.
engine::MeshRenderer* VehicleRoot(engine::Scene& s, GameObject* root,
                                  const train_models::VehicleMesh& m, const char* paintMaterial,
                                  float length) {
    root->tag = "Carriage";
    // A little shorter than the model, so that neighbours in one train never touch on a curve.
    auto* box = root->AddComponent<engine::BoxCollider>();
    // With a height of 3.8 the box spans local Y from 0.6 - 1.9 = -1.3 to 0.6 + 1.9 = 2.5, so it
    // begins just above the rail tops at -1.35.
    box->center = Vector3(0, 0.6f, 0);
    // length is the full extent along X. The 7.6 of a locomotive reaches 3.8 each way, inside its
    // end point at 4.2 or more; the 6.4 of a carriage reaches 3.2, inside 3.7.
    box->size = Vector3(length, 3.8f, 3.0f);
    engine::MeshRenderer* body = MeshChild(s, root, "Body", m.body, Mat(kBodyMaterial));
    engine::MeshRenderer* paint = MeshChild(s, root, "ColorPart", m.paint, Mat(paintMaterial));
    // The shadow of the whole vehicle comes from a row of boxes along its outline.
    static std::map<const engine::Mesh*, std::shared_ptr<engine::Mesh>> proxies;
    std::shared_ptr<engine::Mesh>& proxy = proxies[m.body.get()];
    // A first lookup creates an empty entry, and the slicing runs only then. Body and paint are
    // both measured, because either may form part of the outline.
    if (!proxy) proxy = engine::SlicedShadowProxy({m.body.get(), m.paint.get()}, kShadowSlices);
    body->shadowMesh = proxy;
    paint->castShadows = false;
    return paint;
}

// The smoke: a cone the locomotive tilts back with its speed (SmokeFromLoco turns the shape
// about its X axis; this frame makes that axis the locomotive's sideways one, with the cone
// pointing up at rest).
SmokeFromLoco* AddSmoke(engine::Scene& s, GameObject* root, const Vector3& at, bool steam) {
    GameObject* g = Child(s, root, "Particle System", at, engine::Euler(-90, -90, 0));
    auto* ps = g->AddComponent<engine::ParticleSystem>();
    ps->looping = true;
    ps->prewarm = true;
    ps->duration = 2;
    // Particles already released stay where they are in the world while the locomotive drives on,
    // which draws the smoke out into a trail.
    ps->simulationSpace = engine::ParticleSystem::Space::World;
    ps->shape = engine::ParticleSystem::Shape::Cone;
    ps->shapeRotation = Vector3(0);
    ps->angle = 12;
    ps->radius = steam ? 0.2f : 0.12f;
    ps->rateOverTime = steam ? 12.0f : 7.0f;
    ps->startLifetime = {1.2f, 1.8f};
    ps->startSpeed = {1.6f, 2.6f};
    ps->startSize = steam ? engine::MinMax(0.7f, 1.0f) : engine::MinMax(0.35f, 0.5f);
    // Gravity points up here, so the smoke keeps rising while drag slows its initial push.
    ps->gravity = Vector3(0, 0.8f, 0);
    ps->drag = 0.4f;
    // Enough for the steady rate: steam releases 12 a second living at most 1.8 s, about 22 at
    // once, and the thinner smoke about 13. A higher rate or longer life needs a higher limit.
    ps->maxParticles = 32;
    ps->sizeOverLifetime.keys = {{0, 0.6f}, {1, steam ? 2.6f : 2.0f}};
    const Color c0 = steam ? Color(0.9f, 0.9f, 0.9f, 0.85f) : Color(0.35f, 0.35f, 0.38f, 0.55f);
    // Opacity falls in two stages and ends at zero, so particles fade out instead of popping away.
    // For steam it goes from 0.85 to 0.85 * 0.6 = 0.51 at 60 % of the life, then to 0.
    ps->colorOverLifetime.keys = {
        {0, c0}, {0.6f, Color(c0.r, c0.g, c0.b, c0.a * 0.6f)}, {1, Color(c0.r, c0.g, c0.b, 0)}};
    auto* smoke = g->AddComponent<SmokeFromLoco>();
    smoke->smoke = ps;
    smoke->rotat = Vector3(0);
    return smoke;
}

// The roof plate with one white symbol per colour (all hidden until the train is painted).
GameObject* AddSymbolPlate(engine::Scene& s, GameObject* root, const Vector3& at,
                           const char* plateMaterial, const char* shown) {
    // The rotation is local, so it matches the camera only while the root itself is unturned.
    GameObject* plate = Child(s, root, "SymbolPlate", at, kFacingCamera);
    plate->AddComponent<engine::MeshRenderer>(train_models::SymbolPlate(), Mat(plateMaterial));
    struct Sym {
        const char* name;
        int which;
    };
    for (Sym sym : {Sym{"Symbol1", 1}, Sym{"Symbol2", 2}, Sym{"Symbol3", 3}, Sym{"Symbol4", 4},
                    Sym{"Symbol5", 5}, Sym{"Symbol6", 6}, Sym{"SymbolMulticolor", 0},
                    Sym{"SymbolRepair", -1}}) {
        static std::array<std::shared_ptr<engine::Mesh>, 8> meshes;
        // which runs from -1 to 6, so adding 1 gives slots 0 (repair) to 7 (symbol 6). The slots
        // are static: each symbol mesh is made once and shared by all plates. A symbol numbered
        // above 6 needs a larger array.
        auto& mesh = meshes[static_cast<size_t>(sym.which + 1)];
        if (!mesh) mesh = train_models::Symbol(sym.which);
        engine::MeshRenderer* r = MeshChild(s, plate, sym.name, mesh, Mat(kSymbolMaterial));
        r->castShadows = false;
        // All eight symbols exist on every plate and are switched by activation. One stays active
        // when shown equals its name, and none when it matches no name.
        r->gameObject()->SetActive(std::string(sym.name) == shown);
    }
    return plate;
}

GameObject* BuildLocomotive(engine::Scene& s, int type) {
    const train_models::VehicleMesh& m = train_models::Locomotive(type);
    // type must lie in 0 to 5, because operator[] does no range check; the registration loop
    // passes only such values.
    const LocoValues& v = kLocoValues[static_cast<size_t>(type)];
    GameObject* root = s.CreateObject(LocomotivePrefabName(type));
    engine::MeshRenderer* paint = VehicleRoot(s, root, m, kPaintMaterial, 7.6f);
    auto* loco = root->AddComponent<LocomotiveScript>();
    loco->fMaxSpeed = v.fMaxSpeed;
    loco->fForce = v.fForce;
    loco->length_of_end_point = v.length_of_end_point;
    loco->iPrefabNum = type;
    loco->colorPartOfLoco = paint;
    // Types 0 to 3 get the large pale steam, types 4 and 5 the smaller, darker and thinner smoke.
    loco->smoke = AddSmoke(s, root, m.smokeAt, type < 4);
    AddSymbolPlate(s, root, m.plateAt, kPaintMaterial, "");
    // An empty child that only marks a position, taken from the model so that it fits each
    // locomotive's shape.
    Child(s, root, "SirenaPlace", m.sirenAt);
    return root;
}

GameObject* BuildRepairLocomotive(engine::Scene& s) {
    const train_models::VehicleMesh& m = train_models::RepairLocomotive();
    GameObject* root = s.CreateObject(kLocomotiveRepairPrefab);
    engine::MeshRenderer* paint = VehicleRoot(s, root, m, kRepairMaterial, 7.6f);
    auto* loco = root->AddComponent<LocomotiveScript>();
    loco->fMaxSpeed = kRepairValues.fMaxSpeed;
    loco->fForce = kRepairValues.fForce;
    loco->length_of_end_point = kRepairValues.length_of_end_point;
    // 50 lies outside the locomotive types 0 to 5, so the repair locomotive can be told apart by
    // number and must not be used as an index into kLocoValues.
    loco->iPrefabNum = kRepairPrefabNum;
    loco->m_curColor = ColorOfTrain::repair;
    loco->colorPartOfLoco = paint;
    // Never painted, so it is not found by SetColorOfAllTrain: set here.
    loco->smoke = AddSmoke(s, root, m.smokeAt, false);
    AddSymbolPlate(s, root, m.plateAt, kRepairMaterial, "SymbolRepair");
    Child(s, root, "SirenaPlace", m.sirenAt);
    return root;
}

GameObject* BuildCarriage(engine::Scene& s, int index) {
    const train_models::VehicleMesh& m = train_models::Carriage(index);
    GameObject* root = s.CreateObject(CarriagePrefabName(index));
    engine::MeshRenderer* paint = VehicleRoot(s, root, m, kPaintMaterial, 6.4f);
    auto* car = root->AddComponent<CarriageScript>();
    // The same index picks the mesh, forms the prefab name and is stored here, so
    // CarriagePrefabName(iPrefabNum) leads back to this template.
    car->iPrefabNum = index;
    car->length_of_end_point = kCarriageEnd;
    car->colorPartOfCarriage = paint;
    return root;
}

// Placed with the rotation (-90, 0, 0): the model and the smoke sit in a child that turns back
// upright. The trigger reaches the vehicles' ride height, so trains running in are caught.
GameObject* BuildCrashSite(engine::Scene& s) {
    GameObject* root = s.CreateObject(kCrashSitePrefab);
    root->tag = "Crash";
    auto* box = root->AddComponent<engine::BoxCollider>();
    // Local Z is world up once placed.
    box->center = Vector3(0, 0, 1.5f);
    // Once placed, the trigger reaches from the root's own height to 3 units above it, and 2.25
    // units to each side.
    box->size = Vector3(4.5f, 4.5f, 3.0f);
    root->AddComponent<CrashInfo>();
    // This +90 turn about X cancels the root's -90, so below this child local Y is up again. The
    // smoke hangs under it for that reason, and its 1.2 offset is a height.
    GameObject* model = Child(s, root, "Model", Vector3(0), engine::Euler(90, 0, 0));
    static std::shared_ptr<engine::Mesh> heap = train_models::CrashHeap();
    model->AddComponent<engine::MeshRenderer>(heap, Mat(kBodyMaterial));
    GameObject* smoke = Child(s, model, "Smoke", Vector3(0, 1.2f, 0));
    auto* ps = smoke->AddComponent<engine::ParticleSystem>();
    ps->looping = true;
    ps->prewarm = true;
    ps->duration = 3;
    ps->rateOverTime = 4;
    ps->angle = 15;
    ps->radius = 1.0f;
    ps->startLifetime = {2.5f, 3.5f};
    ps->startSpeed = {1.0f, 1.6f};
    ps->startSize = {1.2f, 1.8f};
    // At 4 a second and at most 3.5 s of life about 14 particles exist at once, which stays within
    // the limit.
    ps->maxParticles = 16;
    ps->sizeOverLifetime.keys = {{0, 0.7f}, {1, 2.4f}};
    ps->colorOverLifetime.keys = {{0, Color(0.22f, 0.21f, 0.2f, 0.8f)},
                                  {1, Color(0.45f, 0.45f, 0.45f, 0)}};
    return root;
}

GameObject* BuildExplosion(engine::Scene& s) {
    GameObject* root = s.CreateObject(kCrashExplosionPrefab);
    auto* fire = root->AddComponent<engine::ParticleSystem>();
    fire->looping = false;
    fire->duration = 0.6f;
    fire->rateOverTime = 0;
    // With a rate of 0 the fire comes from these two bursts alone: 40 at once and 16 more after
    // 0.15 s, 56 in all and under the limit of 64. The last one is gone by 0.15 + 1.5 = 1.65 s, so
    // the object has to live at least that long to show the whole effect.
    fire->bursts = {{0, 40}, {0.15f, 16}};
    fire->shape = engine::ParticleSystem::Shape::Sphere;
    fire->radius = 1.5f;
    fire->startLifetime = {0.7f, 1.5f};
    fire->startSpeed = {4, 10};
    fire->startSize = {2.2f, 4.0f};
    // The fire is lifted while the debris below is pulled down hard, which separates the cloud
    // from the falling pieces.
    fire->gravity = Vector3(0, 2.5f, 0);
    fire->drag = 2.2f;
    fire->maxParticles = 64;
    fire->sizeOverLifetime.keys = {{0, 0.5f}, {0.3f, 1.2f}, {1, 1.8f}};
    fire->colorOverLifetime.keys = {{0, Color(1, 0.95f, 0.7f, 1)},
                                    {0.2f, Color(1, 0.55f, 0.12f, 1)},
                                    {0.55f, Color(0.25f, 0.22f, 0.2f, 0.85f)},
                                    {1, Color(0.4f, 0.4f, 0.4f, 0)}};
    fire->blend = engine::QuadBlend::Alpha;
    root->AddComponent<Explosion>();
    GameObject* debris = Child(s, root, "Debris", Vector3(0));
    auto* bits = debris->AddComponent<engine::ParticleSystem>();
    bits->looping = false;
    bits->duration = 0.3f;
    bits->rateOverTime = 0;
    bits->bursts = {{0, 18}};
    bits->shape = engine::ParticleSystem::Shape::Sphere;
    bits->radius = 0.5f;
    bits->startLifetime = {0.7f, 1.1f};
    bits->startSpeed = {6, 12};
    bits->startSize = {0.3f, 0.55f};
    bits->startColor = Color(0.15f, 0.13f, 0.12f, 1);
    bits->gravity = Vector3(0, -22, 0);
    // Equals the single burst of 18, so raising the burst alone would cut pieces off.
    bits->maxParticles = 18;
    return root;
}

GameObject* BuildSirena(engine::Scene& s) {
    GameObject* root = s.CreateObject(kSirenaPrefab);
    static std::shared_ptr<engine::Mesh> body = train_models::SirenBody();
    static std::shared_ptr<engine::Mesh> lamp = train_models::SirenLamp();
    root->AddComponent<engine::MeshRenderer>(body, Mat(kBodyMaterial));
    auto* light = root->AddComponent<SirenLight>();
    // The script is handed the two lamp objects, not their renderers. They sit 0.65 either side of
    // the centre along Z, which is across a vehicle facing +X.
    light->lampA =
        MeshChild(s, root, "LampRed", lamp, Mat(kSirenRedMaterial), Vector3(0, 0.67f, 0.65f))
            ->gameObject();
    light->lampB =
        MeshChild(s, root, "LampBlue", lamp, Mat(kSirenBlueMaterial), Vector3(0, 0.67f, -0.65f))
            ->gameObject();
    return root;
}

GameObject* BuildSpeedUpButton(engine::Scene& s) {
    GameObject* root = s.CreateObject(kSpeedUpButtonPrefab);
    root->tag = "BonusSpeedUp";
    // High over the locomotive, clear of every vehicle's trigger box.
    constexpr float kHeight = 8.4f;
    auto* tap = root->AddComponent<engine::SphereCollider>();
    // The root can be placed at the locomotive's own position, because both the tap sphere and the
    // sign carry the height as a local offset. The two offsets must stay equal, or taps would miss
    // the visible sign.
    tap->center = Vector3(0, kHeight, 0);
    // The sphere's lowest point is 8.4 - 2.4 = 6.0, well over the vehicle boxes, which end at 2.5.
    tap->radius = 2.4f;
    root->AddComponent<SpeedUpButton>();
    static std::shared_ptr<engine::Mesh> sign = train_models::SpeedUpSign();
    MeshChild(s, root, "Sign", sign, Mat(kSignMaterial), Vector3(0, kHeight, 0), kFacingCamera)
        ->castShadows = false;
    return root;
}

// path serves as the resource key and is also passed to the material itself.
void PutMaterial(const char* path, engine::Material::Kind kind, Color c) {
    engine::Resources::Put(path, std::make_shared<engine::Material>(kind, c, path));
}

}  // namespace

// Used both for registration and for naming the built root, so the two agree.
std::string LocomotivePrefabName(int type) {
    return "Locomotive" + std::to_string(type);
}

std::string CarriagePrefabName(int index) {
    return "Carriage" + std::to_string(index);
}

// A repeated call puts new materials and builders in place, but meshes already held in the
// builders' static variables are kept.
void RegisterTrainPrefabs() {
    using Kind = engine::Material::Kind;
    PutMaterial(kBodyMaterial, Kind::Lit, Color::White());
    PutMaterial(kPaintMaterial, Kind::Lit, Color::Hex(0xB8BCC2));
    PutMaterial(kRepairMaterial, Kind::Lit, Color::Hex(0xF07F1E));
    PutMaterial(kSymbolMaterial, Kind::Unlit, Color::White());
    PutMaterial(kSirenRedMaterial, Kind::Unlit, Color::Hex(0xFF2A2A));
    PutMaterial(kSirenBlueMaterial, Kind::Unlit, Color::Hex(0x3A7BFF));
    PutMaterial(kSignMaterial, Kind::Unlit, Color::White());

    // The type is captured by value: the builder runs long after the loop has ended, when a
    // reference to t would be dangling.
    for (int t = 0; t < kLocomotiveTypeCount; ++t)
        engine::Resources::RegisterPrefab(LocomotivePrefabName(t),
                                          [t](engine::Scene& s) { return BuildLocomotive(s, t); });
    engine::Resources::RegisterPrefab(kLocomotiveRepairPrefab, BuildRepairLocomotive);
    for (int i = 0; i < kCarriageTypeCount; ++i)
        engine::Resources::RegisterPrefab(CarriagePrefabName(i),
                                          [i](engine::Scene& s) { return BuildCarriage(s, i); });
    engine::Resources::RegisterPrefab(kCrashSitePrefab, BuildCrashSite);
    engine::Resources::RegisterPrefab(kCrashExplosionPrefab, BuildExplosion);
    engine::Resources::RegisterPrefab(kSirenaPrefab, BuildSirena);
    engine::Resources::RegisterPrefab(kSpeedUpButtonPrefab, BuildSpeedUpButton);
}

}  // namespace game
