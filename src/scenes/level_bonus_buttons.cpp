/*
 * Builds the level's three bonus buttons and the panel shown after a skipped advert, and ties both
 * to the MainCameraScript. The icons are small shape tests on a unit square, which Icon paints
 * into sprites. BonusButton assembles one button and returns its ButtonBonus view, which
 * BuildBonusButtons stores in the controller. Clicks go the other way, through listeners that call
 * the controller's methods. The controller has to exist before either builder runs, since both
 * write into it.
 */
#include "scenes/level_bonus_buttons.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/font.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/button_bonus.h"
#include "flow/main_camera_script.h"
#include "prefabs/panel_kit.h"
#include "scenes/level_scene.h"
#include "scenes/level_strips.h"

namespace game {

namespace {

using engine::Color;
using engine::Vector2;
using engine::ui::Button;
using engine::ui::Image;
using namespace panel_kit;

using Shape = std::function<bool(float, float)>;  // inside the icon, on a 0..1 square

// An ink icon from a shape, 64 pixels square.
std::shared_ptr<engine::Sprite> Icon(const Shape& inside) {
    // The shape is captured by value, so the painter owns its copy. Dividing by 64 turns pixels
    // into the unit square the shapes are written for.
    return PaintedSprite(64, 64, [inside](float x, float y) {
        return inside(x / 64, y / 64) ? kInk : Color(0, 0, 0, 0);
    });
}

bool Box(float x, float y, float x0, float y0, float x1, float y1) {
    return x >= x0 && x <= x1 && y >= y0 && y <= y1;
}
bool Disc(float x, float y, float cx, float cy, float r) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}
// A chevron pointing right with its tip at tx.
bool Chevron(float x, float y, float tx) {
    // The distance left of the slanted front edge; 0 to 0.16 is the stroke. With the tip at 0.55,
    // the middle row is inked from 0.39 to 0.55 and the ends, 0.3 above and below, from 0.09 to
    // 0.25.
    const float d = tx - x - std::abs(y - 0.5f);
    return d >= 0 && d <= 0.16f && std::abs(y - 0.5f) <= 0.3f;
}

bool Locomotive(float x, float y) {
    // A union of overlapping parts: the wheels reach up to 0.33, past the body's lower edge at
    // 0.3, so no gap shows between them.
    return Box(x, y, 0.12f, 0.3f, 0.66f, 0.58f) || Box(x, y, 0.5f, 0.58f, 0.66f, 0.78f) ||
           Box(x, y, 0.2f, 0.58f, 0.3f, 0.74f) || Disc(x, y, 0.25f, 0.24f, 0.09f) ||
           Disc(x, y, 0.53f, 0.24f, 0.09f) || Box(x, y, 0.74f, 0.48f, 0.92f, 0.56f) ||
           Box(x, y, 0.79f, 0.43f, 0.87f, 0.61f);  // and a plus: one more train
}
bool DoubleChevron(float x, float y) {
    return Chevron(x, y, 0.55f) || Chevron(x, y, 0.85f);
}
// An arrow up with two speed lines.
bool SpeedArrow(float x, float y) {
    // The head narrows from 0.324 on each side of x = 0.55 at its base to nothing at y = 0.86. The
    // shaft is centred on the same 0.55.
    const bool head = y >= 0.5f && y <= 0.86f && std::abs(x - 0.55f) <= (0.86f - y) * 0.9f;
    return head || Box(x, y, 0.47f, 0.16f, 0.63f, 0.5f) || Box(x, y, 0.16f, 0.2f, 0.26f, 0.56f) ||
           Box(x, y, 0.3f, 0.12f, 0.38f, 0.42f);
}

std::shared_ptr<engine::Sprite> PressedSprite() {
    // Painted on the first call and kept, so the three buttons share one sprite.
    static std::shared_ptr<engine::Sprite> s = PaintedSprite(64, 64, [](float x, float y) {
        const float dx = std::max(std::abs(x - 32) - 20, 0.0f);
        const float dy = std::max(std::abs(y - 32) - 20, 0.0f);
        // Distance is measured from an inner square, 12 to 52, which rounds the corners with
        // radius 12 and fades the last pixel. At (60, 60) both offsets are 8, the distance is
        // about 11.3 and alpha about 0.7.
        const float a = std::clamp(12 - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        return Color(1.0f, 0.84f, 0.31f, a);  // a warm gold: the bonus is on
    });
    return s;
}

// Besides the look, this fills the view's fields with the parts it creates, so a part dropped here
// leaves its field unset. The op is the controller method a click runs.
ButtonBonus* BonusButton(engine::Scene& s, LevelScene& out, LeftStripSlot slot, const char* name,
                         const Shape& icon, void (MainCameraScript::*op)()) {
    Button* b = AddLeftStripButton(s, out, slot, name);
    engine::Transform* t = b->transform();
    auto* view = b->gameObject()->AddComponent<ButtonBonus>();
    view->thisAsButton = b;
    view->imgBottomBackground = b->GetComponent<Image>();
    Image* top = engine::ui::CreateImage(s, "TopBackground", t, Vector2(0), Color(1, 1, 1, 0.35f));
    top->sprite = RoundedSprite();
    top->type = Image::Type::Sliced;
    top->raycastTarget = false;
    top->rectTransform()->Stretch();
    top->rectTransform()->SetOffsetMin(Vector2(6));
    top->rectTransform()->SetOffsetMax(Vector2(-6));
    view->imgTopBackground = top;
    view->spritePressed = PressedSprite();

    // An empty rect of no size at the button's middle; it draws nothing and just marks a place.
    engine::ui::RectTransform* glow = engine::ui::CreateRect(s, "SublightPlacement", t, Vector2(0));
    Anchor(glow, Vector2(0.5f), Vector2(0), Vector2(0));
    view->sublightPlacement = glow->gameObject();

    Image* picture = engine::ui::CreateImage(s, "Icon", t, Vector2(48));
    picture->sprite = Icon(icon);
    picture->raycastTarget = false;
    Anchor(picture->rectTransform(), Vector2(0.5f), Vector2(0, 8), Vector2(48));

    engine::ui::Text* count =
        engine::ui::CreateText(s, "TextCount", t, Vector2(kStripButtonSize, 24), "", 20, kInk);
    Anchor(count->rectTransform(), Vector2(0.5f, 0), Vector2(0, 2), Vector2(kStripButtonSize, 24));
    count->rectTransform()->pivot = Vector2(0.5f, 0);
    count->alignment = engine::TextAnchor::MiddleCenter;
    count->font = engine::Font::Default(true);
    view->text = count;

    Image* hint = AdvertMark(s, "TextForAddBonus", t, 30);
    Anchor(hint->rectTransform(), Vector2(1, 0), Vector2(-4, 4), Vector2(30));
    // Starts hidden, like the cover below; the view keeps both objects so they can be switched on
    // later.
    hint->gameObject()->SetActive(false);
    view->textForAddBonus = hint->gameObject();

    Image* cover =
        engine::ui::CreateImage(s, "TopPanel", t, Vector2(0), Color(0.13f, 0.17f, 0.22f, 0.6f));
    cover->sprite = RoundedSprite();
    cover->type = Image::Type::Sliced;
    // The cover spans the whole button, so it must not take the pointer hits meant for the button
    // under it.
    cover->raycastTarget = false;
    cover->rectTransform()->Stretch();
    cover->gameObject()->SetActive(false);
    view->topPanel = cover->gameObject();

    // Holds the controller through a Ref, so a click after it is gone does nothing.
    b->onClick.AddListener([c = engine::Ref<MainCameraScript>(out.controller), op] {
        if (MainCameraScript* m = c.get()) (m->*op)();
    });
    return view;
}

}  // namespace

void BuildBonusButtons(engine::Scene& s, LevelScene& out) {
    MainCameraScript* c = out.controller;
    c->btnCallTrain = BonusButton(s, out, LeftStripSlot::CallTrain, "ButtonCallTrain", Locomotive,
                                  &MainCameraScript::ClickCallTrain);
    c->btnIncreaseSpeed = BonusButton(s, out, LeftStripSlot::IncreaseSpeed, "ButtonIncreaseSpeed",
                                      DoubleChevron, &MainCameraScript::ClickIncreaseSpeed);
    c->btnSpeedUp = BonusButton(s, out, LeftStripSlot::SpeedUp, "ButtonSpeedUp", SpeedArrow,
                                &MainCameraScript::InvertSpeedUpState);
}

void BuildSkipAdvertPanel(engine::Scene& s, engine::Transform* canvas, MainCameraScript* c) {
    constexpr float kWidth = 680, kHeight = 420;
    Image* root = Backdrop(s, "PanelSkipAdvert", canvas);
    // The qualifier picks the panel kit's Box, not the shape test of that name above.
    engine::ui::RectTransform* box = panel_kit::Box(s, root->transform(), Vector2(kWidth, kHeight));
    engine::Transform* p = box->transform();
    PhraseText(s, "TextTitle", p, "AdvertSkippedTitle", Vector2(kWidth - 60, 60), 26, 40, true);
    // Under the buttons, which stand where the controller puts them, 205 above the bottom.
    engine::ui::Text* text =
        PhraseText(s, "TextSkipped", p, "AdvertSkippedText", Vector2(kWidth - 80, 120), 235, 28);
    // Longer wording shrinks from 28 to as little as 16 to stay in its box.
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 16;
    text->resizeTextMaxSize = 28;

    const Vector2 size(290, 90);
    Button* again =
        PhraseButton(s, "ButtonWatchAgain", p, "AdvertWatchAgain", size, ButtonStyle::Primary);
    Anchor(again->GetComponent<engine::ui::RectTransform>(), Vector2(0, 0), Vector2(40, 205), size);
    Image* mark = AdvertMark(s, "AdImage", again->transform(), 40);
    Anchor(mark->rectTransform(), Vector2(1, 0.5f), Vector2(-8, 0), Vector2(40));
    Button* cancel =
        PhraseButton(s, "ButtonSkipCancel", p, "AdvertSkipCancel", size, ButtonStyle::Secondary);
    auto* cancelRect = cancel->GetComponent<engine::ui::RectTransform>();
    // With its right edge 40 in from the side of the 680 box, the button spans 350 to 640.
    Anchor(cancelRect, Vector2(1, 0), Vector2(-40, 205), size);
    // The controller moves it between the right and the middle by its anchors alone.
    cancelRect->pivot = Vector2(1, 0);

    // Neither listener hides the panel; that is left to the controller's methods.
    again->onClick.AddListener([m = engine::Ref<MainCameraScript>(c)] {
        if (m) m->AfterSkipTavroAdReshow();
    });
    cancel->onClick.AddListener([m = engine::Ref<MainCameraScript>(c)] {
        if (m) m->AfterSkipTavroAdCancel();
    });
    c->panelSkipTavroAd = root->gameObject();
    c->panelSkipTavroAdReshowButton = again->gameObject();
    // Kept as a RectTransform, unlike the other two, because the controller moves this button.
    c->panelSkipTavroAdCancelButton = cancelRect;
    // Built hidden; the controller holds the root and can show it.
    root->gameObject()->SetActive(false);
}

}  // namespace game
