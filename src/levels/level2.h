#pragma once
// Level 2: two cities on the lower edge, joined by fixed track but for a few pieces; $20,000 to
// earn from a start of $100,000 before 2020. Locomotives are models 3 or 4; new cities come by
// the year. Neither the removal tool nor the speed-up is offered.
//
// On a fresh start a hint overlay (the scene's "Canvas/TutorialPanel") dims the screen 3 s in,
// pauses the game and lets a character explain the bonus buttons through round holes cut over
// them; each press on the panel shows the next hint, and the last one gives the game back.

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "level/i_train_type_getter.h"
#include "levels/campaign_level.h"

namespace engine {
class GameObject;
class Texture2D;
}  // namespace engine

namespace game {

class LocalizedTextQuarnel;
class MainCameraScript;

class Level2 : public CampaignLevel, public ITrainTypeGetter {
  public:
    engine::Ref<engine::GameObject> tutorialPanel;
    engine::Ref<LocalizedTextQuarnel> tutorialText;
    engine::Ref<engine::GameObject> imgHenry;
    engine::Ref<MainCameraScript> mainCamera;
    std::vector<engine::Color> colors;       // a hole: clear inside the circle, dimmed outside
    std::vector<engine::Color> colorsClear;  // the same block all dimmed
    std::shared_ptr<engine::Texture2D> texture;
    int32_t diameter = 0;  // of a hole, in pixels: a tenth of the screen's width
    int32_t curStep = 0;
    std::vector<engine::Vector3> drawedPoint;  // lower left corners of the holes drawn

    static constexpr float kFirstHintDelay = 3;
    static constexpr int32_t kHoleDrop = 34;  // the hole's centre lies this far below the button's
    static const engine::Color kDim;

    Level2();
    int32_t getTrainType() override;
    // The hint of curStep, then the next one is due.
    void NextStep();

  protected:
    void OnFresh(startup& s) override;
    void GrowCities(startup& s) override;

  private:
    void SetUpHints();
    void DrawHole(const char* buttonName);
    void ClearHoles();
    void WriteBlock(int x, int y, const std::vector<engine::Color>& block);
    void Say(int32_t step);
};

}  // namespace game
