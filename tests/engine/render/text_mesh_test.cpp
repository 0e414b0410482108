#include <gtest/gtest.h>

#include "engine/render/text_mesh.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::TestApp;

namespace {

struct Box {
    Vector2 min{1e9f}, max{-1e9f};
};
Box Extent(const std::vector<TextMesh::GlyphQuad>& quads) {
    Box b;
    for (const auto& q : quads) {
        b.min = glm::min(b.min, q.min);
        b.max = glm::max(b.max, q.max);
    }
    return b;
}

}  // namespace

TEST(TextMesh, AnchorsPlaceTheBlockAroundTheObject) {
    TestApp app;
    auto* t = app.scene().CreateObject("label")->AddComponent<TextMesh>();
    t->text = "Yellow";
    t->characterSize = 2;
    t->fontSize = 40;
    struct Case {
        TextMesh::Anchor anchor;
        float x;  // where the block's left edge sits, in widths
        float y;  // where its top sits, in heights
    };
    const Case cases[] = {{TextMesh::Anchor::UpperLeft, 0, 0},
                          {TextMesh::Anchor::MiddleCenter, -0.5f, 0.5f},
                          {TextMesh::Anchor::LowerRight, -1, 1}};
    for (const Case& c : cases) {
        t->anchor = c.anchor;
        const Box b = Extent(t->glyphs());
        const Vector2 size = t->size();
        ASSERT_EQ(t->glyphs().size(), 6u);
        // Ink lies inside the block, give or take a side bearing (no letter here descends).
        const float slack = 0.05f * t->characterSize;
        EXPECT_NEAR(b.min.x, c.x * size.x, slack);
        EXPECT_NEAR(b.max.x, (c.x + 1) * size.x, slack);
        EXPECT_LE(b.max.y, c.y * size.y + 1e-4f);
        EXPECT_GE(b.min.y, (c.y - 1) * size.y - 1e-4f);
    }
    // One em is characterSize tall: a capital H is about 0.73 of it in this font.
    t->text = "H";
    const Box h = Extent(t->glyphs());
    EXPECT_NEAR(h.max.y - h.min.y, 0.73f * 2, 0.06f);
}

TEST(TextMesh, LinesStackDownwardsAndAlignWithinTheBlock) {
    TestApp app;
    auto* t = app.scene().CreateObject("sign")->AddComponent<TextMesh>();
    t->fontSize = 32;
    t->characterSize = 1;
    t->anchor = TextMesh::Anchor::UpperLeft;
    t->text = "Станция\nA";
    t->alignment = TextMesh::Alignment::Right;
    auto quads = t->glyphs();  // a copy: the layout is redone below
    ASSERT_EQ(quads.size(), 8u);
    const TextMesh::GlyphQuad a = quads.back();
    // The second line sits below the first, its one letter pushed to the right edge.
    EXPECT_LT(a.max.y, quads[0].min.y + 0.2f);
    EXPECT_NEAR(a.max.x, t->size().x, 0.1f);
    t->alignment = TextMesh::Alignment::Left;
    EXPECT_NEAR(t->glyphs().back().min.x, 0.0f, 0.1f);
    // Changing the text lays it out again; the uvs point into the font's atlas.
    t->text = "A";
    ASSERT_EQ(t->glyphs().size(), 1u);
    EXPECT_EQ(t->glyphs()[0].uvMin, a.uvMin);
    EXPECT_LT(t->size().x, 1.0f);
}
