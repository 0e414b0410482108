#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/ui_batcher.h"

using namespace engine;

namespace {

void Quad(UiDrawList& l, const Texture2D* t, float x, float y, float w, float h,
          const UiRect* clip = nullptr) {
    const Vector2 c[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    l.AddQuad(t, c, uv, Color::White(), clip);
}

// The quad (by its first vertex) each drawn triangle pair belongs to, in drawing order.
std::vector<uint32_t> DrawnQuads(const UiBatcher& b) {
    std::vector<uint32_t> out;
    for (const UiDrawCmd& c : b.commands())
        for (uint32_t k = c.firstIndex; k < c.firstIndex + c.indexCount; k += 6)
            out.push_back(b.indices()[k] / 4);
    return out;
}

}  // namespace

TEST(UiBatcher, SideBySideWidgetsDrawInOneCallPerTexture) {
    Texture2D panel(4, 4), font(4, 4);
    UiDrawList l;
    for (int i = 0; i < 100; ++i) {
        const float x = static_cast<float>(i % 10) * 100, y = static_cast<float>(i / 10) * 50;
        Quad(l, &panel, x, y, 90, 40);
        Quad(l, &font, x + 10, y + 10, 20, 20);  // the label over its own panel
    }
    ASSERT_EQ(l.commands.size(), 200u);
    UiBatcher b;
    b.Batch(l);
    ASSERT_EQ(b.commands().size(), 2u);
    EXPECT_EQ(b.commands()[0].texture, &panel);
    EXPECT_EQ(b.commands()[1].texture, &font);
    // Every quad is drawn once, and each label still comes after its panel.
    std::vector<uint32_t> drawn = DrawnQuads(b);
    ASSERT_EQ(drawn.size(), 200u);
    std::vector<uint32_t> sorted = drawn;
    std::sort(sorted.begin(), sorted.end());
    for (uint32_t i = 0; i < 200; ++i)
        EXPECT_EQ(sorted[i], i);
    for (uint32_t i = 0; i < 200; i += 2) {
        auto panelAt = std::find(drawn.begin(), drawn.end(), i);
        auto labelAt = std::find(drawn.begin(), drawn.end(), i + 1);
        EXPECT_LT(panelAt, labelAt);
    }
}

TEST(UiBatcher, OverlapsKeepTheirOrderAndClipsStayApart) {
    Texture2D a(4, 4), b(4, 4);
    UiDrawList l;
    Quad(l, &a, 0, 0, 100, 100);    // 0: a window
    Quad(l, &b, 10, 10, 50, 50);    // 1: a picture on it
    Quad(l, &a, 40, 40, 100, 100);  // 2: a second window over the picture
    Quad(l, &b, 300, 300, 10, 10);  // 3: far away: may join the picture
    const UiRect clip{0, 0, 50, 50};
    Quad(l, &b, 500, 0, 10, 10, &clip);  // 4: clipped: cannot join anything unclipped
    UiBatcher batcher;
    batcher.Batch(l);
    EXPECT_EQ(DrawnQuads(batcher), std::vector<uint32_t>({0, 1, 3, 2, 4}));
    ASSERT_EQ(batcher.commands().size(), 4u);
    EXPECT_TRUE(batcher.commands()[3].clipped);
    // A quad clipped away entirely hides nothing: it may join across the ones it would touch.
    UiDrawList m;
    Quad(m, &a, 0, 0, 100, 100);
    const UiRect elsewhere{500, 500, 10, 10};
    Quad(m, &b, 0, 0, 100, 100, &elsewhere);
    Quad(m, &a, 20, 20, 10, 10);
    batcher.Batch(m);
    EXPECT_EQ(DrawnQuads(batcher), std::vector<uint32_t>({0, 2, 1}));
}
