// The tutorials' shared pieces on a canvas with the level's overlay panel: holes stamped and
// cleared, clamped at the edges, rebuilt for a new screen size; the finger's gestures on real
// time while the game stands still.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/app/backend.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/texture2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "progress/localized_text_quarnel.h"
#include "scenes/tutorial_panel.h"
#include "support/rect_checks.h"
#include "support/test_app.h"
#include "tutorials/finger_tutorial.h"
#include "tutorials/tutorial_overlay.h"

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using game::TutorialOverlay;

class TutorialPieces : public ::testing::Test {
  protected:
    TutorialPieces()
        : app([this](engine::Scene& s) {
              canvas = engine::ui::CreateCanvas(s, "Canvas");
              panel = game::BuildTutorialPanel(s, canvas->transform());
              button = engine::ui::CreateRect(s, "Target", canvas->transform(), Vector2(64));
              button->anchorMin = button->anchorMax = Vector2(1, 0.5f);
              button->anchoredPosition = Vector2(-200, 0);
              overlay = s.CreateObject("Host")->AddComponent<TutorialOverlay>();
          }) {}

    // Alpha of the mask at a screen pixel, as the panel's image shows it.
    float AlphaAt(int x, int y) const { return overlay->MaskAlphaAt(x, y); }

    // Set by the scene's builder, which runs in the application's constructor.
    engine::ui::Canvas* canvas = nullptr;
    engine::GameObject* panel = nullptr;
    engine::ui::RectTransform* button = nullptr;
    TutorialOverlay* overlay = nullptr;
    testing_support::TestApp app;
};

TEST_F(TutorialPieces, HolesAreStampedClampedInsideTheTextureAndCleared) {
    ASSERT_TRUE(overlay->Build());
    ASSERT_EQ(overlay->diameter, 128);
    EXPECT_EQ(panel->GetComponent<engine::ui::RawImage>()->texture, overlay->texture);
    EXPECT_FLOAT_EQ(AlphaAt(640, 360), 0.8f);
    // Black with the dim's alpha, kept one byte a pixel: the mask holds no colour.
    EXPECT_EQ(overlay->texture->GetPixel(0, 0), Color(0, 0, 0, AlphaAt(640, 360)));
    EXPECT_EQ(overlay->texture->rgba().size(),
              static_cast<size_t>(overlay->texture->width() * overlay->texture->height()));

    overlay->DrawCircle(Vector3(400, 300, 0));
    EXPECT_EQ(overlay->drawedPoint.at(0), Vector3(336, 236, 0));
    EXPECT_EQ(overlay->HoleCentre(0), Vector2(400, 300));
    EXPECT_FLOAT_EQ(AlphaAt(400, 300), 0);
    EXPECT_FLOAT_EQ(AlphaAt(400 + 60, 300), 0);
    EXPECT_FLOAT_EQ(AlphaAt(400 + 66, 300), 0.8f) << "outside the circle";
    EXPECT_FLOAT_EQ(AlphaAt(336, 236), 0.8f) << "the stamp's corner stays dark";
    EXPECT_TRUE(overlay->InHole(Vector2(440, 330)));
    EXPECT_FALSE(overlay->InHole(Vector2(500, 300)));

    // Points off the screen: the corner is clamped to [0, size - diameter] on each axis.
    struct Case {
        Vector3 at;
        Vector3 corner;
    } cases[] = {
        {{-500, -500, 0}, {0, 0, 0}},
        {{5000, 5000, 0}, {1280 - 128, 720 - 128, 0}},
        {{1270, 10, 0}, {1280 - 128, 0, 0}},
    };
    for (const Case& c : cases) {
        overlay->ClearAll();
        overlay->DrawCircle(c.at);
        EXPECT_EQ(overlay->drawedPoint.at(0), c.corner) << c.at.x << "," << c.at.y;
    }
    overlay->ClearAll();
    EXPECT_TRUE(overlay->drawedPoint.empty());
    EXPECT_FLOAT_EQ(AlphaAt(400, 300), 0.8f);
    EXPECT_FLOAT_EQ(AlphaAt(1280 - 64, 720 - 64), 0.8f);

    // A UI element's hole is at its rectangle's centre.
    overlay->DrawCircleAtUi(button, Vector2(0, -34));
    const Vector2 c = button->worldRect().center();
    EXPECT_NEAR(overlay->HoleCentre(0).x, c.x, 1);
    EXPECT_NEAR(overlay->HoleCentre(0).y, c.y - 34, 1);

    overlay->Release();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(panel->GetComponent<engine::ui::RawImage>()->texture, nullptr);
}

// The mask's texture holds only the holes' part, put in its place by the image's uvRect: read
// as the device shows it (the texture's dim edge stretched over the rest), it is pixel for pixel
// a screen-sized mask with each hole's square stamped in turn, overlaps and clamped corners
// included, and it stays a small part of the screen.
TEST_F(TutorialPieces, TheHolesPartOfTheMaskShowsAsTheWholeScreensMask) {
    ASSERT_TRUE(overlay->Build());
    const int w = 1280, h = 720, d = 128;
    const std::vector<std::vector<Vector3>> steps = {
        {},
        {{400, 300, 0}},
        {{400, 300, 0}, {480, 340, 0}},   // the second square's corner over the first hole
        {{1275, 715, 0}, {-20, 700, 0}},  // clamped into the top corners
    };
    for (size_t k = 0; k < steps.size(); ++k) {
        overlay->ClearAll();
        for (const Vector3& p : steps[k])
            overlay->DrawCircle(p);
        std::vector<uint8_t> screen(static_cast<size_t>(w * h), 204);
        for (const Vector3& c : overlay->drawedPoint)
            for (int j = 0; j < d; ++j)
                for (int i = 0; i < d; ++i) {
                    const int dx = i - d / 2, dy = j - d / 2;
                    screen[static_cast<size_t>((static_cast<int>(c.y) + j) * w +
                                               static_cast<int>(c.x) + i)] =
                        dx * dx + dy * dy <= d * d / 4 ? 0 : 204;
                }
        if (k == 2) {
            EXPECT_EQ(screen[300 * w + 400], 0) << "the first hole";
            EXPECT_EQ(screen[290 * w + 420], 204) << "the first hole under the second's corner";
        }
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                wrong += std::lround(AlphaAt(x, y) * 255) != screen[static_cast<size_t>(y * w + x)];
        EXPECT_EQ(wrong, 0) << "step " << k;
        const engine::Texture2D& t = *overlay->texture;
        EXPECT_LE(t.width() * t.height(), w * h / 4) << "step " << k;
    }
}

// The window shrinks and widens while holes show: the texture follows the screen, the holes are
// worked out again (the element's hole follows the element), and no stamp leaves the texture
// (ASan sees a write past it).
TEST_F(TutorialPieces, ANewScreenSizeRebuildsTheTextureAndRedrawsEveryHole) {
    ASSERT_TRUE(overlay->Build());
    int rebuilt = 0;
    overlay->onRebuilt = [&] { ++rebuilt; };
    overlay->Show(true);
    overlay->DrawCircle(Vector3(1275, 715, 0));
    overlay->DrawCircleAtUi(button);
    for (auto [w, h] : {std::pair{640, 480}, std::pair{2400, 1080}, std::pair{300, 200}}) {
        app.backend->SendApp({engine::AppEvent::Type::Resize, w, h});
        app.Frames(2);
        EXPECT_EQ(overlay->diameter, w / 10);
        EXPECT_EQ(panel->GetComponent<engine::ui::RawImage>()->texture, overlay->texture);
        ASSERT_EQ(overlay->drawedPoint.size(), 2u);
        const int d = w / 10;
        EXPECT_EQ(overlay->drawedPoint[0],
                  Vector3(static_cast<float>(std::clamp(1275 - d / 2, 0, w - d)),
                          static_cast<float>(std::clamp(715 - d / 2, 0, h - d)), 0));
        const Vector2 c = button->worldRect().center();
        EXPECT_NEAR(overlay->HoleCentre(1).x, c.x, 1) << w;
        EXPECT_FLOAT_EQ(AlphaAt(static_cast<int>(c.x), static_cast<int>(c.y)), 0) << w;
    }
    EXPECT_EQ(rebuilt, 3);
}

// Where the speech box stands for a step's holes, at 1280 x 720 (reference units are pixels):
// at home at the bottom left unless it would cover a hole, an element to press, or its line
// under the finger's hand; else at the place along the top that covers fewest of them.
TEST_F(TutorialPieces, TheSpeechBoxLeavesItsPlaceOnlyForWhatTheStepShows) {
    ASSERT_TRUE(overlay->Build());
    overlay->Show(true);
    overlay->tutorialText->GetComponent<engine::ui::Text>()->SetText("One line.");
    engine::ui::RectTransform* toPress =
        engine::ui::CreateRect(app.scene(), "ToPress", canvas->transform(), Vector2(80));
    toPress->anchorMin = toPress->anchorMax = Vector2(0, 0);
    toPress->anchoredPosition = Vector2(600, 120);
    auto* box = overlay->dialogBox->GetComponent<engine::ui::RectTransform>();
    const Vector2 home(144, 24), topLeft(144, 720 - 132 - 160),
        right(1280 - 144 - 584, 720 - 60 - 160), left(144, 720 - 60 - 160);
    struct Case {
        const char* what;
        std::vector<Vector2> holes;
        std::vector<size_t> finger;
        bool press;
        Vector2 at;
    } cases[] = {
        {"no hole", {}, {}, false, home},
        {"a hole clear of it", {{900, 400}}, {}, false, home},
        // Inside the corner of its rectangle, not of its rounded picture.
        {"a hole beside its rounded corner", {{100, 228}}, {}, false, home},
        {"a hole under it", {{400, 100}}, {}, false, topLeft},
        {"holes under it and under the top left", {{400, 100}, {400, 500}}, {}, false, right},
        {"holes under three places", {{400, 100}, {400, 500}, {900, 600}}, {}, false, left},
        {"an element to press under it", {}, {}, true, topLeft},
        {"a hole above it, no finger", {{400, 260}}, {}, false, home},
        {"a hole above it, the finger's hand over its line", {{400, 260}}, {0}, false, topLeft},
        {"a hole above it, the finger's hand over its margin", {{400, 330}}, {0}, false, home},
    };
    for (const Case& c : cases) {
        overlay->ClearAll();
        for (Vector2 h : c.holes)
            overlay->DrawCircle(Vector3(h, 0));
        std::vector<engine::ui::RectTransform*> press;
        if (c.press) press.push_back(toPress);
        overlay->KeepBoxClear(c.finger, press);
        const engine::ui::Rect r = box->worldRect();
        EXPECT_NEAR(r.x, c.at.x, 0.5f) << c.what;
        EXPECT_NEAR(r.y, c.at.y, 0.5f) << c.what;
        EXPECT_NEAR(r.width, 584, 0.5f) << c.what;
    }

    // Kept clear across a new screen size, and given its place back by Release.
    overlay->ClearAll();
    overlay->DrawCircle(Vector3(400, 100, 0));
    overlay->KeepBoxClear();
    app.backend->SendApp({engine::AppEvent::Type::Resize, 960, 720});
    app.Frames(2);
    EXPECT_FALSE(testing_support::CircleMeets(box->worldRect(), overlay->HoleCentre(0),
                                              static_cast<float>(overlay->diameter / 2)));
    EXPECT_GT(box->worldRect().y, 300) << "along the top";
    overlay->Release();
    EXPECT_EQ(box->anchorMin, Vector2(0, 0));
    EXPECT_EQ(box->anchoredPosition, home);
}

// The finger runs while the game clock stands still: StepOne stands at p1, presses (the ring
// fills) and moves to p2; StopStep puts it back at rest, hidden.
TEST_F(TutorialPieces, TheFingerShowsADragOnRealTimeAndStopsAtRest) {
    ASSERT_TRUE(overlay->Build());
    overlay->Show(true);
    game::FingerTutorial* finger = game::CreateFingerTutorial(app.scene(), panel->transform());
    ASSERT_NE(finger, nullptr);
    EXPECT_FALSE(finger->gameObject()->activeSelf());
    engine::Time::timeScale = 0;
    const double gameTime = engine::Time::time;
    const Vector2 p1(1000, 400), p2(300, 200);
    finger->StepOne(p1, p2);
    app.Frames(2);
    EXPECT_TRUE(finger->gameObject()->activeInHierarchy());
    EXPECT_NEAR(finger->ScreenPoint().x, p1.x, 1);
    app.Frames(51);  // 0.88 s: the press is down
    EXPECT_NEAR(finger->circle->fillAmount, 1, 0.05);
    EXPECT_NEAR(finger->finger->sizeDelta.y, 120, 1);
    app.Frames(66);  // 1.98 s: the drag has arrived
    EXPECT_NEAR(finger->ScreenPoint().x, p2.x, 1);
    EXPECT_NEAR(finger->ScreenPoint().y, p2.y, 1);
    app.Frames(60);  // the next round stands at p1 again
    EXPECT_NEAR(finger->ScreenPoint().x, p1.x, 1);
    EXPECT_EQ(engine::Time::time, gameTime);
    finger->StopStep();
    EXPECT_FALSE(finger->IsRunning());
    EXPECT_FALSE(finger->gameObject()->activeSelf());
    EXPECT_EQ(finger->finger->anchoredPosition, game::FingerTutorial::kRestPosition);
    EXPECT_EQ(finger->finger->sizeDelta, game::FingerTutorial::kRestSize);
    EXPECT_FLOAT_EQ(finger->circle->fillAmount, 0);

    // OnlyPress blinks: hidden until 0.3 s, shown, hidden again from 1.9 s.
    finger->OnlyPress(p2);
    app.Frames(6);
    EXPECT_FALSE(finger->gameObject()->activeSelf());
    app.Frames(30);
    EXPECT_TRUE(finger->gameObject()->activeSelf());
    EXPECT_NEAR(finger->ScreenPoint().x, p2.x, 1);
    app.Frames(90);
    EXPECT_FALSE(finger->gameObject()->activeSelf());
}

}  // namespace
