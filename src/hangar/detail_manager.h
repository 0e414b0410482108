#pragma once
// The hangar's detail shop on "Canvas/RepairDetails": the offered list on top (the next details
// of the locomotive being restored, each card with its price and buy button) and the fitted list
// "ScrollRepaired" below. A purchase takes the money (the player always keeps kKeptInHand),
// records the detail, flies its card into the fitted list, sends the camera home, plays the
// detail's repair on the model and then tells the hangar ("QuestManager"). Cards are kCardStep
// units apart; prices are shown in thousands.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "hangar/quest_progress.h"
#include "hangar/quest_train_info.h"
#include "platform/localization/localization.h"

namespace engine {
class GameObject;
namespace ui {
class RectTransform;
class ScrollRect;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class CameraRotateController;
class DetailScript;

class DetailManager : public LocalizedBehaviour {
  public:
    static constexpr float kCardStep = 105;
    static constexpr int32_t kKeptInHand = 150;
    // Game-time seconds from the tap to the repair on the model, and from there to its end.
    static constexpr float kRepairDelay = 1.8f;
    static constexpr float kRepairTime = 2.4f;
    static constexpr const char* kCardTag = "DetailView";
    static constexpr const char* kCardPrefab = "Hangar/DetailCard";
    static constexpr const char* kRepairedContent =
        "Canvas/RepairDetails/ScrollRepaired/Viewport/Content";

    engine::Prefab cardTemplate;
    engine::Ref<engine::ui::RectTransform> contentPlaceUnrepaired;
    engine::Ref<engine::ui::RectTransform> contentPlaceRepaired;
    std::vector<engine::Ref<DetailScript>> listDetailsUnrepaired;
    std::vector<engine::Ref<DetailScript>> listDetailsRepaired;
    QuestTrainInfo::Train m_train;
    engine::Ref<engine::ui::Text> textWithMoney;
    engine::Ref<engine::GameObject> bottomPanel;
    engine::Ref<CameraRotateController> rotateController;
    std::string szDetailName;

    virtual void InitDetails(const QuestTrainInfo::Train& intrain,
                             const QuestProgress& questProgress);
    // Adds the next detail's card; false when there is none to add.
    virtual bool ShowNewDetail(bool bWithAnim);
    void SetTextMoney(bool bNeedShow);
    void OnClickDetail(DetailScript* detailSlot, float pos);
    void StartRepair();
    void FinishRepair();
    // Flies the fitted cards to the centre (the medal ceremony).
    virtual void MoveRepairedToCenter();
    void UpdateTranslation(const std::optional<std::string>& translation) override;

    // "$" and the price in thousands with comma separators: 120 -> "$120,000".
    static std::string FormatPrice(int32_t price);
    // "$" and a balance in thousands: 151 -> "$151" NBSP "000".
    static std::string FormatBalance(int64_t money);
    // Whether buying part leaves kKeptInHand (free parts always).
    static bool CanBuy(const QuestTrainInfo::TrainPart& part, int64_t money);
    // The bottom panel's three lines for that money.
    static std::string MoneyText(int64_t money);

  private:
    DetailScript* CreateCard(engine::Transform* parent, float position,
                             const QuestTrainInfo::TrainPart& part, bool repaired);
    void SetHeight(engine::ui::RectTransform* content, size_t cards);
    bool setUp_ = false;
};

}  // namespace game
