/*
 * Builds a demonstration scene that shows the engine's features side by side: mesh shapes,
 * extruded track, material kinds, terrain, combined meshes, particles, animation and text.
 * BuildGalleryScene sets the render settings, camera and sun, then calls one builder for each
 * group of exhibits and finally the widgets. The builders share no objects and place their
 * exhibits in world coordinates, so moving one means checking its label in BuildTexts and its
 * neighbours by hand.
 */
#include "scenes/gallery_scene.h"

#include "scenes/gallery_ui.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/animation.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_combiner.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/terrain.h"
#include "engine/render/text_mesh.h"

namespace game {

using namespace engine;

namespace {

// The palette (ART.md).
constexpr unsigned kRed = 0xD7263D, kYellow = 0xF2C14E, kGreen = 0x1B9E77, kBlue = 0x2B59C3,
                   kBrown = 0x8C5A2B, kGray = 0xA0A7B0;

// Makes an object without a parent, so `pos` and `euler` are world values. The mesh and the
// material are moved in; a caller that wants to use one again keeps its own pointer.
GameObject* Place(Scene& s, const char* name, std::shared_ptr<Mesh> mesh,
                  std::shared_ptr<Material> mat, const Vector3& pos,
                  const Vector3& euler = Vector3(0)) {
    GameObject* g = s.CreateObject(name);
    g->transform()->SetPosition(pos);
    g->transform()->SetEulerAngles(euler);
    g->AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    return g;
}

// Each call makes a new material, even for the same colour. Objects meant to share one must share
// the pointer, as the trees do.
std::shared_ptr<Material> Lit(unsigned rgb) {
    return std::make_shared<Material>(Material::Kind::Lit, Color::Hex(rgb));
}

// A rail's cross-section: foot, web and head, about 0.5 wide and 0.5 high (x across, y up).
const std::vector<Vector2>& RailProfile() {
    // A closed outline, symmetrical about x = 0, that runs anticlockwise from the lower left
    // corner of the foot; keep this order when changing points. It is built on the first call and
    // lives until the program ends, so the returned reference stays valid.
    static const std::vector<Vector2> p = {{-0.28f, 0.0f},  {0.28f, 0.0f},   {0.28f, 0.08f},
                                           {0.07f, 0.12f},  {0.07f, 0.36f},  {0.16f, 0.40f},
                                           {0.16f, 0.52f},  {-0.16f, 0.52f}, {-0.16f, 0.40f},
                                           {-0.07f, 0.36f}, {-0.07f, 0.12f}, {-0.28f, 0.08f}};
    return p;
}

void BuildPrimitives(Scene& s) {
    MeshBuilder box;
    // The shapes stand on y = 0 of their own object: a box 3.2 high is centred at 1.6, a sphere of
    // radius 1.9 at 1.9. The torus is built around height 0, so its object is lifted instead. The
    // row keeps a step of 4.6 in x.
    box.Box(Vector3(0, 1.6f, 0), Vector3(3.2f, 3.2f, 3.2f));
    Place(s, "Box", box.Build(), Lit(kRed), {-9.2f, 0, -14}, {0, 30, 0});

    MeshBuilder cyl;
    cyl.Cylinder(Vector3(0), 1.6f, 3.6f, 10);
    Place(s, "Cylinder", cyl.Build(), Lit(kYellow), {-4.6f, 0, -14});

    MeshBuilder cone;
    cone.Cone(Vector3(0), 1.9f, 4.2f, 9);
    Place(s, "Cone", cone.Build(), Lit(kGreen), {0, 0, -14});

    MeshBuilder sphere;
    sphere.Sphere(Vector3(0, 1.9f, 0), 1.9f, 12, 8);
    // The only smooth shading in the gallery; the other meshes take Build()'s default.
    Place(s, "Sphere", sphere.Build(MeshBuilder::Shading::Smooth), Lit(kBlue), {4.6f, 0, -14});

    MeshBuilder torus;
    torus.TorusSegment(Vector3(0), 1.7f, 0.6f, -120, 240, 14, 7);
    Place(s, "Torus", torus.Build(), Lit(kBrown), {9.2f, 0.6f, -14}, {0, 180, 0});
}

void BuildTrack(Scene& s) {
    auto steel = std::make_shared<Material>(Material::Kind::Lit, Color::Hex(0x4A4F57), "Steel");
    auto wood = std::make_shared<Material>(Material::Kind::Lit, Color::Hex(0x7A4E2D), "Sleepers");
    const float gauge = 3.0f;
    // A quarter curve and a straight running on from its end, rails on sleepers.
    MeshBuilder rails, sleepers;
    // The height 0.5 is the top of the sleepers: they are 0.5 high and centred 0.25 below this
    // point, so they reach from the ground at 0 up to the foot of the rails.
    const Vector3 centre(-14, 0.5f, 42);
    const float radius = 20;
    for (float side : {-gauge * 0.5f, gauge * 0.5f})
        rails.ExtrudeAlongArc(RailProfile(), centre + Vector3(0, 0, 0), radius + side, 180, -90, 24,
                              true, true);
    sleepers.BoxesAlongArc(centre + Vector3(0, -0.25f, 0), radius, 180, -90, 2, {5, 0.5f, 1});
    const Vector3 a = MeshBuilder::ArcPoint(centre, radius, 90);  // where the curve ends
    const Vector3 b = a + Vector3(34, 0, 0);
    for (float side : {-gauge * 0.5f, gauge * 0.5f}) {
        // The straight runs along x, so its rails are shifted in z. Both signs of 1.5 occur, so
        // the two ends meet the curve's rails at radii 18.5 and 21.5 whichever side comes first.
        const Vector3 off(0, 0, -side);
        rails.ExtrudeAlongLine(RailProfile(), a + off, b + off, true, true);
    }
    sleepers.BoxesAlongLine(a + Vector3(0, -0.25f, 0), b + Vector3(0, -0.25f, 0), 2, {5, 0.5f, 1});
    // Curve and straight went into the same two builders in world coordinates, so the whole track
    // is two meshes, one for each material, on objects at the origin.
    Place(s, "Rails", rails.Build(), steel, Vector3(0));
    Place(s, "Sleepers", sleepers.Build(), wood, Vector3(0));
}

void BuildMaterials(Scene& s) {
    // Unlit: a lamp that glows the same from every side.
    MeshBuilder lamp;
    lamp.Sphere(Vector3(0), 1.2f, 10, 6);
    auto glow = std::make_shared<Material>(Material::Kind::Unlit, Color::Hex(0xFFE27A), "Lamp");
    MeshBuilder post;
    post.SetColor(Color::Hex(0x3B3F45)).Cylinder(Vector3(0), 0.25f, 5, 6);
    // A white material leaves the vertex colours as they were set; a tinted one would change them.
    Place(s, "Lamp post", post.Build(), Lit(0xFFFFFF), {17, 0, 8});
    // The sphere reaches down to 5.8 - 1.2 = 4.6, below the top of the post at 5, so no gap shows
    // between them.
    Place(s, "Lamp", lamp.Build(), glow, {17, 5.8f, 8});

    // Transparent: a pond whose water shows the sand bed through it.
    MeshBuilder bed;
    bed.Box(Vector3(0, 0.05f, 0), Vector3(10, 0.1f, 6));
    Place(s, "Pond bed", bed.Build(), Lit(0xD9C08A), {6, 0, 9});
    MeshBuilder water;
    // The water spans 0.1 to 1.1 in height and so starts exactly on top of the bed. It is 0.8
    // smaller in x and z, which leaves a rim of sand 0.4 wide all round.
    water.Box(Vector3(0, 0.6f, 0), Vector3(9.2f, 1.0f, 5.2f));
    auto waterMat = std::make_shared<Material>(Material::Kind::Transparent,
                                               Color::Hex(0x2FA7A0, 0.55f), "Water");
    Place(s, "Water", water.Build(), waterMat, {6, 0, 9});

    // A texture written in code: a checker board, mixed with vertex colours.
    auto checker = std::make_shared<Texture2D>(8, 8);
    std::vector<Color> px(64);
    // Pixels are stored row by row. An even x + y is dark and an odd one light, so (0, 0) is dark
    // while (1, 0) and (0, 1) are light.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            px[static_cast<size_t>(y * 8 + x)] =
                ((x + y) % 2) ? Color::Hex(0xF4EBD9) : Color::Hex(0x2E3440);
    checker->SetPixels(px);
    // Without filtering the 8 by 8 pixels stay sharp squares; linear filtering would blur them
    // into each other at this size.
    checker->filterLinear = false;
    checker->Apply();
    auto checkerMat = std::make_shared<Material>(Material::Kind::Lit, Color::White(), "Checker");
    checkerMat->texture = checker;
    MeshBuilder crate;
    crate.Box(Vector3(0, 1.5f, 0), Vector3(3, 3, 3));
    Place(s, "Checker crate", crate.Build(), checkerMat, {-15, 0, 5}, {0, -20, 0});

    // Vertex colours on one mesh: a station-like house, walls, roof and a coloured band.
    MeshBuilder house;
    house.SetColor(Color::Hex(0xEADBC8)).Box({0, 2.5f, 0}, {8, 5, 6});
    // The roof starts at 5.4 - 0.4 = 5.0, the top of the walls, and overhangs them by 0.3 on each
    // side.
    house.SetColor(Color::Hex(kGray)).Box({0, 5.4f, 0}, {8.6f, 0.8f, 6.6f});
    house.SetColor(Color::Hex(kGreen)).Box({0, 1.2f, -3.05f}, {8.1f, 0.9f, 0.2f});
    // The fronts are staggered so that no two faces share a plane and flicker: the wall ends at z
    // = -3.0, the band at -3.15 and the door at -3.2.
    house.SetColor(Color::Hex(0x5A3A22)).Box({0, 1.3f, -3.1f}, {1.6f, 2.6f, 0.2f});
    Place(s, "House", house.Build(), Lit(0xFFFFFF), {-5, 0, 12});
}

void BuildGround(Scene& s) {
    MeshBuilder ground;
    ground.GridPlane(Vector3(0), 600, 120, 1, 1);
    Place(s, "Ground", ground.Build(), Lit(0x7FB069), {0, 0, -10});

    // The terrain: hills rising to grey-blue mountains with white caps at the far edge.
    GameObject* tg = s.CreateObject("Terrain");
    // Slightly below the ground plane, so that where the near hills sink to 0 the terrain lies
    // under the grass instead of in the same plane.
    tg->transform()->SetPosition({-220, -0.2f, 44});
    auto* t = tg->AddComponent<Terrain>();
    t->size = {440, 40, 90};
    const int n = 65;
    t->SetResolution(n, 33, 64, 32);
    const int nz = 33;
    // Heights are fractions of size.y, stored row by row along x: 0.1, the highest the near hills
    // get, is 4 units of the 40.
    std::vector<float> h(static_cast<size_t>(n * nz));
    for (int z = 0; z < nz; ++z)
        for (int x = 0; x < n; ++x) {
            const float u = static_cast<float>(x) / (n - 1), v = static_cast<float>(z) / (nz - 1);
            // Rolling hills near, a ridge of peaks far away.
            float hills = 0.05f * (std::sin(u * 29.0f) * std::cos(v * 11.0f) + 1.0f);
            // The power keeps the front low: halfway back v = 0.5 gives about 0.22. The bracket
            // stays between 0.1 and 1.0, so the ridge is never negative and never over 1, and its
            // peaks reach full height only at the far edge.
            float ridge = std::pow(v, 2.2f) *
                          (0.55f + 0.3f * std::sin(u * 39.0f + 1.3f) + 0.15f * std::sin(u * 87.0f));
            h[static_cast<size_t>(z * n + x)] = std::min(1.0f, hills * (1.0f - v) + ridge);
        }
    t->SetHeights(0, 0, n, nz, h);
    const int an = t->alphamapWidth(), al = t->alphamapLength();
    // Four weights for each cell, one per layer, side by side.
    std::vector<float> w(static_cast<size_t>(an * al * 4));
    for (int z = 0; z < al; ++z)
        for (int x = 0; x < an; ++x) {
            // The cell's place within the terrain; the object's position is added below because
            // SampleHeight is asked for a world position. Dividing by size.y turns the result back
            // into the 0 to 1 scale of the thresholds.
            Vector3 p(static_cast<float>(x) / (an - 1) * t->size.x, 0,
                      static_cast<float>(z) / (al - 1) * t->size.z);
            float hh = t->SampleHeight(p + tg->transform()->position()) / t->size.y;
            float* px = &w[static_cast<size_t>((z * an + x) * 4)];
            // Rock starts at 0.22 and is full near 0.39; snow starts at 0.55 and is full at 0.675.
            // Snow is taken out of rock, so the two never exceed 1 together: at 0.6 snow is 0.4
            // and rock 0.6, at 0.3 rock is 0.48 and 0.52 is left for the greens.
            float snow = Clamp01((hh - 0.55f) * 8), rock = Clamp01((hh - 0.22f) * 6) - snow;
            float dark =
                Clamp01(std::sin(static_cast<float>(x) * 0.7f) * 0.5f + 0.2f) * (1 - rock - snow);
            // The light green takes what is left, so the four weights add up to 1.
            px[0] = Clamp01(1 - rock - snow - dark);
            px[1] = dark;
            px[2] = Clamp01(rock);
            px[3] = snow;
        }
    t->SetAlphamaps(0, 0, an, al, w);
    // The layers follow the order of the weights above: light green, dark green, rock, snow.
    t->layers()[0].color = Color::Hex(0x8CBF5F);
    t->layers()[1].color = Color::Hex(0x5E9A4A);
    t->layers()[2].color = Color::Hex(0x7D8A9C);
    t->layers()[3].color = Color::Hex(0xF4F6F8);
}

// A row of trees, built one by one and then combined: three meshes for the whole row.
void BuildTrees(Scene& s) {
    // Made once and shared by all the trees, so that combining can merge the parts by material; a
    // Lit() call for each tree would give every part a material of its own.
    auto bark = Lit(0x6B4226);
    auto leaves = Lit(0x2E7D32);
    auto leavesLight = Lit(0x56A045);
    MeshBuilder trunkB, crownB, crownC;
    trunkB.Cylinder(Vector3(0), 0.35f, 2.2f, 6);
    // The cone starts at 1.6, inside the trunk that ends at 2.2, so the crown sits on it without a
    // gap.
    crownB.Cone(Vector3(0, 1.6f, 0), 1.8f, 4.2f, 7);
    crownC.Sphere(Vector3(0, 3.1f, 0), 1.6f, 7, 5);
    auto trunk = trunkB.Build(), crown = crownB.Build(), round = crownC.Build();
    GameObject* row = s.CreateObject("Trees");
    for (int i = 0; i < 14; ++i) {
        // The remainders scatter the row without a random generator, so the scene is the same on
        // every run. Tree 1 gets x = -52 + 8 + 2 * 0.6 = -42.8, z = 46 + 4 = 50 and the scale 0.9
        // + 4 * 0.08 = 1.22.
        const float x = -52.0f + static_cast<float>(i) * 8.0f + ((i * 37) % 5) * 0.6f;
        const float z = 46.0f + static_cast<float>((i * 53) % 7);
        GameObject* tree = s.CreateObject("Tree", row->transform());
        tree->transform()->SetPosition({x, 0, z});
        const float k = 0.9f + static_cast<float>((i * 29) % 5) * 0.08f;
        tree->transform()->SetLocalScale(Vector3(k));
        GameObject* tr = s.CreateObject("Trunk", tree->transform());
        tr->AddComponent<MeshRenderer>(trunk, bark);
        GameObject* cr = s.CreateObject("Crown", tree->transform());
        // Trees 1, 4, 7, 10 and 13 get the round, lighter crown.
        if (i % 3 == 1)
            cr->AddComponent<MeshRenderer>(round, leavesLight);
        else
            cr->AddComponent<MeshRenderer>(crown, leaves);
    }
    // Last, when each tree has its final place and scale.
    CombineChildren(row);
}

void BuildEffects(Scene& s) {
    // A chimney with smoke.
    MeshBuilder stack;
    stack.Cylinder(Vector3(0), 0.9f, 7, 8, true, 0.7f);
    Place(s, "Chimney", stack.Build(), Lit(0x9A5B45), {-21, 0, 34});
    GameObject* smoke = s.CreateObject("Smoke");
    // Just above the chimney, which is 7 high.
    smoke->transform()->SetPosition({-21, 7.2f, 34});
    auto* ps = smoke->AddComponent<ParticleSystem>();
    ps->rateOverTime = 14;
    // Starts with the column of smoke already there. At 14 puffs a second living up to 3.5 s,
    // about 49 are alive at most.
    ps->prewarm = true;
    ps->startLifetime = {2.5f, 3.5f};
    ps->startSpeed = {2.0f, 3.0f};
    ps->startSize = {2.0f, 2.8f};
    ps->startColor = Color::Hex(0xE8E4DE, 0.85f);
    ps->angle = 12;
    ps->radius = 0.4f;
    // Not a fall but a drift: sideways along x like wind, and a little upwards.
    ps->gravity = {0.6f, 0.3f, 0};
    ps->sizeOverLifetime.keys = {{0, 0.6f}, {1, 2.4f}};
    // Fading in over the first 15 % of a puff's life and out over the rest keeps puffs from
    // popping up or vanishing suddenly.
    ps->colorOverLifetime.keys = {
        {0, Color(1, 1, 1, 0)}, {0.15f, Color(1, 1, 1, 1)}, {1, Color(1, 1, 1, 0)}};
    // Sparks from a sphere emitter over the house, a burst each second.
    GameObject* sparks = s.CreateObject("Sparks");
    sparks->transform()->SetPosition({-1, 9.5f, 12});
    auto* sp = sparks->AddComponent<ParticleSystem>();
    sp->shape = ParticleSystem::Shape::Sphere;
    sp->radius = 0.3f;
    // No steady stream: all the sparks come from the burst of 40 at the start of each 1 s cycle.
    // Some live 1.2 s, so two bursts overlap for a moment.
    sp->rateOverTime = 0;
    sp->duration = 1;
    sp->bursts = {{0, 40}};
    sp->startLifetime = {0.8f, 1.2f};
    sp->startSpeed = {3, 6};
    sp->startSize = {0.35f, 0.5f};
    sp->startColor = Color::Hex(0xFFB347);
    sp->gravity = {0, -6, 0};
    sp->blend = QuadBlend::Additive;
    sp->colorOverLifetime.keys = {{0, Color::White()}, {1, Color(1, 0.4f, 0.2f, 0)}};
}

void BuildAnimated(Scene& s) {
    // A signal: its arm swings between stop and go, its lamp switches colour, on a loop.
    GameObject* signal = s.CreateObject("Signal");
    signal->transform()->SetPosition({16, 0, 26});
    MeshBuilder mast;
    mast.SetColor(Color::Hex(0x3B3F45)).Cylinder(Vector3(0), 0.2f, 6, 6);
    signal->AddComponent<MeshRenderer>(mast.Build(), Lit(0xFFFFFF));
    // The clip's keys find this object by its name below the one that carries the Animation, so
    // "Arm" here and in the AddKey calls must stay the same.
    GameObject* arm = s.CreateObject("Arm", signal->transform());
    arm->transform()->SetLocalPosition({0, 5.5f, -0.3f});
    MeshBuilder armB;
    // The box spans x = -3 to 0, so the object's origin is at the mast end and the rotation swings
    // the arm about that end, not about its middle.
    armB.SetColor(Color::Hex(kRed)).Box({-1.5f, 0, 0}, {3, 0.5f, 0.15f});
    armB.SetColor(Color::White()).Box({-2.2f, 0, -0.1f}, {0.5f, 0.52f, 0.05f});
    arm->AddComponent<MeshRenderer>(armB.Build(), Lit(0xFFFFFF));
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Wave";
    clip->loop = true;
    clip->AddKey("Arm", AnimationClip::Property::Rotation, 0, {0, 0, 0});
    clip->AddKey("Arm", AnimationClip::Property::Rotation, 1, {0, 0, -40});
    clip->AddKey("Arm", AnimationClip::Property::Rotation, 2, {0, 0, -40});
    clip->AddKey("Arm", AnimationClip::Property::Rotation, 3, {0, 0, 0});
    // The last key is at 3 s; the longer length holds the arm at rest for one more second before
    // the loop. A cycle is 1 s of swing, 1 s held at -40, 1 s back and 1 s of rest.
    clip->minLength = 4;
    auto* anim = signal->AddComponent<Animation>();
    anim->clip = clip;
}

void BuildTexts(Scene& s, const Quaternion& facing) {
    // The titles stand square to the camera, so they read without perspective slant.
    GameObject* title = s.CreateObject("Title");
    title->transform()->SetPosition({0, 21, 30});
    title->transform()->SetRotation(facing);
    auto* t = title->AddComponent<TextMesh>();
    t->text = "Railwright engine gallery";
    t->characterSize = 3.3f;
    t->color = Color::Hex(0x1E2A44);

    GameObject* ru = s.CreateObject("Title ru");
    ru->transform()->SetPosition({0, 17.2f, 30});
    ru->transform()->SetRotation(facing);
    auto* r = ru->AddComponent<TextMesh>();
    r->text = "Галерея: поезда, рельсы и шпалы";
    r->characterSize = 2.4f;
    r->color = Color::Hex(0x7A2E1C);

    // Labels that face the camera wherever it is.
    struct Label {
        const char* text;
        Vector3 at;
    };
    // The front row's names lie on the grass in front of them.
    const Label labels[] = {{"box", {-9.2f, 0.6f, -17.5f}},     {"cylinder", {-4.6f, 0.6f, -17.5f}},
                            {"cone", {0, 0.6f, -17.5f}},        {"sphere", {4.6f, 0.6f, -17.5f}},
                            {"torus", {9.2f, 0.6f, -17.5f}},    {"unlit", {17, 8.2f, 8}},
                            {"transparent", {6, 3.0f, 9}},      {"texture", {-15, 4.6f, 5}},
                            {"vertex colours", {-5, 7.8f, 12}}, {"particles", {-21, 12.5f, 34}}};
    // In the size below, z + 46 is the distance in depth from the camera at z = -46. The front row
    // at -17.5 gives 28.5 / 34, which is raised to 1, so its size stays 1.1; the particles label
    // at 34 gives the root of 80 / 34, about 1.53, and so a size of about 1.69.
    for (const Label& l : labels) {
        GameObject* g = s.CreateObject(std::string("Label ") + l.text);
        g->transform()->SetPosition(l.at);
        auto* tm = g->AddComponent<TextMesh>();
        tm->text = l.text;
        // Far labels are drawn larger so that they read about as big as the near ones.
        tm->characterSize = 1.1f * std::sqrt(std::max(1.0f, (l.at.z + 46) / 34));
        tm->billboard = true;
        tm->color = Color::Hex(0x1F2328);
    }
}

}  // namespace

void BuildGalleryScene(Scene& scene) {
    // The settings are static and would otherwise carry over from whatever scene set them before;
    // the lines below change only some of them.
    RenderSettings::Reset();
    RenderSettings::ambientLight = Color::Hex(0x9AA6B8);
    RenderSettings::groundAmbient = Color::Hex(0x8C7A62);
    RenderSettings::fog = true;
    RenderSettings::fogColor = Color::Hex(0xB9D3E8);
    // The fog spares the exhibits in front, about 32 away in depth, and dims the mountains, whose
    // far edge lies 180 away, between start and end.
    RenderSettings::fogStartDistance = 90;
    RenderSettings::fogEndDistance = 260;

    GameObject* cam = scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 15, -46});
    cam->transform()->SetEulerAngles({13, 0, 0});
    auto* c = cam->AddComponent<Camera>();
    c->fieldOfView = 50;
    // Beyond the terrain's far corners, which are about 284 away on the ground plan, so the
    // mountains are not cut off.
    c->farClipPlane = 400;
    c->backgroundColor = Color::Hex(0x87B5D9);

    // Sunlight from the upper left of the screen, warm.
    GameObject* sun = scene.CreateObject("Sun");
    sun->transform()->SetEulerAngles({42, 62, 0});
    auto* l = sun->AddComponent<Light>();
    l->color = Color::Hex(0xFFF1D6);
    l->intensity = 0.75f;

    BuildGround(scene);
    BuildPrimitives(scene);
    BuildTrack(scene);
    BuildMaterials(scene);
    BuildTrees(scene);
    BuildEffects(scene);
    BuildAnimated(scene);
    // Needs the camera already turned: the titles copy its rotation once and do not follow it
    // later, unlike the labels.
    BuildTexts(scene, cam->transform()->rotation());
    // The widgets, on a canvas over the 3D view (side panels; the 3D exhibits keep to the
    // middle of the screen between them).
    BuildGalleryUi(scene);
}

}  // namespace game
