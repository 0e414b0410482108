/*
 * Plays a detail's repair as tweens on its child nodes, taking the "Add" path if that child exists
 * and the "bad" to "good" change otherwise, with playing_ set until the last look is in place.
 */
#include "hangar/repair_animation.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"

namespace game {

using engine::Vector3;

void RepairAnimation::Play() {
    engine::Transform* self = transform();
    engine::Ref<RepairAnimation> me(this);
    auto done = [me] {
        if (RepairAnimation* r = me.get()) r->playing_ = false;
    };
    playing_ = true;
    if (engine::Transform* add = self->Find("Add")) {
        const Vector3 place = add->localPosition();
        add->gameObject()->SetActive(true);
        add->SetLocalPosition(place + Vector3(0, kDrop, 0));
        engine::DOLocalMove(add, place, kDuration).SetEase(engine::Ease::OutQuad).OnComplete(done);
        return;
    }
    engine::Transform* bad = self->Find("bad");
    engine::Transform* good = self->Find("good");
    const float half = kDuration / 2;
    if (bad && bad->gameObject()->activeSelf()) {
        engine::Ref<engine::GameObject> rusty(bad->gameObject());
        engine::DOScale(bad, 0.0f, half).SetEase(engine::Ease::InQuad).OnComplete([rusty] {
            if (engine::GameObject* g = rusty.get()) {
                g->SetActive(false);
                // Full size is put back once the node is hidden, so it is not left at scale 0.
                g->transform()->SetLocalScale(Vector3(1));
            }
        });
    }
    if (!good) {
        playing_ = false;
        return;
    }
    good->gameObject()->SetActive(true);
    good->SetLocalScale(Vector3(0.01f));
    // With half at 1 second, growth starts at 0.6 and ends at 1.6, overlapping the rusty look's
    // shrinking from 0 to 1.
    engine::DOScale(good, 1.0f, half)
        .SetDelay(half * 0.6f)
        .SetEase(engine::Ease::OutBack)
        .OnComplete(done);
}

}  // namespace game
