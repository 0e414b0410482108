#pragma once
// Coloured primitives for the game's models, in the model's own frame: boxes, cylinders along
// each axis and balls, each in one colour of the MeshBuilder.

#include "engine/math/math.h"
#include "engine/render/mesh_builder.h"

namespace game::model_primitives {

inline void Box(engine::MeshBuilder& mb, engine::Color c, engine::Vector3 center,
                engine::Vector3 size, engine::Quaternion rot = {1, 0, 0, 0}) {
    mb.SetColor(c);
    mb.Box(center, size, rot);
}

// A cylinder lying along X from x0 to x1, its axis at (y, z).
inline void CylX(engine::MeshBuilder& mb, engine::Color c, float x0, float x1, float y, float z,
                 float r, int seg = 10, float rEnd = -1) {
    mb.SetColor(c);
    mb.SetTransform(
        engine::TRS(engine::Vector3(x0, y, z), engine::Euler(0, 0, -90), engine::Vector3(1)));
    mb.Cylinder(engine::Vector3(0), r, x1 - x0, seg, true, rEnd);
    mb.ResetTransform();
}

// Upright along +Y from the centre of its base.
inline void CylY(engine::MeshBuilder& mb, engine::Color c, engine::Vector3 base, float r, float h,
                 int seg = 8, float rTop = -1) {
    mb.SetColor(c);
    mb.Cylinder(base, r, h, seg, true, rTop);
}

// A disc or drum across Z, centred on (x, y, z), `width` thick.
inline void CylZ(engine::MeshBuilder& mb, engine::Color c, float x, float y, float z, float r,
                 float width, int seg = 10) {
    mb.SetColor(c);
    mb.SetTransform(engine::TRS(engine::Vector3(x, y, z - width * 0.5f), engine::Euler(90, 0, 0),
                                engine::Vector3(1)));
    mb.Cylinder(engine::Vector3(0), r, width, seg, true);
    mb.ResetTransform();
}

inline void Ball(engine::MeshBuilder& mb, engine::Color c, engine::Vector3 center, float r,
                 int seg = 8, int rings = 5) {
    mb.SetColor(c);
    mb.Sphere(center, r, seg, rings);
}

}  // namespace game::model_primitives
