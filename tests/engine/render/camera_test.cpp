/*
 * Checks how Camera maps world points to the screen and back, in perspective and orthographic
 * projection, and which camera main() picks. The expected numbers assume a 1280 x 720 screen with
 * y growing upwards from the bottom edge, and a screen point's z is its depth in front of the
 * camera. Most projection checks run in both modes from the same tilted pose, so an error in a
 * sign or an axis shows up in either.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::TestApp;

namespace {

// Sets both the orthographic size and the field of view, so one helper serves both projections.
// The camera is left untagged, which the test of main() relies on.
Camera* MakeCamera(Scene& s, const Vector3& pos, const Vector3& euler, bool ortho = false) {
    GameObject* g = s.CreateObject("cam");
    g->transform()->SetPosition(pos);
    g->transform()->SetEulerAngles(euler);
    auto* c = g->AddComponent<Camera>();
    c->orthographic = ortho;
    c->orthographicSize = 30;
    c->fieldOfView = 60;
    return c;
}

}  // namespace

// The level camera looks along +X, pitched down: +Z must show to the left and +Y up, or the
// whole level is mirrored.
TEST(Camera, LevelPoseShowsLargerZOnTheLeftAndUpAsUp) {
    TestApp app;
    for (bool ortho : {false, true}) {
        // Yaw 90 turns the view to +X and pitch 20.5 tilts it down. The point p below is 58 ahead
        // and 50 lower, about 40.8 degrees down, so it lies 20.3 degrees under the axis and inside
        // the 30 degree half angle.
        Camera* cam = MakeCamera(app.scene(), {-38, 50, 50}, {20.5f, 90, 0}, ortho);
        const Vector3 p(20, 0, 50);
        const Vector3 s = cam->WorldToScreenPoint(p);
        const Vector3 sz = cam->WorldToScreenPoint(p + Vector3(0, 0, 10));
        const Vector3 sy = cam->WorldToScreenPoint(p + Vector3(0, 10, 0));
        const Vector3 sx = cam->WorldToScreenPoint(p + Vector3(10, 0, 0));
        EXPECT_LT(sz.x, s.x - 1) << "ortho " << ortho;
        EXPECT_GT(sy.y, s.y + 1);
        // The camera and p share z = 50, so raising p keeps it in the upright plane through the
        // camera and its screen x stays put.
        EXPECT_NEAR(sy.x, s.x, 0.5f);
        // Further along the view (+X) is higher up the screen and deeper.
        EXPECT_GT(sx.y, s.y);
        EXPECT_GT(sx.z, s.z);
        EXPECT_GT(s.z, 0);
        app.scene().Destroy(cam->gameObject());
        app.Frames(1);
    }
}

TEST(Camera, ScreenPointsRoundTripThroughRaysAndWorldPoints) {
    TestApp app;
    for (bool ortho : {false, true}) {
        Camera* cam = MakeCamera(app.scene(), {-38, 50, 50}, {20.5f, 90, 0}, ortho);
        for (Vector2 sp :
             {Vector2(640, 360), Vector2(10, 700), Vector2(1270, 5), Vector2(300, 200)}) {
            Ray r = cam->ScreenPointToRay(sp);
            EXPECT_NEAR(glm::length(r.direction), 1.0f, 1e-5f);
            // Each distance along one ray must land on the same pixel, in perspective as well as
            // in orthographic mode.
            for (float d : {1.0f, 40.0f, 250.0f}) {
                Vector3 back = cam->WorldToScreenPoint(r.GetPoint(d));
                EXPECT_NEAR(back.x, sp.x, 0.05f) << "ortho " << ortho << " d " << d;
                EXPECT_NEAR(back.y, sp.y, 0.05f);
            }
            for (float z : {0.5f, 12.0f, 300.0f}) {
                Vector3 w = cam->ScreenToWorldPoint({sp.x, sp.y, z});
                Vector3 back = cam->WorldToScreenPoint(w);
                EXPECT_NEAR(back.x, sp.x, 0.05f);
                EXPECT_NEAR(back.y, sp.y, 0.05f);
                // The tolerance scales with depth, 0.0005 at 0.5 and 0.3 at 300, since float error
                // grows with the distance.
                EXPECT_NEAR(back.z, z, 1e-3f * z);
            }
        }
        // The centre of the screen looks straight ahead.
        Ray centre = cam->ScreenPointToRay({640, 360});
        EXPECT_NEAR(glm::dot(centre.direction, cam->transform()->forward()), 1.0f, 1e-5f);
        Vector3 vp = cam->WorldToViewportPoint(centre.GetPoint(30));
        EXPECT_NEAR(vp.x, 0.5f, 1e-4f);
        EXPECT_NEAR(vp.y, 0.5f, 1e-4f);
        app.scene().Destroy(cam->gameObject());
        app.Frames(1);
    }
}

TEST(Camera, PerspectiveEdgesMatchTheFieldOfView) {
    TestApp app;
    Camera* cam = MakeCamera(app.scene(), {0, 0, 0}, {0, 0, 0});
    // A point at 30 degrees above the axis (half of 60) sits on the top edge.
    const float d = 10;
    Vector3 top = cam->WorldToScreenPoint({0, d * std::tan(30 * kDeg2Rad), d});
    EXPECT_NEAR(top.y, 720.0f, 0.05f);
    EXPECT_NEAR(top.x, 640.0f, 0.05f);
    // Clip space depth runs from -1 at the near plane to 1 at the far plane (GL).
    Vector4 n = cam->projectionMatrix() * Vector4(0, 0, cam->nearClipPlane, 1);
    // Both test points have positive z, so the projection matrix takes view space with +Z pointing
    // forward.
    Vector4 f = cam->projectionMatrix() * Vector4(0, 0, cam->farClipPlane, 1);
    EXPECT_NEAR(n.z / n.w, -1.0f, 1e-4f);
    EXPECT_NEAR(f.z / f.w, 1.0f, 1e-4f);
}

TEST(Camera, MainPrefersTheTaggedCameraAndForgetsDisabledOnes) {
    TestApp app;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera(app.scene(), {0, 0, 0}, {0, 0, 0});
    Camera* tagged = MakeCamera(app.scene(), {0, 0, 0}, {0, 0, 0});
    // With no tag set, the camera made first wins.
    EXPECT_EQ(Camera::main(), first);
    tagged->gameObject()->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), first);
    // Switching off the object must count just like disabling the component did above.
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    tagged->SetEnabled(true);
    // The tag outlives being disabled, so the camera is preferred again once it is enabled.
    EXPECT_EQ(Camera::main(), tagged);
    app.scene().Destroy(tagged->gameObject());
    app.Frames(1);
    EXPECT_EQ(Camera::main(), nullptr);
}
