/*
 * Shows part of a texture as a single coloured rectangle.
 */
#include "engine/ui/raw_image.h"

namespace engine::ui {

void RawImage::SetNativeSize() {
    if (!texture) return;
    RectTransform* rt = rectTransform();
    // With the anchors together the parent's size adds nothing, so sizeDelta alone is the size.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = {static_cast<float>(texture->width()) * uvRect.width,
                     static_cast<float>(texture->height()) * uvRect.height};
}

void RawImage::PopulateMesh(UiMeshBuilder& mesh, const Rect& rect) {
    mesh.Rectangle(texture.get(), rect, uvRect.min(), uvRect.max(), color);
}

}  // namespace engine::ui
