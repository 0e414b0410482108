#pragma once
// Keys that stand for buttons on a desktop: each new press of a bound key taps the first of its
// buttons that a finger could tap now, through the very handlers a finger's tap reaches
// (engine::ui::EventSystem::TapIfReachable). A button that is hidden, not interactable, or
// covered by a panel, a dialog or the pause menu is passed over for the key's next button; when
// none is left the key does nothing. While the tutorial panel "Canvas/TutorialPanel" is shown no
// key acts at all: the tutorial decides what may be pressed.
//
// The scene builders (scenes/scene_keys.h) bind: Space to the pause button and then the pause
// menu's resume button (so it pauses and resumes); the number keys 1 to 6 to the left strip's
// slots in the order of LeftStripSlot and then to the repair row's city buttons of colours 1 to 6
// (shown over the strip while the wrench asks which city sends the repair train); Return (the
// keypad's Enter too) to the main button of whichever panel is in front. Escape keeps its own
// handling.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/input/input.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
}

namespace game {

class KeyShortcuts : public engine::Component {
  public:
    // A tap made for a key: the object it tapped, or null when nothing could be tapped now.
    using Tap = std::function<engine::GameObject*()>;

    // Adds button as key's next choice (the order of the calls is the order they are tried).
    void Bind(engine::KeyCode key, engine::ui::Button* button);
    // Adds as key's next choice the shown buttons named `name` under this component's object,
    // looked up at each press: panels made only when they fall due (the rate prompt, the game
    // services' screens) are found too.
    void BindNamed(engine::KeyCode key, std::string name);
    // Adds a tap of its own as key's next choice, for a control that is no button (the removal
    // tool's sign in the world).
    void BindTap(engine::KeyCode key, Tap tap);
    // What a new press of key does: taps the first of its choices a finger could tap now and
    // returns the object tapped; null (nothing tapped) when there is none.
    engine::GameObject* Press(engine::KeyCode key);

    void Update() override;

  private:
    struct Binding {
        engine::KeyCode key;
        Tap tap;
    };
    std::vector<Binding> bindings_;
};

// The number key of a left strip slot: '1' for the first (top) slot.
engine::KeyCode StripSlotKey(int slot);

}  // namespace game
