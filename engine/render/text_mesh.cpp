/*
 * Lays out the text of a TextMesh as glyph quads and keeps a registry of the enabled ones.
 * glyphs() and size() both go through one check that compares the current fields with those
 * recorded at the last layout, and Layout() runs only when something differs. Layout() works in
 * font pixels, then shifts by alignment and anchor and scales to world units. Glyph lookups can
 * move atlas coordinates, so the font's generation number is part of that check.
 */
#include "engine/render/text_mesh.h"

#include "engine/render/component_registry.h"

namespace engine {

namespace {
ComponentRegistry<TextMesh>& Texts() {
    static ComponentRegistry<TextMesh> r;
    return r;
}
}  // namespace

const std::vector<TextMesh*>& AllTextMeshes() {
    return Texts().items();
}

TextMesh::~TextMesh() {
    Texts().Remove(this);
}
void TextMesh::OnEnable() {
    Texts().Add(this);
}
void TextMesh::OnDisable() {
    Texts().Remove(this);
}

// Stores the default font into the public field on first use, so a null font does not stay null
// after a layout.
Font& TextMesh::resolvedFont() {
    if (!font) font = Font::Default();
    return *font;
}

const std::vector<TextMesh::GlyphQuad>& TextMesh::glyphs() {
    // laidFont_ starts null and &f never is, so the first call lays out even when every other
    // field still has its default.
    Font& f = resolvedFont();
    if (laidText_ != text || laidFont_ != &f || laidSize_ != fontSize ||
        laidChar_ != characterSize || laidSpacing_ != lineSpacing || laidAnchor_ != anchor ||
        laidAlign_ != alignment || laidAtlas_ != f.uvGeneration())
        Layout();
    return quads_;
}

Vector2 TextMesh::size() {
    glyphs();
    return size_;
}

void TextMesh::Layout() {
    Font& f = resolvedFont();
    const uint64_t startGeneration = f.uvGeneration();
    const int px = std::max(1, fontSize);
    // World units per font pixel: with characterSize 1 and fontSize 64 this is 1/64, so a glyph 32
    // pixels wide becomes 0.5 units wide.
    const float scale = characterSize / static_cast<float>(px);
    const float lineH = f.LineHeight(px) * lineSpacing;
    const float ascender = f.Ascender(px);
    quads_.clear();

    // Pass 1: quads in pixels, each line starting at x = 0, baseline of line i at -i * lineH.
    struct Line {
        // A range in quads_, not in characters: glyphs without a visible area add no quad.
        size_t first, count;
        float width;
    };
    std::vector<Line> lines;
    std::u32string cps = DecodeUtf8(text);
    size_t lineStart = 0;
    float pen = 0;
    char32_t prev = 0;
    int lineIndex = 0;
    // Runs one step past the end so that the last line is closed too. Empty text therefore gives
    // one line of width 0, and lines.size() - 1 below cannot wrap around.
    for (size_t i = 0; i <= cps.size(); ++i) {
        if (i == cps.size() || cps[i] == U'\n') {
            lines.push_back({lineStart, quads_.size() - lineStart, pen});
            lineStart = quads_.size();
            pen = 0;
            // Stops kerning between the last glyph of one line and the first of the next.
            prev = 0;
            ++lineIndex;
            continue;
        }
        const char32_t cp = cps[i];
        if (prev) pen += f.Kerning(prev, cp, px);
        const GlyphInfo& g = f.Glyph(cp, px);
        if (g.size.x > 0 && g.size.y > 0) {
            const float baseline = -static_cast<float>(lineIndex) * lineH;
            GlyphQuad q;
            q.min = {pen + g.bearing.x, baseline + g.bearing.y - g.size.y};
            q.max = {q.min.x + g.size.x, baseline + g.bearing.y};
            q.uvMin = g.uvMin;
            q.uvMax = g.uvMax;
            quads_.push_back(q);
        }
        pen += g.advance;
        prev = cp;
    }
    float width = 0;
    for (const Line& l : lines)
        width = std::max(width, l.width);
    // The block runs from the first line's ascender down to the last line's descender.
    const float top = ascender;
    const float bottom = -static_cast<float>(lines.size() - 1) * lineH + f.Descender(px);
    const float height = top - bottom;

    // Relies on the order of TextAnchor, three columns by three rows: LowerCenter is 7, so col is
    // 1 and row is 2.
    const int col = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    const float ax = col == 0 ? 0.0f : col == 1 ? width * 0.5f : width;
    const float ay = row == 0 ? top : row == 1 ? (top + bottom) * 0.5f : bottom;
    for (const Line& l : lines) {
        // Alignment moves a line within the block's width; subtracting ax and ay then puts the
        // anchor point at the origin.
        const float shift = alignment == Alignment::Left     ? 0.0f
                            : alignment == Alignment::Center ? (width - l.width) * 0.5f
                                                             : width - l.width;
        for (size_t k = l.first; k < l.first + l.count; ++k) {
            GlyphQuad& q = quads_[k];
            q.min = (q.min + Vector2(shift - ax, -ay)) * scale;
            q.max = (q.max + Vector2(shift - ax, -ay)) * scale;
        }
    }
    size_ = Vector2(width, height) * scale;

    laidText_ = text;
    laidFont_ = &f;
    laidSize_ = fontSize;
    laidChar_ = characterSize;
    laidSpacing_ = lineSpacing;
    laidAnchor_ = anchor;
    laidAlign_ = alignment;
    // Rasterising may have grown the atlas and moved every uv; lay out again if so (the
    // second pass only reads the glyph table).
    laidAtlas_ = f.uvGeneration();
    if (laidAtlas_ != startGeneration) Layout();
}

}  // namespace engine
