#pragma once
// World-space shapes of colliders and the exact tests between them (internal to physics).
//
// Touching counts as overlapping: shapes closer than a tiny relative tolerance (1e-5 of their
// size) overlap, so that faces placed exactly against each other meet despite rounding.

#include "engine/math/math.h"

namespace engine::detail {

struct ColliderShape {
    enum class Kind { Sphere, Box };
    Kind kind = Kind::Sphere;
    Vector3 center{0};
    float radius = 0;                                     // sphere
    Vector3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // box: unit axes
    Vector3 half{0};                                      // box: half size along each axis
    Bounds bounds;                                        // world axis-aligned box around it
    float pad = 0;  // padding of bounds for broad phases, so that they never reject a pair that
                    // Overlap's touching tolerance would accept
};

// Sphere of local radius r at local point c under the world matrix m (radius scaled by the
// largest axis scale).
void MakeSphere(const Matrix4& m, const Vector3& c, float r, ColliderShape& out);
// Box of local size s centred at local point c under m (oriented by m's rotation, scaled by its
// scale).
void MakeBox(const Matrix4& m, const Vector3& c, const Vector3& s, ColliderShape& out);

bool Overlap(const ColliderShape& a, const ColliderShape& b);
// The same shape with its centre moved to c (for a transform that only moved).
void MoveTo(ColliderShape& s, const Vector3& c);

// Distance along the ray (unit direction) to where it enters the shape, and the outward normal
// there. A ray that starts inside the shape does not hit it.
bool RayHit(const Ray& ray, const ColliderShape& s, float maxDistance, float& distance,
            Vector3& normal);

// Closest point of the shape to p (p itself when inside).
Vector3 ClosestPoint(const ColliderShape& s, const Vector3& p);

}  // namespace engine::detail
