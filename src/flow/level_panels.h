#pragma once
// The components of the level scene's panels. Each only lays out its own buttons when asked;
// none does anything per frame.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class MainCameraScript;

// The game-over panel: a restart button, and after a time-out the +7-years offers.
class GameOverPanel : public engine::Component {
  public:
    engine::Ref<engine::ui::RectTransform> buttonRestart;
    engine::Ref<engine::ui::RectTransform> buttonSeeAds;  // watch an advert for 7 more years
    engine::Ref<engine::GameObject> buttonSpendBonus;     // spend a stored 7-year extension
    engine::Ref<engine::ui::Text> textCountBonus;

    void Start() override;
    // Lays the panel out for a loss by time (byTime) or by money; does not show it.
    void ShowPanel(bool byTime);
};

// "Restart the level?", with the stored 7-year extensions as an alternative.
class RestartLevelConfirmPanel : public engine::Component {
  public:
    engine::Ref<engine::GameObject> buttonSpendBonus;
    engine::Ref<engine::ui::Text> textCountBonus;

    void Start() override;
    // Shows the panel.
    void ShowPanel();
};

// The rate prompt (the resource "PanelRate"), created under "Canvas" when it falls due.
class RatePanel : public engine::Component {
  public:
    engine::Ref<MainCameraScript> m_mainScript;

    void Start() override;
    void Init(MainCameraScript* main) { m_mainScript = main; }
    // "Later".
    void OnResume();
    // "Rate now": never asked again, and the store page opens.
    void OnRate();

  private:
    void Close();
};

}  // namespace game
