#pragma once
// Lays rich-text spans out in a rectangle: line breaks, wrapping at spaces (or inside a word too
// long for a line), alignment, line spacing and vertical truncation.
//
// Units are the canvas's reference units. Glyphs are rasterised at the size on screen (font size
// times the canvas scale, rounded to whole pixels) and their metrics divided back, so text is
// sharp at any screen size; a layout can therefore differ by a fraction of a pixel between
// scales. Positions are relative to the rectangle's lower-left corner.

#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/text_anchor.h"
#include "engine/ui/rich_text.h"

namespace engine::ui {

using engine::TextAnchor;
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextSettings {
    Font* font = nullptr;      // required
    Font* boldFont = nullptr;  // <b> runs; the regular font when null
    int fontSize = 14;
    float lineSpacing = 1;  // multiplies each line's height
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    Vector2 extents{0};  // the rectangle's size
    float scale = 1;     // screen pixels per unit
};

struct GlyphQuad {
    Vector2 min{0}, max{0};  // the bitmap's rectangle
    Vector2 uvMin{0}, uvMax{0};
    float slantBottom = 0, slantTop = 0;  // x shifts of the bottom and top edges (italic)
    Color color;
    bool hasColor = false;  // false: the Text's colour
    bool bold = false;      // which font's atlas
};

struct TextLine {
    size_t begin = 0, end = 0;  // characters [begin, end) of chars(), trailing spaces left out
    float width = 0;
    float height = 0;  // line height before spacing
    float baseline = 0;
};

class TextLayout {
  public:
    // Lays the spans out. With measureOnly no quads are made (glyphs are still rasterised).
    void Build(const std::vector<TextSpan>& spans, const TextSettings& settings,
               bool measureOnly = false);

    const std::vector<GlyphQuad>& quads() const { return quads_; }
    // Every line, truncated ones included; visibleLines() of them are shown.
    const std::vector<TextLine>& lines() const { return lines_; }
    int visibleLines() const { return visible_; }
    // The characters laid out (tags removed), and one line of them as UTF-8.
    const std::u32string& chars() const { return chars_; }
    std::string LineText(size_t line) const;
    // The widest line and the height of all lines (spacing included).
    float width() const { return width_; }
    float height() const { return height_; }

  private:
    struct Metrics {
        Font* font;
        int px;
        float ascender, descender, lineHeight;
    };
    const Metrics& MetricsFor(Font* font, int px);

    std::u32string chars_;
    std::vector<uint16_t> styleOf_;
    std::vector<TextStyle> styles_;
    std::vector<float> advance_, kerning_;
    std::vector<uint16_t> metricsOf_;
    std::vector<Metrics> metrics_;
    std::vector<TextLine> lines_;
    std::vector<float> lineAscent_;
    std::vector<GlyphQuad> quads_;
    int visible_ = 0;
    float width_ = 0, height_ = 0;
};

}  // namespace engine::ui
