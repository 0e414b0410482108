#pragma once
// A text label: UTF-8 text (Latin and Cyrillic alike) with optional rich-text markup (see
// rich_text.h), laid out in its rectangle (see text_layout.h).
//
// The layout is redone only when something it depends on changes: the text, the font settings,
// the rectangle's size, the canvas scale, or a font atlas that moved its glyphs. Set the text
// through SetText.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace engine::ui {

class Text : public Graphic {
  public:
    Text();

    std::shared_ptr<Font> font;      // null: Font::Default()
    std::shared_ptr<Font> boldFont;  // null: Font::Default(true) with the default font, else font
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    bool supportRichText = true;
    // Picks the largest size in [min, max] at which the whole text fits the rectangle; size
    // tags stay as written.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    const std::string& text() const { return text_; }
    void SetText(std::string_view text);

    // The width of the text on one line per line break (the widest), and its height when
    // wrapped at the rectangle's current width; reference units at fontSize.
    float preferredWidth();
    float preferredHeight();
    // The font size best fit settled on (fontSize without best fit), as of the last layout.
    int appliedFontSize() const { return resizeTextForBestFit ? appliedSize_ : fontSize; }

    // Lays out for a rectangle size and canvas scale now; drawing calls it with its own.
    const TextLayout& UpdateLayout(Vector2 extents, float scale);
    const TextLayout& layout() const { return layout_; }
    const std::vector<TextSpan>& spans() const { return spans_; }

    void PopulateMesh(UiMeshBuilder& mesh, const Rect& rect) override;

  private:
    struct Key {
        uint64_t textVersion = 0;
        const Font* font = nullptr;
        const Font* bold = nullptr;
        uint64_t atlasVersion = 0, boldAtlasVersion = 0;
        int fontSize = 0;
        TextAnchor alignment{};
        HorizontalWrapMode horizontal{};
        VerticalWrapMode vertical{};
        float lineSpacing = 0;
        Vector2 extents{-1};
        float scale = 0;
        bool bestFit = false;
        int minSize = 0, maxSize = 0;
        bool operator==(const Key&) const = default;
    };
    Font* regularFont() const;
    Font* boldFontOrRegular() const;
    Key MakeKey(Vector2 extents, float scale, bool bestFit) const;
    TextSettings Settings(Vector2 extents, float scale, int size) const;
    float canvasScale() const;

    std::string text_;
    uint64_t textVersion_ = 1;
    bool spansRich_ = true;
    std::vector<TextSpan> spans_;
    TextLayout layout_;
    Key layoutKey_;
    int appliedSize_ = 14;
    TextLayout measure_;
    Key widthKey_, heightKey_;
    float preferredWidth_ = 0, preferredHeight_ = 0;
};

}  // namespace engine::ui
