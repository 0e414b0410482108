#include <gtest/gtest.h>

#include "engine/render/mesh_builder.h"
#include "engine/render/shadow_proxy.h"

using namespace engine;

// A low long body with a tall chimney at its front: the stand-in's boxes follow the outline,
// drawn in a little so that the model's own lit faces stay outside them.
TEST(ShadowProxy, BoxesFollowTheOutlineSliceBySliceAndStayInside) {
    MeshBuilder body, chimney;
    body.Box({0, 1, 0}, {8, 2, 3});
    chimney.Box({3.5f, 3, 0}, {1, 2, 1});
    auto a = body.Build(), b = chimney.Build();
    auto proxy = SlicedShadowProxy({a.get(), b.get()}, 4, 0.2f);
    ASSERT_EQ(proxy->triangleCount(), 4u * 12);
    const Bounds& box = proxy->bounds();
    // Inset at the ends, the sides and the top; the bottom stays on the ground.
    EXPECT_NEAR(box.min().x, -3.8f, 1e-4f);
    EXPECT_NEAR(box.max().x, 3.8f, 1e-4f);
    EXPECT_NEAR(box.min().y, 0.0f, 1e-4f);
    EXPECT_NEAR(box.max().z, 1.3f, 1e-4f);
    // Only the front slice (x 2..4) reaches up to the chimney's top.
    float rearTop = 0, frontTop = 0;
    for (const Vector3& v : proxy->vertices) {
        if (v.x < 1.9f) rearTop = std::max(rearTop, v.y);
        if (v.x > 2.1f) frontTop = std::max(frontTop, v.y);
    }
    EXPECT_NEAR(rearTop, 1.8f, 1e-4f);
    EXPECT_NEAR(frontTop, 3.8f, 1e-4f);
    EXPECT_EQ(SlicedShadowProxy({}, 4)->triangleCount(), 0u);
}
