#pragma once
// Builds low-poly meshes from primitives, in code: the game's models are made this way.
//
// Every primitive is appended to the current sub-mesh with the current vertex colour and
// transform. Build() gives flat shading by default (each face its own normal, the game's style)
// or keeps the primitives' own smooth normals. Sizes are world units, angles degrees. Arcs lie
// in the XZ plane: the point at angle a is centre + radius * (sin a, 0, cos a), so angle 0 is
// +Z and a positive angle turns towards +X, like a yaw.

#include <memory>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshBuilder {
  public:
    enum class Shading : uint8_t { Flat, Smooth };

    MeshBuilder& SetColor(Color c) {
        color_ = c;
        return *this;
    }
    // Applied to the primitives added after it (positions and normals).
    MeshBuilder& SetTransform(const Matrix4& m);
    MeshBuilder& ResetTransform() { return SetTransform(Matrix4(1.0f)); }
    // The primitives added after this go to a new sub-mesh (the renderer's next material).
    MeshBuilder& NextSubMesh();

    // A box centred on center, size along the (rotated) axes.
    void Box(const Vector3& center, const Vector3& size, const Quaternion& rotation = {1, 0, 0, 0});
    // Upright along +Y from the centre of its base. topRadius 0 makes a cone.
    void Cylinder(const Vector3& baseCenter, float radius, float height, int segments = 8,
                  bool caps = true, float topRadius = -1);
    void Cone(const Vector3& baseCenter, float radius, float height, int segments = 8);
    // segments around the Y axis, rings from pole to pole.
    void Sphere(const Vector3& center, float radius, int segments = 8, int rings = 6);
    // A tube of minorRadius around an arc of majorRadius (see the arc convention above).
    void TorusSegment(const Vector3& center, float majorRadius, float minorRadius, float startDeg,
                      float sweepDeg, int segments = 12, int sides = 6);
    // A 2D profile swept along a straight line from `from` to `to`. Profile x runs to the right
    // of the direction of travel (horizontally), y up. A closed profile may wind either way; an
    // open one faces the side to the right of its own direction (counter-clockwise profiles face
    // outwards). caps close the ends of a closed convex profile.
    void ExtrudeAlongLine(const std::vector<Vector2>& profile, const Vector3& from,
                          const Vector3& to, bool closed = true, bool caps = false);
    // A 2D profile swept along an arc of the XZ plane; profile x is the offset away from the
    // centre (a vertex with x = d lies at radius + d), y is up from the centre's height.
    void ExtrudeAlongArc(const std::vector<Vector2>& profile, const Vector3& center, float radius,
                         float startDeg, float sweepDeg, int segments, bool closed = true,
                         bool caps = false);
    // Boxes spaced evenly along an arc (sleepers along a curve): size.z lies along the arc,
    // size.x across it; the first and last sit half a spacing in from the ends.
    void BoxesAlongArc(const Vector3& center, float radius, float startDeg, float sweepDeg,
                       float spacing, const Vector3& size);
    void BoxesAlongLine(const Vector3& from, const Vector3& to, float spacing, const Vector3& size);
    // A flat grid facing +Y, centred on center.
    void GridPlane(const Vector3& center, float sizeX, float sizeZ, int cellsX = 1, int cellsZ = 1);
    // One face, corners clockwise seen from the front.
    void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d);
    void Triangle(const Vector3& a, const Vector3& b, const Vector3& c);

    std::shared_ptr<Mesh> Build(Shading shading = Shading::Flat) const;
    size_t vertexCount() const { return mesh_.vertices.size(); }

    static Vector3 ArcPoint(const Vector3& center, float radius, float angleDeg);
    // The unit direction of travel along an arc of increasing angle.
    static Vector3 ArcTangent(float angleDeg);

  private:
    uint32_t AddVertex(const Vector3& p, const Vector3& n, const Vector2& uv);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    struct Ring {
        Vector3 origin, across, up;
        float along;  // distance travelled, for uvs
    };
    void Extrude(const std::vector<Vector2>& profile, const std::vector<Ring>& rings, bool closed,
                 bool caps);
    void AddFacing(uint32_t a, uint32_t b, uint32_t c, const Vector3& outward);

    Mesh mesh_;
    Color color_ = Color::White();
    Matrix4 transform_{1.0f};
    glm::mat3 normalMatrix_{1.0f};
    uint32_t subMeshStart_ = 0;
    std::vector<Mesh::SubMesh> closed_;
};

}  // namespace engine
