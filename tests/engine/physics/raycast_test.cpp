/*
 * Checks the geometry queries on colliders: rays and segments that report hits by distance,
 * closest points on the volume and on its bounds, and the cached world shape. Colliders are placed
 * in the scene of a TestApp and queried at once, without running a frame, so a query has to see
 * every change made before it. Distances are chosen so that the expected entry points can be
 * worked out by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::TestApp;

namespace {

class RaycastTest : public ::testing::Test {
  protected:
    SphereCollider* Sphere(const std::string& name, Vector3 at, float radius) {
        GameObject* g = t.scene().CreateObject(name);
        g->transform()->SetPosition(at);
        auto* c = g->AddComponent<SphereCollider>();
        c->radius = radius;
        return c;
    }
    // The size is the full edge length, so a box of size 2 reaches 1 from its centre; the yaw is
    // in degrees.
    BoxCollider* Box(const std::string& name, Vector3 at, Vector3 size, float yaw = 0) {
        GameObject* g = t.scene().CreateObject(name);
        g->transform()->SetPosition(at);
        g->transform()->SetEulerAngles(Vector3(0, yaw, 0));
        auto* c = g->AddComponent<BoxCollider>();
        c->size = size;
        return c;
    }
    // Keeps the order of the hits, so that comparing the names also checks the sorting.
    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const auto& h : hits)
            out.push_back(h.collider->gameObject()->name);
        return out;
    }
    // Googletest makes a new fixture for each test, so colliders don't carry over from one test to
    // the next.
    TestApp t;
};

TEST_F(RaycastTest, HitsComeNearestFirstWithTiesInCreationOrder) {
    // Created out of distance order on purpose. Along +Z the ray enters near at 4, turned at about
    // 8.59, far at 19, and both tied volumes at 30, where the box comes first because it was made
    // first. The sphere named aside is 3 off the line with a radius of 1, and the one named behind
    // lies on the other side of the origin.
    Sphere("far", {0, 0, 20}, 1);
    Box("tiedBox", {0, 0, 31}, Vector3(2));
    Sphere("near", {0, 0, 5}, 1);
    Sphere("tiedSphere", {0, 0, 31}, 1);
    Box("turned", {0, 0, 10}, Vector3(2), 45);
    Sphere("aside", {3, 0, 10}, 1);
    Sphere("behind", {0, 0, -5}, 1);

    auto hits = Physics::RaycastAll(Ray{{0, 0, 0}, {0, 0, 1}});
    EXPECT_EQ(Names(hits),
              (std::vector<std::string>{"near", "turned", "far", "tiedBox", "tiedSphere"}));
    ASSERT_EQ(hits.size(), 5u);
    EXPECT_FLOAT_EQ(hits[0].distance, 4);
    EXPECT_EQ(hits[0].point, Vector3(0, 0, 4));
    EXPECT_EQ(hits[0].normal, Vector3(0, 0, -1));
    EXPECT_NEAR(hits[1].distance, 10 - std::sqrt(2.0f), 1e-5f) << "enters at the turned corner";
    EXPECT_EQ(hits[1].transform()->gameObject()->name, "turned");

    // The limit equals the distance at which the ray enters the far sphere, so a hit exactly at
    // the limit still counts, while the two at 30 drop out.
    EXPECT_EQ(Names(Physics::RaycastAll(Ray{{0, 0, 0}, {0, 0, 1}}, 19)),
              (std::vector<std::string>{"near", "turned", "far"}));
}

TEST_F(RaycastTest, ARayStartingInsideAVolumeDoesNotReportIt) {
    Sphere("around", {0, 0, 0}, 2);
    Box("aroundBox", {0, 0, 0}, Vector3(3));
    Sphere("ahead", {0, 0, 10}, 1);
    EXPECT_EQ(Names(Physics::RaycastAll(Ray{{0, 0, 0}, {0, 0, 1}})),
              (std::vector<std::string>{"ahead"}));
}

TEST_F(RaycastTest, LinecastFindsTheNearestObstacleOnTheSegmentOnly) {
    // A camera behind its target: the segment starts inside the target's own volume.
    Sphere("target", {0, 0, 0}, 1);
    Box("wall", {0, 0, -6}, Vector3(4, 4, 1));
    Box("farWall", {0, 0, -9}, Vector3(4, 4, 1));
    RaycastHit hit;
    // The wall is 1 thick around z = -6, so its near face is at -5.5. The normal points back
    // towards the start of the segment.
    ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, -10}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "wall");
    EXPECT_FLOAT_EQ(hit.distance, 5.5f);
    EXPECT_EQ(hit.normal, Vector3(0, 0, 1));
    // This segment ends half a unit short of the wall, and the target around its start does not
    // count either.
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, -5}, hit));

    t.scene().Find("wall")->SetActive(false);
    ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, -10}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "farWall");
}

TEST_F(RaycastTest, ClosestPointOnBoundsUsesTheAxisAlignedBoundsClosestPointTheVolume) {
    const float h = std::sqrt(2.0f);
    BoxCollider* box = Box("box", {0, 0, 0}, Vector3(2), 45);
    // Turned by 45 degrees, the box reaches sqrt(2) along X and Z, and the corner of its bounds is
    // (h, 0, h). The box itself has a face towards the point at distance 1 from the centre, which
    // is (h / 2, 0, h / 2).
    EXPECT_NEAR(glm::length(box->ClosestPointOnBounds({5, 0, 5}) - Vector3(h, 0, h)), 0, 1e-5f);
    EXPECT_NEAR(glm::length(box->ClosestPoint({5, 0, 5}) - Vector3(h / 2, 0, h / 2)), 0, 1e-5f);
    // A point already inside the bounds comes back unchanged.
    EXPECT_EQ(box->ClosestPointOnBounds({0.2f, 0.3f, 0}), Vector3(0.2f, 0.3f, 0));

    SphereCollider* s = Sphere("ball", {10, 0, 0}, 1);
    s->transform()->SetLocalScale(Vector3(1, 2, 1));  // radius scaled by the largest axis
    // The scale of 2 along Y makes the radius 2 in all directions, so the bounds end at x = 12 and
    // y = 2, and the point is clamped to both.
    EXPECT_EQ(s->ClosestPointOnBounds({20, 5, 0}), Vector3(12, 2, 0));
    EXPECT_NEAR(glm::length(s->ClosestPoint({20, 0, 0}) - Vector3(12, 0, 0)), 0, 1e-5f);
    s->center = Vector3(0, 1, 0);  // local, scaled with the object
    // The local offset of 1 along Y is doubled by the object's scale, which puts the centre at y =
    // 2.
    EXPECT_EQ(s->bounds().center, Vector3(10, 2, 0));
}

}  // namespace

namespace {

// The world shape is cached and, for objects that only moved, shifted rather than rebuilt: after
// any edit it must match a shape built afresh from the transform.
TEST(ColliderShape, FollowsEveryChangeOfTransformAndFields) {
    TestApp t;
    GameObject* parent = t.scene().CreateObject("parent");
    GameObject* g = t.scene().CreateObject("box");
    auto* box = g->AddComponent<BoxCollider>();
    box->size = Vector3(2, 1, 3);
    box->center = Vector3(0.5f, 0, 1);
    // Reads the transform and the collider's fields at the time of each call and builds a second
    // shape from them, to hold against the cached one. The step name tells which edit a failure
    // belongs to.
    auto expectFresh = [&](const char* step) {
        detail::ColliderShape fresh;
        detail::MakeBox(g->transform()->localToWorldMatrix(), box->center, box->size, fresh);
        const detail::ColliderShape& s = box->shape();
        EXPECT_NEAR(glm::length(s.center - fresh.center), 0, 1e-4f) << step;
        EXPECT_NEAR(glm::length(s.bounds.extents - fresh.bounds.extents), 0, 1e-4f) << step;
        EXPECT_NEAR(glm::length(s.half - fresh.half), 0, 1e-5f) << step;
    };
    expectFresh("made");
    g->transform()->SetPosition({10, 0, 0});
    expectFresh("moved");
    g->transform()->SetEulerAngles({0, 30, 0});
    expectFresh("turned");
    // The moves end at x = 46.63 and z = -10.89. Rounding errors that pile up from shift to shift
    // would show against the tolerance of 1e-4.
    for (int i = 0; i < 100; ++i)
        g->transform()->SetPosition({10 + 0.37f * i, 0, -0.11f * i});
    expectFresh("moved many times");
    // The field is assigned directly, and the next call of shape() has to reflect it although the
    // transform has not changed.
    box->center = Vector3(-1, 0, 0);
    expectFresh("centre edited");
    box->size = Vector3(4, 4, 4);
    expectFresh("size edited");
    g->transform()->SetParent(parent->transform(), false);
    expectFresh("parented");
    // Only the parent changes here, so the cached shape can't rely on the object's own local
    // values to tell that it is out of date.
    parent->transform()->SetPosition({0, 5, 0});
    expectFresh("parent moved");
    parent->transform()->SetLocalScale({1, 2, 1});
    expectFresh("parent scaled");
    g->transform()->SetParent(nullptr);
    g->transform()->SetLocalScale({0.5f, 1, 1});
    expectFresh("unparented and scaled");
}

}  // namespace
