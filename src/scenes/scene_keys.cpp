#include "scenes/scene_keys.h"

#include <string_view>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "flow/key_shortcuts.h"
#include "level/repair_asker.h"
#include "scenes/level_scene.h"

namespace game {

namespace {

using engine::KeyCode;
using engine::ui::Button;

// The first button named `name` under root, shown or not.
Button* FindButton(engine::GameObject* root, std::string_view name) {
    if (!root) return nullptr;
    for (Button* b : root->GetComponentsInChildren<Button>(true))
        if (b->gameObject()->name == name) return b;
    return nullptr;
}

void BindPause(KeyShortcuts* keys, Button* pause, engine::GameObject* pausePanel) {
    keys->Bind(KeyCode::Space, pause);
    keys->Bind(KeyCode::Space, FindButton(pausePanel, "ButtonResume"));
}

}  // namespace

KeyShortcuts* BindLevelKeys(const LevelScene& out) {
    engine::GameObject* canvas = out.canvas->gameObject();
    auto* keys = canvas->AddComponent<KeyShortcuts>();
    engine::GameObject* pausePanel = nullptr;
    for (engine::Transform* t : canvas->transform()->children())
        if (t->gameObject()->name == "PanelPause") pausePanel = t->gameObject();
    BindPause(keys, out.pauseButton, pausePanel);
    for (size_t i = 0; i < out.leftStripButtons.size(); ++i)
        keys->Bind(StripSlotKey(static_cast<int>(i)), out.leftStripButtons[i]);
    for (size_t i = 0; i < out.repairCityButtons.size(); ++i)
        if (out.repairCityButtons[i])
            keys->Bind(StripSlotKey(static_cast<int>(i)),
                       out.repairCityButtons[i]->GetComponent<Button>());
    return keys;
}

KeyShortcuts* BindHangarKeys(engine::GameObject* canvas, engine::GameObject* pausePanel) {
    auto* keys = canvas->AddComponent<KeyShortcuts>();
    BindPause(keys, FindButton(canvas, "ButtonPause"), pausePanel);
    return keys;
}

}  // namespace game
