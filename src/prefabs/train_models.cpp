/*
 * Builds the low-polygon meshes of the locomotives, the repair engine and the carriages, and of
 * small parts such as plate, symbols, siren, sign and wreck. Each vehicle builder fills two
 * MeshBuilders in one frame, X forward, Y up and Z across: one for parts with fixed colours, one
 * in white and grey for parts that take the train's colour. Locomotive, Carriage and
 * RepairLocomotive build a model on its first request and then return references to the stored
 * meshes. The other public functions build a new mesh on each call. Thin overlays stand a few
 * hundredths off the surface beneath, which keeps the two from flickering.
 */
#include "prefabs/train_models.h"

#include <array>
#include <cmath>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/render/mesh_builder.h"
#include "prefabs/model_primitives.h"

namespace game::train_models {

using engine::Color;
using engine::MeshBuilder;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

// Running gear is placed relative to the rail top through R, while bodies use plain heights in the
// vehicle's frame. A change of the rail height therefore moves wheels, frames and buffers but
// leaves the bodies where they are.
constexpr float R = kRailTopY;

const Color kIron = Color::Hex(0x2A2B2F);
const Color kIronLight = Color::Hex(0x484B52);
const Color kSteel = Color::Hex(0x6A7079);
const Color kBrass = Color::Hex(0xD0A72E);
const Color kCopper = Color::Hex(0xB8733A);
const Color kWood = Color::Hex(0x8B5A2B);
const Color kWoodDark = Color::Hex(0x5E3B1E);
const Color kGlass = Color::Hex(0x22344A);
const Color kLamp = Color::Hex(0xFFE39A);
const Color kBeam = Color::Hex(0xB0302A);
const Color kCream = Color::Hex(0xEFE6D2);
const Color kRoof = Color::Hex(0x596069);
const Color kRoofLight = Color::Hex(0x9AA1A8);
const Color kCoal = Color::Hex(0x1C1C1F);
const Color kSkin = Color::Hex(0xE2B48C);
const Color kSafety = Color::Hex(0xF2C230);
const Color kLog = Color::Hex(0x8A6844);
const Color kLogEnd = Color::Hex(0xD9B47C);
const Color kRust = Color::Hex(0x7A3B1E);
// White vertices leave the colour to the material, so one mesh serves trains of any colour. Only
// parts in the painted builder should use it.
const Color kPaint = Color::White();
const Color kPaintShade = Color::Hex(0xCFCFCF);  // ribs and panels in the train's colour

// ---- primitives in the vehicle's frame ----

using namespace model_primitives;

// A convex side view (x, y) extruded across the vehicle, from -halfWidth to +halfWidth in Z.
void Profile(MeshBuilder& mb, Color c, const std::vector<Vector2>& xy, float halfWidth) {
    // The outlines passed in this code run counter-clockwise with x to the right and y up; give
    // new ones the same direction so that their faces point the same way.
    mb.SetColor(c);
    mb.ExtrudeAlongLine(xy, Vector3(0, 0, -halfWidth), Vector3(0, 0, halfWidth), true, true);
}

// ---- running gear ----

struct WheelLook {
    // The builders fill this struct by position, as in {kIron, kCream, kBrass, true}, so the order
    // of the fields matters. The spokes take the tire's colour and show against the face.
    Color tire = kIron;
    Color face = kIronLight;
    Color hub = kSteel;
    bool spokes = false;
};

// Wheels smaller than this (bogie wheels) are drawn as plain discs.
constexpr float kSmallWheel = 0.55f;

// Two wheels on an axle at x, radius r, standing on the rails.
void Axle(MeshBuilder& mb, float x, float r, const WheelLook& look = {}) {
    // The centre lies one radius above the rail top, which makes wheels of any size touch the
    // rail.
    const float y = R + r;
    // A few pixels across from the level camera: eight sides read as round, and the spokes
    // are flat strips on the outer face (nobody sees the inner one).
    const int seg = 8;
    for (float s : {-1.0f, 1.0f}) {
        const float z = s * 1.45f;
        // The test is strict: a tender wheel of radius 0.55 still gets its tire, face and hub,
        // while one of 0.45 becomes a single disc. A small wheel with spokes asked for is drawn in
        // full as well.
        if (r < kSmallWheel && !look.spokes) {
            // Under a bogie's side frame a small wheel is a dark disc of two or three pixels.
            CylZ(mb, look.tire, x, y, z, r, 0.3f, 6);
            continue;
        }
        // Three nested cylinders, each narrower in radius and longer along the axle than the one
        // before: their outer ends lie 0.13, 0.15 and 0.2 from the wheel's middle, so each shows
        // in front of the last.
        CylZ(mb, look.tire, x, y, z, r, 0.26f, seg);
        CylZ(mb, look.face, x, y, z, r * 0.8f, 0.3f, seg);
        CylZ(mb, look.hub, x, y, z, r * 0.22f, 0.4f, 4);
        if (look.spokes) {
            mb.SetColor(look.tire);
            // The spokes lie at 0.175, between the face at 0.15 and the hub's end at 0.2: in front
            // of the face, with the hub covering their crossing.
            const Vector3 c(x, y, z + s * 0.175f);
            // Each strip runs through the centre from rim to rim, so four of them at steps of 45
            // degrees read as eight spokes.
            for (float a : {0.0f, 45.0f, 90.0f, 135.0f}) {
                const Quaternion q = engine::Euler(0, 0, a);
                // Half the length and half the width of a strip. It ends at 0.775 of the radius,
                // just inside the face's 0.8. On the far side the corners are taken with u and v
                // swapped, which reverses the winding and turns the quad outwards there too.
                const Vector3 u = q * Vector3(r * 0.775f, 0, 0), v = q * Vector3(0, 0.045f, 0);
                // Corners clockwise seen from outside the wheel.
                if (s > 0)
                    mb.Quad(c - u - v, c + u - v, c + u + v, c - u + v);
                else
                    mb.Quad(c - v - u, c + v - u, c + v + u, c - v + u);
            }
        }
    }
}

// A rod joining the wheels on both sides between x0 and x1.
void CouplingRods(MeshBuilder& mb, float x0, float x1, float y) {
    // At 1.68 the rod's inner side is at 1.65, exactly where the wheel hubs end. It runs 0.15 past
    // each outer axle. Callers pass the height of the wheel centres, R plus the radius, as y.
    for (float s : {-1.0f, 1.0f})
        Box(mb, kSteel, Vector3((x0 + x1) * 0.5f, y, s * 1.68f),
            Vector3(x1 - x0 + 0.3f, 0.12f, 0.06f));
}

// A bogie under x with `axles` axles `spacing` apart.
void Bogie(MeshBuilder& mb, float x, int axles, float r, float spacing) {
    // Wheelbase plus one wheel diameter plus 0.15 at each end: two axles 1.0 apart with radius
    // 0.42 give 1.0 + 0.84 + 0.3 = 2.14.
    const float len = spacing * static_cast<float>(axles - 1) + r * 2 + 0.3f;
    // Axles are spread evenly about x: two at spacing 1.0 stand at -0.5 and +0.5, three at 0.8
    // stand at -0.8, 0 and +0.8.
    for (int i = 0; i < axles; ++i)
        Axle(mb, x + (static_cast<float>(i) - (axles - 1) * 0.5f) * spacing, r);
    for (float s : {-1.0f, 1.0f})
        Box(mb, kIronLight, Vector3(x, R + r + 0.05f, s * 1.66f), Vector3(len, 0.42f, 0.12f));
    // The cross beam's underside is 0.02 above the wheel tops, so it clears wheels of any radius.
    Box(mb, kIron, Vector3(x, R + r * 2 + 0.12f, 0), Vector3(len * 0.6f, 0.2f, 2.9f));
}

// Buffer beam and two buffers at the end x, facing `out` (+1 front, -1 rear).
void Buffers(MeshBuilder& mb, float x, float out, Color beam = kIron) {
    const float y = R + 1.05f;
    // The beam is 0.16 thick and shifted inwards by half of that, which puts its outer face
    // exactly at x.
    Box(mb, beam, Vector3(x - out * 0.08f, y, 0), Vector3(0.16f, 0.42f, 2.9f));
    for (float s : {-1.0f, 1.0f}) {
        const float z = s * 1.0f;
        // The stem ends 0.3 beyond x and the head 0.36. For the rear end x + out * 0.3 is the
        // smaller value, hence the min and max: at x = -4.05 the stem spans -4.35 to -4.05. Allow
        // for this extra length when placing vehicles close together.
        const float a = x, b = x + out * 0.3f;
        // A pixel or two across: square stems under round heads.
        CylX(mb, kIron, std::min(a, b), std::max(a, b), y, z, 0.12f, 4);
        const float h = x + out * 0.3f;
        CylX(mb, kSteel, std::min(h, h + out * 0.06f), std::max(h, h + out * 0.06f), y, z, 0.22f,
             6);
    }
}

// The plate post on a roof: a short black stalk up to the plate's lower edge.
void PlatePost(MeshBuilder& mb, Vector3 roofPoint, float height) {
    CylY(mb, kIron, roofPoint, 0.07f, height, 6);
}

std::shared_ptr<engine::Mesh> Done(const MeshBuilder& mb) {
    return mb.Build();
}

// ---- locomotives ----

constexpr float kPlateHalf = 0.8f;  // the plate is 1.6 across

// Type 0, the earliest: a light engine with a tall chimney, big front drivers, inclined
// cylinders, a copper firebox, no cab, and a tender with a water barrel.
VehicleMesh BuildLoco0() {
    MeshBuilder b, p;
    // Cream faces with brass hubs; the same look serves the tender's wheels, so the whole engine
    // matches.
    const WheelLook light{kIron, kCream, kBrass, true};
    Box(b, kIron, Vector3(1.6f, R + 0.95f, 0), Vector3(4.6f, 0.22f, 2.6f));
    Axle(b, 2.7f, 1.15f, light);
    Axle(b, 0.35f, 0.6f, light);
    CylX(p, kPaint, 0.0f, 3.7f, 0.5f, 0, 0.82f, 8);
    // Bands of radius 0.86 around a barrel of 0.82 stand 0.04 proud of the paint.
    for (float x : {0.9f, 1.9f, 2.9f})
        CylX(b, kBrass, x, x + 0.12f, 0.5f, 0, 0.86f, 8);
    CylX(b, kIron, 3.7f, 3.82f, 0.5f, 0, 0.84f, 8);
    // The firebox reaches forward to x = 0.1, past the barrel's start at 0, which leaves no gap at
    // the joint.
    Box(b, kCopper, Vector3(-0.35f, 0.35f, 0), Vector3(0.9f, 1.9f, 1.9f));
    Box(b, kIron, Vector3(-0.35f, 1.34f, 0), Vector3(1.0f, 0.12f, 2.0f));
    CylY(b, kIron, Vector3(3.45f, 1.0f, 0), 0.28f, 2.4f, 8);
    CylY(b, kIron, Vector3(3.45f, 3.35f, 0), 0.42f, 0.22f, 8);
    for (float s : {-1.0f, 1.0f}) {
        // A negative turn about Z lowers the front end, so the cylinders slope down towards the
        // big drivers.
        Box(b, kIronLight, Vector3(1.45f, 0.05f, s * 1.05f), Vector3(1.7f, 0.36f, 0.36f),
            engine::Euler(0, 0, -32));
        Box(b, kSteel, Vector3(2.35f, -0.35f, s * 1.12f), Vector3(1.0f, 0.1f, 0.08f),
            engine::Euler(0, 0, -12));
    }
    Box(b, kWood, Vector3(-1.1f, R + 1.08f, 0), Vector3(0.7f, 0.12f, 2.6f));
    Buffers(b, 3.95f, 1, kBeam);
    // Tender.
    Box(b, kIron, Vector3(-2.75f, R + 0.75f, 0), Vector3(2.6f, 0.2f, 2.6f));
    Axle(b, -3.55f, 0.55f, light);
    Axle(b, -1.95f, 0.55f, light);
    Box(b, kWood, Vector3(-2.75f, R + 1.2f, 0), Vector3(2.6f, 0.7f, 2.6f));
    CylX(p, kPaint, -3.95f, -2.05f, 0.72f, 0, 0.62f, 8);
    for (float x : {-3.6f, -2.5f})
        CylX(b, kIron, x, x + 0.1f, 0.72f, 0, 0.65f, 8);
    Box(b, kWoodDark, Vector3(-1.75f, 0.4f, 0), Vector3(0.6f, 0.5f, 2.2f));
    Buffers(b, -4.05f, -1);
    PlatePost(b, Vector3(-3.0f, 1.3f, 0), 0.35f);
    // The first point is just above the chimney, whose top is 3.35 + 0.22 = 3.57. The second is
    // the plate's centre: its lower edge at 1.6 lies slightly under the post's top, 1.3 + 0.35 =
    // 1.65, so plate and post join. The third sits on the barrel's top line, about 0.5 + 0.82. The
    // other locomotives choose their three points by the same pattern.
    return {Done(b), Done(p), Vector3(3.45f, 3.6f, 0), Vector3(-3.0f, 1.6f + kPlateHalf, 0),
            Vector3(1.3f, 1.3f, 0)};
}

// Type 1: a tall-chimneyed engine with four coupled wheels, a brass dome, an open cab under a
// roof on posts, and a coal tender.
VehicleMesh BuildLoco1() {
    MeshBuilder b, p;
    const WheelLook red{kIron, kBeam, kSteel, true};
    Box(b, kIron, Vector3(0.9f, R + 0.9f, 0), Vector3(5.8f, 0.25f, 2.8f));
    Box(b, kIronLight, Vector3(1.6f, -0.35f, 0), Vector3(4.6f, 0.12f, 3.3f));
    Axle(b, 0.6f, 0.85f, red);
    Axle(b, 2.6f, 0.85f, red);
    CouplingRods(b, 0.6f, 2.6f, R + 0.85f);
    CylX(p, kPaint, 0.0f, 3.3f, 0.45f, 0, 0.85f, 8);
    CylX(b, kIron, 3.3f, 3.9f, 0.45f, 0, 0.9f, 8);
    // The last argument is the top radius: the chimney widens from 0.26 to 0.36 and ends at 1.2 +
    // 1.9 = 3.1, where its cap begins.
    CylY(b, kIron, Vector3(3.55f, 1.2f, 0), 0.26f, 1.9f, 10, 0.36f);
    CylY(b, kIron, Vector3(3.55f, 3.1f, 0), 0.44f, 0.16f, 8);
    // A dome is a short cylinder with a ball of the same radius centred on its top; the ball's
    // lower half disappears inside.
    CylY(b, kBrass, Vector3(1.7f, 1.1f, 0), 0.38f, 0.3f, 8);
    Ball(b, kBrass, Vector3(1.7f, 1.4f, 0), 0.38f, 8, 4);
    CylY(b, kBrass, Vector3(0.4f, 1.15f, 0), 0.14f, 0.4f, 6);
    Buffers(b, 4.0f, 1, kBeam);
    // Cab: weatherboard with two spectacle windows, low side sheets, a roof on four posts.
    Box(p, kPaint, Vector3(-0.05f, 0.9f, 0), Vector3(0.12f, 2.5f, 3.0f));
    for (float s : {-1.0f, 1.0f}) {
        // The glass is 0.16 thick in a 0.12 board, so a single box shows as a window from the
        // front and from the driver's side.
        Box(b, kGlass, Vector3(-0.05f, 1.4f, s * 0.75f), Vector3(0.16f, 0.5f, 0.5f));
        Box(p, kPaintShade, Vector3(-0.7f, 0.1f, s * 1.45f), Vector3(1.3f, 0.9f, 0.1f));
        // The posts rise from -0.3 to 2.3, the middle of the roof slab, which hides their ends.
        for (float x : {-1.3f, -0.1f})
            CylY(b, kIron, Vector3(x, -0.3f, s * 1.4f), 0.06f, 2.6f, 6);
    }
    Box(b, kIron, Vector3(-0.65f, 2.3f, 0), Vector3(1.6f, 0.12f, 3.3f));
    Box(b, kWood, Vector3(-0.7f, -0.35f, 0), Vector3(1.3f, 0.12f, 3.0f));
    // Tender.
    Box(b, kIron, Vector3(-2.85f, R + 0.8f, 0), Vector3(2.4f, 0.22f, 2.7f));
    Axle(b, -3.5f, 0.55f);
    Axle(b, -2.2f, 0.55f);
    Box(p, kPaint, Vector3(-2.85f, 0.05f, 0), Vector3(2.3f, 1.2f, 2.8f));
    // The coal starts at 0.57, below the tank's top at 0.65, so the heap seems to lie in the
    // tender.
    Box(b, kCoal, Vector3(-2.7f, 0.72f, 0), Vector3(1.8f, 0.3f, 2.3f));
    Ball(b, kCoal, Vector3(-2.5f, 0.85f, 0.3f), 0.35f, 6, 3);
    Buffers(b, -4.05f, -1);
    PlatePost(b, Vector3(-0.65f, 2.36f, 0), 0.2f);
    return {Done(b), Done(p), Vector3(3.55f, 3.3f, 0), Vector3(-0.65f, 2.56f + kPlateHalf, 0),
            Vector3(2.5f, 1.28f, 0)};
}

// Type 2: the classic 4-4-0 of the plains: cowcatcher, balloon stack, big box headlamp, brass
// domes and bell, red-spoked drivers, a cab with windows and a tender.
VehicleMesh BuildLoco2() {
    MeshBuilder b, p;
    const WheelLook red{kIron, kBeam, kBrass, true};
    Box(b, kIron, Vector3(1.4f, R + 0.85f, 0), Vector3(5.2f, 0.25f, 2.6f));
    // The cowcatcher is a wedge sloping from 1.05 above the rail down to a tip 0.9 further
    // forward. The bars are turned by -47 degrees to lie along that slope, whose fall is 0.97 over
    // 0.9; change the angle together with the wedge.
    Profile(b, kBeam, {{3.45f, R + 0.08f}, {4.35f, R + 0.08f}, {3.45f, R + 1.05f}}, 1.4f);
    for (float z : {-0.9f, -0.3f, 0.3f, 0.9f})
        Box(b, kIron, Vector3(3.9f, R + 0.55f, z), Vector3(1.2f, 0.08f, 0.08f),
            engine::Euler(0, 0, -47));
    Axle(b, 2.75f, 0.45f);
    Axle(b, 3.3f, 0.45f);
    Axle(b, 0.0f, 0.85f, red);
    Axle(b, 1.35f, 0.85f, red);
    CouplingRods(b, 0.0f, 1.35f, R + 0.85f);
    Box(b, kIronLight, Vector3(1.2f, -0.28f, 0), Vector3(3.6f, 0.1f, 3.2f));
    CylX(p, kPaint, 0.2f, 2.9f, 0.55f, 0, 0.72f, 8);
    CylX(b, kIron, 2.9f, 3.55f, 0.55f, 0, 0.78f, 8);
    for (float s : {-1.0f, 1.0f})
        CylX(b, kIronLight, 2.55f, 3.35f, R + 1.05f, s * 1.35f, 0.28f, 8);
    // The stack is stacked from three pieces whose ends meet: a pipe to 1.8, a cone widening from
    // 0.25 to 0.64 up to 2.5, and a lid narrowing to 0.5 at 2.65.
    CylY(b, kIron, Vector3(3.2f, 1.2f, 0), 0.22f, 0.6f, 8);
    CylY(b, kIron, Vector3(3.2f, 1.8f, 0), 0.25f, 0.7f, 10, 0.64f);
    CylY(b, kIron, Vector3(3.2f, 2.5f, 0), 0.64f, 0.15f, 10, 0.5f);
    Box(b, kIron, Vector3(3.5f, 1.62f, 0), Vector3(0.62f, 0.66f, 0.6f));
    Box(b, kBrass, Vector3(3.5f, 2.0f, 0), Vector3(0.7f, 0.1f, 0.68f));
    // The lamp glass is centred just beyond the box's front face at 3.81, so it shows 0.03 ahead
    // of it.
    Box(b, kLamp, Vector3(3.82f, 1.62f, 0), Vector3(0.04f, 0.42f, 0.42f));
    for (float x : {1.0f, 2.1f}) {
        CylY(b, kBrass, Vector3(x, 1.05f, 0), 0.3f, 0.35f, 8);
        Ball(b, kBrass, Vector3(x, 1.4f, 0), 0.3f, 8, 4);
    }
    CylY(b, kBrass, Vector3(2.6f, 1.2f, 0), 0.15f, 0.32f, 8, 0.24f);
    Buffers(b, 4.15f, 1);
    // Cab.
    Box(p, kPaint, Vector3(-0.45f, 0.9f, 0), Vector3(1.5f, 2.3f, 2.9f));
    for (float s : {-1.0f, 1.0f}) {
        // Window boxes are sunk slightly into the cab wall: the wall is at 1.45 and the glass
        // reaches 1.48. The windscreen does the same at the front wall, x = 0.3.
        Box(b, kGlass, Vector3(-0.45f, 1.35f, s * 1.46f), Vector3(0.9f, 0.6f, 0.04f));
        Box(b, kGlass, Vector3(0.31f, 1.45f, s * 0.8f), Vector3(0.04f, 0.5f, 0.6f));
    }
    Box(b, kIron, Vector3(-0.45f, 2.12f, 0), Vector3(1.8f, 0.16f, 3.2f));
    // Tender.
    Box(b, kIron, Vector3(-2.7f, R + 0.75f, 0), Vector3(2.6f, 0.22f, 2.7f));
    for (float x : {-3.6f, -3.0f, -2.4f, -1.8f})
        Axle(b, x, 0.42f);
    Box(p, kPaint, Vector3(-2.7f, 0.15f, 0), Vector3(2.5f, 1.3f, 2.9f));
    Box(b, kCoal, Vector3(-2.3f, 0.85f, 0), Vector3(1.6f, 0.2f, 2.5f));
    Box(b, kIron, Vector3(-3.85f, 0.9f, 0), Vector3(0.1f, 0.25f, 2.9f));
    Buffers(b, -4.05f, -1);
    PlatePost(b, Vector3(-0.45f, 2.2f, 0), 0.2f);
    return {Done(b), Done(p), Vector3(3.2f, 2.7f, 0), Vector3(-0.45f, 2.4f + kPlateHalf, 0),
            Vector3(1.55f, 1.27f, 0)};
}

// Type 3: the big late steam engine: long boiler, short chimney, smoke deflectors, six coupled
// drivers, an enclosed cab and a high tender.
VehicleMesh BuildLoco3() {
    MeshBuilder b, p;
    const WheelLook red{kIron, kBeam, kSteel, true};
    Box(b, kIron, Vector3(1.5f, R + 0.8f, 0), Vector3(5.4f, 0.25f, 2.6f));
    Box(b, kIronLight, Vector3(1.6f, -0.2f, 0), Vector3(5.0f, 0.1f, 3.4f));
    // The red edge strips reach 1.73, just outside the running board's 1.7, and hang a little
    // below it.
    for (float s : {-1.0f, 1.0f})
        Box(b, kBeam, Vector3(1.6f, -0.3f, s * 1.71f), Vector3(5.0f, 0.18f, 0.04f));
    Axle(b, 3.3f, 0.38f);
    Axle(b, 3.85f, 0.38f);
    for (float x : {0.2f, 1.05f, 1.9f})
        Axle(b, x, 0.62f, red);
    CouplingRods(b, 0.2f, 1.9f, R + 0.62f);
    Axle(b, -0.75f, 0.42f);
    CylX(p, kPaint, -0.4f, 3.45f, 0.75f, 0, 0.86f, 8);
    for (float x : {0.6f, 1.6f, 2.6f})
        CylX(b, kBrass, x, x + 0.08f, 0.75f, 0, 0.89f, 8);
    CylX(b, kIron, 3.45f, 4.05f, 0.75f, 0, 0.9f, 8);
    CylX(b, kIronLight, 4.05f, 4.1f, 0.75f, 0, 0.62f, 8);
    CylY(b, kIron, Vector3(3.75f, 1.5f, 0), 0.3f, 0.55f, 10, 0.34f);
    CylY(p, kPaint, Vector3(1.8f, 1.5f, 0), 0.35f, 0.2f, 8);
    Ball(p, kPaint, Vector3(1.8f, 1.72f, 0), 0.35f, 8, 4);
    for (float s : {-1.0f, 1.0f}) {
        // The deflectors stand well clear of the smokebox, at 1.55 against its radius of 0.9, so
        // they read as separate plates from above.
        Box(b, kIron, Vector3(3.7f, 1.1f, s * 1.55f), Vector3(0.9f, 1.4f, 0.06f));
        CylX(b, kIronLight, 3.0f, 3.8f, R + 1.15f, s * 1.42f, 0.32f, 8);
    }
    Buffers(b, 4.2f, 1, kBeam);
    // Cab.
    Box(p, kPaint, Vector3(-0.85f, 0.85f, 0), Vector3(1.0f, 2.3f, 3.1f));
    for (float s : {-1.0f, 1.0f})
        Box(b, kGlass, Vector3(-0.85f, 1.4f, s * 1.56f), Vector3(0.6f, 0.6f, 0.04f));
    Box(b, kIron, Vector3(-0.85f, 2.06f, 0), Vector3(1.25f, 0.15f, 3.3f));
    // Tender.
    Box(b, kIron, Vector3(-2.75f, R + 0.75f, 0), Vector3(2.6f, 0.22f, 2.8f));
    for (float x : {-3.5f, -2.7f, -1.9f})
        Axle(b, x, 0.42f);
    Box(p, kPaint, Vector3(-2.75f, 0.35f, 0), Vector3(2.5f, 1.7f, 3.1f));
    Box(b, kCoal, Vector3(-2.4f, 1.25f, 0), Vector3(1.7f, 0.2f, 2.6f));
    Buffers(b, -4.05f, -1);
    PlatePost(b, Vector3(-0.85f, 2.13f, 0), 0.2f);
    return {Done(b), Done(p), Vector3(3.75f, 2.15f, 0), Vector3(-0.85f, 2.33f + kPlateHalf, 0),
            Vector3(0.8f, 1.6f, 0)};
}

// Type 4: a streamlined diesel cab unit with a rounded nose, a cream nose band, high windscreen,
// roof fans and two bogies.
VehicleMesh BuildLoco4() {
    MeshBuilder b, p;
    Box(b, kIron, Vector3(0, -0.25f, 0), Vector3(7.9f, 0.5f, 3.1f));
    Bogie(b, -2.5f, 2, 0.42f, 1.0f);
    Bogie(b, 2.3f, 2, 0.42f, 1.0f);
    // The body ends at x = 2.2 with a height of 2.5 and a half width of 1.6; the nose outline
    // starts with exactly these values. Change one and a step opens at the joint.
    Box(p, kPaint, Vector3(-0.9f, 1.25f, 0), Vector3(6.2f, 2.5f, 3.2f));
    const std::vector<Vector2> nose = {{2.2f, 0.0f},  {3.9f, 0.0f},  {4.05f, 0.5f},
                                       {3.85f, 1.2f}, {3.3f, 1.95f}, {2.2f, 2.5f}};
    Profile(p, kPaint, nose, 1.6f);
    // The band is 0.03 wider than the nose on each side and its front edge runs just ahead of the
    // curve, which keeps it visible all the way round. Its heights continue those of the band
    // along the body.
    Profile(b, kCream, {{2.6f, 0.35f}, {4.03f, 0.35f}, {4.08f, 0.62f}, {2.6f, 0.62f}}, 1.63f);
    Box(b, kCream, Vector3(-0.9f, 0.48f, 0), Vector3(6.2f, 0.27f, 3.26f));
    // The windscreen on the sloping face, square to it.
    for (float s : {-1.0f, 1.0f}) {
        // The nose face here runs from (3.85, 1.2) to (3.3, 1.95), leaning back by about 36
        // degrees, so the thin panes are turned by that angle to lie flat on it.
        Box(b, kGlass, Vector3(3.6f, 1.6f, s * 0.68f), Vector3(0.05f, 0.62f, 1.0f),
            engine::Euler(0, 0, 36));
        Box(b, kGlass, Vector3(2.6f, 1.75f, s * 1.61f), Vector3(0.75f, 0.5f, 0.02f));
        Box(b, kIronLight, Vector3(-2.2f, 1.45f, s * 1.61f), Vector3(2.2f, 0.7f, 0.02f));
    }
    Box(b, kLamp, Vector3(4.0f, 0.95f, 0), Vector3(0.12f, 0.26f, 0.5f));
    Box(b, kRoofLight, Vector3(-0.9f, 2.58f, 0), Vector3(6.0f, 0.16f, 2.8f));
    for (float x : {-3.1f, -2.0f}) {
        CylY(b, kIron, Vector3(x, 2.66f, 0), 0.45f, 0.12f, 8);
        CylY(b, kSteel, Vector3(x, 2.7f, 0), 0.15f, 0.12f, 6);
    }
    Box(b, kIron, Vector3(-0.6f, 2.75f, 0), Vector3(0.5f, 0.2f, 0.35f));
    Box(b, kSteel, Vector3(1.6f, 2.72f, 0.5f), Vector3(0.5f, 0.12f, 0.12f));
    // Only the rear end gets buffers; the rounded nose is left smooth.
    Buffers(b, -4.0f, -1);
    PlatePost(b, Vector3(0.6f, 2.66f, 0), 0.15f);
    return {Done(b), Done(p), Vector3(-0.6f, 2.9f, 0), Vector3(0.6f, 2.81f + kPlateHalf, 0),
            Vector3(1.6f, 2.66f, -0.6f)};
}

// Type 5: a modern diesel-electric hood unit: wide cab over a short nose, long hood with
// radiators and fans, walkways with yellow handrails, fuel tank and two three-axle bogies.
VehicleMesh BuildLoco5() {
    MeshBuilder b, p;
    Box(b, kIronLight, Vector3(0, -0.2f, 0), Vector3(8.0f, 0.3f, 3.5f));
    for (float s : {-1.0f, 1.0f})
        Box(b, kSafety, Vector3(0, -0.2f, s * 1.76f), Vector3(8.0f, 0.3f, 0.02f));
    Box(b, kIron, Vector3(0, -0.75f, 0), Vector3(2.4f, 0.7f, 2.4f));
    Bogie(b, -2.75f, 3, 0.38f, 0.8f);
    Bogie(b, 2.75f, 3, 0.38f, 0.8f);
    // Nose, cab and hood abut along X: the nose spans 3.2 to 4.0, the cab 1.8 to 3.2 and the hood
    // -4.0 to 1.8. A change of one length has to be carried over to its neighbour.
    Box(p, kPaint, Vector3(3.6f, 0.6f, 0), Vector3(0.8f, 1.3f, 2.6f));
    Box(p, kPaint, Vector3(2.5f, 1.2f, 0), Vector3(1.4f, 2.5f, 3.3f));
    Box(p, kPaint, Vector3(-1.1f, 0.95f, 0), Vector3(5.8f, 2.0f, 2.5f));
    Box(b, kRoof, Vector3(2.5f, 2.53f, 0), Vector3(1.5f, 0.16f, 3.4f));
    for (float s : {-1.0f, 1.0f}) {
        Box(b, kGlass, Vector3(3.22f, 1.85f, s * 0.75f), Vector3(0.04f, 0.7f, 1.1f));
        Box(b, kGlass, Vector3(2.5f, 1.85f, s * 1.66f), Vector3(1.0f, 0.6f, 0.02f));
        Box(b, kCream, Vector3(-1.1f, 0.55f, s * 1.26f), Vector3(5.8f, 0.25f, 0.02f));
        Box(b, kCream, Vector3(2.5f, 0.55f, s * 1.66f), Vector3(1.4f, 0.25f, 0.02f));
        Box(b, kIron, Vector3(-3.2f, 1.3f, s * 1.26f), Vector3(1.2f, 0.8f, 0.02f));
        // The handrail runs at 0.95 from x = -3.9 to 3.3. Its posts stand on the walkway's top at
        // -0.05 and end at the rail's height.
        Box(b, kSafety, Vector3(-0.3f, 0.95f, s * 1.62f), Vector3(7.2f, 0.06f, 0.06f));
        for (float x : {-3.8f, -1.6f, 0.6f, 3.2f})
            Box(b, kSafety, Vector3(x, 0.45f, s * 1.62f), Vector3(0.06f, 1.0f, 0.06f));
        Box(b, kLamp, Vector3(4.01f, 0.9f, s * 0.75f), Vector3(0.04f, 0.22f, 0.3f));
    }
    Box(b, kCream, Vector3(4.01f, 0.5f, 0), Vector3(0.02f, 0.25f, 2.6f));
    for (float x : {-3.4f, -2.3f})
        CylY(b, kIron, Vector3(x, 1.95f, 0), 0.5f, 0.1f, 8);
    Box(b, kIron, Vector3(0.3f, 2.1f, 0), Vector3(0.5f, 0.3f, 0.4f));
    Buffers(b, 4.05f, 1);
    Buffers(b, -4.05f, -1);
    PlatePost(b, Vector3(2.5f, 2.61f, 0), 0.15f);
    return {Done(b), Done(p), Vector3(0.3f, 2.3f, 0), Vector3(2.5f, 2.76f + kPlateHalf, 0),
            Vector3(1.2f, 1.95f, 0)};
}

// The repair engine: a small orange-and-white diesel with a crane on its back deck and an
// amber beacon.
VehicleMesh BuildRepair() {
    MeshBuilder b, p;
    const Color white = Color::White();
    Box(b, kIron, Vector3(0, -0.25f, 0), Vector3(7.8f, 0.3f, 3.3f));
    // Seven blocks of 1.1 cover the frame's edge from -3.85 to 3.85. Even ones are white, so the
    // odd count gives a white block at both ends.
    for (float s : {-1.0f, 1.0f})
        for (int i = 0; i < 7; ++i)
            Box(b, i % 2 == 0 ? white : kIron,
                Vector3(-3.3f + static_cast<float>(i) * 1.1f, -0.25f, s * 1.66f),
                Vector3(1.1f, 0.3f, 0.02f));
    Bogie(b, -2.6f, 2, 0.42f, 1.0f);
    Bogie(b, 2.6f, 2, 0.42f, 1.0f);
    Box(p, kPaint, Vector3(2.6f, 1.0f, 0), Vector3(2.2f, 2.2f, 3.1f));
    Box(b, white, Vector3(2.6f, 2.18f, 0), Vector3(2.3f, 0.16f, 3.2f));
    for (float s : {-1.0f, 1.0f}) {
        Box(b, kGlass, Vector3(3.71f, 1.45f, s * 0.7f), Vector3(0.04f, 0.6f, 1.0f));
        Box(b, kGlass, Vector3(2.6f, 1.45f, s * 1.56f), Vector3(1.4f, 0.55f, 0.02f));
        Box(b, white, Vector3(2.6f, 0.4f, s * 1.56f), Vector3(2.2f, 0.3f, 0.02f));
    }
    // The stripes are thin plates on the cab's front, whose face is at x = 3.7; turning them about
    // X keeps them flat against it.
    for (int i = 0; i < 4; ++i)
        Box(b, white, Vector3(3.72f, 0.35f, -1.1f + static_cast<float>(i) * 0.72f),
            Vector3(0.04f, 0.6f, 0.22f), engine::Euler(45, 0, 0));
    Box(p, kPaint, Vector3(0.7f, 0.6f, 0), Vector3(1.6f, 1.5f, 2.6f));
    // Crane.
    CylY(b, white, Vector3(-1.8f, -0.1f, 0), 0.95f, 0.45f, 8);
    Box(p, kPaint, Vector3(-1.8f, 0.85f, 0), Vector3(1.6f, 1.1f, 1.8f));
    // The turn of -34 degrees lowers the boom's front end and raises its rear end to about (-3.97,
    // 2.7), above the cable and hook at x = -3.95. A new angle or length means moving both of
    // those too.
    Box(b, kSafety, Vector3(-2.85f, 1.95f, 0), Vector3(2.7f, 0.3f, 0.35f),
        engine::Euler(0, 0, -34));
    Box(b, kIron, Vector3(-3.95f, 1.7f, 0), Vector3(0.05f, 1.3f, 0.05f));
    Box(b, kIron, Vector3(-3.95f, 1.02f, 0), Vector3(0.25f, 0.2f, 0.15f));
    CylY(b, Color::Hex(0xFFA319), Vector3(3.3f, 2.26f, 0.95f), 0.18f, 0.3f, 8);
    Box(b, kIron, Vector3(0.9f, 1.45f, 0), Vector3(0.3f, 0.3f, 0.3f));
    Buffers(b, 3.95f, 1, white);
    Buffers(b, -3.95f, -1, white);
    PlatePost(b, Vector3(2.2f, 2.26f, 0), 0.15f);
    // The same three points as for the locomotives: above the exhaust box, whose top is 1.6, the
    // plate's centre over its post at 2.26 + 0.15, and a spot on the cab roof at 2.26.
    return {Done(b), Done(p), Vector3(0.9f, 1.65f, 0), Vector3(2.2f, 2.41f + kPlateHalf, 0),
            Vector3(2.9f, 2.26f, -0.6f)};
}

// ---- carriages ----

constexpr float kCarHalf = 3.45f;

void Frame(MeshBuilder& b, float halfLen = kCarHalf) {
    // The beam is 0.15 shorter than the carriage at each end; the buffer beams, 0.16 thick, fill
    // that space with a slight overlap.
    Box(b, kIron, Vector3(0, R + 0.95f, 0), Vector3(halfLen * 2 - 0.3f, 0.28f, 2.8f));
    Buffers(b, halfLen, 1);
    Buffers(b, -halfLen, -1);
}

void TwoBogies(MeshBuilder& b, float at = 2.4f, float r = 0.42f) {
    // Carriage bogies have two axles 1.05 apart. The radii used here are below kSmallWheel, so
    // these wheels are plain discs.
    Bogie(b, -at, 2, r, 1.05f);
    Bogie(b, at, 2, r, 1.05f);
}

void TwoAxles(MeshBuilder& b, float at, float r, const WheelLook& look = {}) {
    Axle(b, -at, r, look);
    Axle(b, at, r, look);
}

// 0: an open third-class wagon of the first railways, passengers in top hats on its benches.
VehicleMesh BuildCar0() {
    MeshBuilder b, p;
    Frame(b);
    // The look is filled in order: tire, face, hub, spokes.
    TwoAxles(b, 2.0f, 0.6f, {kIron, kCream, kBrass, true});
    Box(b, kWood, Vector3(0, -0.05f, 0), Vector3(6.6f, 0.2f, 3.0f));
    for (float s : {-1.0f, 1.0f}) {
        Box(p, kPaint, Vector3(0, 0.45f, s * 1.45f), Vector3(6.6f, 0.8f, 0.1f));
        Box(p, kPaint, Vector3(s * 3.25f, 0.45f, 0), Vector3(0.1f, 0.8f, 3.0f));
    }
    // Counts the seats from 1 to 6 and leaves every third one empty: seat 3 on the middle bench
    // and seat 6 on the last, so four passengers ride.
    int i = 0;
    for (float x : {-2.2f, 0.0f, 2.2f}) {
        Box(b, kWoodDark, Vector3(x - 0.3f, 0.5f, 0), Vector3(0.15f, 0.9f, 2.7f));
        Box(b, kWood, Vector3(x + 0.05f, 0.2f, 0), Vector3(0.55f, 0.12f, 2.7f));
        for (float z : {-0.7f, 0.7f}) {
            if (++i % 3 == 0) continue;
            Ball(b, kSkin, Vector3(x + 0.05f, 1.15f, z), 0.26f, 8, 4);
            // Crown and brim share one base at 1.32, a little below the top of the head at 1.41,
            // which makes the hat sit on the head and not float above it.
            CylY(b, kIron, Vector3(x + 0.05f, 1.32f, z), 0.2f, 0.42f, 8);
            CylY(b, kIron, Vector3(x + 0.05f, 1.32f, z), 0.3f, 0.04f, 8);
        }
    }
    // Carriages give just the two meshes; the points that locomotives also fill in keep their
    // defaults.
    return {Done(b), Done(p)};
}

// 1: an early first-class coach: three coach bodies on one frame, luggage on the roof.
VehicleMesh BuildCar1() {
    MeshBuilder b, p;
    Frame(b);
    TwoAxles(b, 2.1f, 0.6f, {kIron, kCream, kBrass, true});
    for (float x : {-2.2f, 0.0f, 2.2f}) {
        // Each body bulges to 1.12 at window-sill height, so neighbours 2.2 apart just meet there
        // and leave a gap of 0.1 at floor and roof.
        Profile(p, kPaint,
                {{x - 1.05f, -0.1f},
                 {x + 1.05f, -0.1f},
                 {x + 1.12f, 0.55f},
                 {x + 1.05f, 1.8f},
                 {x - 1.05f, 1.8f},
                 {x - 1.12f, 0.55f}},
                1.5f);
        for (float s : {-1.0f, 1.0f}) {
            Box(b, kGlass, Vector3(x, 1.2f, s * 1.51f), Vector3(0.9f, 0.55f, 0.02f));
            Box(b, kBrass, Vector3(x + 0.55f, 0.75f, s * 1.51f), Vector3(0.06f, 0.06f, 0.02f));
        }
    }
    // Dark partitions 0.1 thick fill the gaps between the three bodies.
    for (float x : {-1.1f, 1.1f})
        Box(b, kIron, Vector3(x, 0.85f, 0), Vector3(0.1f, 1.9f, 3.05f));
    Box(b, kIron, Vector3(0, 1.88f, 0), Vector3(6.8f, 0.15f, 3.1f));
    Box(b, kWood, Vector3(-1.5f, 2.18f, 0.4f), Vector3(0.8f, 0.45f, 0.9f));
    Box(b, Color::Hex(0x6B3A2A), Vector3(0.8f, 2.13f, -0.5f), Vector3(1.0f, 0.35f, 0.8f));
    Box(b, kCream, Vector3(2.2f, 2.1f, 0.3f), Vector3(0.6f, 0.3f, 0.6f));
    return {Done(b), Done(p)};
}

// 2: a wooden passenger coach with a clerestory roof and open end platforms.
VehicleMesh BuildCar2() {
    MeshBuilder b, p;
    Frame(b);
    TwoBogies(b);
    Box(p, kPaint, Vector3(0, 0.95f, 0), Vector3(6.0f, 2.1f, 3.0f));
    // One sign does double duty in this loop: it picks the side wall through z for windows and
    // trim, and the end platform through x for floor, posts and rail.
    for (float s : {-1.0f, 1.0f}) {
        for (int i = 0; i < 6; ++i)
            Box(b, kGlass, Vector3(-2.5f + static_cast<float>(i), 1.3f, s * 1.51f),
                Vector3(0.55f, 0.6f, 0.02f));
        Box(b, kWoodDark, Vector3(0, 0.6f, s * 1.51f), Vector3(6.0f, 0.12f, 0.02f));
        Box(b, kIron, Vector3(s * 3.25f, -0.1f, 0), Vector3(0.5f, 0.12f, 2.6f));
        for (float z : {-0.9f, 0.9f})
            Box(b, kIron, Vector3(s * 3.45f, 0.4f, z), Vector3(0.06f, 0.9f, 0.06f));
        Box(b, kIron, Vector3(s * 3.45f, 0.85f, 0), Vector3(0.06f, 0.06f, 2.2f));
    }
    Box(b, kRoof, Vector3(0, 2.09f, 0), Vector3(6.6f, 0.18f, 3.2f));
    Box(b, kRoof, Vector3(0, 2.34f, 0), Vector3(5.6f, 0.32f, 1.3f));
    // Each lit pane is one box through the whole raised roof, 1.32 wide against 1.3, and so shows
    // on both sides.
    for (int i = 0; i < 5; ++i)
        Box(b, kLamp, Vector3(-2.2f + static_cast<float>(i) * 1.1f, 2.34f, 0),
            Vector3(0.4f, 0.14f, 1.32f));
    return {Done(b), Done(p)};
}

// 3: a modern passenger coach: smooth sides, a window band, doors at the ends, a rounded roof.
VehicleMesh BuildCar3() {
    MeshBuilder b, p;
    TwoBogies(b, 2.5f, 0.4f);
    // Buffers are added directly instead of through Frame, because this coach has its own deeper
    // underframe.
    Buffers(b, kCarHalf, 1);
    Buffers(b, -kCarHalf, -1);
    Box(b, kIron, Vector3(0, -0.45f, 0), Vector3(6.0f, 0.3f, 3.0f));
    Box(p, kPaint, Vector3(0, 0.95f, 0), Vector3(6.9f, 2.5f, 3.2f));
    b.SetColor(kRoofLight);
    // Profile extrudes across the vehicle only, so the roof's cross-section is swept along X here.
    // It starts at 2.2 with a half width of 1.6, matching the top edges of the body.
    b.ExtrudeAlongLine(
        {{-1.6f, 0}, {1.6f, 0}, {1.3f, 0.35f}, {0.6f, 0.5f}, {-0.6f, 0.5f}, {-1.3f, 0.35f}},
        Vector3(-3.45f, 2.2f, 0), Vector3(3.45f, 2.2f, 0), true, true);
    for (float s : {-1.0f, 1.0f}) {
        Box(b, kGlass, Vector3(0, 1.4f, s * 1.61f), Vector3(5.0f, 0.6f, 0.02f));
        for (float x : {-2.95f, 2.95f})
            Box(b, kIronLight, Vector3(x, 0.8f, s * 1.61f), Vector3(0.6f, 1.9f, 0.02f));
        Box(b, kIron, Vector3(s * 3.5f, 0.95f, 0), Vector3(0.12f, 2.0f, 1.4f));
    }
    return {Done(b), Done(p)};
}

// 4: a boxcar with a sliding door and a roof walk.
VehicleMesh BuildCar4() {
    MeshBuilder b, p;
    Frame(b);
    TwoBogies(b);
    Box(p, kPaint, Vector3(0, 1.0f, 0), Vector3(6.8f, 2.3f, 3.1f));
    for (float s : {-1.0f, 1.0f}) {
        for (float x : {-2.9f, -2.1f, -1.3f, 1.9f, 2.9f})
            Box(p, kPaintShade, Vector3(x, 1.0f, s * 1.56f), Vector3(0.08f, 2.3f, 0.04f));
        // The door spans -0.5 to 1.1 between the ribs. The rails above and below it run on to 2.0,
        // which suggests the way it slides.
        Box(p, kPaintShade, Vector3(0.3f, 0.95f, s * 1.57f), Vector3(1.6f, 2.0f, 0.05f));
        Box(b, kIron, Vector3(0.3f, 2.0f, s * 1.6f), Vector3(3.4f, 0.08f, 0.04f));
        Box(b, kIron, Vector3(0.3f, -0.1f, s * 1.6f), Vector3(3.4f, 0.08f, 0.04f));
    }
    Box(b, kRoof, Vector3(0, 2.24f, 0), Vector3(7.0f, 0.18f, 3.2f));
    Box(b, kWoodDark, Vector3(0, 2.37f, 0), Vector3(6.8f, 0.08f, 0.6f));
    return {Done(b), Done(p)};
}

// 5: an open wagon heaped with coal.
VehicleMesh BuildCar5() {
    MeshBuilder b, p;
    Frame(b);
    TwoAxles(b, 2.2f, 0.55f);
    Box(b, kIronLight, Vector3(0, -0.2f, 0), Vector3(6.8f, 0.1f, 3.0f));
    for (float s : {-1.0f, 1.0f}) {
        Box(p, kPaint, Vector3(0, 0.5f, s * 1.5f), Vector3(6.8f, 1.5f, 0.12f));
        Box(p, kPaint, Vector3(s * 3.35f, 0.5f, 0), Vector3(0.12f, 1.5f, 3.0f));
        for (float x : {-2.4f, -1.2f, 0.0f, 1.2f, 2.4f})
            Box(p, kPaintShade, Vector3(x, 0.5f, s * 1.57f), Vector3(0.12f, 1.5f, 0.04f));
    }
    // The heap's base at 1.0 is hidden below the rim of the walls at 0.5 + 0.75 = 1.25, and its
    // top rises to 1.55. Its base also stays just inside the walls.
    Profile(b, kCoal, {{-3.25f, 1.0f}, {3.25f, 1.0f}, {2.6f, 1.55f}, {-2.6f, 1.55f}}, 1.4f);
    // Lumps shift to one side in the front half and to the other in the rear half, which breaks up
    // the flat top.
    for (float x : {-2.0f, -0.6f, 0.8f, 2.1f})
        Ball(b, kCoal, Vector3(x, 1.5f, x > 0 ? 0.3f : -0.35f), 0.45f, 6, 3);
    return {Done(b), Done(p)};
}

// 6: a tank wagon with a dome, bands, ladders and a walkway.
VehicleMesh BuildCar6() {
    MeshBuilder b, p;
    Frame(b);
    TwoBogies(b);
    Box(b, kWoodDark, Vector3(0, -0.05f, 0), Vector3(6.8f, 0.12f, 3.2f));
    CylX(p, kPaint, -3.2f, 3.2f, 0.95f, 0, 1.15f, 8);
    // Each x is the rear end of a piece 0.1 long, which is why the values look uneven: -3.3 and
    // 3.2 give end plates from -3.3 to -3.2 and from 3.2 to 3.3. The bands below follow the same
    // rule.
    for (float x : {-3.3f, 3.2f})
        CylX(b, kIronLight, x, x + 0.1f, 0.95f, 0, 1.0f, 8);
    for (float x : {-1.6f, 1.5f})
        CylX(b, kIron, x, x + 0.1f, 0.95f, 0, 1.18f, 8);
    // The dome starts at 1.8, inside the tank whose top is 2.1, to leave no gap on the curved
    // surface.
    CylY(p, kPaint, Vector3(0, 1.8f, 0), 0.45f, 0.55f, 8);
    CylY(b, kIron, Vector3(0, 2.35f, 0), 0.52f, 0.1f, 8);
    for (float s : {-1.0f, 1.0f}) {
        for (float x : {0.6f, 0.9f})
            Box(b, kIron, Vector3(x, 0.9f, s * 1.25f), Vector3(0.05f, 2.0f, 0.05f));
        Box(b, kSteel, Vector3(0, 1.45f, s * 1.2f), Vector3(6.0f, 0.05f, 0.05f));
    }
    return {Done(b), Done(p)};
}

// 7: a flat car with stakes, loaded with logs.
VehicleMesh BuildCar7() {
    MeshBuilder b, p;
    Frame(b);
    TwoBogies(b);
    Box(p, kPaint, Vector3(0, 0.05f, 0), Vector3(6.9f, 0.35f, 3.1f));
    for (float s : {-1.0f, 1.0f})
        for (float x : {-2.8f, -0.9f, 0.9f, 2.8f})
            Box(b, kIron, Vector3(x, 0.95f, s * 1.5f), Vector3(0.15f, 1.6f, 0.15f));
    struct Log {
        float y, z;
    };
    // A pile of three, two and one. Logs of radius 0.43 lie 0.9 apart, leaving 0.04 between them,
    // and the upper ones rest over the hollows. The lowest row touches the deck at about 0.22.
    for (Log l : {Log{0.65f, -0.9f}, Log{0.65f, 0.0f}, Log{0.65f, 0.9f}, Log{1.4f, -0.45f},
                  Log{1.4f, 0.45f}, Log{2.12f, 0.0f}}) {
        CylX(b, kLog, -3.25f, 3.25f, l.y, l.z, 0.43f, 8);
        for (float x : {-3.3f, 3.25f})
            CylX(b, kLogEnd, x, x + 0.05f, l.y, l.z, 0.36f, 8);
    }
    return {Done(b), Done(p)};
}

// 8: a flat car carrying a ribbed container.
VehicleMesh BuildCar8() {
    MeshBuilder b, p;
    Frame(b);
    TwoBogies(b);
    Box(b, kIron, Vector3(0, 0.05f, 0), Vector3(6.9f, 0.3f, 3.0f));
    Box(p, kPaint, Vector3(0, 1.35f, 0), Vector3(6.4f, 2.3f, 2.9f));
    for (float s : {-1.0f, 1.0f}) {
        // Thirteen ribs at steps of 0.48 run from -2.9 to 2.86. They are a grey shade of the paint
        // and stand 0.03 out of the wall.
        for (int i = 0; i < 13; ++i)
            Box(p, kPaintShade, Vector3(-2.9f + static_cast<float>(i) * 0.48f, 1.35f, s * 1.46f),
                Vector3(0.14f, 2.2f, 0.04f));
        for (float y : {0.25f, 2.45f})
            Box(b, kIronLight, Vector3(0, y, s * 1.47f), Vector3(6.4f, 0.12f, 0.04f));
    }
    for (float x : {-3.21f, 3.21f})
        for (float z : {-0.3f, 0.3f})
            Box(b, kIronLight, Vector3(x, 1.35f, z), Vector3(0.03f, 2.1f, 0.08f));
    return {Done(b), Done(p)};
}

// 9: a hopper car with sloping ends and chutes underneath.
VehicleMesh BuildCar9() {
    MeshBuilder b, p;
    Frame(b);
    TwoBogies(b, 2.6f, 0.4f);
    // Upright ends above 0.9, then slopes running in to a floor 3.6 long at -0.3. The side ribs
    // start at 0.9 as well, so none hangs over a slope, and the chutes begin at the floor's
    // height.
    Profile(
        p, kPaint,
        {{-3.3f, 2.2f}, {-3.3f, 0.9f}, {-1.8f, -0.3f}, {1.8f, -0.3f}, {3.3f, 0.9f}, {3.3f, 2.2f}},
        1.55f);
    for (float s : {-1.0f, 1.0f}) {
        for (float x : {-2.4f, -1.2f, 0.0f, 1.2f, 2.4f})
            Box(p, kPaintShade, Vector3(x, 1.55f, s * 1.58f), Vector3(0.12f, 1.3f, 0.04f));
        Box(b, kIron, Vector3(0, 2.22f, s * 1.5f), Vector3(6.6f, 0.08f, 0.12f));
    }
    for (float x : {-0.9f, 0.9f})
        Box(b, kIronLight, Vector3(x, -0.5f, 0), Vector3(0.8f, 0.4f, 1.6f));
    return {Done(b), Done(p)};
}

// 10: a cattle wagon with slatted sides.
VehicleMesh BuildCar10() {
    MeshBuilder b, p;
    Frame(b);
    TwoAxles(b, 2.1f, 0.55f);
    Box(b, kWood, Vector3(0, -0.18f, 0), Vector3(6.8f, 0.12f, 3.0f));
    // A dark box fills the inside. The slats are 0.24 high at steps of 0.42, and through the 0.18
    // between them this box shows as shadow.
    Box(b, kIron, Vector3(0, 0.85f, 0), Vector3(6.4f, 1.9f, 2.8f));
    for (float s : {-1.0f, 1.0f}) {
        for (float y : {0.0f, 0.42f, 0.84f, 1.26f, 1.68f})
            Box(p, kPaint, Vector3(0, y, s * 1.48f), Vector3(6.6f, 0.24f, 0.08f));
        for (float x : {-3.2f, -1.1f, 1.1f, 3.2f})
            Box(b, kWoodDark, Vector3(x, 0.85f, s * 1.53f), Vector3(0.16f, 2.0f, 0.08f));
        Box(p, kPaint, Vector3(s * 3.3f, 0.85f, 0), Vector3(0.12f, 2.0f, 3.0f));
    }
    Box(b, kRoof, Vector3(0, 1.98f, 0), Vector3(7.0f, 0.15f, 3.3f));
    return {Done(b), Done(p)};
}

// 11: a caboose with a cupola, end platforms and a stove chimney.
VehicleMesh BuildCar11() {
    MeshBuilder b, p;
    Frame(b);
    TwoBogies(b, 2.3f, 0.42f);
    Box(p, kPaint, Vector3(0, 0.85f, 0), Vector3(5.0f, 2.0f, 2.9f));
    Box(p, kPaint, Vector3(0, 2.35f, 0), Vector3(1.6f, 0.8f, 2.3f));
    Box(b, kRoof, Vector3(0, 2.8f, 0), Vector3(1.8f, 0.12f, 2.5f));
    Box(b, kRoof, Vector3(0, 1.9f, 0), Vector3(5.4f, 0.15f, 3.1f));
    // As in the wooden coach, s selects the side for windows and the end for platforms and rails.
    // The red box uses a fixed z instead, so it appears on the same side at both ends.
    for (float s : {-1.0f, 1.0f}) {
        Box(b, kGlass, Vector3(0, 2.4f, s * 1.16f), Vector3(1.0f, 0.4f, 0.02f));
        for (float x : {-1.5f, 1.5f})
            Box(b, kGlass, Vector3(x, 1.1f, s * 1.46f), Vector3(0.6f, 0.55f, 0.02f));
        Box(b, kIron, Vector3(s * 2.95f, -0.1f, 0), Vector3(0.9f, 0.12f, 2.8f));
        for (float z : {-1.3f, 1.3f})
            Box(b, kSafety, Vector3(s * 3.35f, 0.4f, z), Vector3(0.06f, 0.9f, 0.06f));
        Box(b, kSafety, Vector3(s * 3.35f, 0.85f, 0), Vector3(0.06f, 0.06f, 2.6f));
        Box(b, Color::Hex(0xE0322C), Vector3(s * 2.55f, 1.5f, 1.2f), Vector3(0.12f, 0.25f, 0.2f));
    }
    CylY(b, kIron, Vector3(-1.6f, 1.95f, 0.8f), 0.1f, 0.7f, 6);
    return {Done(b), Done(p)};
}

// 12: a refrigerator van: cream body with a broad band, ends and roof in the train's colour,
// and ice hatches on the roof.
VehicleMesh BuildCar12() {
    MeshBuilder b, p;
    Frame(b);
    TwoBogies(b);
    // The roles are swapped here: the body itself is fixed cream in b, and the train's colour
    // comes as thin panels laid on it.
    Box(b, kCream, Vector3(0, 1.0f, 0), Vector3(6.8f, 2.3f, 3.1f));
    for (float s : {-1.0f, 1.0f}) {
        Box(p, kPaint, Vector3(0, 1.55f, s * 1.565f), Vector3(6.8f, 0.9f, 0.04f));
        Box(p, kPaint, Vector3(s * 3.415f, 1.0f, 0), Vector3(0.04f, 2.3f, 3.1f));
        // The door begins at 1.585, exactly where the painted band's outer face ends, and so
        // covers the band where the two cross.
        Box(b, kSteel, Vector3(0, 0.8f, s * 1.6f), Vector3(1.4f, 1.9f, 0.03f));
        for (float x : {-2.6f, 2.6f})
            Box(b, kIronLight, Vector3(x, 2.4f, s * 0.7f), Vector3(0.7f, 0.12f, 0.7f));
    }
    Box(p, kPaint, Vector3(0, 2.24f, 0), Vector3(7.0f, 0.18f, 3.2f));
    return {Done(b), Done(p)};
}

// A toy car for the transporter: painted body, dark windows, four little wheels.
void ToyCar(MeshBuilder& b, MeshBuilder& p, float x, float y) {
    // y is the height of the deck: the wheels of radius 0.22 are centred 0.22 above it. The calls
    // pass 0.03 and 1.56, the tops of the two decks.
    Box(p, kPaint, Vector3(x, y + 0.42f, 0), Vector3(2.6f, 0.45f, 1.5f));
    Box(p, kPaint, Vector3(x - 0.1f, y + 0.82f, 0), Vector3(1.4f, 0.38f, 1.34f));
    // The glass is wider than the cabin but shorter, so it shows as windows at the sides and stays
    // hidden at front and back.
    Box(b, kGlass, Vector3(x - 0.1f, y + 0.84f, 0), Vector3(1.2f, 0.26f, 1.38f));
    for (float dx : {-0.85f, 0.85f})
        for (float z : {-0.68f, 0.68f})
            CylZ(b, kIron, x + dx, y + 0.22f, z, 0.22f, 0.16f, 8);
}

// 13: a two-deck car transporter.
VehicleMesh BuildCar13() {
    MeshBuilder b, p;
    Frame(b);
    TwoBogies(b);
    Box(b, kIronLight, Vector3(0, -0.05f, 0), Vector3(6.9f, 0.15f, 3.0f));
    Box(b, kIronLight, Vector3(0, 1.5f, 0), Vector3(6.9f, 0.12f, 3.0f));
    for (float s : {-1.0f, 1.0f}) {
        for (float x : {-3.3f, -1.1f, 1.1f, 3.3f})
            Box(b, kIron, Vector3(x, 1.3f, s * 1.45f), Vector3(0.12f, 2.7f, 0.12f));
        Box(b, kIron, Vector3(0, 2.6f, s * 1.45f), Vector3(6.9f, 0.1f, 0.1f));
    }
    for (float x : {-1.65f, 1.65f}) {
        ToyCar(b, p, x, 0.03f);
        ToyCar(b, p, x, 1.56f);
    }
    return {Done(b), Done(p)};
}

// ---- small parts ----

// A flat shape in the XY plane facing -Z at depth z: a convex fan around its first point.
void FanXY(MeshBuilder& mb, const std::vector<Vector2>& pts, float z) {
    // Each triangle is tested and turned if needed, so callers may list the points in either
    // direction. Fewer than three points draw nothing. The shape must be convex as seen from its
    // first point; split others into pieces, as the cross and the star do.
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
        const Vector3 a(pts[0], z), bb(pts[i], z), c(pts[i + 1], z);
        // Clockwise seen from -Z.
        if (glm::cross(Vector3(bb - a), Vector3(c - a)).z < 0)
            mb.Triangle(a, bb, c);
        else
            mb.Triangle(a, c, bb);
    }
}
void RectXY(MeshBuilder& mb, float x0, float y0, float x1, float y1, float z) {
    FanXY(mb, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, z);
}
void DiscXY(MeshBuilder& mb, Vector2 c, float r, float z, int seg = 16) {
    std::vector<Vector2> pts;
    for (int i = 0; i < seg; ++i) {
        // Sine gives x and cosine y, so the first point is at the top and the angle grows towards
        // +X. RingSegmentXY measures its angles in the same way.
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(seg);
        pts.push_back(c + r * Vector2(std::sin(a), std::cos(a)));
    }
    FanXY(mb, pts, z);
}
void RingSegmentXY(MeshBuilder& mb, float r0, float r1, float a0, float a1, float z) {
    // Three straight pieces per segment, whatever its angle: a sixth of a circle is cut every 20
    // degrees, but a long arc comes out visibly angular.
    const int seg = 3;
    for (int i = 0; i < seg; ++i) {
        const float t0 = a0 + (a1 - a0) * static_cast<float>(i) / seg;
        const float t1 = a0 + (a1 - a0) * static_cast<float>(i + 1) / seg;
        const Vector2 d0(std::sin(t0), std::cos(t0)), d1(std::sin(t1), std::cos(t1));
        FanXY(mb, {d0 * r0, d0 * r1, d1 * r1, d1 * r0}, z);
    }
}

}  // namespace

namespace {
// Each model is built on its first use: a level shows a few of the twenty, and every one built
// holds its vertex arrays for the rest of the run. One table per kind of vehicle.
template <size_t N>
class BuiltOnFirstUse {
  public:
    using Builder = VehicleMesh (*)();
    explicit BuiltOnFirstUse(const std::array<Builder, N>& builders) : builders_(builders) {}
    // Out-of-range indices give the first model.
    const VehicleMesh& Get(int index) {
        // For the fourteen carriages both -1 and 14 give carriage 0, so a bad number shows a wrong
        // model but cannot read outside the arrays.
        const auto i = static_cast<size_t>(index < 0 || index >= static_cast<int>(N) ? 0 : index);
        // One flag per model lets different models be built independently, while threads asking
        // for the same one wait for a single build. If a builder throws, the flag stays unset and
        // the next call tries again.
        std::call_once(once_[i], [&] { meshes_[i].emplace(builders_[i]()); });
        // The array does not move or shrink, so a returned reference stays valid as long as the
        // table, here a function's static.
        return *meshes_[i];
    }

  private:
    std::array<Builder, N> builders_;
    std::array<std::once_flag, N> once_;
    // A slot is empty until its flag in once_ has fired; read it only after the call_once in Get.
    std::array<std::optional<VehicleMesh>, N> meshes_;
};
}  // namespace

const VehicleMesh& Locomotive(int type) {
    // The position in the list is the type number. Keep the count in step with it: a larger count
    // would compile and leave null builders at the end.
    static BuiltOnFirstUse<6> models(
        {BuildLoco0, BuildLoco1, BuildLoco2, BuildLoco3, BuildLoco4, BuildLoco5});
    return models.Get(type);
}

const VehicleMesh& RepairLocomotive() {
    static const VehicleMesh mesh = BuildRepair();
    return mesh;
}

const VehicleMesh& Carriage(int index) {
    // Inserting a builder in the middle renumbers the carriages after it, so add new ones at the
    // end and raise the count.
    static BuiltOnFirstUse<14> models({BuildCar0, BuildCar1, BuildCar2, BuildCar3, BuildCar4,
                                       BuildCar5, BuildCar6, BuildCar7, BuildCar8, BuildCar9,
                                       BuildCar10, BuildCar11, BuildCar12, BuildCar13});
    return models.Get(index);
}

std::shared_ptr<engine::Mesh> SymbolPlate() {
    MeshBuilder mb;
    mb.SetColor(Color::Hex(0x202226));
    mb.Box(Vector3(0), Vector3(kPlateHalf * 2, kPlateHalf * 2, 0.1f));
    mb.SetColor(Color::White());
    // Both boxes are 0.1 thick; shifting the white one by -0.02 puts its face at -0.07, ahead of
    // the dark one's -0.05. Being 0.2 smaller, it leaves a dark rim 0.1 wide, and from behind only
    // the dark plate shows.
    mb.Box(Vector3(0, 0, -0.02f), Vector3(kPlateHalf * 2 - 0.2f, kPlateHalf * 2 - 0.2f, 0.1f));
    return mb.Build();
}

std::shared_ptr<engine::Mesh> Symbol(int which) {
    MeshBuilder mb;
    mb.SetColor(Color::White());
    // Lies 0.02 in front of the plate's white face at -0.07. The symbol and the plate must share
    // one origin for this to hold.
    const float z = -0.09f;
    // The largest result is the star's 0.8 * 0.85 = 0.68, still inside the white field's half
    // width of 0.7.
    const float k = 0.85f;  // the station's symbols, a little smaller for the plate
    switch (which) {
        case 1:  // circle
            DiscXY(mb, {0, 0}, 0.62f * k, z);
            break;
        case 2:  // triangle
            FanXY(mb, {{0, 0.72f * k}, {0.7f * k, -0.5f * k}, {-0.7f * k, -0.5f * k}}, z);
            break;
        case 3:  // square
            RectXY(mb, -0.55f * k, -0.55f * k, 0.55f * k, 0.55f * k, z);
            break;
        case 4:  // diamond
            FanXY(mb, {{0, 0.78f * k}, {0.62f * k, 0}, {0, -0.78f * k}, {-0.62f * k, 0}}, z);
            break;
        case 5:  // cross
            RectXY(mb, -0.2f * k, -0.72f * k, 0.2f * k, 0.72f * k, z);
            RectXY(mb, -0.72f * k, -0.2f * k, 0.72f * k, 0.2f * k, z);
            break;
        case 6:  // star
            // A star is not convex, so it is built as ten triangles from the centre, with corners
            // alternating between the outer and the inner radius. The first corner, at angle 0, is
            // an outer one and points up.
            for (int i = 0; i < 10; ++i) {
                const float r0 = (i % 2 == 0 ? 0.8f : 0.34f) * k;
                const float r1 = (i % 2 == 0 ? 0.34f : 0.8f) * k;
                const float a0 = 6.2831853f * static_cast<float>(i) / 10;
                const float a1 = 6.2831853f * static_cast<float>(i + 1) / 10;
                FanXY(mb,
                      {{0, 0},
                       r0 * Vector2(std::sin(a0), std::cos(a0)),
                       r1 * Vector2(std::sin(a1), std::cos(a1))},
                      z);
            }
            break;
        case 0: {  // the express: a rainbow ring of the six city colours in a white rim
            const unsigned colours[6] = {0xD7263D, 0xF2C14E, 0x1B9E77,
                                         0x2B59C3, 0x8C5A2B, 0xA0A7B0};
            // The white disc lies 0.01 behind the ring and shows as a rim 0.08 wide outside it and
            // as a filled centre of radius 0.3. These sizes are not scaled by k.
            DiscXY(mb, {0, 0}, 0.72f, z + 0.005f, 20);
            for (int i = 0; i < 6; ++i) {
                mb.SetColor(Color::Hex(colours[i]));
                // Six sectors of 60 degrees, beginning at the top, in the order of the colour
                // list.
                RingSegmentXY(mb, 0.3f, 0.64f, 6.2831853f * static_cast<float>(i) / 6,
                              6.2831853f * static_cast<float>(i + 1) / 6, z - 0.005f);
            }
            break;
        }
        // Any number outside 0 to 6, negative ones included, ends up here.
        default: {  // the repair wrench: a handle and an open jaw
            const Quaternion tilt = engine::Euler(0, 0, 45);
            mb.Box(Vector3(0.1f, -0.1f, z), Vector3(0.22f, 1.1f, 0.02f), tilt);
            // Tilted by 45 degrees, the handle's upper end comes to about (-0.29, 0.29), so the
            // jaw is centred there. The depth is part of the transform, hence the 0 passed to the
            // ring.
            mb.SetTransform(engine::TRS(Vector3(-0.3f, 0.3f, z), tilt, Vector3(1)));
            // The ring covers 4.5 radians and leaves about 1.8 open. The middle of the opening is
            // at angle 0, which after the tilt points away from the handle.
            RingSegmentXY(mb, 0.16f, 0.38f, 0.9f, 5.4f, 0);
            mb.ResetTransform();
            break;
        }
    }
    return mb.Build();
}

std::shared_ptr<engine::Mesh> SirenBody() {
    MeshBuilder mb;
    // The origin is the foot of the stalk, which ends at 0.55 inside the crossbar starting at
    // 0.53.
    CylY(mb, kIron, Vector3(0), 0.1f, 0.55f, 6);
    Box(mb, kIron, Vector3(0, 0.6f, 0), Vector3(0.7f, 0.14f, 2.1f));
    Box(mb, kSteel, Vector3(0, 0.72f, 0), Vector3(0.4f, 0.12f, 0.4f));
    return mb.Build();
}

std::shared_ptr<engine::Mesh> SirenLamp() {
    MeshBuilder mb;
    mb.SetColor(Color::White());
    // Tapers from 0.36 at the base to 0.24 at the top, with the origin at the base. White again
    // leaves the colour to the material.
    mb.Cylinder(Vector3(0), 0.36f, 0.34f, 10, true, 0.24f);
    return mb.Build();
}

std::shared_ptr<engine::Mesh> SpeedUpSign() {
    MeshBuilder mb;
    mb.SetColor(Color::Hex(0x2A2B2F));
    // The sign faces -Z, so a smaller z is nearer the viewer: the dark disc at 0.02, the orange
    // one at 0, the arrows at -0.02. The difference in radius leaves a dark rim 0.25 wide.
    DiscXY(mb, {0, 0}, 2.15f, 0.02f, 24);
    mb.SetColor(Color::Hex(0xFFB627));
    DiscXY(mb, {0, 0}, 1.9f, 0.0f, 24);
    mb.SetColor(Color::White());
    for (float x : {-0.55f, 0.45f}) {
        // An arrowhead is not convex, so it is drawn as an upper and a lower slanted piece that
        // meet at y = 0. Both arrowheads point to +X.
        FanXY(mb, {{x - 0.45f, 1.0f}, {x + 0.15f, 1.0f}, {x + 0.85f, 0}, {x + 0.25f, 0}}, -0.02f);
        FanXY(mb, {{x + 0.25f, 0}, {x + 0.85f, 0}, {x + 0.15f, -1.0f}, {x - 0.45f, -1.0f}}, -0.02f);
    }
    // Back face, so the sign reads as a solid disc from any angle.
    mb.SetColor(Color::Hex(0xFFB627));
    // FanXY draws shapes facing -Z only; the half turn about Y makes this disc face the other way.
    mb.SetTransform(engine::TRS(Vector3(0, 0, 0.04f), engine::Euler(0, 180, 0), Vector3(1)));
    DiscXY(mb, {0, 0}, 2.15f, 0, 24);
    mb.ResetTransform();
    return mb.Build();
}

std::shared_ptr<engine::Mesh> CrashHeap() {
    MeshBuilder mb;
    // A wrecked body on its side, a loose wheel pair, planks, twisted rails and soot.
    Box(mb, kRust, Vector3(0.3f, 0.9f, 0.2f), Vector3(3.6f, 1.8f, 2.4f), engine::Euler(12, 25, 70));
    Box(mb, kIron, Vector3(-1.6f, 0.6f, -0.9f), Vector3(2.6f, 1.2f, 1.6f),
        engine::Euler(-20, -35, 15));
    Box(mb, kIronLight, Vector3(1.8f, 0.4f, -1.4f), Vector3(1.8f, 0.8f, 1.2f),
        engine::Euler(5, 60, -25));
    // The wheel pair is modelled upright around the Y axis, with discs at both ends of a 2.7 long
    // axle, and then tipped over as a whole. Without the reset afterwards the planks and rails
    // would be tipped too.
    mb.SetTransform(engine::TRS(Vector3(-0.6f, 1.7f, 1.3f), engine::Euler(35, 20, 80), Vector3(1)));
    mb.SetColor(kIron);
    mb.Cylinder(Vector3(0), 0.75f, 0.3f, 10);
    mb.Cylinder(Vector3(0, 2.4f, 0), 0.75f, 0.3f, 10);
    mb.Cylinder(Vector3(0), 0.12f, 2.7f, 6);
    mb.ResetTransform();
    for (int i = 0; i < 5; ++i) {
        // Five planks lie in a circle of radius 2.4, 72 degrees apart. Their tilts come from the
        // index, from -15 to 21 degrees about X and from -20 to 32 about Z: they look scattered,
        // yet each build gives the same heap.
        const float a = static_cast<float>(i) * 72.0f + 15;
        const Vector3 at(2.4f * std::sin(a * engine::kDeg2Rad), 0.25f,
                         2.4f * std::cos(a * engine::kDeg2Rad));
        Box(mb, i % 2 == 0 ? kWood : kWoodDark, at, Vector3(1.8f, 0.2f, 0.45f),
            engine::Euler(static_cast<float>(i) * 9 - 15, a, static_cast<float>(i) * 13 - 20));
    }
    Box(mb, kSteel, Vector3(0.6f, 0.2f, 2.3f), Vector3(4.5f, 0.3f, 0.25f),
        engine::Euler(0, 18, 10));
    Box(mb, kSteel, Vector3(-0.9f, 0.3f, 2.0f), Vector3(3.0f, 0.3f, 0.25f),
        engine::Euler(0, -40, -15));
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * 60.0f;
        Ball(mb, kCoal,
             Vector3(1.9f * std::sin(a * engine::kDeg2Rad), 0.1f,
                     1.7f * std::cos(a * engine::kDeg2Rad)),
             0.5f, 6, 3);
    }
    // A flat disc of soot under the heap, from -0.05 to 0.05, wide enough to reach beyond the ring
    // of planks.
    mb.SetColor(Color::Hex(0x3A3530));
    mb.Cylinder(Vector3(0, -0.05f, 0), 3.4f, 0.1f, 12);
    return mb.Build();
}

}  // namespace game::train_models
