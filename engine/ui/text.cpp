/*
 * Draws a label from a layout cached under a Key, a snapshot of the inputs that layout was built
 * from. SetText parses the text into spans and bumps a version; UpdateLayout compares keys and
 * rebuilds only on a difference; PopulateMesh turns the resulting quads into mesh quads. The
 * preferred sizes are measured in a second TextLayout, measure_, under keys of their own, so
 * asking for them leaves the drawn layout alone.
 */
#include "engine/ui/text.h"

#include "engine/ui/canvas.h"

namespace engine::ui {

Text::Text() {
    color = Color(0.196f, 0.196f, 0.196f, 1);
}

void Text::SetText(std::string_view text) {
    // supportRichText is a plain public field, so a change to it is noticed only by comparing it
    // with the mode the spans were parsed in. The same text is then parsed again.
    if (text == text_ && spansRich_ == supportRichText) return;
    text_ = text;
    spansRich_ = supportRichText;
    ParseRichText(text_, supportRichText, spans_);
    ++textVersion_;
}

Font* Text::regularFont() const {
    return font ? font.get() : Font::Default(false).get();
}

Font* Text::boldFontOrRegular() const {
    if (boldFont) return boldFont.get();
    // A custom font without a bold one stands in for both. The layout then marks no quad as bold,
    // and PopulateMesh draws them all in its first pass.
    return font ? font.get() : Font::Default(true).get();
}

Text::Key Text::MakeKey(Vector2 extents, float scale, bool bestFit) const {
    Key k;
    k.textVersion = textVersion_;
    k.font = regularFont();
    k.bold = boldFontOrRegular();
    k.atlasVersion = k.font->atlas()->version();
    k.boldAtlasVersion = k.bold->atlas()->version();
    k.fontSize = fontSize;
    k.alignment = alignment;
    k.horizontal = horizontalOverflow;
    k.vertical = verticalOverflow;
    k.lineSpacing = lineSpacing;
    k.extents = extents;
    k.scale = scale;
    k.bestFit = bestFit;
    // The size limits enter the key only with best fit, so changing them otherwise causes no
    // rebuild.
    if (bestFit) k.minSize = resizeTextMinSize, k.maxSize = resizeTextMaxSize;
    return k;
}

TextSettings Text::Settings(Vector2 extents, float scale, int size) const {
    TextSettings s;
    s.font = regularFont();
    s.boldFont = boldFontOrRegular();
    s.fontSize = size;
    s.lineSpacing = lineSpacing;
    s.alignment = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.extents = extents;
    s.scale = scale;
    return s;
}

float Text::canvasScale() const {
    Canvas* c = canvas();
    return c ? c->scaleFactor() : 1.0f;
}

const TextLayout& Text::UpdateLayout(Vector2 extents, float scale) {
    // Passes a copy, since SetText assigns to text_ and its argument would otherwise be a view of
    // that same string.
    if (spansRich_ != supportRichText) SetText(std::string(text_));
    Key key = MakeKey(extents, scale, resizeTextForBestFit);
    if (key == layoutKey_) return layout_;
    int size = fontSize;
    if (resizeTextForBestFit) {
        // The largest size whose layout fits the rectangle: every line shown, and no line wider
        // than the rectangle when lines may overflow sideways.
        auto fits = [&](int s) {
            measure_.Build(spans_, Settings(extents, scale, s), true);
            // The line count catches lines dropped by truncation; the height test is what limits
            // the size when vertical overflow drops none.
            return measure_.visibleLines() == static_cast<int>(measure_.lines().size()) &&
                   measure_.height() <= extents.y + 1e-3f &&
                   (horizontalOverflow == HorizontalWrapMode::Wrap ||
                    measure_.width() <= extents.x + 1e-3f);
        };
        int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize);
        // The smallest size is the fallback, used even when it does not fit either.
        size = lo;
        // Binary search, which relies on a smaller size fitting whenever a larger one does. With
        // limits 10 and 40 it tries 25 first, then 33 if that fits or 17 if it does not.
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            if (fits(mid)) {
                size = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        // The measuring above invalidates the preferred sizes it shared storage with.
        widthKey_ = heightKey_ = Key{};
    }
    appliedSize_ = size;
    layout_.Build(spans_, Settings(extents, scale, size));
    // Read the versions after building: rasterising new glyphs moves them.
    layoutKey_ = MakeKey(extents, scale, resizeTextForBestFit);
    return layout_;
}

float Text::preferredWidth() {
    if (spansRich_ != supportRichText) SetText(std::string(text_));
    float scale = canvasScale();
    // The width on unwrapped lines does not depend on the rectangle, so zero extents stand in for
    // it and resizing the label does not force a new measurement.
    Key key = MakeKey({0, 0}, scale, false);
    if (!(key == widthKey_)) {
        TextSettings s = Settings({0, 0}, scale, fontSize);
        s.horizontalOverflow = HorizontalWrapMode::Overflow;
        s.verticalOverflow = VerticalWrapMode::Overflow;
        measure_.Build(spans_, s, true);
        preferredWidth_ = measure_.width();
        widthKey_ = MakeKey({0, 0}, scale, false);
    }
    return preferredWidth_;
}

float Text::preferredHeight() {
    if (spansRich_ != supportRichText) SetText(std::string(text_));
    float scale = canvasScale();
    float width = rectTransform()->rect().width;
    // Only the width matters here, through wrapping. The height stays 0 in the key, and vertical
    // overflow below keeps that 0 from truncating lines.
    Key key = MakeKey({width, 0}, scale, false);
    if (!(key == heightKey_)) {
        TextSettings s = Settings({width, 0}, scale, fontSize);
        s.verticalOverflow = VerticalWrapMode::Overflow;
        measure_.Build(spans_, s, true);
        preferredHeight_ = measure_.height();
        heightKey_ = MakeKey({width, 0}, scale, false);
    }
    return preferredHeight_;
}

void Text::PopulateMesh(UiMeshBuilder& mesh, const Rect& rect) {
    const TextLayout& l = UpdateLayout(rect.size(), mesh.canvasScale());
    const Texture2D* atlas[2] = {regularFont()->atlas().get(), boldFontOrRegular()->atlas().get()};
    // Regular glyphs first, then bold ones: each font's glyphs share one draw command.
    for (int pass = 0; pass < 2; ++pass)
        for (const GlyphQuad& q : l.quads()) {
            if (q.bold != (pass == 1)) continue;
            const Vector2 o = rect.min();
            // Corners run lower left, lower right, upper right, upper left, and uv below must keep
            // the same order. The slants shift the bottom and top edges separately, which makes
            // the italic shape.
            const Vector2 pos[4] = {o + Vector2(q.min.x + q.slantBottom, q.min.y),
                                    o + Vector2(q.max.x + q.slantBottom, q.min.y),
                                    o + Vector2(q.max.x + q.slantTop, q.max.y),
                                    o + Vector2(q.min.x + q.slantTop, q.max.y)};
            const Vector2 uv[4] = {
                q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}};
            Color c = color;
            // A colour tag replaces the label's RGB but its alpha is multiplied, so fading the
            // label fades tagged runs too: 0.5 in the tag and 0.5 in the label give 0.25.
            if (q.hasColor) c = {q.color.r, q.color.g, q.color.b, q.color.a * color.a};
            mesh.Quad(atlas[pass], pos, uv, c);
        }
}

}  // namespace engine::ui
