/*
 * Builds the guide's picture as a prefab, creates copies of it under a given parent and slides a
 * copy into its speaking position. Creation registers the builder on first use, so no earlier
 * set-up call is needed. A new copy stands at the start offset until the slide is asked for.
 */
#include "tutorials/tutorial_character.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/texture2d.h"
#include "engine/resources/resources.h"
#include "engine/tween/easing.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace game {

namespace {

engine::GameObject* BuildCharacter(engine::Scene& s) {
    engine::ui::Image* img = engine::ui::CreateImage(
        s, "prefabDialogTutorial", nullptr, engine::Vector2(380, 420), engine::Color::White());
    // The same key names both the sprite loaded here and the prefab registered below.
    img->sprite = engine::Resources::Load<engine::Sprite>(kTutorialCharacterPrefab);
    // Needs the sprite set first; its size replaces the 380 by 420 given above.
    img->SetNativeSize();
    // Only a picture: the overlay under it takes the taps.
    img->raycastTarget = false;
    engine::ui::RectTransform* rt = img->rectTransform();
    // X offsets run from the parent's right edge to the picture's bottom centre, so negative
    // values lie inside the parent.
    rt->anchorMin = rt->anchorMax = engine::Vector2(1, 0);
    rt->pivot = engine::Vector2(0.5f, 0);
    rt->anchoredPosition = engine::Vector2(kTutorialCharacterStartX, 0);
    return img->gameObject();
}

}  // namespace

void RegisterTutorialCharacterPrefab() {
    engine::Resources::RegisterPrefab(kTutorialCharacterPrefab, BuildCharacter);
}

engine::GameObject* CreateTutorialCharacter(engine::Scene& s, engine::Transform* parent) {
    if (!engine::Resources::HasPrefab(kTutorialCharacterPrefab)) RegisterTutorialCharacterPrefab();
    return s.Instantiate(engine::Resources::LoadPrefab(kTutorialCharacterPrefab), parent);
}

void SlideInTutorialCharacter(engine::GameObject* character) {
    if (!character) return;
    // Unscaled time keeps the one-second slide moving while the game is frozen.
    engine::DOAnchorPosX(character->GetComponent<engine::ui::RectTransform>(),
                         kTutorialCharacterSpeakingX, 1)
        .SetEase(engine::Ease::InOutBack)
        .SetUpdate(true);
}

}  // namespace game
