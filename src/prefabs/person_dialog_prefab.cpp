/*
 * Builds the speaking character's picture as a prefab, registers it, and stamps out copies that
 * start off-screen with the requested person's sprite.
 */
#include "prefabs/person_dialog_prefab.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/texture2d.h"
#include "engine/resources/resources.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace game {

namespace {

engine::GameObject* BuildPersonDialog(engine::Scene& s) {
    engine::ui::Image* img = engine::ui::CreateImage(
        s, "PersonDialog", nullptr, engine::Vector2(320, 420), engine::Color::White());
    // Only a picture: the panel under it takes the taps.
    img->raycastTarget = false;
    engine::ui::RectTransform* rt = img->rectTransform();
    rt->anchorMin = rt->anchorMax = engine::Vector2(1, 0);
    // The pivot is the bottom centre, so x places the picture's middle and a new size grows
    // upwards and equally to both sides. At x = 350 the 320-wide template starts 190 units beyond
    // the edge; a picture wider than 700 would still show.
    rt->pivot = engine::Vector2(0.5f, 0);
    rt->anchoredPosition = engine::Vector2(kPersonOffScreenX, 0);
    return img->gameObject();
}

}  // namespace

void RegisterPersonDialogPrefab() {
    engine::Resources::RegisterPrefab(kPersonDialogPrefab, BuildPersonDialog);
}

std::shared_ptr<engine::Sprite> PersonPicture(const std::string& person) {
    return engine::Resources::Load<engine::Sprite>("questImages/" + person);
}

engine::GameObject* CreatePerson(engine::Scene& s, engine::Transform* parent,
                                 const std::string& person) {
    // Registers on first need, so callers have no required order of calls.
    if (!engine::Resources::HasPrefab(kPersonDialogPrefab)) RegisterPersonDialogPrefab();
    engine::GameObject* go =
        s.Instantiate(engine::Resources::LoadPrefab(kPersonDialogPrefab), parent);
    if (auto* img = go->GetComponent<engine::ui::Image>()) {
        img->sprite = PersonPicture(person);
        // Has to follow the sprite assignment, as the size is taken from the sprite.
        img->SetNativeSize();
    }
    if (auto* rt = go->GetComponent<engine::ui::RectTransform>())
        rt->anchoredPosition = engine::Vector2(kPersonOffScreenX, 0);
    return go;
}

}  // namespace game
