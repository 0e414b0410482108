#include "scenes/tutorial_panel.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "progress/localized_text_quarnel.h"

namespace game {

using engine::Color;
using engine::Vector2;

engine::GameObject* BuildTutorialPanel(engine::Scene& s, engine::Transform* canvas) {
    engine::ui::RectTransform* rt = engine::ui::CreateRect(s, "TutorialPanel", canvas, Vector2(0));
    rt->Stretch();
    engine::GameObject* panel = rt->gameObject();
    // Stretched over the screen; its texture is one pixel per screen pixel.
    auto* dim = panel->AddComponent<engine::ui::RawImage>();
    dim->color = Color(0, 0, 0, 0.8f);
    panel->AddComponent<engine::ui::Button>();

    engine::ui::Image* box = engine::ui::CreateImage(s, "PanelTutorialDialog", rt->transform(),
                                                     Vector2(580, 190), Color::Hex(0xFFF7E6));
    engine::ui::RectTransform* boxRt = box->rectTransform();
    boxRt->anchorMin = boxRt->anchorMax = Vector2(0.5f, 0);
    boxRt->pivot = Vector2(0.5f, 0);
    boxRt->anchoredPosition = Vector2(220, 24);  // right of the character
    box->raycastTarget = false;
    engine::ui::Text* text = engine::ui::CreateText(
        s, "TextTutorial", box->transform(), Vector2(540, 170), "", 26, Color::Hex(0x3A2A1A));
    text->rectTransform()->Stretch();
    text->rectTransform()->SetOffsetMin(Vector2(20, 12));
    text->rectTransform()->SetOffsetMax(Vector2(-20, -12));
    text->alignment = engine::TextAnchor::MiddleLeft;
    text->resizeTextForBestFit = true;
    text->resizeTextMaxSize = 26;
    text->resizeTextMinSize = 16;
    text->gameObject()->AddComponent<LocalizedTextQuarnel>();
    panel->SetActive(false);
    return panel;
}

}  // namespace game
