/*
 * Builds the rate prompt's object tree in code and registers the builder under kRatePanelPrefab;
 * the two buttons it creates call into the RatePanel on the tree's root.
 */
#include "prefabs/rate_panel_prefab.h"

#include "engine/core/game_object.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "flow/level_panels.h"
#include "flow/main_camera_script.h"
#include "prefabs/panel_kit.h"

namespace game {

namespace {

using engine::Ref;
using engine::Vector2;
using namespace panel_kit;

engine::GameObject* BuildRatePanel(engine::Scene& s) {
    constexpr float kWidth = 760;
    engine::ui::Image* root = Backdrop(s, kRatePanelPrefab, nullptr);
    auto* panel = root->gameObject()->AddComponent<RatePanel>();
    engine::ui::RectTransform* box = Box(s, root->transform(), Vector2(kWidth, 460));
    engine::Transform* p = box->transform();
    PhraseText(s, "TextTitle", p, "RateTitle", Vector2(kWidth - 60, 60), 24, 44, true);
    PhraseText(s, "TextRate", p, "RateText", Vector2(kWidth - 80, 110), 92, 26);

    // Subtracting 2 centres the row: the offsets run -168, -84, 0, 84, 168, and 68-wide stars at a
    // step of 84 leave gaps of 16. Another star count needs another middle index.
    for (int i = 0; i < 5; ++i) {
        engine::ui::Image* star = engine::ui::CreateImage(s, "Star", p, Vector2(68));
        star->sprite = StarSprite();
        star->raycastTarget = false;
        Anchor(star->rectTransform(), Vector2(0.5f, 1),
               Vector2(84.0f * static_cast<float>(i - 2), -216), Vector2(68));
    }

    // Offsets of -170 and 170 set the buttons 340 apart, so a width of 320 leaves a gap of 20;
    // wider buttons need larger offsets.
    const Vector2 size(320, 100);
    engine::ui::Button* now =
        PhraseButton(s, "ButtonRateNow", p, "RateNow", size, ButtonStyle::Primary);
    Anchor(now->GetComponent<engine::ui::RectTransform>(), Vector2(0.5f, 0), Vector2(-170, 36),
           size);
    engine::ui::Button* later =
        PhraseButton(s, "ButtonRateLater", p, "RateLater", size, ButtonStyle::Secondary);
    Anchor(later->GetComponent<engine::ui::RectTransform>(), Vector2(0.5f, 0), Vector2(170, 36),
           size);
    // The handler holds a Ref and tests it on each click, so an empty one makes the tap do
    // nothing.
    now->onClick.AddListener([r = Ref<RatePanel>(panel)] {
        if (r) r->OnRate();
    });
    later->onClick.AddListener([r = Ref<RatePanel>(panel)] {
        if (r) r->OnResume();
    });
    return root->gameObject();
}

}  // namespace

// Must run before the panel is created by name.
void RegisterRatePanelPrefab() {
    engine::Resources::RegisterPrefab(kRatePanelPrefab, BuildRatePanel);
}

}  // namespace game
