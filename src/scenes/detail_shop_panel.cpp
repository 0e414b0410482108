/*
 * Builds the shop's widgets in code and hands them to the components that run it. BuildCard makes
 * one card and wires its DetailScript; BuildDetailShop makes the two lists and the money panel and
 * wires the DetailManager. The card is registered as a prefab under a key that BuildDetailShop
 * loads again, so RegisterDetailCardPrefab has to run first.
 */
#include "scenes/detail_shop_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "hangar/detail_manager.h"
#include "hangar/detail_script.h"
#include "prefabs/panel_kit.h"

namespace game {

namespace {

using engine::Color;
using engine::Vector2;
using engine::ui::Image;
using engine::ui::RectTransform;
using namespace panel_kit;

// Cards are 100 units tall, kCardStep apart; lists stand kListRight from the screen's right edge,
// their cards 5 units further in (so a flying card's (-42, -420) on the canvas is the top slot
// of the fitted list).
constexpr Vector2 kCard(330, 100);
constexpr float kListRight = -37;
// The offered list reaches from -20 down to -400, which leaves 15 units above the fitted list at
// -415; a height over 395 would make the two overlap.
constexpr float kOfferedTop = -20, kOfferedHeight = 380;
// Room for one card of 100 units under a top margin of 5; further fitted cards are reached by
// scrolling.
constexpr float kFittedTop = -415, kFittedHeight = 105;
constexpr float kListWidth = 340;

// With anchors and pivot all in the top right corner, anchoredPosition is the distance between the
// parent's corner and the rect's own, so negative values move it left and down.
void TopRight(RectTransform* rt) {
    rt->anchorMin = rt->anchorMax = rt->pivot = Vector2(1, 1);
}

engine::GameObject* BuildCard(engine::Scene& s) {
    Image* card = engine::ui::CreateImage(s, "DetailCard", nullptr, kCard, kPaper);
    card->sprite = RoundedSprite();
    card->type = Image::Type::Sliced;
    card->gameObject()->tag = DetailManager::kCardTag;
    TopRight(card->rectTransform());
    engine::ui::Text* text =
        engine::ui::CreateText(s, "TextDetail", card->transform(), Vector2(190, 84), "", 22, kInk);
    Anchor(text->rectTransform(), Vector2(0, 0.5f), Vector2(14, 0), Vector2(190, 84));
    text->alignment = engine::TextAnchor::MiddleLeft;
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 14;
    text->resizeTextMaxSize = 22;
    engine::ui::Button* buy = PhraseButton(s, "ButtonBuy", card->transform(), "HangarBuy",
                                           Vector2(112, 64), ButtonStyle::Primary);
    // Text, button and outer margins take 14 + 190 + 112 + 10 = 326 of the card's 330 units, so
    // neither can get wider unless the other gives way.
    Anchor(buy->GetComponent<RectTransform>(), Vector2(1, 0.5f), Vector2(-10, 0), Vector2(112, 64));
    // One line whatever the language: a longer label gets smaller instead of breaking.
    auto* label = buy->transform()->Find("Text")->gameObject()->GetComponent<engine::ui::Text>();
    label->horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
    label->resizeTextForBestFit = true;
    // The size the button was made with is the upper limit, so a short label is not blown up to
    // fill the button.
    label->resizeTextMaxSize = label->fontSize;
    label->resizeTextMinSize = 14;
    // Over everything of the card when it cannot be bought.
    Image* cover = engine::ui::CreateImage(s, "DisablePanel", card->transform(), kCard,
                                           Color(0.35f, 0.3f, 0.26f, 0.55f));
    // Created after the text and the button, because later siblings are drawn over earlier ones.
    cover->sprite = RoundedSprite();
    cover->type = Image::Type::Sliced;
    cover->rectTransform()->Stretch();
    // The script gets its parts by reference here, so the names of the card's children can change
    // without affecting these links.
    auto* script = card->gameObject()->AddComponent<DetailScript>();
    script->rt = card->rectTransform();
    script->buyButton = buy;
    script->disablePanel = cover->gameObject();
    script->textDetail = text;
    return card->gameObject();
}

// A vertical list: "<name>" (the scroll view) / "Viewport" (clipped) / "Content".
RectTransform* BuildList(engine::Scene& s, const char* name, engine::Transform* parent, float top,
                         float height) {
    RectTransform* root = engine::ui::CreateRect(s, name, parent, Vector2(kListWidth, height));
    TopRight(root);
    root->anchoredPosition = Vector2(kListRight, top);
    Image* viewport = engine::ui::CreateImage(s, "Viewport", root->transform(), Vector2(0),
                                              Color(1, 1, 1, 0.01f));
    viewport->rectTransform()->Stretch();
    // Clips to the viewport's own rectangle, which was created with zero size and fills the list
    // only through the Stretch above.
    viewport->gameObject()->AddComponent<engine::ui::RectMask2D>();
    RectTransform* content =
        engine::ui::CreateRect(s, "Content", viewport->transform(), Vector2(0, 0));
    content->anchorMin = Vector2(0, 1);
    content->anchorMax = Vector2(1, 1);
    // The pivot on the top edge keeps the first card in place: when the content gets taller, it
    // grows downwards.
    content->pivot = Vector2(1, 1);
    content->anchoredPosition = Vector2(0);
    // The anchors span the width, so x = 0 means exactly as wide as the viewport. They share one
    // height, so y is the real height, 0 while the list is empty.
    content->sizeDelta = Vector2(0, 0);
    auto* scroll = root->gameObject()->AddComponent<engine::ui::ScrollRect>();
    scroll->content = content;
    scroll->viewport = viewport->rectTransform();
    scroll->movementType = engine::ui::ScrollRect::MovementType::Clamped;
    return content;
}

}  // namespace

void RegisterDetailCardPrefab() {
    engine::Resources::RegisterPrefab(DetailManager::kCardPrefab, BuildCard);
}

DetailManager* BuildDetailShop(engine::Scene& s, engine::Transform* canvas) {
    RectTransform* panel = engine::ui::CreateRect(s, "RepairDetails", canvas, Vector2(0));
    panel->Stretch();
    DetailManager* dm = panel->gameObject()->AddComponent<DetailManager>();
    dm->cardTemplate = engine::Resources::LoadPrefab(DetailManager::kCardPrefab);
    // The manager receives the lists' "Content" rects, not the scroll views: whatever is put there
    // is clipped and scrolls.
    dm->contentPlaceUnrepaired =
        BuildList(s, "ScrollUnrepaired", panel->transform(), kOfferedTop, kOfferedHeight);
    dm->contentPlaceRepaired =
        BuildList(s, "ScrollRepaired", panel->transform(), kFittedTop, kFittedHeight);

    const Vector2 size(420, 210);
    Image* bottom = engine::ui::CreateImage(s, "BottomPanel", panel->transform(), size, kPaper);
    bottom->sprite = RoundedSprite();
    bottom->type = Image::Type::Sliced;
    // Neither the panel nor its text takes the pointer, so a press over them goes to what lies
    // behind.
    bottom->raycastTarget = false;
    // On the left, under the pause button, clear of the locomotive.
    Anchor(bottom->rectTransform(), Vector2(0, 1), Vector2(24, -130), size);
    engine::ui::Text* money =
        engine::ui::CreateText(s, "TextMoney", bottom->transform(), Vector2(0), "", 21, kInk);
    money->rectTransform()->Stretch();
    // The margins leave 420 - 36 = 384 by 210 - 24 = 186 units for the text.
    money->rectTransform()->SetOffsetMin(Vector2(18, 12));
    money->rectTransform()->SetOffsetMax(Vector2(-18, -12));
    money->alignment = engine::TextAnchor::MiddleLeft;
    money->supportRichText = true;
    money->raycastTarget = false;
    // Hidden on its own account: showing the whole shop does not bring the money panel up, it
    // needs its own SetActive(true).
    bottom->gameObject()->SetActive(false);
    dm->bottomPanel = bottom->gameObject();
    dm->textWithMoney = money;
    panel->gameObject()->SetActive(false);
    return dm;
}

}  // namespace game
