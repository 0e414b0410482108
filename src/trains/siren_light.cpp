/*
 * Shows two lamps alternately; the Flip in Start lights lampA at once instead of one period later.
 */
#include "trains/siren_light.h"

#include "engine/core/game_object.h"

namespace game {

void SirenLight::Start() {
    SetEnabled(false);
    Flip();
    InvokeRepeating(
        "Flip", [this] { Flip(); }, period, period);
}

void SirenLight::Flip() {
    aLit_ = !aLit_;
    if (lampA) lampA->SetActive(aLit_);
    if (lampB) lampB->SetActive(!aLit_);
}

}  // namespace game
