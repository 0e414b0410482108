#include "flow/key_shortcuts.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"

namespace game {

void KeyShortcuts::Bind(engine::KeyCode key, engine::ui::Button* button) {
    if (button) bindings_.push_back({key, button});
}

engine::ui::Button* KeyShortcuts::Press(engine::KeyCode key) {
    if (scene()->Find("Canvas/TutorialPanel")) return nullptr;
    engine::ui::EventSystem* events = engine::ui::EventSystem::current();
    if (!events) return nullptr;
    for (const Binding& b : bindings_) {
        if (b.key != key) continue;
        engine::ui::Button* button = b.button.get();
        if (button && button->isActiveAndEnabled() && events->TapIfReachable(button->gameObject()))
            return button;
    }
    return nullptr;
}

void KeyShortcuts::Update() {
    // Keys in the order they were first bound, each at most once a frame.
    std::vector<engine::KeyCode> seen;
    for (const Binding& b : bindings_) {
        if (std::find(seen.begin(), seen.end(), b.key) != seen.end()) continue;
        seen.push_back(b.key);
        if (engine::Input::GetKeyDown(b.key) && Press(b.key)) engine::Input::ConsumeKey(b.key);
    }
}

engine::KeyCode StripSlotKey(int slot) {
    return static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Alpha0) + 1 + slot);
}

}  // namespace game
