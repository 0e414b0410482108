/*
 * Checks where rectangles end up on screen, from the scale of the whole canvas down to anchors,
 * offsets, rotation and aspect fitting. The scene tests create their objects in the UiApp
 * callback, keep references to them, and compare the resulting rectangles with positions worked
 * out by hand. Unless a test sets another size, the screen is 1280 x 720 at scale 1, so canvas
 * units equal pixels, with the origin at the lower left. A few tests call CanvasScaler or
 * RectTransform directly, with no scene around them.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas_scaler.h"
#include "engine/ui/ratio_fitter.h"
#include "ui_test_support.h"

using namespace ui_test;

namespace {

// Corner 0 is the lower left and corner 2 the upper right. The other two are not compared, so this
// suits only rectangles whose sides are parallel to the screen's.
void ExpectCorners(RectTransform* rt, Vector2 lo, Vector2 hi, float tol = 1e-3f) {
    Vector3 c[4];
    rt->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, lo.x, tol);
    EXPECT_NEAR(c[0].y, lo.y, tol);
    EXPECT_NEAR(c[2].x, hi.x, tol);
    EXPECT_NEAR(c[2].y, hi.y, tol);
}

struct ScaleCase {
    int width, height;
    // 0 follows the width alone, 1 the height alone, and values between blend the two.
    float match;
    float scale;
};

class CanvasScaling : public ::testing::TestWithParam<ScaleCase> {};

// The canvas covers the screen at every size, and an element pinned 10 units from the top-right
// corner keeps that inset in scaled pixels.
TEST_P(CanvasScaling, ScaleFollowsTheScreenAndCornersLandInPixels) {
    const ScaleCase k = GetParam();
    Ref<Canvas> canvas;
    Ref<RectTransform> badge;
    UiApp app(
        [&](Scene& s) {
            canvas = CreateCanvas(s, "Canvas");
            canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight = k.match;
            RectTransform* rt = CreateRect(s, "Badge", canvas->transform(), {100, 50});
            // With both anchors and the pivot at the parent's top-right corner, anchoredPosition
            // is simply the distance between the two corners.
            rt->anchorMin = rt->anchorMax = rt->pivot = Vector2(1);
            rt->anchoredPosition = {-10, -10};
            badge = rt;
        },
        k.width, k.height);
    EXPECT_NEAR(canvas->scaleFactor(), k.scale, 1e-4f);
    Rect r = canvas->rectTransform()->rect();
    // The canvas rectangle is measured in canvas units, so it shrinks as the scale grows: 2560 x
    // 1080 at scale 2 is 1280 x 540 units.
    EXPECT_NEAR(r.width * k.scale, static_cast<float>(k.width), 1e-2f);
    EXPECT_NEAR(r.height * k.scale, static_cast<float>(k.height), 1e-2f);
    ExpectCorners(canvas->rectTransform(), {0, 0}, {float(k.width), float(k.height)}, 1e-2f);
    const float W = static_cast<float>(k.width), H = static_cast<float>(k.height), s = k.scale;
    // 110 is the 10 unit inset plus the width of 100, and 60 is the inset plus the height of 50.
    // At 1920 x 1080 and scale 1.5 the badge runs from (1755, 990) to (1905, 1065).
    ExpectCorners(badge.get(), {W - 110 * s, H - 60 * s}, {W - 10 * s, H - 10 * s}, 1e-2f);
}

// Expected scales come from width / 1280 and height / 720, blended as powers rather than averaged.
// For 2560 x 1080 the ratios are 2 and 1.5, so a match of 0.5 gives sqrt(2 * 1.5) = 1.7320508,
// where a plain average would give 1.75.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScaling,
    ::testing::Values(ScaleCase{1280, 720, 0, 1}, ScaleCase{1920, 1080, 0, 1.5f},
                      ScaleCase{1920, 1080, 1, 1.5f}, ScaleCase{2560, 1080, 0, 2},
                      ScaleCase{2560, 1080, 1, 1.5f}, ScaleCase{2560, 1080, 0.5f, 1.7320508f},
                      ScaleCase{1024, 768, 0, 0.8f}, ScaleCase{1024, 768, 1, 1.0666667f},
                      ScaleCase{1024, 768, 0.5f, 0.9237604f}, ScaleCase{640, 360, 0.5f, 0.5f},
                      // Doubling one side and halving the other leaves a halfway match at 1.
                      ScaleCase{2560, 360, 0.5f, 1}));

TEST(CanvasScaling, FollowsAResizeOnTheNextFrame) {
    Ref<Canvas> canvas;
    UiApp app([&](Scene& s) { canvas = CreateCanvas(s, "Canvas"); });
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);
    AppEvent resize{AppEvent::Type::Resize, 1920, 1080};
    app.backend->SendApp(resize);
    // The event takes effect when a frame runs, so the checks have to come after it. Both sides
    // grow by 1.5, which makes the expected scale the same for any match value.
    app.Frames(1);
    ExpectCorners(canvas->rectTransform(), {0, 0}, {1920, 1080});
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.5f);
}

TEST(CanvasScaling, ExpandAndShrinkAndConstantPixelSize) {
    CanvasScaler s;
    // The ratios for 2560 x 1080 are 2 and 1.5: Expand takes the smaller and Shrink the larger.
    s.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    EXPECT_FLOAT_EQ(s.ScaleFor(2560, 1080), 1.5f);
    s.screenMatchMode = CanvasScaler::ScreenMatchMode::Shrink;
    EXPECT_FLOAT_EQ(s.ScaleFor(2560, 1080), 2.0f);
    // In this mode the screen size plays no part and scaleFactor is returned as set.
    s.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    s.scaleFactor = 1.25f;
    EXPECT_FLOAT_EQ(s.ScaleFor(2560, 1080), 1.25f);
}

// Anchors, pivot and offsets inside a 400 x 300 panel centred on a 1280 x 720 canvas (its
// lower-left corner at (440, 210)).
struct AnchorCase {
    // Becomes part of the test's name, so it must be unique among the cases and use only letters
    // and digits.
    const char* name;
    // Anchors are fractions of the parent. sizeDelta is added to the span between them, so it is
    // the full size only where both anchors coincide.
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vector2 lo, hi;  // expected screen corners
};

class Anchors : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(Anchors, PlaceTheRectangleInItsParent) {
    const AnchorCase k = GetParam();
    Ref<RectTransform> child;
    UiApp app([&](Scene& s) {
        Canvas* c = CreateCanvas(s, "Canvas");
        RectTransform* panel = CreateRect(s, "Panel", c->transform(), {400, 300});
        RectTransform* rt = CreateRect(s, "Child", panel->transform(), k.sizeDelta);
        rt->anchorMin = k.anchorMin;
        rt->anchorMax = k.anchorMax;
        rt->pivot = k.pivot;
        rt->anchoredPosition = k.anchoredPosition;
        child = rt;
    });
    ExpectCorners(child.get(), k.lo, k.hi);
}

// The panel covers x 440 to 840 and y 210 to 510. In stretchedWithInsets the size is 400 - 40 by
// 300 - 60, or 360 x 240, and the centre moves from (640, 360) to (630, 350), which gives the
// corners (450, 230) and (810, 470).
INSTANTIATE_TEST_SUITE_P(
    Cases, Anchors,
    ::testing::Values(
        AnchorCase{"centred",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {100, 50},
                   {590, 335},
                   {690, 385}},
        AnchorCase{"pivotLowerLeft",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {5, 5},
                   {100, 50},
                   {645, 365},
                   {745, 415}},
        AnchorCase{
            "topRightCorner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {50, 50}, {780, 440}, {830, 490}},
        AnchorCase{"stretchedWithInsets",
                   {0, 0},
                   {1, 1},
                   {0.5f, 0.5f},
                   {-10, -10},
                   {-40, -60},
                   {440 + 10, 210 + 20},
                   {840 - 30, 510 - 40}},
        AnchorCase{
            "bottomStrip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 40}, {440, 210}, {840, 250}},
        // The extra width grows away from the pivot: all of it to the left here.
        AnchorCase{"pivotOffsetsStretch",
                   {0.25f, 0},
                   {0.75f, 1},
                   {1, 0},
                   {0, 0},
                   {20, 0},
                   {520, 210},
                   {740, 510}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RectTransform, OffsetsMoveOneCornerAndKeepTheOther) {
    RectTransform rt;
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    // An off-centre pivot that differs per axis exposes a mistake in how size changes are shared
    // around it. The offsets set below amount to an anchoredPosition of (0, -25).
    rt.pivot = {0.25f, 0.75f};
    rt.sizeDelta = {0, 0};
    rt.SetOffsetMin({10, 20});
    rt.SetOffsetMax({-30, -40});
    EXPECT_EQ(rt.offsetMin(), Vector2(10, 20));
    EXPECT_EQ(rt.offsetMax(), Vector2(-30, -40));
    // The size delta is offsetMax minus offsetMin: -30 - 10 and -40 - 20.
    EXPECT_EQ(rt.sizeDelta, Vector2(-40, -60));
    Rect parent{-200, -150, 400, 300};
    // The result is relative to the pivot, so its minimum is (-90, -180). The pivot itself lies at
    // (-100, 50) in the parent, and the sum of the two is the corner checked below.
    Rect r = rt.RectIn(&parent);
    EXPECT_EQ(r.size(), Vector2(360, 240));
    // The lower-left corner sits 10, 20 inside the parent's lower-left corner.
    Vector2 corner = rt.LocalPositionIn(parent) + r.min();
    EXPECT_NEAR(corner.x, -190, 1e-4f);
    EXPECT_NEAR(corner.y, -130, 1e-4f);
    // Moving the lower-left corner changes both size and position, and these must cancel out at
    // the opposite corner.
    rt.SetOffsetMin({0, 0});
    EXPECT_EQ(rt.offsetMax(), Vector2(-30, -40));
}

TEST(RectTransform, SizeWithCurrentAnchorsAndNativeSize) {
    Ref<RectTransform> rt;
    Ref<Image> img;
    UiApp app([&](Scene& s) {
        Canvas* c = CreateCanvas(s, "Canvas");
        RectTransform* panel = CreateRect(s, "Panel", c->transform(), {400, 300});
        rt = CreateRect(s, "Strip", panel->transform(), {0, 0});
        rt->anchorMin = {0.25f, 0};
        rt->anchorMax = {0.75f, 1};
        img = CreateImage(s, "Icon", panel->transform(), {10, 10});
    });
    // The anchors already span 200 x 300 of the panel, so reaching 300 x 30 takes a sizeDelta of
    // (100, -270). No frame runs before the check: rect() has to reflect the change at once.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 30);
    EXPECT_EQ(rt->rect().size(), Vector2(300, 30));

    auto tex = std::make_shared<Texture2D>(64, 32);
    auto sprite = Sprite::FromTexture(tex);
    sprite->pixelsPerUnit = 200;  // half a unit per pixel
    // Stretches the icon first, so that SetNativeSize has to bring the anchors together. While
    // they are apart, sizeDelta alone does not determine the size.
    img->rectTransform()->anchorMax = {1, 1};
    img->sprite = sprite;
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->anchorMax, img->rectTransform()->anchorMin);
    EXPECT_EQ(img->rectTransform()->rect().size(), Vector2(32, 16));
}

// Rotation and scale of the Transform move the drawn corners and the hit area together.
TEST(RectTransform, RotatedAndScaledElementsHitWhereTheyAre) {
    Ref<RectTransform> bar;
    UiApp app([&](Scene& s) {
        Canvas* c = CreateCanvas(s, "Canvas");
        RectTransform* rt = CreateRect(s, "Bar", c->transform(), {200, 20});
        rt->transform()->SetLocalEulerAngles({0, 0, 90});
        rt->transform()->SetLocalScale({2, 1, 1});
        bar = rt;
    });
    // 200 x 20 scaled to 400 x 20, stood on end about the screen centre (640, 360).
    Rect w = bar->worldRect();
    EXPECT_NEAR(w.width, 20, 1e-3f);
    EXPECT_NEAR(w.height, 400, 1e-3f);
    EXPECT_NEAR(w.center().x, 640, 1e-3f);
    // The bar covers x 630 to 650 and y 160 to 560. The first two points lie 10 pixels inside its
    // ends. (740, 360) would hit only if the rotation were ignored, and (640, 570) is just past
    // the top.
    EXPECT_TRUE(bar->ContainsScreenPoint({640, 550}));
    EXPECT_TRUE(bar->ContainsScreenPoint({645, 170}));
    EXPECT_FALSE(bar->ContainsScreenPoint({740, 360}));
    EXPECT_FALSE(bar->ContainsScreenPoint({640, 570}));
}

// A parent resized after its children were placed moves them at the next layout.
TEST(RectTransform, ChildrenFollowAParentThatChangesSize) {
    Ref<RectTransform> panel, child;
    UiApp app([&](Scene& s) {
        Canvas* c = CreateCanvas(s, "Canvas");
        panel = CreateRect(s, "Panel", c->transform(), {400, 300});
        child = CreateRect(s, "Child", panel->transform(), {10, 10});
        child->anchorMin = child->anchorMax = child->pivot = Vector2(1);
    });
    app.Frames(1);
    // The position is that of the pivot, here the child's top-right corner, which sits on the
    // panel's right edge: 640 + 400 / 2 = 840. Widening the panel to 600 moves that edge to 940.
    EXPECT_NEAR(child->transform()->position().x, 840, 1e-3f);
    panel->sizeDelta = {600, 300};
    app.Frames(1);
    EXPECT_NEAR(child->transform()->position().x, 940, 1e-3f);
    // Reparenting under another rectangle places it there.
    Ref<RectTransform> other;
    other = CreateRect(app.scene(), "Other", panel->transform()->parent(), {100, 100});
    other->anchorMin = other->anchorMax = Vector2(0);
    other->pivot = Vector2(0);
    // Passing false keeps the local layout values instead of the place on screen, so the child
    // stays pinned to the top-right corner of its new parent, which is at (100, 100).
    child->transform()->SetParent(other->transform(), false);
    app.Frames(1);
    EXPECT_NEAR(child->transform()->position().x, 100, 1e-3f);
    EXPECT_NEAR(child->transform()->position().y, 100, 1e-3f);
}

struct FitCase {
    const char* name;
    RatioFitter::AspectMode mode;
    // Width divided by height.
    float ratio;
    // The fitter keeps only the side that its mode treats as given. The odd 7s in the cases are on
    // the side it must overwrite.
    Vector2 startSize;
    Vector2 size;
};

class AspectFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(AspectFit, SizesTheElementInA400By300Parent) {
    const FitCase k = GetParam();
    Ref<RectTransform> rt;
    UiApp app([&](Scene& s) {
        Canvas* c = CreateCanvas(s, "Canvas");
        RectTransform* panel = CreateRect(s, "Panel", c->transform(), {400, 300});
        rt = CreateRect(s, "Picture", panel->transform(), k.startSize);
        auto* f = rt->gameObject()->AddComponent<RatioFitter>();
        f->aspectMode = k.mode;
        f->aspectRatio = k.ratio;
    });
    Rect r = rt->rect();
    EXPECT_NEAR(r.width, k.size.x, 1e-3f);
    EXPECT_NEAR(r.height, k.size.y, 1e-3f);
    // Fitted and enveloping pictures stay centred on the parent.
    if (k.mode == RatioFitter::AspectMode::FitInParent ||
        k.mode == RatioFitter::AspectMode::EnvelopeParent) {
        EXPECT_NEAR(rt->worldRect().center().x, 640, 1e-3f);
    }
}

using Mode = RatioFitter::AspectMode;
// At ratio 2 a width of 400 needs a height of 200, which fits inside 300, so fitWide is 400 x 200.
// Enveloping must cover the full height instead, giving 600 x 300. At ratio 1 the height limits
// the fit to 300 x 300, while the width sets the envelope to 400 x 400.
INSTANTIATE_TEST_SUITE_P(
    Modes, AspectFit,
    ::testing::Values(FitCase{"fitWide", Mode::FitInParent, 2, {10, 10}, {400, 200}},
                      FitCase{"fitSquare", Mode::FitInParent, 1, {10, 10}, {300, 300}},
                      FitCase{"envelopeWide", Mode::EnvelopeParent, 2, {10, 10}, {600, 300}},
                      FitCase{"envelopeSquare", Mode::EnvelopeParent, 1, {10, 10}, {400, 400}},
                      FitCase{"widthControls", Mode::WidthControlsHeight, 2, {100, 7}, {100, 50}},
                      FitCase{"heightControls", Mode::HeightControlsWidth, 0.5f, {7, 80}, {40, 80}},
                      FitCase{"none", Mode::None, 3, {70, 80}, {70, 80}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
