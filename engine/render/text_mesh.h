#pragma once
// Text in the world: a line or a few lines of glyphs at the object's position, drawn after the
// transparent objects, depth-tested so hills and houses hide it.
//
// The text lies in the object's XY plane facing -Z (it reads left to right from a camera that
// looks along +Z, as the level camera does), or faces the camera when billboard is set.
// characterSize is the world height of one em: the font's pixelSize pixels are drawn
// characterSize units tall, times the object's scale. Colour changes (fades) are read every
// frame; the layout is redone only when the text, font, size or atlas change.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/font.h"
#include "engine/render/text_anchor.h"

namespace engine {

class TextMesh : public Component {
  public:
    using Anchor = TextAnchor;
    enum class Alignment : uint8_t { Left, Center, Right };

    std::string text;
    std::shared_ptr<Font> font;  // null: Font::Default()
    int fontSize = 64;           // pixels the glyphs are rasterised at
    float characterSize = 1;     // world units per em
    float lineSpacing = 1;
    Anchor anchor = Anchor::MiddleCenter;
    Alignment alignment = Alignment::Center;
    Color color = Color::White();
    bool billboard = false;

    ~TextMesh() override;

    // A glyph's quad in the text's plane, world units before the object's transform (x right,
    // y up, the anchor at the origin).
    struct GlyphQuad {
        Vector2 min, max;
        Vector2 uvMin, uvMax;
    };
    const std::vector<GlyphQuad>& glyphs();
    // Width and height of the laid-out block, world units before the object's scale.
    Vector2 size();
    Font& resolvedFont();

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Layout();
    std::vector<GlyphQuad> quads_;
    Vector2 size_{0};
    // What the current layout was made from.
    std::string laidText_;
    const Font* laidFont_ = nullptr;
    int laidSize_ = -1;
    float laidChar_ = -1, laidSpacing_ = -1;
    Anchor laidAnchor_ = Anchor::MiddleCenter;
    Alignment laidAlign_ = Alignment::Center;
    uint64_t laidAtlas_ = 0;
};

const std::vector<TextMesh*>& AllTextMeshes();

}  // namespace engine
