#pragma once
// Keys that stand for buttons on a desktop: each new press of a bound key taps the first of its
// buttons that a finger could tap now, through the very handlers a finger's tap reaches
// (engine::ui::EventSystem::TapIfReachable). A button that is hidden, not interactable, or
// covered by a panel, a dialog or the pause menu is passed over for the key's next button; when
// none is left the key does nothing. While the tutorial panel "Canvas/TutorialPanel" is shown no
// key acts at all: the tutorial decides what may be pressed.
//
// The scene builders bind: Space to the pause button and then the pause menu's resume button
// (so it pauses and resumes), and the number keys 1 to 6 to the left strip's slots in the order
// of LeftStripSlot and then to the repair row's city buttons of colours 1 to 6 (shown over the
// strip while the wrench asks which city sends the repair train). Escape keeps its own handling.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/input/input.h"

namespace engine::ui {
class Button;
}

namespace game {

class KeyShortcuts : public engine::Component {
  public:
    // Adds button as key's next choice (the order of the calls is the order they are tried).
    void Bind(engine::KeyCode key, engine::ui::Button* button);
    // What a new press of key does: taps the first of its buttons a finger could tap now and
    // returns it; null (nothing tapped) when there is none.
    engine::ui::Button* Press(engine::KeyCode key);

    void Update() override;

  private:
    struct Binding {
        engine::KeyCode key;
        engine::Ref<engine::ui::Button> button;
    };
    std::vector<Binding> bindings_;
};

// The number key of a left strip slot: '1' for the first (top) slot.
engine::KeyCode StripSlotKey(int slot);

}  // namespace game
