/*
 * Lays out and slides in the row of city buttons, and turns a tap into a repair train. The level
 * itself decides whether the train can leave, and the panel closes only on its yes. A second
 * component polls each city's state every frame, so covers follow changes while the panel is open.
 */
#include "level/repair_asker.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "level/list_of_cities.h"
#include "level/startup.h"

namespace game {

void RepairAsker::Start() {
    SetEnabled(false);
}

void RepairAsker::ShowRepairPanel() {
    for (const auto& b : Buttons)
        if (b) b->gameObject()->SetActive(false);
    float a = 0;
    for (const auto& [colour, city] : ListOfCities::GetInstance()->listCities) {
        const int c = static_cast<int>(colour);
        if (c < 1 || c > static_cast<int>(Buttons.size())) continue;
        // The offset grows per city shown: three cities stand at 130, 260 and 390, and the panel
        // becomes 400 wide.
        a += kButtonPitch;
        if (engine::ui::RectTransform* b = Buttons[static_cast<size_t>(c - 1)].get()) {
            b->gameObject()->SetActive(true);
            b->anchoredPosition = engine::Vector2(a, kButtonY);
        }
    }
    engine::ui::RectTransform* panel = PanelRepair.get();
    if (panel) panel->sizeDelta = engine::Vector2(a + 10, kPanelHeight);
    if (BackgroundPanel) BackgroundPanel->SetActive(true);
    if (!panel) return;

    if (!bWithAnim) {
        panel->anchoredPosition = engine::Vector2(0);
        return;
    }
    // The slide starts exactly one panel width left of its resting place, at -400 for three
    // cities.
    panel->anchoredPosition = engine::Vector2(-a - 10, 0);
    // The tween outlives single openings, so its callbacks hold a weak reference and do nothing
    // once the panel is gone.
    if (!anim_show) {
        engine::Ref<engine::ui::RectTransform> rt(panel);
        anim_show = engine::Tween::To<float>([rt] { return rt ? rt->anchoredPosition.x : 0.0f; },
                                             [rt](const float& x) {
                                                 if (rt) rt->anchoredPosition.x = x;
                                             },
                                             0.0f, kSlideSeconds)
                        .SetEase(engine::Ease::OutBack)
                        .SetUpdate(true)
                        .SetAutoKill(false)
                        .SetTarget(panel->gameObject())
                        .Pause();
    }
    // The kept tween starts from where the panel stands now (its width may have grown).
    anim_show.ChangeEndValue(0.0f, true);
    anim_show.Restart();
    anim_show.Play();
}

void RepairAsker::HideRepairPanel() {
    if (BackgroundPanel) BackgroundPanel->SetActive(false);
}

void RepairAsker::CallRepair(int32_t color) {
    // The two zeros are no carriages and an ignored locomotive type: the repair colour alone picks
    // the prefab.
    game::startup* st = startup.get();
    if (!st || !st->AppendTrain(static_cast<ColorOfTrain>(color), ColorOfTrain::repair, 0, 0))
        return;
    HideRepairPanel();
}

void ButtonOneCityRepair::Update() {
    engine::ui::Image* image = btn.get();
    if (!image) return;
    const bool busy = ListOfCities::GetInstance()->CityIsBisy(clr);
    // raycastTarget doubles as the remembered state, so the cover is switched only when the city's
    // state changes.
    if (busy && image->raycastTarget) {
        if (PanelBisy) PanelBisy->SetActive(true);
        image->raycastTarget = false;
    } else if (!busy && !image->raycastTarget) {
        if (PanelBisy) PanelBisy->SetActive(false);
        image->raycastTarget = true;
    }
}

}  // namespace game
