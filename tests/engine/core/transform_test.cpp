/*
 * Checks the rotation convention and the transform hierarchy: Euler angles to quaternions and
 * back, world against local values under a parent, reparenting, sibling order, and the version
 * number that marks a change. The transform tests build a Scene directly and run no frames, so
 * world values have to be right as soon as they are read after a change to the object or its
 * parent.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/math/math.h"

using namespace engine;

namespace {

// Compares each component by itself, since rotations leave rounding errors that an exact
// comparison would reject.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct EulerCase {
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

class EulerConvention : public ::testing::TestWithParam<EulerCase> {};

// Left-handed: a yaw turns +Z towards +X, a pitch turns +Z down, a roll turns +X up; Z applies
// first, then X, then Y.
TEST_P(EulerConvention, RotatesAsTheWorldExpects) {
    const auto& c = GetParam();
    ExpectNear(Euler(c.euler) * c.input, c.expected);
}

// The last row is a pitch followed by a yaw: +Z pitched down by 20.5 degrees is about (0, -0.35,
// 0.94), and the yaw of 90 then carries the Z part over to +X, giving (0.94, -0.35, 0).
INSTANTIATE_TEST_SUITE_P(Axes, EulerConvention,
                         ::testing::Values(EulerCase{{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
                                           EulerCase{{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
                                           EulerCase{{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
                                           // roll first, then pitch, then yaw: +X -> +Y (roll) ->
                                           // +Z (pitch 90 turns +Y to +Z) -> +X (yaw 90)
                                           EulerCase{{90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
                                           EulerCase{{20.5f, 90, 0},
                                                     {0, 0, 1},
                                                     {std::cos(20.5f * kDeg2Rad),
                                                      -std::sin(20.5f * kDeg2Rad), 0}}));

TEST(EulerAngles, RoundTripInRange) {
    for (Vector3 e :
         {Vector3(20.5f, 90, 0), Vector3(0, 315, 0), Vector3(10, 200, 30), Vector3(350, 45, 180)}) {
        // The angles are not compared with the ones put in, because different triples can describe
        // the same rotation. They only have to lie in [0, 360) and turn back into an equal
        // rotation.
        Vector3 back = EulerAngles(Euler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        Quaternion a = Euler(e), b = Euler(back);
        // A quaternion and its negative are the same rotation, so a dot product of either 1 or -1
        // means a match.
        EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-5f) << e.x << " " << e.y << " " << e.z;
    }
}

TEST(Transform, WorldAndLocalFollowTheParentAndSetParentCanKeepEither) {
    Scene s("t");
    GameObject* parent = s.CreateObject("parent");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetEulerAngles({0, 90, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* child = s.CreateObject("child", parent->transform());
    child->transform()->SetLocalPosition({0, 0, 1});

    // The local (0, 0, 1) is doubled by the parent's scale to (0, 0, 2), turned by the yaw to (2,
    // 0, 0) and moved by the parent's position to (12, 0, 0).
    ExpectNear(child->transform()->position(), {12, 0, 0});
    ExpectNear(parent->transform()->InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    ExpectNear(child->transform()->forward(), {1, 0, 0});

    GameObject* other = s.CreateObject("other");
    other->transform()->SetPosition({0, 5, 0});
    // With true the world pose is kept and the local values are worked out anew: (12, 0, 0) less
    // the new parent's (0, 5, 0) is (12, -5, 0). The size of 2 inherited from the old parent has
    // to move into the child's own scale.
    child->transform()->SetParent(other->transform(), true);
    ExpectNear(child->transform()->position(), {12, 0, 0});
    ExpectNear(child->transform()->localPosition(), {12, -5, 0});
    ExpectNear(child->transform()->lossyScale(), {2, 2, 2});

    // With false the local values are kept as they are, so the object moves in the world.
    child->transform()->SetParent(parent->transform(), false);
    ExpectNear(child->transform()->localPosition(), {12, -5, 0});
    EXPECT_EQ(parent->transform()->Find("child"), child->transform());
    EXPECT_EQ(other->transform()->childCount(), 0);
}

TEST(Transform, SiblingOrderAndNoCycles) {
    Scene s("t");
    GameObject* root = s.CreateObject("root");
    GameObject* a = s.CreateObject("a", root->transform());
    GameObject* b = s.CreateObject("b", root->transform());
    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(root->transform()->GetChild(0), b->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
    // The root is already the parent of a, so this would close a loop, and any walk up the parents
    // would never end. The call leaves the root without a parent.
    root->transform()->SetParent(a->transform());
    EXPECT_EQ(root->transform()->parent(), nullptr) << "a parent can't become its child's child";
}

}  // namespace

// Setting the value a transform already has is no change: nothing that watches its version
// (world matrices, bounds, colliders, the loop's still-scene check) has to redo its work.
TEST(Transform, SettingTheSameValueIsNoChange) {
    Scene s("t");
    Transform* t = s.CreateObject("still")->transform();
    t->SetLocalPosition({1, 2, 3});
    t->SetLocalRotation(Euler(0, 30, 0));
    t->SetLocalScale({2, 2, 2});
    // Read after the first round of setters, so that only the repeated ones below can raise it.
    // Euler gets the same input both times and yields the same quaternion.
    const uint64_t v = t->version();
    t->SetLocalPosition({1, 2, 3});
    t->SetLocalRotation(Euler(0, 30, 0));
    t->SetLocalScale({2, 2, 2});
    EXPECT_EQ(t->version(), v);
    t->SetLocalPosition({1, 2, 3.5f});
    EXPECT_GT(t->version(), v);
}

TEST(Transform, PositionAndRotationTogetherMatchSettingThemApart) {
    Scene s("t");
    GameObject* parent = s.CreateObject("parent");
    parent->transform()->SetPosition({5, 0, 2});
    parent->transform()->SetRotation(Euler(0, 40, 0));
    // Both are children of the same turned parent, so each world pose has to be converted to local
    // values: in two calls for a, in one for b.
    Transform* a = s.CreateObject("a", parent->transform())->transform();
    Transform* b = s.CreateObject("b", parent->transform())->transform();
    a->SetPosition({1, 2, 3});
    a->SetRotation(Euler(10, 70, 0));
    const uint64_t before = b->version();
    b->SetPositionAndRotation({1, 2, 3}, Euler(10, 70, 0));
    ExpectNear(b->position(), a->position());
    ExpectNear(b->forward(), a->forward());
    EXPECT_GT(b->version(), before);
    const uint64_t moved = b->version();
    b->SetPositionAndRotation(b->position(), b->rotation());
    EXPECT_LE(b->version() - moved, 1u);  // at most a rounding step, never two marks
}
