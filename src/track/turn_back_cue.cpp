#include "track/turn_back_cue.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"

namespace game {

void TurnBackCue::Pulse(engine::GameObject* g) {
    if (!g) return;
    auto* cue = g->GetComponent<TurnBackCue>();
    if (!cue) cue = g->AddComponent<TurnBackCue>();
    cue->Begin();
}

void TurnBackCue::Begin() {
    engine::Transform* t = transform();
    if (!baseKnown_) {
        base_ = t->localScale();
        baseKnown_ = true;
    }
    tween_.Kill();
    t->SetLocalScale(base_);
    // Out and back twice: four legs of a quarter of the time each.
    tween_ = engine::DOScale(t, base_ * kScale, kSeconds / 4)
                 .SetEase(engine::Ease::OutQuad)
                 .SetLoops(4, engine::LoopType::Yoyo);
}

}  // namespace game
