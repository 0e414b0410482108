#include "scenes/scene_keys.h"

#include <string_view>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "flow/key_shortcuts.h"
#include "level/repair_asker.h"
#include "scenes/level_scene.h"
#include "track/rail_destroyer.h"

namespace game {

namespace {

using engine::KeyCode;
using engine::ui::Button;

// Return's buttons, by name: at most one panel's are in front at a time, so the order only
// matters within a panel (the first shown choice before the next).
constexpr const char* kLevelReturn[] = {
    "ButtonResume",     "ButtonCloseSettings",   "ButtonRestartYes",
    "ButtonNextLevel",  "ButtonRestartGameover", "ButtonWatchAgain",
    "ButtonSkipCancel", "ButtonRateNow",         "ButtonClose"};
// The start-level button stands over the dialog panel, which still takes taps once the story is
// told; during the medal ceremony it does not respond, and the dialog panel's tap ends it.
constexpr const char* kHangarReturn[] = {
    "ButtonResume",    "ButtonCloseSettings", "ButtonClose", "ButtonStartGame",
    "BuyDetailButton", "StartLevelButton",    "PanelDialog"};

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
    for (const char* name : kLevelReturn)
        keys->BindNamed(KeyCode::Return, name);
    // The sign stands in the world, under every panel.
    if (out.destroyer)
        keys->BindTap(KeyCode::Return, [d = engine::Ref<RailDestroyer>(out.destroyer)] {
            RailDestroyer* r = d.get();
            return r ? r->TapSignButton("OK") : nullptr;
        });
    return keys;
}

KeyShortcuts* BindHangarKeys(engine::GameObject* canvas, engine::GameObject* pausePanel) {
    auto* keys = canvas->AddComponent<KeyShortcuts>();
    BindPause(keys, FindButton(canvas, "ButtonPause"), pausePanel);
    for (const char* name : kHangarReturn)
        keys->BindNamed(KeyCode::Return, name);
    return keys;
}

}  // namespace game
