/*
 * Drives the look of one bonus button and builds the glow that marks a reward. ButtonBonus
 * switches its child objects on and off and swaps its background sprites; the first ShowSublight
 * instantiates the glow from the registered prefab, and later calls replay the same one.
 * SublightRotation prepares its tweens paused in Init, and ShowAndHide sets them going.
 * RegisterSublightPrefab has to run before the first glow is asked for.
 */
#include "flow/button_bonus.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/resources/resources.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "prefabs/panel_kit.h"

namespace game {

namespace {

void Show(const engine::Ref<engine::GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}

}  // namespace

// An empty string leaves the advert hint as it was, so a caller that empties the count has to
// settle the hint itself through SetEnabled or ClickToAddBonus.
void ButtonBonus::SetText(const std::string& s) {
    if (engine::ui::Text* t = text.get()) t->SetText(s);
    if (!s.empty()) Show(textForAddBonus, false);
}

// Hides the hint whichever way b goes, so a ClickToAddBonus(true) has to come after this call;
// made before it, the hint would vanish again.
void ButtonBonus::SetEnabled(bool b) {
    Show(textForAddBonus, false);
    Show(topPanel, !b);
    if (engine::ui::Button* button = thisAsButton.get()) button->interactable = b;
}

void ButtonBonus::ClickToAddBonus(bool b) {
    Show(textForAddBonus, b);
}

void ButtonBonus::MakeButtonPressed() {
    if (!imgTopBackground || !imgBottomBackground) return;
    imgTopBackground->overrideSprite = spritePressed;
    imgBottomBackground->overrideSprite = spritePressed;
}

void ButtonBonus::MakeButtonUnpressed() {
    if (!imgTopBackground || !imgBottomBackground) return;
    imgTopBackground->overrideSprite = nullptr;
    imgBottomBackground->overrideSprite = nullptr;
}

bool ButtonBonus::Pressed() const {
    // The override sprite is the only record of the pressed state: with no spritePressed set, this
    // stays false even after MakeButtonPressed.
    return imgTopBackground && imgTopBackground->overrideSprite != nullptr;
}

void ButtonBonus::ShowSublight() {
    if (!sublightRotation && sublightPlacement) {
        engine::GameObject* glow = scene()->Instantiate(
            engine::Resources::LoadPrefab(kSublightPrefab), sublightPlacement->transform());
        if (glow) {
            sublightRotation = glow->GetComponent<SublightRotation>();
            if (sublightRotation) sublightRotation->Init();
        }
    }
    if (SublightRotation* s = sublightRotation.get()) s->ShowAndHide();
}

struct SublightRotation::Tweens {
    engine::Tween slow_rt, fast_rt, show_and_hide;
};

void SublightRotation::Init() {
    SetEnabled(false);
    // A non-null tweens_ also tells ShowAndHide and Playing that Init has run. The object
    // references must be filled in by now, as the prefab builder does, since a missing one gets no
    // tween.
    tweens_ = std::make_shared<Tweens>();
    const engine::Vector3 turn(0, 0, 360);
    auto spin = [&](const engine::Ref<engine::GameObject>& t, float seconds) {
        if (!t) return engine::Tween();
        // A relative full turn ends at the angle it began from, so the endless restarts show no
        // jump.
        return engine::DOLocalRotate(t->transform(), turn, seconds,
                                     engine::RotateMode::FastBeyond360)
            .SetRelative()
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Restart)
            .Pause();
    };
    tweens_->slow_rt = spin(sublight_slow_rt, 7);
    tweens_->fast_rt = spin(sublight_fast_rt, 10);
    if (global_rt) {
        // The callback belongs to a tween that Tweens itself holds; a strong pointer here would
        // let the set keep itself alive.
        std::weak_ptr<Tweens> w = tweens_;
        // Two yoyo loops of 2 seconds take the scale from the prefab's 0 up to 1 and back, 4
        // seconds in all, and only then does the callback stop the rays. SetAutoKill(false) keeps
        // the finished tween for the next Restart.
        tweens_->show_and_hide = engine::DOScale(global_rt->transform(), 1.0f, 2)
                                     .SetLoops(2, engine::LoopType::Yoyo)
                                     .SetAutoKill(false)
                                     .OnComplete([w] {
                                         if (auto t = w.lock()) {
                                             t->slow_rt.Pause();
                                             t->fast_rt.Pause();
                                         }
                                     })
                                     .Pause();
    }
}

void SublightRotation::ShowAndHide() {
    if (!tweens_) Init();
    tweens_->slow_rt.Play();
    tweens_->fast_rt.Play();
    tweens_->show_and_hide.Restart();
    tweens_->show_and_hide.Play();
}

bool SublightRotation::Playing() const {
    return tweens_ && tweens_->show_and_hide.IsPlaying();
}

void RegisterSublightPrefab() {
    engine::Resources::RegisterPrefab(ButtonBonus::kSublightPrefab, [](engine::Scene& s) {
        using engine::Vector2;
        engine::ui::RectTransform* root =
            engine::ui::CreateRect(s, "Sublight", nullptr, Vector2(150));
        // Starts unseen: the swell grows it from nothing and takes it back.
        root->transform()->SetLocalScale(engine::Vector3(0));
        auto* glow = root->gameObject()->AddComponent<SublightRotation>();
        glow->global_rt = root->gameObject();
        const engine::Color gold[2] = {engine::Color(1, 0.85f, 0.3f, 0.75f),
                                       engine::Color(1, 0.95f, 0.6f, 0.6f)};
        for (int i = 0; i < 2; ++i) {
            const int rays = i == 0 ? 8 : 12;
            const engine::Color c = gold[i];
            auto sprite = panel_kit::PaintedSprite(128, 128, [rays, c](float x, float y) {
                const float dx = x - 64, dy = y - 64, r = std::sqrt(dx * dx + dy * dy);
                // Scaling the angle by rays / 2 makes |cos| peak once per ray: for 8 rays it is
                // |cos(4 * angle)|, with a peak every 45 degrees. The sixth power below narrows
                // each peak to a beam.
                const float a = std::atan2(dy, dx) * static_cast<float>(rays) / 2;
                const float ray = std::pow(std::abs(std::cos(a)), 6.0f);
                // Falls evenly from 1 at the centre to 0.5 at r = 31 and 0 at r = 62, just inside
                // the edge of the 128-pixel image, so no ray is cut off square.
                const float fade = r > 62 ? 0 : 1 - r / 62;
                return engine::Color(c.r, c.g, c.b, c.a * ray * fade);
            });
            engine::ui::Image* img = engine::ui::CreateImage(s, i == 0 ? "RaysSlow" : "RaysFast",
                                                             root->transform(), Vector2(0));
            img->sprite = sprite;
            img->raycastTarget = false;
            img->rectTransform()->Stretch();
            (i == 0 ? glow->sublight_slow_rt : glow->sublight_fast_rt) = img->gameObject();
        }
        return root->gameObject();
    });
}

}  // namespace game
