/*
 * Builds the locomotives of quests 2 to 5 from coloured primitives, as a fixed frame plus named
 * details that can be repaired. Each locomotive is a table entry of build functions; a detail's
 * function takes a colour set, so one shape serves both its rusty and its restored form.
 * BuildQuestModel turns the table into a tree of objects, with meshes cached for reuse by later
 * copies. Lengths run along x with the front at the larger x, y is up from the rails, and z is
 * mirrored about 0. A quest number minus 2 is the index into both the models and their colours.
 */
#include "prefabs/quest_models.h"

#include <functional>
#include <map>
#include <memory>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/resources.h"
#include "hangar/repair_animation.h"
#include "prefabs/model_primitives.h"

namespace game {

namespace {

using engine::Color;
using engine::MeshBuilder;
using engine::Vector2;
using engine::Vector3;

constexpr const char* kModelMaterial = "Materials/QuestModel";
// Distance of the wheels from the centre line; Wheels mirrors it to both sides and sets paint, hub
// and rod a little further out from it.
constexpr float kWheelZ = 1.45f;

// The colours a detail is drawn in: one set per locomotive restored, one shared rusty set.
struct Look {
    Color paint, trim, iron, brass, wood, glass;
};

// One set for all quests, used for the "bad" mesh of a detail.
const Look kRusty = {Color::Hex(0x7A3B1E), Color::Hex(0x5C2E17), Color::Hex(0x4A3426),
                     Color::Hex(0x6E5A38), Color::Hex(0x4B3D30), Color::Hex(0x2F2C28)};
// Indexed by quest - 2, so the order must match the models array in ModelOf.
const Look kGood[4] = {
    // Quest2: a green tank engine with brass.
    {Color::Hex(0x2E7D4F), Color::Hex(0xC9A227), Color::Hex(0x26272B), Color::Hex(0xE2B53A),
     Color::Hex(0x8B5A2B), Color::Hex(0x9CC8E8)},
    // Quest3: a crimson tender engine with a black smokebox.
    {Color::Hex(0xA3262A), Color::Hex(0xE8D9A8), Color::Hex(0x1F2024), Color::Hex(0xE0B23C),
     Color::Hex(0x7A4B26), Color::Hex(0x9CC8E8)},
    // Quest4: a blue express engine.
    {Color::Hex(0x2450A0), Color::Hex(0xF0E6C8), Color::Hex(0x1E2126), Color::Hex(0xD9AE3A),
     Color::Hex(0x6E4524), Color::Hex(0xA8D4F0)},
    // Quest5: an ochre diesel with a dark grey frame.
    {Color::Hex(0xE3A33A), Color::Hex(0x7A2E26), Color::Hex(0x33363C), Color::Hex(0xD8D2C4),
     Color::Hex(0x5A4030), Color::Hex(0xA8D4F0)},
};
// Kept out of Look because the frame is not repaired: it has the same colour throughout.
const Color kFrame = Color::Hex(0x2A2B2F);

using namespace model_primitives;

// ---- details ----

void Boiler(MeshBuilder& mb, const Look& k, float x0, float x1, float y, float r) {
    CylX(mb, k.paint, x0, x1 - 0.9f, y, 0, r, 14);
    // Brass bands every 1.3 units, slightly proud of the barrel. The limit keeps a band's far end
    // at least 0.18 short of the smokebox. Quest3 runs from -0.3 to 5.4, so bands start at 0.2,
    // 1.5, 2.8 and 4.1, and the barrel ends at 4.5.
    for (float x = x0 + 0.5f; x < x1 - 1.2f; x += 1.3f)
        CylX(mb, k.brass, x, x + 0.12f, y, 0, r + 0.05f, 14);
    CylX(mb, k.iron, x1 - 0.9f, x1, y, 0, r + 0.08f, 14);       // smokebox
    CylX(mb, k.iron, x1, x1 + 0.08f, y, 0, r * 0.75f, 12);      // its door
    CylX(mb, k.brass, x1 + 0.08f, x1 + 0.16f, y, 0, 0.12f, 6);  // the handle
}

void Wheels(MeshBuilder& mb, const Look& k, const std::vector<float>& xs, float r, bool rods) {
    for (float x : xs) {
        for (float s : {-1.0f, 1.0f}) {
            // The centre height equals the radius, so wheels of different sizes all stand on y =
            // 0. The smaller painted disc and the hub are shifted outwards to show in front of the
            // iron tyre.
            CylZ(mb, k.iron, x, r, s * kWheelZ, r, 0.24f);
            CylZ(mb, k.paint, x, r, s * (kWheelZ + 0.05f), r * 0.78f, 0.22f);
            CylZ(mb, k.brass, x, r, s * (kWheelZ + 0.12f), r * 0.2f, 0.2f, 6);
        }
    }
    // A rod needs two axles, and the size check also protects front() and back() from an empty
    // list. The rod spans the first to the last entry, so xs must be in ascending order: -2.6 to
    // 1.4 gives a bar 4.3 long centred at -0.6.
    if (!rods || xs.size() < 2) return;
    for (float s : {-1.0f, 1.0f})
        Box(mb, k.brass, Vector3((xs.front() + xs.back()) * 0.5f, r, s * (kWheelZ + 0.22f)),
            Vector3(xs.back() - xs.front() + 0.3f, 0.12f, 0.06f));
}

void Cab(MeshBuilder& mb, const Look& k, float x0, float x1, float y0, float h) {
    const float w = 3.0f, len = x1 - x0, cx = (x0 + x1) * 0.5f;
    // The lower 60% of the height is solid and the upper 40% holds posts and glass. Quest2's cab,
    // from y = 1.6 and 2.9 high, is solid up to 3.34 and its roof rests at 4.5.
    Box(mb, k.paint, Vector3(cx, y0 + h * 0.3f, 0), Vector3(len, h * 0.6f, w));
    for (float s : {-1.0f, 1.0f}) {
        // Corner posts around the windows.
        Box(mb, k.paint, Vector3(x0 + 0.15f, y0 + h * 0.8f, s * (w * 0.5f - 0.1f)),
            Vector3(0.3f, h * 0.4f, 0.2f));
        Box(mb, k.paint, Vector3(x1 - 0.15f, y0 + h * 0.8f, s * (w * 0.5f - 0.1f)),
            Vector3(0.3f, h * 0.4f, 0.2f));
        Box(mb, k.glass, Vector3(cx, y0 + h * 0.8f, s * (w * 0.5f - 0.08f)),
            Vector3(len - 0.6f, h * 0.34f, 0.06f));
    }
    // Glass across the front end only; the back is left open between its posts.
    Box(mb, k.glass, Vector3(x1 - 0.05f, y0 + h * 0.8f, 0), Vector3(0.06f, h * 0.32f, w - 0.6f));
    Box(mb, k.iron, Vector3(cx, y0 + h + 0.08f, 0), Vector3(len + 0.6f, 0.16f, w + 0.4f));
    // The strip is 0.02 larger than the cab body, so it stands 0.01 out on every side instead of
    // sharing a surface with the paint and flickering.
    Box(mb, k.trim, Vector3(cx, y0 + h * 0.6f, 0), Vector3(len + 0.02f, 0.1f, w + 0.02f));
}

void Chimney(MeshBuilder& mb, const Look& k, float x, float y, float r, float h) {
    // y is the foot of the chimney. Callers set it below the top of the smokebox so that no gap
    // shows over the curve: Quest2 uses 3.6 where the smokebox reaches 3.88.
    CylY(mb, k.iron, Vector3(x, y, 0), r, h, 10, r * 1.15f);
    CylY(mb, k.brass, Vector3(x, y + h, 0), r * 1.3f, 0.18f, 10);
}

void Dome(MeshBuilder& mb, const Look& k, float x, float y, float r) {
    CylY(mb, k.brass, Vector3(x, y, 0), r, r * 0.8f, 10);
    // The ball is centred on the top of the collar and has the same radius, so the two join
    // without a step.
    Ball(mb, k.brass, Vector3(x, y + r * 0.8f, 0), r, 10, 5);
}

// Side tanks with a lining a little inside their edges.
void SideTanks(MeshBuilder& mb, const Look& k, float x0, float x1, float y0, float h) {
    const float cx = (x0 + x1) * 0.5f, len = x1 - x0, line = 0.08f;
    for (float s : {-1.0f, 1.0f}) {
        Box(mb, k.paint, Vector3(cx, y0 + h * 0.5f, s * 1.35f), Vector3(len, h, 0.7f));
        // The tank's outer face is at 1.35 + 0.35 = 1.70. The lining is 0.02 thick and centred at
        // 1.71, so it lies just on top of the paint; a change to the tank's width or position must
        // move this too.
        const float z = s * 1.71f;
        for (float y : {y0 + 0.25f, y0 + h - 0.25f})
            Box(mb, k.trim, Vector3(cx, y, z), Vector3(len - 0.5f, line, 0.02f));
        for (float x : {x0 + 0.25f, x1 - 0.25f})
            Box(mb, k.trim, Vector3(x, y0 + h * 0.5f, z), Vector3(line, h - 0.5f, 0.02f));
    }
}

void Tender(MeshBuilder& mb, const Look& k, float x0, float x1) {
    const float cx = (x0 + x1) * 0.5f;
    Box(mb, k.paint, Vector3(cx, 2.2f, 0), Vector3(x1 - x0, 1.9f, 3.0f));
    // The body is 3.0 wide, so its sides are at 1.5 and these thin panels sit just outside them.
    Box(mb, k.trim, Vector3(cx, 2.2f, 1.51f), Vector3(x1 - x0 - 0.5f, 1.2f, 0.02f));
    Box(mb, k.trim, Vector3(cx, 2.2f, -1.51f), Vector3(x1 - x0 - 0.5f, 1.2f, 0.02f));
    // A fixed dark colour, so the load looks the same on a rusty and a restored tender. Its bottom
    // at 3.10 sinks into the body, whose top is at 3.15.
    Box(mb, Color::Hex(0x1C1C1F), Vector3(cx, 3.25f, 0), Vector3(x1 - x0 - 0.6f, 0.3f, 2.6f));
    Wheels(mb, k, {x0 + 0.9f, x1 - 0.9f}, 0.55f, false);
}

void Buffers(MeshBuilder& mb, const Look& k, float xBack, float xFront) {
    for (float x : {xBack, xFront}) {
        // The sign of x decides which way the buffers point, so the back end must be negative and
        // the front positive. The ends are passed lower x first: -4.35 gives -4.85 to -4.35, and
        // 4.35 gives 4.35 to 4.85.
        const float dir = x > 0 ? 1.0f : -1.0f;
        Box(mb, k.trim, Vector3(x, 1.25f, 0), Vector3(0.3f, 0.6f, 3.2f));
        for (float s : {-1.0f, 1.0f})
            CylX(mb, k.iron, dir > 0 ? x : x - 0.5f, dir > 0 ? x + 0.5f : x, 1.25f, s * 1.1f, 0.2f,
                 8);
    }
}

void Lamp(MeshBuilder& mb, const Look& k, Vector3 at) {
    Box(mb, k.iron, at, Vector3(0.35f, 0.45f, 0.4f));
    // The lens always faces the larger x. The casing ends 0.175 from its centre and the lens
    // reaches 0.20, so it shows by 0.025. Its colour is fixed and does not rust.
    Box(mb, Color::Hex(0xFFE39A), at + Vector3(0.18f, 0, 0), Vector3(0.04f, 0.28f, 0.28f));
}

void Whistle(MeshBuilder& mb, const Look& k, Vector3 at) {
    CylY(mb, k.brass, at, 0.08f, 0.3f, 6);
    CylY(mb, k.brass, at + Vector3(0, 0.3f, 0), 0.16f, 0.35f, 8);
}

void Frame(MeshBuilder& mb, float x0, float x1, float y) {
    Box(mb, kFrame, Vector3((x0 + x1) * 0.5f, y, 0), Vector3(x1 - x0, 0.25f, 3.2f));
    // The beam overlaps the plate above by 0.025, leaving no gap. Being 2.2 wide, it reaches 1.1
    // to each side and stays inside the wheels at kWheelZ.
    Box(mb, kFrame, Vector3((x0 + x1) * 0.5f, y - 0.5f, 0), Vector3(x1 - x0 - 0.4f, 0.8f, 2.2f));
}

// ---- the four locomotives ----

struct Detail {
    // Names the detail's object in the scene and its entry in QuestModelDetails, so a rename must
    // be matched wherever the name is used.
    const char* name;
    bool add;  // missing altogether until fitted
    // Draws the detail in whatever colours it is given; for an add detail it is run with the good
    // set only.
    std::function<void(MeshBuilder&, const Look&)> build;
};

struct Model {
    // Takes no Look, as the frame has a single state.
    std::function<void(MeshBuilder&)> frame;
    std::vector<Detail> details;
};

// Quest2: a small six-wheeled tank engine, 9 long.
// Budget: kQuestModelTriangleBudget (about 1,700).
Model Quest2Model() {
    return {[](MeshBuilder& mb) { Frame(mb, -4.2f, 4.2f, 1.45f); },
            {
                {"Q2_Boiler", false,
                 [](MeshBuilder& mb, const Look& k) { Boiler(mb, k, -1.6f, 4.0f, 2.75f, 1.05f); }},
                {"Q2_Wheels", false,
                 [](MeshBuilder& mb, const Look& k) {
                     Wheels(mb, k, {-2.6f, -0.6f, 1.4f}, 0.75f, true);
                 }},
                {"Q2_Cab", false,
                 [](MeshBuilder& mb, const Look& k) { Cab(mb, k, -4.0f, -1.6f, 1.6f, 2.9f); }},
                {"Q2_Chimney", false,
                 [](MeshBuilder& mb, const Look& k) { Chimney(mb, k, 3.4f, 3.6f, 0.32f, 1.1f); }},
                {"Q2_Tanks", false,
                 [](MeshBuilder& mb, const Look& k) { SideTanks(mb, k, -1.4f, 2.2f, 1.6f, 1.5f); }},
                {"Q2_Dome", false,
                 [](MeshBuilder& mb, const Look& k) { Dome(mb, k, 0.9f, 3.65f, 0.45f); }},
                {"Q2_Buffers", true,
                 [](MeshBuilder& mb, const Look& k) {
                     // Buffers and lamp are one detail, so they appear together when it is fitted.
                     Buffers(mb, k, -4.35f, 4.35f);
                     Lamp(mb, k, Vector3(4.3f, 2.1f, 0.9f));
                 }},
            }};
}

// Quest3: a four-coupled engine with a tender, 13 long. Budget: kQuestModelTriangleBudget (about
// 2,200).
Model Quest3Model() {
    return {[](MeshBuilder& mb) {
                Frame(mb, -2.8f, 5.6f, 1.5f);
                // A second, lower frame for the tender, 0.2 behind the engine's, so the two read
                // as separate vehicles.
                Frame(mb, -6.6f, -3.0f, 1.2f);
            },
            {
                {"Q3_Boiler", false,
                 [](MeshBuilder& mb, const Look& k) { Boiler(mb, k, -0.3f, 5.4f, 2.9f, 1.15f); }},
                {"Q3_Wheels", false,
                 [](MeshBuilder& mb, const Look& k) {
                     Wheels(mb, k, {-1.6f, 0.9f}, 1.0f, true);
                     // A separate call, because Wheels takes one radius for a whole list and would
                     // otherwise run the rod on to these small wheels.
                     Wheels(mb, k, {3.4f, 4.8f}, 0.5f, false);
                 }},
                {"Q3_Cab", false,
                 [](MeshBuilder& mb, const Look& k) { Cab(mb, k, -2.8f, -0.3f, 1.65f, 3.0f); }},
                {"Q3_Chimney", false,
                 [](MeshBuilder& mb, const Look& k) { Chimney(mb, k, 4.8f, 3.9f, 0.34f, 1.0f); }},
                {"Q3_Dome", false,
                 [](MeshBuilder& mb, const Look& k) { Dome(mb, k, 2.2f, 3.9f, 0.5f); }},
                {"Q3_Tender", false,
                 [](MeshBuilder& mb, const Look& k) { Tender(mb, k, -6.6f, -3.0f); }},
                {"Q3_Lamps", true,
                 [](MeshBuilder& mb, const Look& k) {
                     Lamp(mb, k, Vector3(5.7f, 1.9f, 0.9f));
                     Lamp(mb, k, Vector3(5.7f, 1.9f, -0.9f));
                 }},
                {"Q3_Whistle", true,
                 [](MeshBuilder& mb, const Look& k) { Whistle(mb, k, Vector3(-0.6f, 4.0f, 0)); }},
            }};
}

// Quest4: an express engine with big drivers, smoke deflectors and a long tender, 15 long.
// Budget: kQuestModelTriangleBudget (about 2,300).
Model Quest4Model() {
    return {[](MeshBuilder& mb) {
                Frame(mb, -2.6f, 6.8f, 1.7f);
                Frame(mb, -7.6f, -2.8f, 1.2f);
            },
            {
                {"Q4_Boiler", false,
                 [](MeshBuilder& mb, const Look& k) { Boiler(mb, k, -0.4f, 6.6f, 3.2f, 1.25f); }},
                {"Q4_Drivers", false,
                 [](MeshBuilder& mb, const Look& k) {
                     // The three big drivers share a rod from -1.6 to 3.4; the small leading
                     // wheels come from their own call and have none.
                     Wheels(mb, k, {-1.6f, 0.9f, 3.4f}, 1.15f, true);
                     Wheels(mb, k, {5.2f, 6.3f}, 0.5f, false);
                 }},
                {"Q4_Cab", false,
                 [](MeshBuilder& mb, const Look& k) { Cab(mb, k, -2.6f, -0.4f, 1.85f, 3.0f); }},
                {"Q4_Deflectors", false,
                 [](MeshBuilder& mb, const Look& k) {
                     for (float s : {-1.0f, 1.0f})
                         Box(mb, k.paint, Vector3(5.8f, 3.0f, s * 1.6f),
                             Vector3(1.6f, 1.8f, 0.08f));
                 }},
                {"Q4_Chimney", false,
                 [](MeshBuilder& mb, const Look& k) { Chimney(mb, k, 6.0f, 4.3f, 0.38f, 0.7f); }},
                {"Q4_Tender", false,
                 [](MeshBuilder& mb, const Look& k) { Tender(mb, k, -7.6f, -2.8f); }},
                {"Q4_Headlight", true,
                 [](MeshBuilder& mb, const Look& k) { Lamp(mb, k, Vector3(6.9f, 4.7f, 0)); }},
                {"Q4_Bell", true,
                 [](MeshBuilder& mb, const Look& k) {
                     CylY(mb, k.brass, Vector3(3.0f, 4.4f, 0), 0.3f, 0.45f, 10, 0.14f);
                 }},
            }};
}

// Quest5: a diesel road switcher on two bogies, 14 long. Budget: kQuestModelTriangleBudget (about
// 1,500).
Model Quest5Model() {
    return {
        [](MeshBuilder& mb) { Frame(mb, -7.0f, 7.0f, 1.6f); },
        {
            {"Q5_Bogies", false,
             [](MeshBuilder& mb, const Look& k) {
                 for (float c : {-4.6f, 4.6f}) {
                     // Axles one unit either side of the bogie's centre, at -5.6, -3.6, 3.6 and
                     // 5.6.
                     Wheels(mb, k, {c - 1.0f, c + 1.0f}, 0.6f, false);
                     for (float s : {-1.0f, 1.0f})
                         Box(mb, k.iron, Vector3(c, 0.7f, s * 1.75f), Vector3(3.0f, 0.5f, 0.2f));
                 }
             }},
            {"Q5_Hood", false,
             [](MeshBuilder& mb, const Look& k) {
                 // Reaches from -6.4 to 3.2, where the cab begins, and up to 4.05, which the
                 // Q5_Engine parts rest on. Moving the hood means moving those as well.
                 Box(mb, k.paint, Vector3(-1.6f, 2.9f, 0), Vector3(9.6f, 2.3f, 2.4f));
                 Box(mb, k.trim, Vector3(-1.6f, 2.2f, 0), Vector3(9.62f, 0.3f, 2.42f));
             }},
            {"Q5_Cab", false,
             [](MeshBuilder& mb, const Look& k) {
                 Cab(mb, k, 3.2f, 5.8f, 1.75f, 3.2f);
                 // A low nose from 5.8, the cab's front, to the frame's end at 7.0.
                 Box(mb, k.paint, Vector3(6.4f, 2.4f, 0), Vector3(1.2f, 1.3f, 2.2f));
             }},
            {"Q5_Engine", false,
             [](MeshBuilder& mb, const Look& k) {
                 for (float x = -5.6f; x < 1.6f; x += 1.2f)
                     Box(mb, k.iron, Vector3(x, 4.1f, 0), Vector3(0.9f, 0.1f, 1.8f));
                 CylY(mb, k.iron, Vector3(-0.4f, 4.05f, 0), 0.25f, 0.6f, 8);
             }},
            {"Q5_Railings", false,
             [](MeshBuilder& mb, const Look& k) {
                 for (float s : {-1.0f, 1.0f}) {
                     Box(mb, k.brass, Vector3(0, 2.7f, s * 1.55f), Vector3(13.4f, 0.08f, 0.08f));
                     // Seven posts, from -6.6 to 6.6. The limit of 6.7 leaves slack, so rounding
                     // in the repeated additions cannot drop the last one.
                     for (float x = -6.6f; x <= 6.7f; x += 2.2f)
                         Box(mb, k.brass, Vector3(x, 2.2f, s * 1.55f), Vector3(0.08f, 1.0f, 0.08f));
                 }
             }},
            {"Q5_Headlights", true,
             [](MeshBuilder& mb, const Look& k) {
                 Lamp(mb, k, Vector3(7.05f, 2.6f, 0));
                 Lamp(mb, k, Vector3(-6.55f, 4.2f, 0));
             }},
            {"Q5_Horn", true,
             [](MeshBuilder& mb, const Look& k) {
                 CylX(mb, k.brass, 4.6f, 5.4f, 5.25f, 0.3f, 0.12f, 8);
                 CylX(mb, k.brass, 4.6f, 5.2f, 5.25f, -0.3f, 0.1f, 8);
             }},
        }};
}

// Quest must be 2 to 5, since the index is not checked. The models are built on the first call and
// live until the program ends, so references into them stay valid.
const Model& ModelOf(int quest) {
    static const Model models[4] = {Quest2Model(), Quest3Model(), Quest4Model(), Quest5Model()};
    return models[quest - 2];
}

std::shared_ptr<engine::Material> ModelMaterial() {
    static std::shared_ptr<engine::Material> m = [] {
        // White, because the colours are already in the meshes; one material therefore serves
        // every part. It is also put into Resources under its name.
        auto mat = std::make_shared<engine::Material>(engine::Material::Kind::Lit, Color::White(),
                                                      kModelMaterial);
        engine::Resources::Put<engine::Material>(kModelMaterial, mat);
        return mat;
    }();
    return m;
}

// Meshes are built once per locomotive and look, then shared by every copy.
std::shared_ptr<engine::Mesh> DetailMesh(int quest, size_t index, bool good) {
    // The quest belongs in the key because equal indexes are different shapes: (2, 0, false) is
    // Quest2's rusty boiler and (3, 0, false) is Quest3's, of another size.
    static std::map<std::tuple<int, size_t, bool>, std::shared_ptr<engine::Mesh>> cache;
    auto key = std::make_tuple(quest, index, good);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    MeshBuilder mb;
    ModelOf(quest).details[index].build(mb, good ? kGood[quest - 2] : kRusty);
    return cache[key] = mb.Build();
}

void MeshChild(engine::Scene& s, engine::GameObject* parent, const char* name,
               std::shared_ptr<engine::Mesh> mesh, bool active) {
    engine::GameObject* g = s.CreateObject(name, parent->transform());
    g->AddComponent<engine::MeshRenderer>(std::move(mesh), ModelMaterial());
    g->SetActive(active);
}

}  // namespace

const std::vector<std::string>& QuestModelDetails(int quest) {
    // Map entries do not move when others are added, so the returned reference stays valid. The
    // list is filled on the first request; a quest outside 2 to 5 gets an empty one.
    static std::map<int, std::vector<std::string>> names;
    auto& out = names[quest];
    if (out.empty() && quest >= 2 && quest <= 5)
        for (const Detail& d : ModelOf(quest).details)
            out.push_back(d.name);
    return out;
}

// Needs a quest from 2 to 5, as ModelOf does. The caller gets a new tree of objects on each call,
// but the meshes under it are shared.
engine::GameObject* BuildQuestModel(engine::Scene& s, int quest) {
    engine::GameObject* root = s.CreateObject("Quest" + std::to_string(quest));
    static std::map<int, std::shared_ptr<engine::Mesh>> frames;
    auto& frame = frames[quest];
    if (!frame) {
        MeshBuilder mb;
        ModelOf(quest).frame(mb);
        frame = mb.Build();
    }
    MeshChild(s, root, "Frame", frame, true);
    const std::vector<Detail>& details = ModelOf(quest).details;
    for (size_t i = 0; i < details.size(); ++i) {
        engine::GameObject* d = s.CreateObject(details[i].name, root->transform());
        // An add detail starts with nothing visible, its single mesh hidden. Other details show
        // "bad" and hide "good", so a repair is a matter of switching children and needs no mesh
        // building.
        if (details[i].add) {
            MeshChild(s, d, "Add", DetailMesh(quest, i, true), false);
        } else {
            MeshChild(s, d, "bad", DetailMesh(quest, i, false), true);
            MeshChild(s, d, "good", DetailMesh(quest, i, true), false);
        }
        d->AddComponent<RepairAnimation>();
    }
    return root;
}

}  // namespace game
