#pragma once
// Ready-made UI objects for scene builders: each call makes the object tree of a usual control
// under parent (a Transform with a RectTransform), with sizes in reference units. Anchors and
// positions are left centred; set them on the returned component's RectTransform.

#include <string>
#include <string_view>

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine::ui {

// A root canvas scaled from 1280 x 720, matching the width.
Canvas* CreateCanvas(Scene& scene, std::string name, int sortingOrder = 0);
// An empty UI object.
RectTransform* CreateRect(Scene& scene, std::string name, Transform* parent, Vector2 size);
Image* CreateImage(Scene& scene, std::string name, Transform* parent, Vector2 size,
                   Color color = Color::White());
// Text that takes no taps (labels rarely should).
Text* CreateText(Scene& scene, std::string name, Transform* parent, Vector2 size,
                 std::string_view text, int fontSize = 24, Color color = Color::Black());
// An image with a centred label child "Text" filling it, its font size from the height (24 when
// the size is left for later).
Button* CreateButton(Scene& scene, std::string name, Transform* parent, Vector2 size,
                     std::string_view label, Color color = Color::White());
// A box ("Background") with a check mark ("Checkmark") on the left and a label ("Label");
// the box and the label take taps.
Toggle* CreateToggle(Scene& scene, std::string name, Transform* parent, Vector2 size,
                     std::string_view label);
// A vertical scroll view: the ScrollRect's object is the viewport (an image clipped by a
// RectMask2D); its child "Content" spans the width, is anchored to the top and is contentHeight
// tall.
ScrollRect* CreateScrollView(Scene& scene, std::string name, Transform* parent, Vector2 size,
                             float contentHeight, Color background = Color(1, 1, 1, 0.5f));

}  // namespace engine::ui
