/*
 * Runs the hangar's two card lists, details still to fit and details already fitted, and carries a
 * purchase from the tap to the end of its repair. InitDetails comes first: it keeps the train the
 * other methods work from and fills the fitted list from saved progress. ShowNewDetail then adds
 * one unfitted card per call. OnClickDetail takes the payment, records the detail, moves the card
 * across and starts a timed chain, StartRepair and then FinishRepair. The chain finds its detail
 * through szDetailName, so purchases must not overlap.
 */
#include "hangar/detail_manager.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "hangar/camera_rotate_controller.h"
#include "hangar/detail_script.h"
#include "hangar/quest_manager.h"
#include "hangar/repair_animation.h"
#include "platform/analytics/analytics.h"
#include "progress/game_money.h"
#include "progress/sound_manager.h"

namespace game {

namespace {

constexpr const char* kNbsp = "\u00A0";

// Cards run downwards from the top: index 0 sits at -5 and each further one kCardStep lower.
float CardY(size_t index) {
    return -DetailManager::kCardStep * static_cast<float>(index) - 5;
}

// Skips references whose card is gone. f must not add to or remove from the list, since the loop
// runs over the vector itself.
template <class F>
void ForEachCard(std::vector<engine::Ref<DetailScript>>& list, F f) {
    for (auto& r : list)
        if (DetailScript* c = r.get()) f(c);
}

}  // namespace

// Prices are held in thousands, so 3 gives "$3,000" and -1500 gives "-$1,500,000". Widening to 64
// bits comes before the multiplication, as a price above 2,147,483 would overflow 32.
std::string DetailManager::FormatPrice(int32_t price) {
    const int64_t v = static_cast<int64_t>(price) * 1000;
    std::string digits = std::to_string(v < 0 ? -v : v);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<size_t>(i), ",");
    return std::string(v < 0 ? "-$" : "$") + digits;
}

// The balance is in thousands too, but its own digits are not grouped: 1234 gives "$1234 000",
// with a no-break space before the zeros.
std::string DetailManager::FormatBalance(int64_t money) {
    return "$" + std::to_string(money) + kNbsp + "000";
}

// Leaving exactly kKeptInHand is allowed. OnClickDetail applies the same rule when it disables
// cards, so the two must change together.
bool DetailManager::CanBuy(const QuestTrainInfo::TrainPart& part, int64_t money) {
    return part.IsFree() || money - part.Price - kKeptInHand >= 0;
}

std::string DetailManager::MoneyText(int64_t money) {
    const Localization& l = Localization::GetInstance();
    // Either branch opens a color tag that the shared tail closes. A balance at or below
    // kKeptInHand reads as $0 rather than a negative sum.
    std::string available = money > kKeptInHand
                                ? "<color=green>" + FormatBalance(money - kKeptInHand)
                                : std::string("<color=red>$0");
    return l.Get("MoneyAll") + " - " + FormatBalance(money) + "\n" + l.Get("MoneyAvailiable") +
           " - <size=40>" + available + "</color></size>\n" + l.Get("MoneyNotFullReason");
}

// Only makes the card; the caller adds it to a list. Null means there was no template, no parent
// or no DetailScript on the new object.
DetailScript* DetailManager::CreateCard(engine::Transform* parent, float position,
                                        const QuestTrainInfo::TrainPart& part, bool repaired) {
    if (!cardTemplate || !parent) return nullptr;
    engine::GameObject* g = scene()->Instantiate(cardTemplate, parent);
    DetailScript* card = g ? g->GetComponent<DetailScript>() : nullptr;
    if (card) card->InitEverything(this, position, part, repaired);
    return card;
}

void DetailManager::SetHeight(engine::ui::RectTransform* content, size_t cards) {
    if (content) content->sizeDelta.y = kCardStep * static_cast<float>(cards);
}

void DetailManager::InitDetails(const QuestTrainInfo::Train& intrain,
                                const QuestProgress& questProgress) {
    m_train = intrain;
    setUp_ = true;
    auto group = questProgress.currentProgress.find(QuestManager::s_szObjectName);
    // A group not yet started or already finished has no fitted cards to show, but the train is
    // kept all the same.
    if (group == questProgress.currentProgress.end() || group->second.isFinished) return;
    const std::vector<std::string>& fitted = group->second.listOfDetail;
    SetHeight(contentPlaceRepaired.get(), fitted.size());
    // Goes through the train's parts, so cards follow its order and not the order of purchase.
    // Positions count the cards made so far, which leaves no gaps for parts skipped.
    for (const auto& part : m_train.parts) {
        if (std::find(fitted.begin(), fitted.end(), part.Name) == fitted.end()) continue;
        engine::Transform* list =
            contentPlaceRepaired ? contentPlaceRepaired->transform() : nullptr;
        if (DetailScript* c = CreateCard(list, CardY(listDetailsRepaired.size()), part, true))
            listDetailsRepaired.push_back(c);
    }
    if (bottomPanel) bottomPanel->SetActive(false);
}

// The parts on the unfitted cards tell GetNextDetailPart what is already on show. False means no
// further part or no card could be made, and the list is then unchanged.
bool DetailManager::ShowNewDetail(bool bWithAnim) {
    std::vector<QuestTrainInfo::TrainPart> shown;
    ForEachCard(listDetailsUnrepaired, [&](DetailScript* c) { shown.push_back(c->trainPart); });
    const auto next = QuestTrainInfo::GetNextDetailPart(m_train, shown);
    if (!next) return false;
    engine::Transform* list =
        contentPlaceUnrepaired ? contentPlaceUnrepaired->transform() : nullptr;
    DetailScript* card = CreateCard(list, CardY(shown.size()), *next, false);
    if (!card) return false;
    // The money panel stays hidden while the cards are free and comes in with the first one that
    // has a price.
    if (!next->IsFree() && bottomPanel && !bottomPanel->activeSelf()) {
        SetTextMoney(true);
        if (bWithAnim) {
            bottomPanel->transform()->SetLocalScale(engine::Vector3(0.5f));
            engine::DOScale(bottomPanel->transform(), 1.0f, 1).SetUpdate(true);
        }
    }
    listDetailsUnrepaired.push_back(card);
    if (bWithAnim) {
        card->transform()->SetLocalScale(engine::Vector3(0.5f));
        engine::DOScale(card->transform(), 1.0f, 1).SetUpdate(true);
    }
    SetHeight(contentPlaceUnrepaired.get(), listDetailsUnrepaired.size());
    return true;
}

void DetailManager::SetTextMoney(bool bNeedShow) {
    if (bottomPanel) bottomPanel->SetActive(bNeedShow);
    if (bNeedShow && textWithMoney)
        textWithMoney->SetText(MoneyText(GameMoney::GetInstance().money));
}

// Expects a card whose purchase is already allowed; the balance is not compared with the price
// here. A free detail skips the payment but goes through all the later steps.
void DetailManager::OnClickDetail(DetailScript* detailSlot, float pos) {
    if (!detailSlot) return;
    const QuestTrainInfo::TrainPart part = detailSlot->trainPart;
    GameMoney& gm = GameMoney::GetInstance();
    if (!part.IsFree()) {
        SoundManager::PlayQuestBuy();
        gm.IncrementMoney(-part.Price, "detail bought");
        gm.IncrementGoalMoneyOnBuy(-part.Price);
        GameMoney::SaveFile();
        SetTextMoney(true);
    }
    Analytics::ItemAcquired(
        {"soft", "store", part.Price, part.Name, gm.money, m_train.Name, gm.GetLevelAsString()});
    szDetailName = part.Name;
    // Recorded before the animation, so the detail does not depend on the repair reaching its end.
    QuestTrainInfo::AppendDetailAndSerialize(QuestManager::s_szObjectName, part.Name);
    if (CameraRotateController* cam = rotateController.get()) cam->MoveToDefaultPosAndLock();

    // Taken off the list before the remaining cards are told to move up, so the bought card is not
    // moved with them. The card itself lives on in the other list.
    std::erase_if(listDetailsUnrepaired,
                  [&](const engine::Ref<DetailScript>& r) { return !r || r.get() == detailSlot; });
    SetHeight(contentPlaceUnrepaired.get(), listDetailsUnrepaired.size());
    // The extra one is the bought card, which joins the list further down.
    SetHeight(contentPlaceRepaired.get(), listDetailsRepaired.size() + 1);
    if (contentPlaceRepaired) {
        // The ScrollRect sits two levels above the content, past the viewport.
        engine::Transform* viewport = contentPlaceRepaired->transform()->parent();
        engine::Transform* view = viewport ? viewport->parent() : nullptr;
        if (auto* scroll =
                view ? view->gameObject()->GetComponent<engine::ui::ScrollRect>() : nullptr)
            scroll->SetVerticalNormalizedPosition(1);
    }
    detailSlot->MoveToRepaired();
    ForEachCard(listDetailsUnrepaired, [&](DetailScript* c) {
        c->NeedToMoveUp(pos);
        // gm.money is already the balance after payment, so cards the purchase has put out of
        // reach are disabled now.
        if (!c->trainPart.IsFree() && c->trainPart.Price > gm.money - kKeptInHand) c->SetDisabled();
    });
    ForEachCard(listDetailsRepaired, [](DetailScript* c) { c->NeedToMoveDown(); });
    // Added after the older cards have been told to move down, so that the new one does not move
    // with them.
    listDetailsRepaired.push_back(detailSlot);
    Invoke(
        "StartRepair", [this] { StartRepair(); }, kRepairDelay);
}

void DetailManager::StartRepair() {
    engine::GameObject* node = scene()->Find("Angar/" + m_train.Name + "/" + szDetailName);
    // Without a model or its repair, the repair still ends, so nothing stays locked.
    if (auto* repair = node ? node->GetComponent<RepairAnimation>() : nullptr) repair->Play();
    // The end comes from a timer of kRepairTime, not from the animation, so the two lengths have
    // to agree.
    Invoke(
        "FinishRepair", [this] { FinishRepair(); }, kRepairTime);
}

void DetailManager::FinishRepair() {
    if (CameraRotateController* cam = rotateController.get()) cam->UnlockMoveToDefaultPos();
    // A card disabled for lack of money stays so: buying it would leave less than kKeptInHand.
    ForEachCard(listDetailsUnrepaired, [](DetailScript* c) {
        if (!c->disabled()) c->EnableBuyButton();
    });
    if (engine::GameObject* qm = scene()->Find("QuestManager"))
        if (auto* m = qm->GetComponent<QuestManager>()) m->OnDetailRepair(szDetailName);
}

// Only the list lets go of the cards; nothing is destroyed here, but later translations no longer
// reach them.
void DetailManager::MoveRepairedToCenter() {
    ForEachCard(listDetailsRepaired, [](DetailScript* c) { c->MoveToCenter(); });
    listDetailsRepaired.clear();
}

void DetailManager::UpdateTranslation(const std::optional<std::string>&) {
    if (!setUp_) return;
    // SetTextMoney(true) also switches the panel on, so a hidden panel has to be passed over.
    if (bottomPanel && bottomPanel->activeSelf()) SetTextMoney(true);
    ForEachCard(listDetailsUnrepaired, [](DetailScript* c) { c->UpdateText(); });
    ForEachCard(listDetailsRepaired, [](DetailScript* c) { c->UpdateText(); });
}

}  // namespace game
