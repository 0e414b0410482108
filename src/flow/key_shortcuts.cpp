/*
 * Maps key presses to taps on the interface. Every way of binding ends in BindTap, which appends
 * to one list; Update finds the keys pressed this frame, and Press walks the list until a tap
 * reports the object it hit. The order of binding is therefore the order of priority.
 */
#include "flow/key_shortcuts.h"

#include <algorithm>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"

namespace game {

namespace {

engine::GameObject* TapButton(engine::ui::Button* button) {
    engine::ui::EventSystem* events = engine::ui::EventSystem::current();
    if (!events || !button || !button->isActiveAndEnabled()) return nullptr;
    return events->TapIfReachable(button->gameObject()) ? button->gameObject() : nullptr;
}

}  // namespace

void KeyShortcuts::Bind(engine::KeyCode key, engine::ui::Button* button) {
    if (!button) return;
    BindTap(key, [b = engine::Ref<engine::ui::Button>(button)] { return TapButton(b.get()); });
}

void KeyShortcuts::BindNamed(engine::KeyCode key, std::string name) {
    BindTap(key, [this, name = std::move(name)]() -> engine::GameObject* {
        for (engine::ui::Button* b : gameObject()->GetComponentsInChildren<engine::ui::Button>())
            if (b->gameObject()->name == name)
                if (engine::GameObject* tapped = TapButton(b)) return tapped;
        return nullptr;
    });
}

void KeyShortcuts::BindTap(engine::KeyCode key, Tap tap) {
    if (tap) bindings_.push_back({key, std::move(tap)});
}

engine::GameObject* KeyShortcuts::Press(engine::KeyCode key) {
    if (scene()->Find("Canvas/TutorialPanel")) return nullptr;
    for (const Binding& b : bindings_) {
        if (b.key != key) continue;
        if (engine::GameObject* tapped = b.tap()) return tapped;
    }
    return nullptr;
}

void KeyShortcuts::Update() {
    // Keys in the order they were first bound, each at most once a frame.
    std::vector<engine::KeyCode> seen;
    for (const Binding& b : bindings_) {
        // A key with several bindings must be pressed only once: a second pass for Space could
        // resume the game in the very frame that paused it.
        if (std::find(seen.begin(), seen.end(), b.key) != seen.end()) continue;
        seen.push_back(b.key);
        // The key is consumed only when something was tapped, so a press that found no button is
        // left for other readers of the input.
        if (engine::Input::GetKeyDown(b.key) && Press(b.key)) engine::Input::ConsumeKey(b.key);
    }
}

engine::KeyCode StripSlotKey(int slot) {
    // Slot 0 gives Alpha1 and slot 5 gives Alpha6. This relies on the digit codes being
    // consecutive and on slot lying between 0 and 8.
    return static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Alpha0) + 1 + slot);
}

}  // namespace game
