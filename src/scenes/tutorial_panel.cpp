#include "scenes/tutorial_panel.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "prefabs/panel_kit.h"
#include "progress/localized_text_quarnel.h"

namespace game {

using engine::Color;
using engine::Vector2;

namespace {

constexpr float kPadX = 22;
constexpr float kPadY = 14;
// Right of the left strip, on the bottom edge.
constexpr Vector2 kBoxAt(144, 24);

}  // namespace

engine::GameObject* BuildTutorialPanel(engine::Scene& s, engine::Transform* canvas) {
    engine::ui::RectTransform* rt = engine::ui::CreateRect(s, "TutorialPanel", canvas, Vector2(0));
    rt->Stretch();
    engine::GameObject* panel = rt->gameObject();
    auto* dim = panel->AddComponent<engine::ui::RawImage>();
    dim->color = Color(0, 0, 0, 0.8f);
    panel->AddComponent<engine::ui::Button>();

    // Line height is about 1.17 of the font size; the box holds kDialogMaxLines of them.
    const Vector2 size(kDialogTextWidth + 2 * kPadX, 4 * 31 + 2 * kPadY + 8);
    engine::ui::Image* box =
        engine::ui::CreateImage(s, "PanelTutorialDialog", rt->transform(), size, panel_kit::kPaper);
    box->sprite = panel_kit::RoundedSprite();
    box->type = engine::ui::Image::Type::Sliced;
    box->raycastTarget = false;
    engine::ui::RectTransform* boxRt = box->rectTransform();
    boxRt->anchorMin = boxRt->anchorMax = Vector2(0, 0);
    boxRt->pivot = Vector2(0, 0);
    boxRt->anchoredPosition = kBoxAt;
    engine::ui::Text* text = engine::ui::CreateText(s, "TextTutorial", box->transform(), size, "",
                                                    kDialogFontSize, panel_kit::kInk);
    text->rectTransform()->Stretch();
    text->rectTransform()->SetOffsetMin(Vector2(kPadX, kPadY));
    text->rectTransform()->SetOffsetMax(Vector2(-kPadX, -kPadY));
    text->alignment = engine::TextAnchor::MiddleLeft;
    text->raycastTarget = false;
    // Empty, so that a line without a text shows nothing rather than an older line.
    text->gameObject()->AddComponent<LocalizedTextQuarnel>();
    panel->SetActive(false);
    return panel;
}

}  // namespace game
