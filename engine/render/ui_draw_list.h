#pragma once
// Screen-space geometry that the UI hands to the device each frame: textured, coloured quads in
// pixels (origin bottom left), grouped into commands by texture and clip rectangle so that a
// whole canvas draws in a few calls.
//
// Whoever makes UI geometry (a Canvas) implements UiDrawSource and registers itself while it is
// enabled; the renderer draws every registered source after the world, in increasing
// sortingOrder, ties in registration order.

#include <cstdint>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/texture2d.h"

namespace engine {

struct UiVertex {
    Vector2 position;
    Vector2 uv;
    Color color;
};

struct UiRect {
    float x = 0, y = 0, w = 0, h = 0;
};

struct UiDrawCmd {
    const Texture2D* texture = nullptr;  // null: plain colour
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool clipped = false;
    UiRect clip;  // pixels, when clipped
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCmd> commands;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
    // Corners in order bottom-left, bottom-right, top-right, top-left. Joins the last command
    // when texture and clip match.
    void AddQuad(const Texture2D* texture, const Vector2 corners[4], const Vector2 uvs[4],
                 Color color, const UiRect* clip = nullptr);
};

class UiDrawSource {
  public:
    virtual ~UiDrawSource();
    // Called once per drawn frame, in the render phase. The list must stay valid until the
    // call returns to the renderer's next source (the source owns it). Textures it points at
    // must live until the frame is drawn.
    virtual const UiDrawList& GetUiDrawList() = 0;
    virtual int uiSortingOrder() const { return 0; }
};

// Registration is idempotent; a source unregisters before it dies (its destructor does it too).
void RegisterUiDrawSource(UiDrawSource* source);
void UnregisterUiDrawSource(UiDrawSource* source);
// In drawing order.
const std::vector<UiDrawSource*>& UiDrawSources();
// A fingerprint of what every source would draw now (it builds their lists): equal values mean
// an unchanged picture of the UI.
uint64_t UiDrawSignature();

}  // namespace engine
