/*
 * Lays out the two side strips of the level screen and limits how far the player's size setting
 * may enlarge them. BuildLevelStrips makes the columns with their counters, and PlaceInStripSlot
 * is the single place that turns a slot number into a position, for rail buttons and left strip
 * buttons alike. LevelUiSizeCap reads the same layout constants, projects the field's cells to the
 * screen and writes the resulting limit into the canvas scaler. A change to a size here therefore
 * moves the buttons and the cap together.
 */
#include "scenes/level_strips.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "prefabs/panel_kit.h"
#include "progress/game_level_view.h"
#include "progress/game_money_view.h"
#include "progress/game_time_view.h"
#include "scenes/level_scene.h"
#include "track/drag2.h"

namespace game {

namespace {

using engine::Color;
using engine::Vector2;
using engine::ui::RectTransform;

const Color kStripColor = Color(0.13f, 0.17f, 0.22f, 0.86f);
const Color kCountersColor = Color(0.07f, 0.09f, 0.13f, 0.8f);
const Color kMoneyColor = Color::Hex(0xFFD54F);

// The counters block: 6 units under the strip's top, two lines of kLineHeight.
constexpr float kCountersTop = 6;
constexpr float kLineHeight = 30;
// Two lines of 30 plus 2 units above and below make 64, which puts the first slot's top at 6 + 64
// + 10 = 80.
constexpr float kCountersHeight = 2 * kLineHeight + 4;
// The first slot 10 units under the block, then one every kSlotPitch.
constexpr float kFirstSlotTop = kCountersTop + kCountersHeight + 10;
// The 80 unit button plus a gap of 10 gives a step of 90.
constexpr float kSlotPitch = kStripButtonSize + 10;

// x is both anchor and pivot, so 0 sticks the column to the left edge and 1 to the right, growing
// inward. The zero height in sizeDelta means the full height between the anchors.
RectTransform* Strip(engine::Scene& s, const char* name, engine::Transform* canvas, float x) {
    engine::ui::Image* img = engine::ui::CreateImage(s, name, canvas, Vector2(0), kStripColor);
    RectTransform* rt = img->rectTransform();
    rt->anchorMin = Vector2(x, 0);
    rt->anchorMax = Vector2(x, 1);
    rt->pivot = Vector2(x, 0.5f);
    rt->anchoredPosition = Vector2(0);
    rt->sizeDelta = Vector2(kStripWidth, 0);
    return rt;
}

// One counter line of the block; `line` 0 is the upper one.
engine::ui::Text* CounterText(engine::Scene& s, const char* name, engine::Transform* block,
                              int line, Color c) {
    const Vector2 size(kStripWidth - 12, kLineHeight);
    engine::ui::Text* t = engine::ui::CreateText(s, name, block, size, "", 20, c);
    RectTransform* rt = t->rectTransform();
    rt->anchorMin = rt->anchorMax = rt->pivot = Vector2(0.5f, 1);
    rt->anchoredPosition = Vector2(0, -2 - kLineHeight * static_cast<float>(line));
    t->alignment = engine::TextAnchor::MiddleCenter;
    // Long numbers and longer words shrink rather than spill over the field.
    t->horizontalOverflow = engine::ui::HorizontalWrapMode::Wrap;
    t->resizeTextForBestFit = true;
    t->resizeTextMaxSize = 20;
    t->resizeTextMinSize = 12;
    return t;
}

engine::Transform* CountersBlock(engine::Scene& s, const char* name, RectTransform* strip) {
    engine::ui::Image* block = engine::ui::CreateImage(
        s, name, strip->transform(), Vector2(kStripWidth - 8, kCountersHeight), kCountersColor);
    block->sprite = panel_kit::RoundedSprite();
    block->type = engine::ui::Image::Type::Sliced;
    block->raycastTarget = false;
    RectTransform* rt = block->rectTransform();
    rt->anchorMin = rt->anchorMax = rt->pivot = Vector2(0.5f, 1);
    rt->anchoredPosition = Vector2(0, -kCountersTop);
    return block->transform();
}

}  // namespace

// Positions count down from the strip's top: slot 0 starts at 80, slot 5 at 80 + 5 * 90 = 530 and
// ends at 610. The slot isn't range checked, so keep it between 0 and kStripSlots - 1.
void PlaceInStripSlot(RectTransform* rt, int slot) {
    rt->anchorMin = rt->anchorMax = rt->pivot = Vector2(0.5f, 1);
    rt->anchoredPosition = Vector2(0, -kFirstSlotTop - kSlotPitch * static_cast<float>(slot));
    rt->sizeDelta = Vector2(kStripButtonSize);
}

void BuildLevelStrips(engine::Scene& s, LevelScene& out) {
    engine::Transform* canvas = out.canvas->transform();
    out.panelLeft = Strip(s, "PanelInterfaceLeft", canvas, 0);
    out.panelRight = Strip(s, "PanelInterfaceRight", canvas, 1);

    const Color white = Color::White();
    engine::Transform* left = CountersBlock(s, "CountersLeft", out.panelLeft);
    engine::Transform* right = CountersBlock(s, "CountersRight", out.panelRight);
    out.level =
        CounterText(s, "TextLevel", left, 0, white)->gameObject()->AddComponent<GameLevelView>();
    out.year =
        CounterText(s, "TextYear", left, 1, white)->gameObject()->AddComponent<GameTimeView>();
    out.money = CounterText(s, "TextMoney", right, 0, kMoneyColor)
                    ->gameObject()
                    ->AddComponent<GameMoneyView>();
    // Money and trains share one view class, and this flag tells it which of the two it shows.
    out.money->isMoney = true;
    out.trains =
        CounterText(s, "TextTrains", right, 1, white)->gameObject()->AddComponent<GameMoneyView>();
    out.trains->isMoney = false;
}

engine::ui::Button* AddLeftStripButton(engine::Scene& s, LevelScene& scene, LeftStripSlot slot,
                                       const char* name) {
    engine::ui::Button* b = engine::ui::CreateButton(
        s, name, scene.panelLeft->transform(), Vector2(kStripButtonSize), "", panel_kit::kPaper);
    auto* img = b->GetComponent<engine::ui::Image>();
    img->sprite = panel_kit::ButtonSprite();
    img->type = engine::ui::Image::Type::Sliced;
    // The enum's value is the slot number, so the order of LeftStripSlot is the order on screen.
    PlaceInStripSlot(b->GetComponent<RectTransform>(), static_cast<int>(slot));
    // No words on it: the label the control came with goes.
    b->transform()->Find("Text")->gameObject()->SetActive(false);
    // Filling a slot twice replaces this pointer but leaves the first button in the strip, under
    // the new one.
    scene.leftStripButtons[static_cast<size_t>(slot)] = b;
    return b;
}

// Finds the largest multiplier at which three things still fit: each strip beside the cells, the
// goal box above them, and the six slots within the screen's height. The smallest of these wins.
// Sizes are compared in screen pixels, with unit as the pixels per canvas unit.
float LevelUiSizeCap::Cap() const {
    engine::Camera* cam = camera.get();
    engine::ui::CanvasScaler* sc = scaler.get();
    const auto w = static_cast<float>(engine::Screen::width);
    const auto h = static_cast<float>(engine::Screen::height);
    // With no camera, scaler or screen size there is nothing to measure, so the answer is the
    // neutral 1.
    if (!cam || !sc || w <= 0 || h <= 0) return 1;
    const float unit = sc->ScreenScaleFor(w, h);
    // Written as a negation so that a NaN scale is refused too, along with zero and negative ones.
    if (!(unit > 0)) return 1;
    // The corners of the cells a city or a piece can use, with the half cell round them.
    constexpr float kHalf = 14.14f / 2;
    // Start from the opposite extremes, so that the first corner projected replaces them.
    float x0 = w, x1 = 0, y1 = 0;
    for (float x : {Drag2::GetXFromCeilNum(1) - kHalf, Drag2::GetXFromCeilNum(12) + kHalf}) {
        for (float z : {Drag2::GetZFromCeilNum(1) - kHalf, Drag2::GetZFromCeilNum(7) + kHalf}) {
            // The level camera is orthographic, so the field's outermost screen points are among
            // its four corners. Projecting them all keeps this right however the camera is turned.
            const engine::Vector3 p = cam->WorldToScreenPoint(engine::Vector3(x, 0, z));
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    }
    const float strip = kStripWidth * unit;
    // The narrower side margin decides. With unit 1 a strip takes 120 pixels, so a margin of 150
    // allows 150 / 120 = 1.25. A margin below the strip's width gives less than 1, which the final
    // max lifts back to 1.
    float cap = std::min(x0 / strip, (w - x1) / strip);
    // Height minus the negative offset is how far the box reaches down: 40 + 1 = 41 units as
    // built. That has to fit between the top cell edge and the screen's top.
    if (const engine::ui::RectTransform* g = goalBox.get())
        cap = std::min(cap, (h - y1) / ((g->sizeDelta.y - g->anchoredPosition.y) * unit));
    constexpr float kSlotsHeight =
        kFirstSlotTop + (kStripSlots - 1) * kSlotPitch + kStripButtonSize + 4;
    // The slots need 80 + 5 * 90 + 80 + 4 = 614 units. A canvas 720 units high allows 720 / 614,
    // about 1.17, and one of 628 only about 1.02.
    cap = std::min(cap, h / unit / kSlotsHeight);
    // Strictly clear of the cells, whatever the rounding of the layout.
    return std::max(1.0f, cap * 0.995f);
}

void LevelUiSizeCap::Start() {
    LateUpdate();
}

// Recalculates after the frame's updates, so a camera moved in them is taken into account. The
// scaler is written only when the value differs.
void LevelUiSizeCap::LateUpdate() {
    if (engine::ui::CanvasScaler* sc = scaler.get()) {
        const float cap = Cap();
        if (sc->maxUserScale != cap) sc->maxUserScale = cap;
    }
}

}  // namespace game
