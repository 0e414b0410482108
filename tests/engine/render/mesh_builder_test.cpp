#include <gtest/gtest.h>

#include <functional>

#include "engine/render/mesh_builder.h"

using namespace engine;

namespace {

struct PrimitiveCase {
    const char* name;
    std::function<void(MeshBuilder&)> build;
    Vector3 centre;  // a point inside the (convex) solid
};

const std::vector<PrimitiveCase>& Primitives() {
    static const std::vector<PrimitiveCase> cases = {
        {"box",
         [](MeshBuilder& b) {
             b.Box({1, 2, 3}, {4, 2, 6}, Euler(10, 30, 0));
         },
         {1, 2, 3}},
        {"cylinder",
         [](MeshBuilder& b) {
             b.Cylinder({0, 0, 0}, 2, 5, 9);
         },
         {0, 2.5f, 0}},
        {"cone",
         [](MeshBuilder& b) {
             b.Cone({0, 1, 0}, 2, 4, 7);
         },
         {0, 2, 0}},
        {"frustum",
         [](MeshBuilder& b) {
             b.Cylinder({0, 0, 0}, 2, 3, 8, true, 1);
         },
         {0, 1.5f, 0}},
        {"sphere",
         [](MeshBuilder& b) {
             b.Sphere({5, 0, 0}, 3, 10, 7);
         },
         {5, 0, 0}},
        {"square along a line",
         [](MeshBuilder& b) {
             b.ExtrudeAlongLine({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, {0, 0, 0}, {10, 0, 4}, true,
                                true);
         },
         {5, 0, 2}},
        {"clockwise square along a line",
         [](MeshBuilder& b) {
             b.ExtrudeAlongLine({{-1, 1}, {1, 1}, {1, -1}, {-1, -1}}, {0, 0, 0}, {0, 0, 8}, true,
                                true);
         },
         {0, 0, 4}},
        {"box under a mirroring transform",
         [](MeshBuilder& b) {
             b.SetTransform(TRS({0, 0, 0}, {1, 0, 0, 0}, {-1, 2, 1}));
             b.Box({0, 0, 0}, {2, 2, 2});
         },
         {0, 0, 0}},
    };
    return cases;
}

}  // namespace

// Flat shading: every normal is unit length, points out of the solid, and agrees with the
// triangle's winding (clockwise seen from the front), so back-face culling keeps the outside.
TEST(MeshBuilder, FlatNormalsAreUnitOutwardAndMatchTheWinding) {
    for (const auto& c : Primitives()) {
        MeshBuilder b;
        c.build(b);
        auto m = b.Build();
        ASSERT_GT(m->triangleCount(), 4u) << c.name;
        ASSERT_EQ(m->normals.size(), m->vertices.size());
        for (size_t t = 0; t < m->indices.size(); t += 3) {
            const Vector3 a = m->vertices[m->indices[t]], bb = m->vertices[m->indices[t + 1]],
                          cc = m->vertices[m->indices[t + 2]];
            const Vector3 n = m->normals[m->indices[t]];
            ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f) << c.name;
            const Vector3 w = glm::cross(bb - a, cc - a);
            ASSERT_GT(glm::dot(w, n), 0.0f) << c.name << " triangle " << t / 3;
            const Vector3 mid = (a + bb + cc) / 3.0f;
            ASSERT_GT(glm::dot(mid - c.centre, n), -1e-4f) << c.name << " triangle " << t / 3;
        }
    }
}

TEST(MeshBuilder, SmoothNormalsAreUnitAndFaceOutwards) {
    for (const auto& c : Primitives()) {
        MeshBuilder b;
        c.build(b);
        auto m = b.Build(MeshBuilder::Shading::Smooth);
        for (size_t i = 0; i < m->vertices.size(); ++i) {
            ASSERT_NEAR(glm::length(m->normals[i]), 1.0f, 1e-4f) << c.name;
            ASSERT_GT(glm::dot(m->vertices[i] - c.centre, m->normals[i]), -1e-4f) << c.name;
        }
    }
    // A sphere's smooth normals point straight out from its centre.
    MeshBuilder b;
    b.Sphere({1, 2, 3}, 2, 8, 6);
    auto m = b.Build(MeshBuilder::Shading::Smooth);
    for (size_t i = 0; i < m->vertices.size(); ++i) {
        EXPECT_NEAR(glm::length(m->vertices[i] - Vector3(1, 2, 3)), 2.0f, 1e-4f);
        EXPECT_GT(glm::dot(glm::normalize(m->vertices[i] - Vector3(1, 2, 3)), m->normals[i]),
                  0.9999f);
    }
}

// Rails follow the curve: every vertex of a profile swept along an arc lies at the arc's radius
// plus its profile offset, at the profile's height, within the swept angles.
TEST(MeshBuilder, ArcExtrusionKeepsEveryVertexOnTheArc) {
    const std::vector<Vector2> profile = {{-0.3f, 0}, {0.3f, 0}, {0.1f, 0.5f}, {-0.1f, 0.5f}};
    const Vector3 centre(10, 2, -5);
    const float radius = 25;
    for (float sweep : {90.0f, -45.0f}) {
        MeshBuilder b;
        b.ExtrudeAlongArc(profile, centre, radius, 30, sweep, 12, true, true);
        auto m = b.Build();
        for (const Vector3& v : m->vertices) {
            const Vector3 d = v - centre;
            const float r = std::sqrt(d.x * d.x + d.z * d.z);
            bool onProfile = false;
            for (const Vector2& p : profile)
                onProfile |= std::fabs(r - (radius + p.x)) < 1e-3f && std::fabs(d.y - p.y) < 1e-4f;
            ASSERT_TRUE(onProfile) << "r " << r << " y " << d.y;
            // Angle measured like a yaw: 0 along +Z, positive towards +X.
            float a = std::atan2(d.x, d.z) * kRad2Deg;
            const float lo = std::min(30.0f, 30 + sweep), hi = std::max(30.0f, 30 + sweep);
            ASSERT_GE(a, lo - 1e-2f);
            ASSERT_LE(a, hi + 1e-2f);
        }
    }
    // The rings sit on the arc: the first at the start angle, the last at the end.
    EXPECT_NEAR(
        glm::distance(MeshBuilder::ArcPoint(centre, radius, 90), centre + Vector3(radius, 0, 0)),
        0.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(MeshBuilder::ArcTangent(0), Vector3(1, 0, 0)), 1.0f, 1e-6f);
}

TEST(MeshBuilder, SleepersAlongAnArcAreEvenlySpacedAcrossTheTrack) {
    MeshBuilder b;
    const float radius = 20;
    b.BoxesAlongArc({0, 0, 0}, radius, 0, 90, 2, {5, 0.5f, 1});
    auto m = b.Build();
    const float arc = radius * 90 * kDeg2Rad;
    const size_t count = static_cast<size_t>(std::lround(arc / 2));
    ASSERT_EQ(m->vertexCount(), count * 24);  // six flat faces of four corners a box
    for (size_t k = 0; k < count; ++k) {
        // Each box's centre is at the radius, and its long side points at the centre.
        Vector3 sum(0), lo(1e9f), hi(-1e9f);
        for (size_t i = k * 24; i < (k + 1) * 24; ++i)
            sum += m->vertices[i];
        const Vector3 c = sum / 24.0f;
        EXPECT_NEAR(std::sqrt(c.x * c.x + c.z * c.z), radius, 1e-3f);
        float maxRadial = 0;
        for (size_t i = k * 24; i < (k + 1) * 24; ++i) {
            const Vector3 d = m->vertices[i] - c;
            maxRadial =
                std::max(maxRadial, std::fabs(glm::dot(d, glm::normalize(Vector3(c.x, 0, c.z)))));
        }
        EXPECT_NEAR(maxRadial, 2.5f, 1e-3f);
    }
}

TEST(MeshBuilder, SubMeshesColoursAndGridPlane) {
    MeshBuilder b;
    b.SetColor(Color(1, 0, 0, 1)).Box({0, 0, 0}, {1, 1, 1});
    b.NextSubMesh();
    b.SetColor(Color(0, 0, 1, 1)).GridPlane({0, 0, 0}, 10, 4, 5, 2);
    auto m = b.Build();
    ASSERT_EQ(m->subMeshCount(), 2);
    EXPECT_EQ(m->GetSubMesh(0).firstIndex, 0u);
    EXPECT_EQ(m->GetSubMesh(0).indexCount, 36u);
    EXPECT_EQ(m->GetSubMesh(1).firstIndex, 36u);
    EXPECT_EQ(m->GetSubMesh(1).indexCount, 5u * 2 * 6);
    for (uint32_t i = 0; i < 36; ++i)
        EXPECT_EQ(m->colors[m->indices[i]], Color(1, 0, 0, 1));
    for (uint32_t i = 36; i < m->indices.size(); ++i) {
        EXPECT_EQ(m->colors[m->indices[i]], Color(0, 0, 1, 1));
        EXPECT_NEAR(m->normals[m->indices[i]].y, 1.0f, 1e-6f);  // the grid faces up
    }
    EXPECT_NEAR(m->bounds().extents.x, 5.0f, 1e-5f);
    EXPECT_NEAR(m->bounds().extents.z, 2.0f, 1e-5f);
}

// Flat faces share their corners (a quad is four vertices, not six) but never across an edge
// where the normal or colour changes; caps are fans from a corner.
TEST(MeshBuilder, FlatFacesShareCornersOnlyWithinAFace) {
    MeshBuilder b;
    b.Box({0, 0, 0}, {1, 2, 3});
    auto box = b.Build();
    EXPECT_EQ(box->triangleCount(), 12u);
    EXPECT_EQ(box->vertexCount(), 24u);
    MeshBuilder c;
    c.SetColor(Color::Hex(0xFF0000));
    c.Box({0, 0, 0}, {1, 1, 1});
    c.SetColor(Color::Hex(0x00FF00));
    c.Box({0, 0, 0}, {1, 1, 1});  // the same corners in another colour stay apart
    EXPECT_EQ(c.Build()->vertexCount(), 48u);
    MeshBuilder d;
    d.Cylinder({0, 0, 0}, 1, 2, 8);
    auto cyl = d.Build();
    EXPECT_EQ(cyl->triangleCount(), 8u * 2 + 2 * 6);
    EXPECT_EQ(cyl->vertexCount(), 8u * 4 + 2 * 8);
}
