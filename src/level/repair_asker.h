#pragma once
// Repair calls: the repair panel on the level's repair button "ButtonRepair". The button opens
// a row of city buttons ("PanelRepair/Mask/RepairPanelWithCities/Button1" .. "Button6", button c
// for the city of colour c) that slides in from the left strip over a backdrop
// ("Canvas/PanelRepair"). Tapping a city sends a repair train from it at once and closes the
// panel; a tap on the backdrop closes it without a call. The game goes on meanwhile.
//
// The row is laid out afresh from the city registry at every opening, so cities founded during
// the level appear: the i-th city (in colour order) has its button's anchored position at
// (130 i, -135), and the panel is 130 n + 10 by 160 for n cities. The slide takes 0.5 s of real
// time (it also moves behind a pause), with a slight overshoot.
//
// A busy city (ListOfCities::CityIsBisy) shows a dark cover "PanelBisy" on its button, which
// then takes no taps; the cover goes as soon as the city is free. A call for a busy city that
// slips through sends nothing and leaves the panel open, so that the player can choose another.

#include <array>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "track/color_of_train.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace game {

class startup;

class RepairAsker : public engine::Component {
  public:
    static constexpr float kButtonPitch = 130;
    static constexpr float kButtonY = -135;
    static constexpr float kPanelHeight = 160;
    static constexpr float kSlideSeconds = 0.5f;

    engine::Ref<engine::GameObject> BackgroundPanel;  // shown while the panel is open
    engine::Ref<engine::ui::RectTransform> PanelRepair;
    std::array<engine::Ref<engine::ui::RectTransform>, 6> Buttons;  // entry c - 1 calls city c
    engine::Ref<game::startup> startup;
    engine::Tween anim_show;  // the slide-in, made at the first opening and kept
    bool bWithAnim = true;

    // No per-frame work.
    void Start() override;

    // Lays the row out for the cities there are now and opens the panel.
    void ShowRepairPanel();
    void HideRepairPanel();
    // Sends a repair train from the city of colour color and closes the panel; nothing at all
    // when that city is busy or missing.
    void CallRepair(int32_t color);
};

// The busy cover of one city button of the repair panel.
class ButtonOneCityRepair : public engine::Component {
  public:
    engine::Ref<engine::GameObject> PanelBisy;  // the child "PanelBisy"
    engine::Ref<engine::ui::Image> btn;         // the button's image: takes taps while free
    ColorOfTrain clr = ColorOfTrain::unknown;

    // Shows the cover and stops taps while the city is busy, and the other way round.
    void Update() override;
};

}  // namespace game
