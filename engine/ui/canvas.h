#pragma once
// The root of a screen-space UI: it covers the screen, scales its reference units to pixels (see
// CanvasScaler) and draws its elements over the 3D view, in hierarchy order (depth first, in
// sibling order), each canvas after those of lower sortingOrder.
//
// Quads with the same texture and clip share a draw command. To make longer runs, a quad may be
// drawn earlier than hierarchy order says when it overlaps nothing it would jump over (by screen
// bounds): the picture is the one hierarchy order gives, in fewer draws. A column of buttons with
// labels draws as one run of images and one of glyphs.
//
// A canvas under another canvas is part of the outer one's tree; only root canvases are drawn and
// hit-tested on their own. The canvas object should be a root object or sit under unscaled,
// unrotated parents: its Transform is driven to map reference units to screen pixels.
//
// The renderer finds canvases two ways: each enabled canvas registers as a UiDrawSource (its list
// is rebuilt when the renderer asks for it), and Canvas::All() lists them in drawing order.

#include <vector>

#include "engine/core/component.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

class Canvas : public Component, public UiDrawSource {
  public:
    int sortingOrder = 0;  // higher draws later, on top

    // Screen pixels per reference unit (the CanvasScaler's result, else 1). Nested canvases
    // report their root's.
    float scaleFactor() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    RectTransform* rectTransform() const;

    // The enabled root canvases of the active scene on active objects, in drawing order:
    // increasing sortingOrder, ties in hierarchy order. The renderer draws each in turn:
    //     for (Canvas* c : Canvas::All()) c->BuildDrawList(list);
    // The list is rebuilt by each call and valid until the next one.
    static const std::vector<Canvas*>& All();

    // Brings the layout up to date and appends this canvas's quads (screen pixels, origin bottom
    // left) to out, without clearing it. Nested canvases add nothing: their root draws them.
    void BuildDrawList(UiDrawList& out);
    // UiDrawSource: this canvas's own list, rebuilt by each call (empty for a nested canvas or
    // one outside the active scene).
    const UiDrawList& GetUiDrawList() override;
    int uiSortingOrder() const override { return sortingOrder; }

    // What the last layout walk found: each visible graphic in drawing order, with its
    // rectangle (local units), the clip rectangle of the masks above it (screen pixels) and what
    // the canvas groups above it allow. Hit testing reads this in reverse.
    struct Element {
        Ref<Graphic> graphic;
        Rect rect;
        UiRect clip;
        bool clipped = false;
        bool drawn = true;  // false for a Mask's hidden graphic: it still takes taps
        bool blocksRaycasts = true;
        float alpha = 1;
    };
    // Updates the layout of every element under this root canvas (Transforms included) and
    // collects the elements. The event system calls it before hit testing, BuildDrawList before
    // drawing.
    void Refresh();
    const std::vector<Element>& elements() const { return elements_; }

    // Sets this root canvas's rectangle and Transform to cover the screen (Screen::width/height).
    void UpdateScreenRect();

    ~Canvas() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Walk {
        UiRect clip;
        bool clipped = false;
        bool blocks = true;
        bool interactable = true;
        float alpha = 1;
    };
    void Visit(RectTransform& rt, const Rect* parent, Walk walk);

    // Batching scratch, kept between frames so drawing does not allocate.
    struct Piece {
        uint32_t first = 0, count = 0;  // quads_ range of one texture and clip
        uint32_t key = 0;               // index into keys_
        int depth = 0;                  // drawing layer: after everything it overlaps
        Vector2 lo{0}, hi{0};           // screen bounds, clipped
    };
    struct BatchKey {
        const Texture2D* texture;
        const UiRect* clip;
    };
    void Batch(UiDrawList& out);

    std::vector<Element> elements_;
    std::vector<UiQuad> quads_;
    std::vector<Piece> pieces_;
    std::vector<BatchKey> keys_;
    std::vector<uint32_t> order_;
    UiDrawList list_;
};

}  // namespace engine::ui
