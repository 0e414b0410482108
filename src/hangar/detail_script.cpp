/*
 * Runs one card of the detail shop from its creation to its last flight. InitEverything fills the
 * card and settles whether it is fitted, out of reach or for sale; a tap on one for sale goes to
 * DetailManager::OnClickDetail with the card's present height in the list. The moving methods
 * start tweens and return before the card has arrived. No money is taken here and the manager's
 * lists are not touched.
 */
#include "hangar/detail_script.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "hangar/detail_manager.h"
#include "platform/localization/localized_text.h"
#include "progress/game_money.h"

namespace game {

using engine::Vector2;

// Meant for one call per card: a second would add a second listener, and disabled_ is never set
// back to false. Whether the part can be bought is judged by the money at this moment: with 200 in
// hand a price of 120 would leave 80, under the 150 kept, so the card is disabled.
void DetailScript::InitEverything(DetailManager* inparent, float position,
                                  const QuestTrainInfo::TrainPart& inpart, bool bRepaired) {
    managerparent = inparent;
    trainPart = inpart;
    if (engine::ui::RectTransform* r = rt.get()) r->anchoredPosition = Vector2(kX, position);
    UpdateText();
    engine::ui::Button* buy = buyButton.get();
    if (buy && trainPart.IsFree()) {
        if (engine::Transform* label = buy->transform()->Find("Text"))
            if (auto* l = label->gameObject()->GetComponent<LocalizedText>())
                l->SetPhrase("BuyForFree");
    }
    if (bRepaired) {
        if (buy) buy->gameObject()->SetActive(false);
    } else if (!DetailManager::CanBuy(trainPart, GameMoney::GetInstance().money)) {
        SetDisabled();
    } else if (buy) {
        // The card may be gone when the tap comes, so the Ref is checked first. The height is read
        // at the tap, because the card may have moved up since it was made.
        buy->onClick.AddListener([self = engine::Ref<DetailScript>(this)] {
            DetailScript* s = self.get();
            DetailManager* m = s ? s->managerparent.get() : nullptr;
            if (m && s->rt) m->OnClickDetail(s, s->rt->anchoredPosition.y);
        });
    }
    if (!disabled_ && disablePanel) disablePanel->SetActive(false);
}

void DetailScript::UpdateText() {
    engine::ui::Text* t = textDetail.get();
    if (!t) return;
    std::string text = Localization::GetInstance().Get(trainPart.Name);
    if (!trainPart.IsFree()) text += " - " + DetailManager::FormatPrice(trainPart.Price);
    t->SetText(text);
}

// Besides locking the button, this stops its graphics from catching taps, those of inactive
// children included.
void DetailScript::SetDisabled() {
    disabled_ = true;
    if (disablePanel) disablePanel->SetActive(true);
    engine::ui::Button* buy = buyButton.get();
    if (!buy) return;
    buy->interactable = false;
    for (auto* g : buy->gameObject()->GetComponentsInChildren<engine::ui::Graphic>(true))
        g->raycastTarget = false;
}

// Ends the lock set by NeedToMoveUp. The cover and the raycast flags set by SetDisabled stay as
// they are.
void DetailScript::EnableBuyButton() {
    if (engine::ui::Button* buy = buyButton.get()) buy->interactable = true;
}

void DetailScript::MoveToRepaired() {
    engine::ui::RectTransform* r = rt.get();
    if (!r) return;
    if (engine::GameObject* canvas = scene()->Find("Canvas"))
        r->transform()->SetParent(canvas->transform(), true);
    // Over every other card while it flies.
    r->transform()->SetAsLastSibling();
    if (buyButton) buyButton->gameObject()->SetActive(false);
    if (disablePanel) disablePanel->SetActive(false);
    // The target is in the canvas's coordinates. On landing the card is reparented where it is,
    // then put at its place in the list's own coordinates.
    engine::DOAnchorPos(r, Vector2(-42, -420), 1)
        .SetUpdate(true)
        .OnComplete([self = engine::Ref<DetailScript>(this)] {
            DetailScript* s = self.get();
            if (!s || !s->rt) return;
            if (engine::GameObject* list = s->scene()->Find(DetailManager::kRepairedContent)) {
                s->rt->transform()->SetParent(list->transform(), true);
                // The top of the fitted list; the others have moved down to make room.
                s->rt->anchoredPosition = Vector2(kX, -5);
            }
        });
}

void DetailScript::NeedToMoveUp(float inPos) {
    // Locked even on a card that stays where it is, so that it cannot be bought before
    // EnableBuyButton.
    if (engine::ui::Button* buy = buyButton.get()) buy->interactable = false;
    engine::ui::RectTransform* r = rt.get();
    if (!r) return;
    const float y = r->anchoredPosition.y;
    // Lower cards have a smaller y, and only they close the gap. With cards at -5, -110 and -215
    // and inPos -110, the last goes to -110 and the first stays.
    if (y < inPos)
        engine::DOAnchorPos(r, Vector2(kX, y + DetailManager::kCardStep),
                            engine::Random::Range(0.4f, 0.8f))
            .SetUpdate(true);
}

// The goal is counted from the present position, so the card should be at rest: from -5 it goes to
// -110.
void DetailScript::NeedToMoveDown() {
    engine::ui::RectTransform* r = rt.get();
    if (!r) return;
    engine::DOAnchorPos(r, Vector2(kX, r->anchoredPosition.y - DetailManager::kCardStep),
                        engine::Random::Range(0.4f, 0.8f))
        .SetUpdate(true);
}

void DetailScript::MoveToCenter() {
    engine::ui::RectTransform* r = rt.get();
    if (!r) return;
    // With anchors and pivot in the middle, position 0 is the parent's centre, where the tween
    // ends. Row 0 starts at 415 and row 1 at 310.
    r->anchorMin = r->anchorMax = r->pivot = Vector2(0.5f);
    const int32_t row = engine::Random::Range(0, 2);
    r->anchoredPosition = Vector2(0, 415 - DetailManager::kCardStep * static_cast<float>(row));
    if (engine::GameObject* place = scene()->Find("Canvas/MedalPlacement"))
        r->transform()->SetParent(place->transform(), true);
    engine::GameObject* card = gameObject();
    engine::DOAnchorPos(r, Vector2(0), engine::Random::Range(0.5f, 2.0f))
        .SetEase(engine::Ease::InCirc)
        .SetUpdate(true)
        .OnComplete([card = engine::Ref<engine::GameObject>(card), s = scene()] {
            if (card) s->Destroy(card.get(), 0.1f);
        });
}

}  // namespace game
