/*
 * Builds world-space spheres and oriented boxes from a matrix and tests them for overlap, ray
 * entry and closest point. MakeSphere and MakeBox fill a ColliderShape together with its bounds
 * and pad; Overlap, RayHit and ClosestPoint then choose a routine by the shape's kind. The overlap
 * tests share one tolerance through WithinReach, and the pad is derived from the same constants,
 * so the two must change together. The ray tests use no tolerance and expect a unit direction.
 */
#include "engine/physics/collider_shape.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

constexpr float kRelTolerance = 1e-5f;
constexpr float kAbsTolerance = 1e-6f;

// The relative part grows with the shapes and the absolute part covers reaches near zero. A reach
// of 2 accepts distances up to about 2.000021.
bool WithinReach(float dist, float reach) {
    return dist <= reach * (1 + kRelTolerance) + kAbsTolerance;
}

// Both bounds of a pair get padded. For two spheres of radius 1 the pads add up to 4.2e-5, more
// than the 2.1e-5 gap that WithinReach accepts.
float PadFor(const Bounds& b) {
    const Vector3& e = b.extents;
    return 2 * kRelTolerance * std::max({e.x, e.y, e.z}) + kAbsTolerance;
}

Bounds BoxBounds(const ColliderShape& s) {
    Vector3 e(0);
    // Each box axis adds its projection onto the world axes. A cube of half size 1 turned 45
    // degrees about Y reaches 0.707 + 0.707 = 1.414 along X.
    for (int i = 0; i < 3; ++i)
        e += glm::abs(s.axis[i]) * s.half[i];
    return {s.center, e};
}

Vector3 ClosestOnBox(const ColliderShape& b, const Vector3& p) {
    Vector3 d = p - b.center;
    Vector3 q = b.center;
    for (int i = 0; i < 3; ++i) {
        // Clamping the offset separately on each axis is enough because the axes are
        // perpendicular. A point inside is not clamped and comes back as itself, up to rounding.
        float x = std::clamp(glm::dot(d, b.axis[i]), -b.half[i], b.half[i]);
        q += b.axis[i] * x;
    }
    return q;
}

bool SphereSphere(const ColliderShape& a, const ColliderShape& b) {
    return WithinReach(glm::length(b.center - a.center), a.radius + b.radius);
}

bool SphereBox(const ColliderShape& s, const ColliderShape& b) {
    // A sphere centre inside the box gives distance 0, so containment counts as overlap.
    return WithinReach(glm::length(ClosestOnBox(b, s.center) - s.center), s.radius);
}

// Separating axis test of two oriented boxes: the 3 + 3 face normals and the 9 edge cross
// products (Gottschalk's formulation, as in Ericson's Real-Time Collision Detection 4.4.1).
bool BoxBox(const ColliderShape& a, const ColliderShape& b) {
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // r holds b's axes in a's frame, and t below holds the centre offset in that frame, so
            // the later tests need no further dot products of vectors.
            r[i][j] = glm::dot(a.axis[i], b.axis[j]);
            // The epsilon keeps near-parallel edges from making a zero cross product look like
            // a separating axis.
            absR[i][j] = std::fabs(r[i][j]) + 1e-6f;
        }
    Vector3 d = b.center - a.center;
    float t[3] = {glm::dot(d, a.axis[0]), glm::dot(d, a.axis[1]), glm::dot(d, a.axis[2])};
    const Vector3& ea = a.half;
    const Vector3& eb = b.half;

    for (int i = 0; i < 3; ++i) {
        float ra = ea[i];
        float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (!WithinReach(std::fabs(t[i]), ra + rb)) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        float rb = eb[j];
        float dist = std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]);
        if (!WithinReach(dist, ra + rb)) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis is a.axis[i] x b.axis[j], which has no component along a.axis[i], so just
            // the i1 and i2 terms remain. It is not normalized: ra, rb and dist all carry the same
            // factor, its length.
            float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            float dist = std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            if (!WithinReach(dist, ra + rb)) return false;
        }
    }
    return true;
}

bool RaySphere(const Ray& ray, const ColliderShape& s, float maxDistance, float& distance,
               Vector3& normal) {
    Vector3 oc = ray.origin - s.center;
    float c = glm::dot(oc, oc) - s.radius * s.radius;
    if (c <= 0) return false;  // starts inside
    float b = glm::dot(oc, ray.direction);
    if (b > 0) return false;  // outside and pointing away
    // Quadratic for a unit direction with the factor 2 cancelled. From 5 units away, aimed at the
    // centre of a sphere of radius 1, c is 24, b is -5 and disc is 1, so d is 4.
    float disc = b * b - c;
    if (disc < 0) return false;
    float d = -b - std::sqrt(disc);
    if (d > maxDistance) return false;
    distance = std::max(d, 0.0f);
    normal = glm::normalize(ray.GetPoint(distance) - s.center);
    return true;
}

bool RayBox(const Ray& ray, const ColliderShape& s, float maxDistance, float& distance,
            Vector3& normal) {
    Vector3 rel = ray.origin - s.center;
    float tEnter = -INFINITY, tExit = INFINITY;
    int enterAxis = -1;
    float enterSign = 0;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        float o = glm::dot(rel, s.axis[i]);
        float dir = glm::dot(ray.direction, s.axis[i]);
        float h = s.half[i];
        // An origin exactly on a face still counts as inside, and such a ray reports no hit.
        if (std::fabs(o) > h) inside = false;
        if (std::fabs(dir) < 1e-12f) {
            if (std::fabs(o) > h) return false;
            continue;
        }
        float t1 = (-h - o) / dir, t2 = (h - o) / dir;
        // With h = 1, o = -5 and dir = 1, t1 is 4 and t2 is 6, and the normal points along -axis.
        // A negative dir swaps the two and flips the sign.
        float sign = -1;  // entering through the -axis face
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        // The latest entry over the three slabs is where the ray meets the box, and that slab's
        // axis gives the normal. On a tie the lower axis index stays.
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = i;
            enterSign = sign;
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return false;
    }
    // A negative tEnter here means the box lies behind the origin; enterAxis stays -1 if the
    // direction is near zero on all three axes.
    if (inside || enterAxis < 0 || tEnter < 0 || tEnter > maxDistance) return false;
    distance = tEnter;
    normal = s.axis[enterAxis] * enterSign;
    return true;
}

}  // namespace

void MakeSphere(const Matrix4& m, const Vector3& c, float r, ColliderShape& out) {
    out.kind = ColliderShape::Kind::Sphere;
    out.center = Vector3(m * Vector4(c, 1.0f));
    // A sphere cannot become an ellipsoid, so the largest scale wins: radius 0.5 under scale (1,
    // 2, 3) becomes 1.5.
    float scale = std::max(
        {glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
    out.radius = std::fabs(r) * scale;
    out.bounds = {out.center, Vector3(out.radius)};
    out.pad = PadFor(out.bounds);
}

void MakeBox(const Matrix4& m, const Vector3& c, const Vector3& s, ColliderShape& out) {
    out.kind = ColliderShape::Kind::Box;
    out.center = Vector3(m * Vector4(c, 1.0f));
    for (int i = 0; i < 3; ++i) {
        Vector3 col(m[i]);
        float len = glm::length(col);
        Vector3 unit(0);
        unit[i] = 1;
        // A flattened axis keeps a usable direction with no extent along it.
        out.axis[i] = len > 1e-12f ? col / len : unit;
        // The column length is the world scale on this axis, so size 2 under scale 3 gives a half
        // size of 3. The absolute value keeps half non-negative, as the clamp in ClosestOnBox
        // requires.
        out.half[i] = std::fabs(s[i]) * 0.5f * len;
    }
    out.bounds = BoxBounds(out);
    out.pad = PadFor(out.bounds);
}

// Radius, axes, half sizes and pad do not depend on the position, so they stay valid. The bounds
// centre must move along with the shape's.
void MoveTo(ColliderShape& s, const Vector3& c) {
    s.center = c;
    s.bounds.center = c;
}

bool Overlap(const ColliderShape& a, const ColliderShape& b) {
    using K = ColliderShape::Kind;
    if (a.kind == K::Sphere && b.kind == K::Sphere) return SphereSphere(a, b);
    if (a.kind == K::Sphere) return SphereBox(a, b);
    // SphereBox takes the sphere first, so the arguments are swapped; overlap is symmetric.
    if (b.kind == K::Sphere) return SphereBox(b, a);
    return BoxBox(a, b);
}

bool RayHit(const Ray& ray, const ColliderShape& s, float maxDistance, float& distance,
            Vector3& normal) {
    return s.kind == ColliderShape::Kind::Sphere ? RaySphere(ray, s, maxDistance, distance, normal)
                                                 : RayBox(ray, s, maxDistance, distance, normal);
}

Vector3 ClosestPoint(const ColliderShape& s, const Vector3& p) {
    if (s.kind == ColliderShape::Kind::Box) return ClosestOnBox(s, p);
    Vector3 d = p - s.center;
    float len = glm::length(d);
    // Returning p when inside also avoids dividing by zero at the centre of a sphere with a
    // positive radius. Outside, a point 4 away from a sphere of radius 1 is pulled to a quarter of
    // its offset.
    return len <= s.radius ? p : s.center + d * (s.radius / len);
}

}  // namespace engine::detail
