#pragma once
// One card of the detail shop (the template tagged "DetailView"): the detail's name and price,
// its buy button, and a cover shown when it cannot be bought. Offered (buyable or disabled),
// flying, or fitted.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "hangar/quest_train_info.h"

namespace engine::ui {
class Button;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class DetailManager;

class DetailScript : public engine::Component {
  public:
    static constexpr float kX = -5;
    engine::Ref<DetailManager> managerparent;
    engine::Ref<engine::ui::RectTransform> rt;
    QuestTrainInfo::TrainPart trainPart;
    engine::Ref<engine::ui::Button> buyButton;
    engine::Ref<engine::GameObject> disablePanel;
    engine::Ref<engine::ui::Text> textDetail;

    void InitEverything(DetailManager* inparent, float position,
                        const QuestTrainInfo::TrainPart& inpart, bool bRepaired);
    void UpdateText();
    void SetDisabled();
    void EnableBuyButton();
    void MoveToRepaired();
    void NeedToMoveUp(float inPos);
    void NeedToMoveDown();
    void MoveToCenter();

    bool disabled() const { return disabled_; }

  private:
    bool disabled_ = false;
};

}  // namespace game
