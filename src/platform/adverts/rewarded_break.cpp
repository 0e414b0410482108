/*
 * Builds the break's overlay out of plain blocks and runs it to one of three ends. Open creates
 * the widgets, stores the callback and raises the shared count of open breaks; Update then counts
 * down each frame and moves the train. The countdown and the close button both end in Finish,
 * which reports the result, while a scene teardown ends in OnDestroy, which reports nothing.
 * Whichever end comes first sets over_, and the others then do nothing, so the count falls once
 * for each break.
 */
#include "platform/adverts/rewarded_break.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/rect_transform.h"
#include "platform/localization/localization.h"
#include "platform/localization/localized_text.h"
#include "prefabs/panel_kit.h"

namespace game {

namespace {

using engine::Color;
using engine::Vector2;
using engine::ui::Image;
using namespace panel_kit;

// The block ignores taps, so they reach the overlay's root, which swallows them.
Image* Block(engine::Scene& s, const char* name, engine::Transform* parent, Vector2 at, Vector2 pos,
             Vector2 size, Color c) {
    Image* img = engine::ui::CreateImage(s, name, parent, size, c);
    img->raycastTarget = false;
    Anchor(img->rectTransform(), at, pos, size);
    return img;
}

// A locomotive and two carriages of the game's own colours, drawn from blocks.
engine::ui::RectTransform* Train(engine::Scene& s, engine::Transform* parent) {
    engine::ui::RectTransform* root = engine::ui::CreateRect(s, "BreakTrain", parent, Vector2(0));
    Anchor(root, Vector2(0.5f, 0.5f), Vector2(0, -70), Vector2(360, 90));
    engine::Transform* t = root->transform();
    const Vector2 bl(0, 0);
    Block(s, "Loco", t, bl, Vector2(250, 20), Vector2(110, 56), Color::Hex(0xB3152B));
    Block(s, "Cab", t, bl, Vector2(250, 76), Vector2(46, 30), Color::Hex(0x8E1022));
    Block(s, "Chimney", t, bl, Vector2(330, 76), Vector2(16, 22), Color::Hex(0x3A2A1A));
    Block(s, "Carriage1", t, bl, Vector2(128, 20), Vector2(112, 50), Color::Hex(0x1B9E77));
    Block(s, "Carriage2", t, bl, Vector2(6, 20), Vector2(112, 50), Color::Hex(0xF28C28));
    for (int i = 0; i < 6; ++i) {
        // The x positions run 18, 76, 134, 192, 250 and 308, which puts two wheels under each
        // carriage and two under the locomotive.
        Image* wheel = Block(s, "Wheel", t, bl, Vector2(18.0f + 58.0f * static_cast<float>(i), 0),
                             Vector2(28), Color::Hex(0x3A2A1A));
        wheel->sprite = DiscSprite();
    }
    return root;
}

}  // namespace

bool RewardedBreak::Open(std::function<void(bool)> done) {
    engine::Scene* s = engine::Scene::Active();
    engine::GameObject* canvas = s ? s->Find("Canvas") : nullptr;
    // Nothing has been built or counted yet, so the caller can simply report for itself: provider
    // A answers Failed, provider B sends only its closed event.
    if (!canvas) return false;
    Image* root = engine::ui::CreateImage(*s, "RewardedBreak", canvas->transform(), Vector2(0),
                                          Color::Hex(0x16202C));
    root->rectTransform()->Stretch();
    root->raycastTarget = true;  // every tap stops here
    root->transform()->SetAsLastSibling();
    engine::Transform* p = root->transform();

    Block(*s, "Sky", p, Vector2(0.5f), Vector2(0, 60), Vector2(900, 360), Color::Hex(0xA9CBE6));
    Block(*s, "Hills", p, Vector2(0.5f), Vector2(0, -60), Vector2(900, 120), Color::Hex(0x7FB069));
    Block(*s, "Rails", p, Vector2(0.5f), Vector2(0, -118), Vector2(900, 8), Color::Hex(0x5A4A3A));
    auto* self = root->gameObject()->AddComponent<RewardedBreak>();
    self->train = Train(*s, p);
    PhraseText(*s, "TextBreakTitle", p, "AdvertBreakTitle", Vector2(900, 60), 40, 40, true)->color =
        Color::White();
    engine::ui::Text* count = engine::ui::CreateText(*s, "TextBreakCountdown", p, Vector2(900, 50),
                                                     "", 30, Color::White());
    Anchor(count->rectTransform(), Vector2(0.5f, 0), Vector2(0, 60), Vector2(900, 50));
    count->alignment = engine::TextAnchor::MiddleCenter;
    self->countdown = count;

    engine::ui::Button* close =
        engine::ui::CreateButton(*s, "ButtonCloseBreak", p, Vector2(64), "X", kPaper);
    close->GetComponent<Image>()->sprite = DiscSprite();
    Anchor(close->GetComponent<engine::ui::RectTransform>(), Vector2(1, 1), Vector2(-24, -24),
           Vector2(64));
    // The listener holds a Ref and tests it at the click, so it doesn't depend on the component
    // still being there.
    close->onClick.AddListener([r = engine::Ref<RewardedBreak>(self)] {
        if (RewardedBreak* b = r.get()) b->Close();
    });

    self->done_ = std::move(done);
    ++open_;
    // Fills in the countdown text, created empty, and places the train before the first frame is
    // drawn. It comes after done_ and open_ are set because this step can already finish the
    // break: a frame time of 5 s or more uses up the whole countdown, and Finish needs both.
    self->Update();
    return true;
}

void RewardedBreak::Update() {
    if (over_) return;
    left_ -= engine::Time::unscaledDeltaTime;
    if (engine::ui::Text* t = countdown.get()) {
        // Rounded up, so the full 5 stays up during the first second and 0 appears only at the
        // end. With 2.5 s left the text says 3, and the train, at k = 0.5, stands at x = 0,
        // halfway between -270 and 270.
        const int secs = static_cast<int>(std::ceil(std::max(left_, 0.0)));
        t->SetText(Localization::Format(Localization::GetInstance().Get("AdvertBreakCountdown"),
                                        {std::to_string(secs)}));
    }
    if (engine::ui::RectTransform* rt = train.get()) {
        const float k = static_cast<float>(1 - left_ / kSeconds);
        // Across the landscape, from one end to the other.
        rt->anchoredPosition.x = -270 + 540 * k;
    }
    if (left_ <= 0) Finish(true);
}

void RewardedBreak::Close() {
    Finish(false);
}

// The order matters. over_ is set first, so the OnDestroy that follows from Destroy neither lowers
// the count again nor clears the callback. The count falls before done runs, so the callback
// already sees Showing() as false. The callback is moved to a local, which keeps it alive for its
// own call.
void RewardedBreak::Finish(bool watched) {
    if (over_) return;
    over_ = true;
    --open_;
    scene()->Destroy(gameObject());
    if (auto done = std::move(done_)) done(watched);
}

void RewardedBreak::OnDestroy() {
    // Torn down with its scene: nothing was earned and nobody is left to tell.
    if (over_) return;
    over_ = true;
    // Showing() would otherwise stay true after the scene is gone, and provider A would never be
    // ready again.
    --open_;
    done_ = nullptr;
}

}  // namespace game
