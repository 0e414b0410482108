#pragma once
// The language choice of the settings screen: two switches in one toggle group. When the screen
// first becomes active, the switch of the current language is set; a switch turned on makes its
// language current, and every localized text on screen changes at once.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine::ui {
class Toggle;
}

namespace game {

class LangManager : public engine::Component {
  public:
    engine::Ref<engine::ui::Toggle> toggleRus;
    engine::Ref<engine::ui::Toggle> toggleUSA;

    void Start() override;
    // Bound to the switches; an unset switch (false) changes nothing.
    void LangRussia(bool bChecked);
    void LangUSA(bool bChecked);
};

}  // namespace game
