#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/tween/easing.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tween_fixture.h"

using namespace engine;
using tween_testing::TweenTest;

namespace {

// Each UI tween moves its own field, and only it, to the end value (linear: halfway at half
// time), relative ends included; and stops touching the element once it is destroyed.
TEST_F(TweenTest, UiTweensMoveTheirOwnFieldAndDieWithTheElement) {
    ui::Image* img = ui::CreateImage(app.scene(), "I", nullptr, Vector2(100, 50), Color::White());
    ui::RectTransform* rt = img->rectTransform();
    rt->anchoredPosition = Vector2(10, 20);
    img->fillAmount = 0;
    img->color = Color(0, 0, 0, 1);

    DOAnchorPosY(rt, 30, 1).SetEase(Ease::Linear).SetRelative();
    DOSizeDelta(rt, Vector2(200, 150), 1).SetEase(Ease::Linear);
    DOFillAmount(img, 1, 1).SetEase(Ease::Linear);
    DOColor(img, Color(1, 1, 1, 0), 1).SetEase(Ease::Linear);
    Run(0.5);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 10);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 35);
    EXPECT_FLOAT_EQ(rt->sizeDelta.x, 150);
    EXPECT_FLOAT_EQ(rt->sizeDelta.y, 100);
    EXPECT_FLOAT_EQ(img->fillAmount, 0.5f);
    EXPECT_FLOAT_EQ(img->color.a, 0.5f);
    Run(0.5);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 50);
    EXPECT_FLOAT_EQ(rt->sizeDelta.y, 150);
    EXPECT_FLOAT_EQ(img->fillAmount, 1);

    DOAnchorPosX(rt, 90, 1);
    DOFillAmount(img, 0, 1);
    app.scene().Destroy(img->gameObject());
    app.Frames(1);
    Run(1);
    EXPECT_EQ(tweens().liveCount(), 0u);
    // A null element gives a dead handle.
    EXPECT_FALSE(DOSizeDelta(nullptr, Vector2(1), 1).IsActive());
    EXPECT_FALSE(DOFillAmount(nullptr, 1, 1).IsActive());
}

}  // namespace
