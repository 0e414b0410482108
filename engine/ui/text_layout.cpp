/*
 * Lays text out in passes over parallel arrays with one entry per character. Build flattens the
 * spans, measures characters, breaks them into lines, sets line heights and baselines, and last
 * places the glyph quads. Each pass reads what earlier ones stored, so their order matters. Font
 * measurements arrive in pixels and are divided by the scale as they are used, so widths, heights
 * and positions are in canvas units. A new Build replaces all the results of the one before.
 */
#include "engine/ui/text_layout.h"

#include <cmath>

namespace engine::ui {

namespace {

// A point 10 units above the baseline moves 2 to the right; one below it moves left.
constexpr float kItalicSlant = 0.2f;  // x shift per unit of height above the baseline

// The share of a line's spare width that goes to its left: 0 for left, 0.5 for centred, 1 for
// right alignment.
float HorizontalFraction(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return 0.5f;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return 1;
        default:
            return 0;
    }
}

// 0 keeps the lines at the top, 1 pushes them to the bottom.
float VerticalFraction(TextAnchor a) {
    switch (a) {
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            return 0.5f;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            return 1;
        default:
            return 0;
    }
}

}  // namespace

// Returns the entry for this font and pixel size, adding it on first use. The reference lasts only
// until the next addition, which may move the vector's storage; Build therefore keeps indices per
// character.
const TextLayout::Metrics& TextLayout::MetricsFor(Font* font, int px) {
    for (const Metrics& m : metrics_)
        if (m.font == font && m.px == px) return m;
    metrics_.push_back({font, px, font->Ascender(px), font->Descender(px), font->LineHeight(px)});
    return metrics_.back();
}

std::string TextLayout::LineText(size_t line) const {
    if (line >= lines_.size()) return {};
    const TextLine& l = lines_[line];
    return EncodeUtf8(chars_.substr(l.begin, l.end - l.begin));
}

void TextLayout::Build(const std::vector<TextSpan>& spans, const TextSettings& st,
                       bool measureOnly) {
    chars_.clear();
    styleOf_.clear();
    styles_.clear();
    advance_.clear();
    kerning_.clear();
    metricsOf_.clear();
    metrics_.clear();
    lines_.clear();
    quads_.clear();
    visible_ = 0;
    width_ = height_ = 0;
    Font* regular = st.font;
    // The results are already cleared, so without a font the layout is empty rather than left over
    // from the last Build.
    if (!regular) return;
    Font* bold = st.boldFont ? st.boldFont : regular;
    // A zero or negative scale counts as 1, which keeps the inverse finite.
    const float scale = st.scale > 0 ? st.scale : 1;
    const float inv = 1 / scale;
    auto pixels = [&](int size) {
        // Size 14 at scale 1.3 is 18.2, so 18 pixels; tiny sizes stop at 1.
        return std::max(1, static_cast<int>(std::lround(size * scale)));
    };

    for (const TextSpan& span : spans) {
        auto index = static_cast<uint16_t>(std::min<size_t>(styles_.size(), 0xFFFF));
        if (styles_.size() < 0xFFFF) styles_.push_back(span.style);
        for (char32_t c : span.text) {
            chars_.push_back(c);
            styleOf_.push_back(index);
        }
    }
    const size_t n = chars_.size();
    if (n == 0) return;

    // Measure every character; this also rasterises every glyph before any UV is read, so an
    // atlas that grows meanwhile cannot leave stale UVs behind.
    advance_.resize(n);
    kerning_.resize(n);
    metricsOf_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const TextStyle& style = styles_[styleOf_[i]];
        Font* f = style.bold ? bold : regular;
        int px = pixels(style.size > 0 ? style.size : st.fontSize);
        const Metrics& m = MetricsFor(f, px);
        metricsOf_[i] = static_cast<uint16_t>(&m - metrics_.data());
        char32_t c = chars_[i];
        advance_[i] = kerning_[i] = 0;
        if (c < 0x20) continue;  // line breaks and other controls take no room
        advance_[i] = f->Glyph(c, px).advance * inv;
        // Kerning needs both characters in the same font and pixel size. A change of colour alone
        // keeps it. Entry i is the adjustment before character i.
        if (i > 0 && metricsOf_[i - 1] == metricsOf_[i] && chars_[i - 1] >= 0x20)
            kerning_[i] = f->Kerning(chars_[i - 1], c, px) * inv;
    }

    // Break into lines: at '\n', and when wrapping, at the last space that keeps the line within
    // the width (or before the character that overflows, for a word longer than a line).
    const bool wrap = st.horizontalOverflow == HorizontalWrapMode::Wrap && st.extents.x > 0;
    // The first character's kerning is left out, as the character it pairs with is not on this
    // line.
    auto measure = [&](size_t b, size_t e) {
        float w = 0;
        for (size_t j = b; j < e; ++j)
            w += (j > b ? kerning_[j] : 0) + advance_[j];
        return w;
    };
    size_t start = 0;
    for (;;) {
        float pen = 0;
        // end closes this line and next opens the following one; they differ when a break
        // character or space between them is dropped. The defaults mean that the rest of the text
        // fits.
        size_t lastSpace = std::u32string::npos, end = n, next = n;
        bool newline = false, wrapped = false;
        for (size_t i = start; i < n; ++i) {
            char32_t c = chars_[i];
            if (c == '\n') {
                end = i;
                next = i + 1;
                newline = true;
                break;
            }
            float w = (i > start ? kerning_[i] : 0) + advance_[i];
            // Spaces may hang past the edge without wrapping. Requiring i > start leaves at least
            // one character on each line, so the loop advances even when a single glyph is too
            // wide. For "aaa bbb" with 10 units a character and a width of 50, the second b of the
            // last word would reach 60, so the line ends at the space and "bbb" starts the next.
            if (wrap && c != ' ' && i > start && pen + w > st.extents.x + 1e-3f) {
                if (lastSpace != std::u32string::npos) {
                    end = lastSpace;
                    next = lastSpace + 1;
                } else {
                    end = next = i;
                }
                wrapped = true;
                break;
            }
            // A space that opens a line is no break point, as breaking there would leave an empty
            // line.
            if (c == ' ' && i > start) lastSpace = i;
            pen += w;
        }
        // Trailing spaces are cut before measuring, so they do not shift centred or right-aligned
        // text.
        size_t e = end;
        while (e > start && chars_[e - 1] == ' ')
            --e;
        lines_.push_back({start, e, measure(start, e), 0, 0});
        if (!newline && !wrapped) break;
        start = next;
        // The spaces left at a wrap are swallowed, while those after a line break stay as
        // indentation.
        if (wrapped)
            while (start < n && chars_[start] == ' ')
                ++start;
        if (start >= n) {
            // Text ending in a line break ends with an empty line.
            if (newline) lines_.push_back({n, n, 0, 0, 0});
            break;
        }
    }

    // Line heights and baselines.
    lineAscent_.assign(lines_.size(), 0);
    const size_t baseIndex =
        static_cast<size_t>(&MetricsFor(regular, pixels(st.fontSize)) - metrics_.data());
    for (size_t li = 0; li < lines_.size(); ++li) {
        TextLine& l = lines_[li];
        float asc = 0, h = 0;
        if (l.begin == l.end) {
            // An empty line takes the size of the break that made it.
            size_t at = l.begin < n ? l.begin : n - 1;
            // For "a\n\nb" the middle line begins at the second break and takes its size. A line
            // of nothing but spaces is also empty after trimming and uses the base font size.
            const Metrics& m = metrics_[chars_[at] == '\n' ? metricsOf_[at] : baseIndex];
            asc = m.ascender * inv;
            h = m.lineHeight * inv;
        }
        for (size_t j = l.begin; j < l.end; ++j) {
            const Metrics& m = metrics_[metricsOf_[j]];
            // The tallest character sets the line, so mixed sizes share one baseline.
            asc = std::max(asc, m.ascender * inv);
            h = std::max(h, m.lineHeight * inv);
        }
        lineAscent_[li] = asc;
        l.height = h;
        width_ = std::max(width_, l.width);
        height_ += h * st.lineSpacing;
    }
    float shown = 0;
    visible_ = 0;
    // Only whole lines are shown. With a height of 40 and lines of 16, two fit and the third would
    // reach 48. If the first is already too tall, none is shown.
    for (const TextLine& l : lines_) {
        float step = l.height * st.lineSpacing;
        if (st.verticalOverflow == VerticalWrapMode::Truncate &&
            shown + step > st.extents.y + 1e-3f)
            break;
        shown += step;
        ++visible_;
    }
    // Y points up, so extents.y is the top edge. For a height of 40 with 32 shown, middle
    // alignment starts at 36. Overflowing text makes the spare height negative: 60 shown starts at
    // 50 and sticks out equally at both ends.
    const float top = st.extents.y - (st.extents.y - shown) * VerticalFraction(st.alignment);
    float y = top;
    for (size_t li = 0; li < lines_.size(); ++li) {
        lines_[li].baseline = y - lineAscent_[li];
        y -= lines_[li].height * st.lineSpacing;
    }
    if (measureOnly) return;

    const float hFrac = HorizontalFraction(st.alignment);
    for (int li = 0; li < visible_; ++li) {
        const TextLine& l = lines_[static_cast<size_t>(li)];
        // Goes negative for an overflowing line: one 120 wide, centred in 100, starts at -10.
        const float x = (st.extents.x - l.width) * hFrac;
        float pen = 0;
        for (size_t j = l.begin; j < l.end; ++j) {
            if (j > l.begin) pen += kerning_[j];
            char32_t c = chars_[j];
            if (c >= 0x20) {
                const Metrics& m = metrics_[metricsOf_[j]];
                const GlyphInfo& g = m.font->Glyph(c, m.px);
                // Glyphs with no bitmap make no quad, but the pen still moves on by their advance.
                if (g.size.x > 0 && g.size.y > 0) {
                    const TextStyle& style = styles_[styleOf_[j]];
                    GlyphQuad q;
                    // The vertical bearing is the bitmap's top above the baseline, so its bottom
                    // lies one bitmap height lower.
                    q.min = {x + pen + g.bearing.x * inv,
                             l.baseline + (g.bearing.y - g.size.y) * inv};
                    q.max = q.min + g.size * inv;
                    q.uvMin = g.uvMin;
                    q.uvMax = g.uvMax;
                    if (style.italic) {
                        q.slantBottom = kItalicSlant * (q.min.y - l.baseline);
                        q.slantTop = kItalicSlant * (q.max.y - l.baseline);
                    }
                    q.color = style.color;
                    q.hasColor = style.hasColor;
                    q.bold = style.bold && bold != regular;
                    quads_.push_back(q);
                }
            }
            pen += advance_[j];
        }
    }
}

}  // namespace engine::ui
