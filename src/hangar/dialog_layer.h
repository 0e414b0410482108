#pragma once
// The darkened layer behind the story's characters ("Canvas/DialogPersonsLayer"). Shown, it
// dims the hangar and takes the taps meant for what lies under it (the detail panel), so that
// nothing is bought while the characters speak; the dialog panel lies above it.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine::ui {
class Image;
}

namespace game {

class DialogLayer : public engine::Component {
  public:
    static constexpr float kAlpha = 122.0f / 255.0f;
    static constexpr float kSeconds = 1;

    engine::Ref<engine::ui::Image> imgBackDialog;

    void NeedToShow();
    void NeedToShowImediatly();
    void NeedToShowWithoutColor();
    void NeedToHide();
    void NeedToHideAndDisactivate();

  private:
    void Activate();
    void Hide(bool deactivate);
};

}  // namespace game
