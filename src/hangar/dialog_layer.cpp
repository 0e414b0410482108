/*
 * Dims the hangar behind the dialog and switches the catching of taps together with it: every way
 * of showing the layer goes through Activate, both ways of hiding it through Hide.
 */
#include "hangar/dialog_layer.h"

#include "engine/core/game_object.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/image.h"

namespace game {

void DialogLayer::Activate() {
    gameObject()->SetActive(true);
    if (engine::ui::Image* img = imgBackDialog.get()) img->raycastTarget = true;
}

void DialogLayer::NeedToShow() {
    Activate();
    engine::DOColor(imgBackDialog.get(), engine::Color(0, 0, 0, kAlpha), kSeconds);
}

void DialogLayer::NeedToShowImediatly() {
    Activate();
    if (engine::ui::Image* img = imgBackDialog.get()) img->color = engine::Color(0, 0, 0, kAlpha);
}

void DialogLayer::NeedToShowWithoutColor() {
    Activate();
}

// Taps stay blocked until the fade has ended, as the flag is cleared only in done. The Refs are
// checked there because image or layer may be gone by then.
void DialogLayer::Hide(bool deactivate) {
    engine::Ref<engine::ui::Image> img = imgBackDialog;
    engine::Ref<engine::GameObject> self(gameObject());
    auto done = [img, self, deactivate] {
        if (engine::ui::Image* i = img.get()) i->raycastTarget = false;
        if (deactivate)
            if (engine::GameObject* g = self.get()) g->SetActive(false);
    };
    // Without an image there is no fade to wait for, so the layer is switched off at once.
    if (!img) {
        done();
        return;
    }
    engine::DOColor(img.get(), engine::Color(0, 0, 0, 0), kSeconds).OnComplete(done);
}

void DialogLayer::NeedToHide() {
    Hide(false);
}

void DialogLayer::NeedToHideAndDisactivate() {
    Hide(true);
}

}  // namespace game
