/*
 * Builds controls by layering helpers: CreateRect makes the object, CreateImage and CreateText add
 * a graphic to it, and the button, toggle and scroll view combine these and wire up the references
 * between their parts. Each control's own component sits on the top object of its tree, and its
 * parts are children of that object or of one another.
 */
#include "engine/ui/default_controls.h"

#include "engine/ui/canvas_scaler.h"
#include "engine/ui/mask.h"

namespace engine::ui {

Canvas* CreateCanvas(Scene& scene, std::string name, int sortingOrder) {
    GameObject* g = scene.CreateObject(std::move(name));
    RectTransform::Of(g);
    auto* canvas = g->AddComponent<Canvas>();
    // Can be set after the component is added, because Canvas::All() reads it afresh at each call.
    canvas->sortingOrder = sortingOrder;
    g->AddComponent<CanvasScaler>();
    return canvas;
}

RectTransform* CreateRect(Scene& scene, std::string name, Transform* parent, Vector2 size) {
    GameObject* g = scene.CreateObject(std::move(name), parent);
    RectTransform* rt = RectTransform::Of(g);
    rt->sizeDelta = size;
    return rt;
}

Image* CreateImage(Scene& scene, std::string name, Transform* parent, Vector2 size, Color color) {
    RectTransform* rt = CreateRect(scene, std::move(name), parent, size);
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->color = color;
    return img;
}

Text* CreateText(Scene& scene, std::string name, Transform* parent, Vector2 size,
                 std::string_view text, int fontSize, Color color) {
    RectTransform* rt = CreateRect(scene, std::move(name), parent, size);
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->SetText(text);
    t->fontSize = fontSize;
    t->color = color;
    t->raycastTarget = false;
    return t;
}

Button* CreateButton(Scene& scene, std::string name, Transform* parent, Vector2 size,
                     std::string_view label, Color color) {
    Image* img = CreateImage(scene, std::move(name), parent, size, color);
    auto* button = img->gameObject()->AddComponent<Button>();
    button->targetGraphic = img;
    // Takes 45% of the height, held between 10 and 32: a height of 50 gives 22, and 100 gives 45,
    // cut to 32.
    int fontSize = size.y > 0 ? static_cast<int>(std::clamp(size.y * 0.45f, 10.0f, 32.0f)) : 24;
    Text* t = CreateText(scene, "Text", img->transform(), {0, 0}, label, fontSize);
    // Replaces the zero size passed above, so the label follows the image when that is resized
    // later.
    t->rectTransform()->Stretch();
    t->alignment = TextAnchor::MiddleCenter;
    return button;
}

Toggle* CreateToggle(Scene& scene, std::string name, Transform* parent, Vector2 size,
                     std::string_view label) {
    RectTransform* root = CreateRect(scene, std::move(name), parent, size);
    auto* toggle = root->gameObject()->AddComponent<Toggle>();
    // The box is a square as tall as the control, or 36 when no height is given.
    float box = size.y > 0 ? size.y : 36;
    Image* bg = CreateImage(scene, "Background", root->transform(), {box, box});
    // Anchors and pivot all sit at the middle of the left edge, so the box stays there when the
    // root is resized.
    bg->rectTransform()->anchorMin = bg->rectTransform()->anchorMax = {0, 0.5f};
    bg->rectTransform()->pivot = {0, 0.5f};
    Image* check = CreateImage(scene, "Checkmark", bg->transform(), {box * 0.6f, box * 0.6f},
                               Color::Hex(0x2B59C3));
    // A box of 36 gives a font size of 21; large boxes stop at 28.
    Text* t = CreateText(scene, "Label", root->transform(), {0, 0}, label,
                         static_cast<int>(std::min(box * 0.6f, 28.0f)));
    t->rectTransform()->Stretch();
    // Moves the stretched label's left edge past the box with a gap of 10, to 46 for a box of 36.
    t->rectTransform()->SetOffsetMin({box + 10, 0});
    t->alignment = TextAnchor::MiddleLeft;
    t->raycastTarget = true;  // the label is part of what can be tapped
    toggle->targetGraphic = bg;
    toggle->graphic = check;
    return toggle;
}

ScrollRect* CreateScrollView(Scene& scene, std::string name, Transform* parent, Vector2 size,
                             float contentHeight, Color background) {
    Image* view = CreateImage(scene, std::move(name), parent, size, background);
    // The mask shares the object with the background image, so it clips the content but not the
    // background.
    view->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = CreateRect(scene, "Content", view->transform(), {0, contentHeight});
    // Anchored to both top corners, the content takes the viewport's width plus its sizeDelta.x,
    // here 0. Both anchors have y 1, so its height is contentHeight alone, and the pivot at the
    // top makes it grow downwards.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    scroll->content = content;
    scroll->viewport = view->rectTransform();
    return scroll;
}

}  // namespace engine::ui
