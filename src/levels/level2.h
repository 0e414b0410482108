#pragma once
// Level 2: two cities on the lower edge, joined by fixed track but for a few pieces; $20,000 to
// earn from a start of $100,000 before 2020. Locomotives are models 3 or 4; new cities come by
// the year. Neither the removal tool nor the speed-up is offered.
//
// On a fresh start a hint overlay (the scene's "Canvas/TutorialPanel") dims the screen 3 s in,
// pauses the game and lets a character explain the bonus buttons through round holes cut over
// them; each press on the panel shows the next hint, and the last one gives the game back.

#include "engine/core/object.h"
#include "level/i_train_type_getter.h"
#include "levels/campaign_level.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class LocalizedTextQuarnel;
class MainCameraScript;
class TutorialOverlay;

class Level2 : public CampaignLevel, public ITrainTypeGetter {
  public:
    engine::Ref<engine::GameObject> tutorialPanel;
    engine::Ref<LocalizedTextQuarnel> tutorialText;
    engine::Ref<engine::GameObject> imgHenry;
    engine::Ref<MainCameraScript> mainCamera;
    // The dimming texture, its hole stamp, the hole diameter (a tenth of the screen's width) and
    // the holes drawn (texture, stamp, diameter, drawedPoint) are the shared overlay's.
    engine::Ref<TutorialOverlay> overlay;
    int32_t curStep = 0;

    static constexpr float kFirstHintDelay = 3;
    static constexpr int32_t kHoleDrop = 34;  // the hole's centre lies this far below the button's

    Level2();
    int32_t getTrainType() override;
    // The hint of curStep, then the next one is due.
    void NextStep();

  protected:
    void OnFresh(startup& s) override;
    void GrowCities(startup& s) override;

  private:
    void SetUpHints();
    // The holes so far closed, and one over the button when it is in the scene.
    void HoleOnly(const char* buttonName);
    void Say(int32_t step);
};

}  // namespace game
