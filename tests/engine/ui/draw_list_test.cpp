/*
 * Builds small canvases and checks the vertices, indices and commands they turn into: batching,
 * draw order, clipping, colour, fill and slice geometry, winding and registration. The tests
 * create their elements in the callback given to UiApp, which fills the Refs they use afterwards.
 * Draw() then makes a new list from the canvas, so a field changed between two calls shows up in
 * the second one. Positions are screen pixels with y pointing up; without an explicit screen size
 * the centre is (640, 360), from which the expected coordinates are worked out.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/canvas_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/raw_image.h"
#include "ui_test_support.h"

using namespace ui_test;

namespace {

// Half the cross product of the edges a-b and a-c. With y up it is positive for counter-clockwise
// corners, negative for clockwise ones and zero when they lie on a line: (0, 0), (1, 0), (0, 1)
// gives 0.5.
float TriangleArea(Vector2 a, Vector2 b, Vector2 c) {
    return 0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

// Signed area covered by the list's triangles (counter-clockwise counts positive).
float CoveredArea(const UiDrawList& l) {
    float area = 0;
    // Adding 2 to i, rather than subtracting it from the unsigned size, keeps an empty list from
    // wrapping round. Overlapping triangles count twice and clockwise ones subtract, so the sum
    // matches the visible area only when there are neither.
    for (size_t i = 0; i + 2 < l.indices.size(); i += 3)
        area +=
            TriangleArea(l.vertices[l.indices[i]].position, l.vertices[l.indices[i + 1]].position,
                         l.vertices[l.indices[i + 2]].position);
    return area;
}

// Starts from an empty list on each call, so no quads from an earlier state of the canvas can
// remain in the result.
UiDrawList Draw(Canvas* c) {
    UiDrawList l;
    c->BuildDrawList(l);
    return l;
}

TEST(UiDrawing, APanelOfImagesWithOneSpriteIsOneCommand) {
    auto sprite = Sprite::FromTexture(std::make_shared<Texture2D>(8, 8, Color::White()));
    Ref<Canvas> canvas;
    Ref<Image> panel;
    UiApp app([&](Scene& s) {
        canvas = CreateCanvas(s, "Canvas");
        panel = CreateImage(s, "Panel", canvas->transform(), {600, 400});
        panel->sprite = sprite;
        // Cells step by 45 and are 40 wide, so they run from -270 to 265 and stay within the
        // panel's 300 either side. They lie on top of the panel, yet can share its command because
        // the texture is the same.
        for (int i = 0; i < 12; ++i) {
            Image* cell = CreateImage(s, "Cell", panel->transform(), {40, 40});
            cell->sprite = sprite;
            cell->rectTransform()->anchoredPosition = {-250.0f + 45.0f * static_cast<float>(i), 0};
        }
    });
    UiDrawList l = Draw(canvas.get());
    // Stops the test here on a wrong count, since the next lines index into the commands.
    ASSERT_EQ(l.commands.size(), 1u);
    EXPECT_EQ(l.commands[0].texture, sprite->texture.get());
    // The panel and its 12 cells make 13 quads, with 6 indices and 4 vertices each.
    EXPECT_EQ(l.commands[0].indexCount, 13u * 6u);
    EXPECT_EQ(l.vertices.size(), 13u * 4u);

    // An override sprite shows instead of the sprite while it is set.
    auto other = Sprite::FromTexture(std::make_shared<Texture2D>(4, 4, Color::White()));
    panel->overrideSprite = other;
    // The panel is drawn before its children, so its override texture appears in the first
    // command, although the cells still use the shared sprite.
    EXPECT_EQ(Draw(canvas.get()).commands[0].texture, other->texture.get());
    panel->overrideSprite.reset();
}

// Cells with a label each alternate sprite and glyphs in hierarchy order; as no label overlaps
// another cell, they draw as one run of cells and one of glyphs. A cell moved over an earlier
// label must still cover it.
TEST(UiDrawing, NonOverlappingQuadsJoinBatchesWithoutChangingThePicture) {
    auto sprite = Sprite::FromTexture(std::make_shared<Texture2D>(8, 8, Color::White()));
    Ref<Canvas> canvas;
    std::vector<Ref<Image>> cells;
    UiApp app([&](Scene& s) {
        canvas = CreateCanvas(s, "Canvas");
        for (int i = 0; i < 8; ++i) {
            Image* cell = CreateImage(s, "Cell", canvas->transform(), {60, 40});
            cell->sprite = sprite;
            // A step of 70 leaves 10 units between the 60-wide cells. That gap keeps a label off
            // the neighbouring cell, which is what allows the quads to be regrouped.
            cell->rectTransform()->anchoredPosition = {-300.0f + 70.0f * static_cast<float>(i), 0};
            CreateText(s, "Label", cell->transform(), {60, 40}, "ab", 20);
            cells.emplace_back(cell);
        }
    });
    const Texture2D* atlas = Font::Default()->atlas().get();
    UiDrawList l = Draw(canvas.get());
    ASSERT_EQ(l.commands.size(), 2u);
    EXPECT_EQ(l.commands[0].texture, sprite->texture.get());
    EXPECT_EQ(l.commands[0].indexCount, 8u * 6u);
    EXPECT_EQ(l.commands[1].texture, atlas);
    // Eight labels of two letters, one quad per letter.
    EXPECT_EQ(l.commands[1].indexCount, 16u * 6u);

    // The last cell now sits on the first one, over its label: it has to come after those
    // glyphs, and its own label after it.
    cells.back()->rectTransform()->anchoredPosition = {-300, 0};
    l = Draw(canvas.get());
    ASSERT_EQ(l.commands.size(), 4u);
    // The first seven labels keep their shared run of 14 glyphs; the moved cell and its own two
    // glyphs follow as separate commands.
    EXPECT_EQ(l.commands[1].indexCount, 14u * 6u);
    EXPECT_EQ(l.commands[2].texture, sprite->texture.get());
    EXPECT_EQ(l.commands[2].indexCount, 6u);
    // firstIndex points into the index array, which in turn gives the vertex. The 60 x 40 cell is
    // centred on (340, 360), so its lower-left corner is (310, 340).
    EXPECT_EQ(l.vertices[l.indices[l.commands[2].firstIndex]].position,
              Vector2(640 - 300 - 30, 360 - 20));
    EXPECT_EQ(l.commands[3].texture, atlas);
    EXPECT_EQ(l.commands[3].indexCount, 2u * 6u);
}

// The visible images all overlap at the centre, so their order decides the picture. Colour is
// stored per vertex, which lets three colours share one command.
TEST(UiDrawing, ParentsDrawBeforeChildrenAndSiblingsInOrder) {
    Ref<Canvas> canvas;
    UiApp app([&](Scene& s) {
        canvas = CreateCanvas(s, "Canvas");
        Image* a = CreateImage(s, "A", canvas->transform(), {50, 50}, Color(1, 0, 0, 1));
        CreateImage(s, "A1", a->transform(), {10, 10}, Color(0, 1, 0, 1));
        CreateImage(s, "B", canvas->transform(), {50, 50}, Color(0, 0, 1, 1));
        Image* hidden = CreateImage(s, "Hidden", canvas->transform(), {50, 50});
        hidden->gameObject()->SetActive(false);
    });
    UiDrawList l = Draw(canvas.get());
    // Three visible quads of four vertices; the inactive image adds none. The quads therefore
    // start at vertices 0, 4 and 8, in draw order.
    ASSERT_EQ(l.vertices.size(), 12u);
    EXPECT_EQ(l.vertices[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(l.vertices[4].color, Color(0, 1, 0, 1));
    EXPECT_EQ(l.vertices[8].color, Color(0, 0, 1, 1));
    ASSERT_EQ(l.commands.size(), 1u);
    EXPECT_EQ(l.commands[0].texture, nullptr);
}

TEST(UiDrawing, MasksClipTheirChildrenAndDropWhatIsOutside) {
    Ref<Canvas> canvas;
    UiApp app(
        [&](Scene& s) {
            canvas = CreateCanvas(s, "Canvas");
            Image* view = CreateImage(s, "View", canvas->transform(), {200, 100});
            view->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
            CreateImage(s, "Inside", view->transform(), {300, 50});
            Image* far = CreateImage(s, "Far", view->transform(), {20, 20});
            // Its left edge is 490 units from the mask's centre, well beyond the mask's right edge
            // at 100.
            far->rectTransform()->anchoredPosition = {500, 0};
        },
        1920, 1080);
    UiDrawList l = Draw(canvas.get());
    // The mask's own graphic is hidden, the far child is culled: one clipped quad.
    ASSERT_EQ(l.commands.size(), 1u);
    EXPECT_EQ(l.vertices.size(), 4u);
    const UiDrawCmd& cmd = l.commands[0];
    ASSERT_TRUE(cmd.clipped);
    // 200 x 100 units at scale 1.5, centred on the 1920 x 1080 screen.
    EXPECT_NEAR(cmd.clip.x, 960 - 150, 1e-3f);
    EXPECT_NEAR(cmd.clip.y, 540 - 75, 1e-3f);
    EXPECT_NEAR(cmd.clip.w, 300, 1e-3f);
    EXPECT_NEAR(cmd.clip.h, 150, 1e-3f);
}

// The group alphas multiply down the hierarchy, then with the image's own alpha: 0.5 * 0.5 * 0.8 =
// 0.2. The tint works per channel, so red is 1 * 0.5 and green 0.5 * 1.
TEST(UiDrawing, GroupAlphaAndTintMultiplyTheColour) {
    Ref<Canvas> canvas;
    Ref<Image> img;
    UiApp app([&](Scene& s) {
        canvas = CreateCanvas(s, "Canvas");
        RectTransform* outer = CreateRect(s, "Outer", canvas->transform(), {100, 100});
        outer->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
        RectTransform* inner = CreateRect(s, "Inner", outer->transform(), {100, 100});
        inner->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
        img = CreateImage(s, "Img", inner->transform(), {10, 10}, Color(1, 0.5f, 1, 0.8f));
    });
    img->SetTint(Color(0.5f, 1, 1, 1));
    UiDrawList l = Draw(canvas.get());
    ASSERT_EQ(l.vertices.size(), 4u);
    EXPECT_NEAR(l.vertices[0].color.r, 0.5f, 1e-6f);
    EXPECT_NEAR(l.vertices[0].color.g, 0.5f, 1e-6f);
    EXPECT_NEAR(l.vertices[0].color.a, 0.2f, 1e-6f);
}

// A 200 x 100 image at the centre of the reference screen: x 540..740, y 310..410.
struct FilledImage {
    Ref<Canvas> canvas;
    Ref<Image> img;
    // Declared last, so it is destroyed first, while the Refs above still exist.
    std::unique_ptr<UiApp> app;
    FilledImage() {
        app = std::make_unique<UiApp>([&](Scene& s) {
            canvas = CreateCanvas(s, "Canvas");
            img = CreateImage(s, "Dial", canvas->transform(), {200, 100});
            img->type = Image::Type::Filled;
        });
    }
};

// Radial fills sweep an angle, measured in the unit square of the image: the share of the area
// swept in one quadrant is tan(a) / 8 up to its diagonal, and 1/4 - tan(90 - a) / 8 beyond.
float RadialShare(float amount) {
    float share = 0;
    for (int k = 0; k < 4; ++k) {
        // Degrees swept within quadrant k, from 0 if not yet reached to 90 if complete. An amount
        // of 0.3 is 108 degrees: 90 in the first quadrant, 18 in the second, none in the others.
        float a = std::clamp(amount * 360 - 90.0f * static_cast<float>(k), 0.0f, 90.0f);
        // The two formulas meet at 45 degrees, where both give 1/8. For an amount of 0.3 the total
        // is 0.25 + tan(18) / 8, about 0.291, not 0.3, because equal angles do not cover equal
        // areas in a square.
        share += a <= 45 ? std::tan(a * kDeg2Rad) / 8 : 0.25f - std::tan((90 - a) * kDeg2Rad) / 8;
    }
    return share;
}

TEST(UiDrawing, FilledImagesCoverTheirFillAmount) {
    FilledImage f;
    using M = Image::FillMethod;
    using O = Image::Origin;
    // Radial cases start at the middle of a side, so by symmetry one expected share serves all
    // four origins and both directions.
    const struct {
        M method;
        O origin;
        bool clockwise;
    } modes[] = {{M::Radial360, O::Bottom, true}, {M::Radial360, O::Top, false},
                 {M::Radial360, O::Left, true},   {M::Radial360, O::Right, false},
                 {M::Horizontal, O::Left, true},  {M::Horizontal, O::Right, true},
                 {M::Vertical, O::Bottom, true},  {M::Vertical, O::Top, true}};
    for (const auto& m : modes)
        for (float amount : {0.0f, 0.1f, 0.125f, 0.3f, 0.5f, 0.62f, 0.875f, 0.99f, 1.0f}) {
            SCOPED_TRACE(::testing::Message()
                         << "method " << static_cast<int>(m.method) << " origin "
                         << static_cast<int>(m.origin) << " amount " << amount);
            // All four fill fields are set on each pass, so one image can serve every case without
            // carrying anything over.
            f.img->fillMethod = m.method;
            f.img->fillOrigin = m.origin;
            f.img->fillClockwise = m.clockwise;
            f.img->fillAmount = amount;
            UiDrawList l = Draw(f.canvas.get());
            float share = m.method == M::Radial360 ? RadialShare(amount) : amount;
            // The tolerance is half a square unit out of 20000. At amount 0 the list must cover
            // practically nothing, and at 1 the whole image.
            EXPECT_NEAR(CoveredArea(l), share * 200 * 100, 0.5f);
        }
}

TEST(UiDrawing, RadialFillSweepsFromItsOriginInItsDirection) {
    FilledImage f;
    f.img->fillMethod = Image::FillMethod::Radial360;
    f.img->fillOrigin = Image::Origin::Top;
    f.img->fillAmount = 0.25f;
    auto bounds = [&] {
        UiDrawList l = Draw(f.canvas.get());
        // The limits start inside out, so the first vertex replaces both. An empty list would give
        // a negative size and fail the comparison.
        Vector2 lo(1e9f), hi(-1e9f);
        for (const UiVertex& v : l.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    };
    // Clockwise from the top: the upper-right quarter.
    f.img->fillClockwise = true;
    // A quarter turn from the top ends at the right, giving x 640..740 and y 360..410. The extra
    // parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(bounds(), (Rect{640, 360, 100, 50}));
    // Counter-clockwise: the upper-left quarter.
    f.img->fillClockwise = false;
    EXPECT_EQ(bounds(), (Rect{540, 360, 100, 50}));
    // UVs follow the positions: the top-right corner of the image is (1, 1).
    f.img->fillClockwise = true;
    UiDrawList l = Draw(f.canvas.get());
    // Stays false when no vertex lands exactly on the corner, so the check also needs the sweep to
    // place a vertex there.
    bool found = false;
    for (const UiVertex& v : l.vertices)
        if (v.position == Vector2(740, 410)) found = v.uv == Vector2(1, 1);
    EXPECT_TRUE(found);
}

// Borders cut the image into a 3 x 3 grid of quads. Corners keep their size in units while the
// rest stretches, and 8 of 32 texels gives the corner's inner UV of 0.25.
TEST(UiDrawing, SlicedImagesKeepTheirCorners) {
    auto tex = std::make_shared<Texture2D>(32, 32, Color::White());
    auto sprite = Sprite::FromTexture(tex);
    sprite->border = {8, 8, 8, 8};
    Ref<Canvas> canvas;
    Ref<Image> img;
    UiApp app([&](Scene& s) {
        canvas = CreateCanvas(s, "Canvas");
        img = CreateImage(s, "Frame", canvas->transform(), {200, 100});
        img->sprite = sprite;
        img->type = Image::Type::Sliced;
    });
    UiDrawList l = Draw(canvas.get());
    ASSERT_EQ(l.vertices.size(), 9u * 4u);
    // The first quad is the lower-left corner: 8 x 8 units showing the sprite's 8 x 8 corner.
    EXPECT_EQ(l.vertices[0].position, Vector2(540, 310));
    EXPECT_EQ(l.vertices[2].position, Vector2(548, 318));
    EXPECT_EQ(l.vertices[2].uv, Vector2(0.25f, 0.25f));
    // Leaves out the middle quad of the nine; the corner quad still comes first, as the last check
    // relies on.
    img->fillCenter = false;
    EXPECT_EQ(Draw(canvas.get()).vertices.size(), 8u * 4u);
    // Smaller than its borders: the corners shrink to meet.
    img->rectTransform()->sizeDelta = {10, 10};
    l = Draw(canvas.get());
    // Two 8-unit borders need 16 units but only 10 exist, so each shrinks to 5. The first corner
    // then runs from (635, 355) to the image's centre.
    EXPECT_EQ(l.vertices[2].position, Vector2(640, 360));
}

TEST(UiDrawing, RawImagesShowAnyTextureAndItsUvRect) {
    auto tex = std::make_shared<Texture2D>(64, 32);
    Ref<Canvas> canvas;
    Ref<RawImage> raw;
    UiApp app([&](Scene& s) {
        canvas = CreateCanvas(s, "Canvas");
        raw = CreateRect(s, "Raw", canvas->transform(), {10, 10})
                  ->gameObject()
                  ->AddComponent<RawImage>();
        raw->texture = tex;
        raw->uvRect = {0.5f, 0, 0.5f, 1};
    });
    // Replaces the 10 x 10 size with that of the shown part of the texture: half of 64 by all of
    // 32, hence 32 x 32.
    raw->SetNativeSize();
    UiDrawList l = Draw(canvas.get());
    ASSERT_EQ(l.commands.size(), 1u);
    EXPECT_EQ(l.commands[0].texture, tex.get());
    EXPECT_EQ(l.vertices[0].uv, Vector2(0.5f, 0));
    EXPECT_EQ(l.vertices[2].uv, Vector2(1, 1));
    EXPECT_EQ(l.vertices[2].position - l.vertices[0].position, Vector2(32, 32));
}

// Mirrored or clockwise-made quads still come out counter-clockwise on screen.
TEST(UiDrawing, QuadsAreAlwaysCounterClockwise) {
    Ref<Canvas> canvas;
    UiApp app([&](Scene& s) {
        canvas = CreateCanvas(s, "Canvas");
        Image* a = CreateImage(s, "Mirrored", canvas->transform(), {100, 100});
        // A negative x scale reverses the order of the corners on screen, so the winding has to be
        // put right after the transform.
        a->transform()->SetLocalScale({-1, 1, 1});
        Image* b = CreateImage(s, "Dial", canvas->transform(), {100, 100});
        b->type = Image::Type::Filled;
        b->fillAmount = 0.7f;
    });
    UiDrawList l = Draw(canvas.get());
    // Zero is accepted, so triangles that collapse to a line do not fail the test.
    for (size_t i = 0; i + 2 < l.indices.size(); i += 3)
        EXPECT_GE(
            TriangleArea(l.vertices[l.indices[i]].position, l.vertices[l.indices[i + 1]].position,
                         l.vertices[l.indices[i + 2]].position),
            0);
}

TEST(UiDrawing, CanvasesRegisterAsDrawSourcesWhileEnabled) {
    Ref<Canvas> canvas;
    UiApp app([&](Scene& s) {
        canvas = CreateCanvas(s, "Canvas", 3);
        CreateImage(s, "Img", canvas->transform(), {10, 10});
    });
    const auto& sources = UiDrawSources();
    // The source list is not tied to one scene by any argument, so the count also relies on no
    // other canvas being registered at this point.
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0]->uiSortingOrder(), 3);
    EXPECT_EQ(sources[0]->GetUiDrawList().vertices.size(), 4u);
    // Disabling the canvas is enough to take it off the list; the object itself still exists.
    canvas->SetEnabled(false);
    EXPECT_TRUE(UiDrawSources().empty());
}

}  // namespace
