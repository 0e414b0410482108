#include <gtest/gtest.h>

#include "engine/ui/rich_text.h"
#include "ui_test_support.h"

using namespace ui_test;

namespace {

std::string Utf8(const std::u32string& s) {
    return EncodeUtf8(s);
}

struct SpanCase {
    const char* markup;
    // Each span as text|flags where flags list b, i, the colour as #rrggbbaa and the size.
    std::vector<std::string> spans;
};

std::string Describe(const TextSpan& s) {
    std::string out = Utf8(s.text) + "|";
    if (s.style.bold) out += "b";
    if (s.style.italic) out += "i";
    if (s.style.hasColor) {
        char buf[16];
        auto byte = [](float v) { return static_cast<unsigned>(std::lround(v * 255)); };
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", byte(s.style.color.r),
                      byte(s.style.color.g), byte(s.style.color.b), byte(s.style.color.a));
        out += buf;
    }
    if (s.style.size) out += "s" + std::to_string(s.style.size);
    return out;
}

class RichText : public ::testing::TestWithParam<SpanCase> {};

TEST_P(RichText, SplitsIntoStyledSpans) {
    const SpanCase& k = GetParam();
    std::vector<std::string> got;
    for (const TextSpan& s : ParseRichText(k.markup))
        got.push_back(Describe(s));
    EXPECT_EQ(got, k.spans) << k.markup;
}

INSTANTIATE_TEST_SUITE_P(
    Markup, RichText,
    ::testing::Values(SpanCase{"<color=red>Red</color> and <b>bold</b>",
                               {"Red|#ff0000ff", " and |", "bold|b"}},
                      SpanCase{"<color=#00FF0080>half green", {"half green|#00ff0080"}},
                      SpanCase{"<color=\"#102030\">q</color>", {"q|#102030ff"}},
                      SpanCase{"<b><color=blue>a<size=30>b</size></color></b>c",
                               {"a|b#0000ffff", "b|b#0000ffffs30", "c|"}},
                      // Out of order: each closing tag ends its own kind.
                      SpanCase{"<b><i>x</b>y</i>z", {"x|bi", "y|i", "z|"}},
                      // Unclosed tags run to the end; stray closing tags vanish.
                      SpanCase{"</b>plain <size=20>big", {"plain |", "big|s20"}},
                      // Not markup: shown as written.
                      SpanCase{"a < b <c> <color=nope>x</color> <size=-3>",
                               {"a < b <c> <color=nope>x <size=-3>|"}},
                      SpanCase{"<<b>>", {"<|", ">|b"}},
                      SpanCase{"<color=Orange>Привет</color>, мир", {"Привет|#ffa500ff", ", мир|"}},
                      SpanCase{"", {}}));

TEST(RichText, OffShowsTheTagsAsText) {
    auto spans = ParseRichText("<b>x</b>", false);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(Utf8(spans[0].text), "<b>x</b>");
}

TextSettings Settings(float width, float height = 1000) {
    TextSettings s;
    s.font = Font::Default().get();
    s.boldFont = Font::Default(true).get();
    s.fontSize = 20;
    s.extents = {width, height};
    return s;
}

std::vector<std::string> Lines(const TextLayout& l) {
    std::vector<std::string> out;
    for (size_t i = 0; i < l.lines().size(); ++i)
        out.push_back(l.LineText(i));
    return out;
}

// Wrapping breaks at spaces, keeps every line within the width, and loses no word.
void ExpectWrapped(const std::string& text, float width) {
    TextLayout l;
    l.Build(ParseRichText(text), Settings(width));
    ASSERT_GT(l.lines().size(), 1u);
    std::string joined;
    for (size_t i = 0; i < l.lines().size(); ++i) {
        EXPECT_LE(l.lines()[i].width, width + 1e-3f) << l.LineText(i);
        std::string line = l.LineText(i);
        EXPECT_FALSE(line.empty());
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ');
        joined += (i ? " " : "") + line;
    }
    EXPECT_EQ(joined, text);
    // Each line is as full as it can be: the next line's first word would not have fitted.
    TextLayout one;
    for (size_t i = 0; i + 1 < l.lines().size(); ++i) {
        std::string next = l.LineText(i + 1);
        std::string longer = l.LineText(i) + " " + next.substr(0, next.find(' '));
        one.Build(ParseRichText(longer), Settings(0));
        EXPECT_GT(one.width(), width) << longer;
    }
}

TEST(TextLayoutTest, WrapsLongLinesAtSpaces) {
    ExpectWrapped("The quick brown fox jumps over the lazy dog and keeps on running far away", 200);
}

TEST(TextLayoutTest, RussianTextWrapsAndMeasures) {
    const std::string ru = "Съешь же ещё этих мягких французских булок, да выпей чаю";
    ExpectWrapped(ru, 180);
    TextLayout l;
    l.Build(ParseRichText(ru), Settings(0));
    ASSERT_EQ(l.lines().size(), 1u);
    // Every letter is a real glyph of the font and gets a quad (spaces get none).
    size_t letters = 0;
    for (char32_t c : DecodeUtf8(ru)) {
        EXPECT_TRUE(Font::Default()->Glyph(c, 20).found);
        if (c != ' ') ++letters;
    }
    l.Build(ParseRichText(ru), Settings(10000));
    EXPECT_EQ(l.quads().size(), letters);
    // Cyrillic at 20 px is about 10-12 px a letter: the measure is in the right range.
    EXPECT_GT(l.width(), 8.0f * static_cast<float>(letters));
    EXPECT_LT(l.width(), 16.0f * static_cast<float>(DecodeUtf8(ru).size()));
}

TEST(TextLayoutTest, AWordLongerThanALineBreaksInside) {
    TextLayout l;
    l.Build(ParseRichText("Antidisestablishmentarianism"), Settings(80));
    ASSERT_GT(l.lines().size(), 2u);
    std::string joined;
    for (size_t i = 0; i < l.lines().size(); ++i) {
        EXPECT_LE(l.lines()[i].width, 80 + 1e-3f);
        joined += l.LineText(i);
    }
    EXPECT_EQ(joined, "Antidisestablishmentarianism");
}

TEST(TextLayoutTest, LineBreaksOverflowAndTruncation) {
    TextLayout l;
    TextSettings s = Settings(400, 1000);
    l.Build(ParseRichText("one\ntwo\n\nfour\n"), s);
    EXPECT_EQ(Lines(l), (std::vector<std::string>{"one", "two", "", "four", ""}));
    const float lineHeight = Font::Default()->LineHeight(20);
    EXPECT_NEAR(l.height(), 5 * lineHeight, 1e-3f);
    // Room for two lines: the rest is cut unless it may overflow.
    s.extents.y = lineHeight * 2.5f;
    l.Build(ParseRichText("one\ntwo\nthree"), s);
    EXPECT_EQ(l.visibleLines(), 2);
    s.verticalOverflow = VerticalWrapMode::Overflow;
    l.Build(ParseRichText("one\ntwo\nthree"), s);
    EXPECT_EQ(l.visibleLines(), 3);
    // Without wrapping a long line stays whole.
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.extents.x = 20;
    l.Build(ParseRichText("no wrapping here"), s);
    EXPECT_EQ(l.lines().size(), 1u);
    EXPECT_GT(l.width(), 20);
    // Line spacing scales the height.
    s.lineSpacing = 1.5f;
    l.Build(ParseRichText("a\nb"), s);
    EXPECT_NEAR(l.height(), 3 * lineHeight, 1e-3f);
}

struct AlignCase {
    TextAnchor anchor;
    float h, v;  // where the text block sits: 0 left/top .. 1 right/bottom
};

TEST(TextLayoutTest, AlignmentPlacesTheBlockInTheRectangle) {
    const AlignCase cases[] = {
        {TextAnchor::UpperLeft, 0, 0},          {TextAnchor::UpperCenter, 0.5f, 0},
        {TextAnchor::UpperRight, 1, 0},         {TextAnchor::MiddleLeft, 0, 0.5f},
        {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::MiddleRight, 1, 0.5f},
        {TextAnchor::LowerLeft, 0, 1},          {TextAnchor::LowerCenter, 0.5f, 1},
        {TextAnchor::LowerRight, 1, 1}};
    TextLayout l;
    TextSettings s = Settings(300, 200);
    for (const AlignCase& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.anchor));
        s.alignment = k.anchor;
        l.Build(ParseRichText("Hello\nworld"), s);
        // Each line starts where its width puts it (the first glyph's bearing is a pixel or
        // two); "Hello" makes quads 0..4, "world" 5..9.
        ASSERT_EQ(l.quads().size(), 10u);
        for (size_t i = 0; i < 2; ++i) {
            float left = (300 - l.lines()[i].width) * k.h;
            EXPECT_NEAR(l.quads()[i * 5].min.x, left + 1.5f, 1.5f);
        }
        float top = 200 - (200 - l.height()) * k.v;
        EXPECT_NEAR(l.lines()[0].baseline, top - Font::Default()->Ascender(20), 1e-3f);
        float minX = 1e9f, maxX = -1e9f;
        for (const GlyphQuad& q : l.quads()) {
            minX = std::min(minX, q.min.x);
            maxX = std::max(maxX, q.max.x);
        }
        // The glyphs sit inside the rectangle, hugging the aligned side.
        EXPECT_GE(minX, -1);
        EXPECT_LE(maxX, 301);
        if (k.h == 0) {
            EXPECT_LT(minX, 3);
        }
        if (k.h == 1) {
            EXPECT_GT(maxX, 297);
        }
    }
}

TEST(TextLayoutTest, SizeTagsAndBoldChangeMetricsAndFonts) {
    TextLayout l;
    l.Build(ParseRichText("small\n<size=40>big</size>\n<b>bold</b>"), Settings(1000));
    ASSERT_EQ(l.lines().size(), 3u);
    EXPECT_NEAR(l.lines()[1].height, Font::Default()->LineHeight(40), 1e-3f);
    EXPECT_NEAR(l.lines()[0].height, Font::Default()->LineHeight(20), 1e-3f);
    int bold = 0;
    for (const GlyphQuad& q : l.quads())
        bold += q.bold;
    EXPECT_EQ(bold, 4);
    // Bold glyphs are wider than regular ones.
    TextLayout regular, heavy;
    regular.Build(ParseRichText("mmmm"), Settings(0));
    heavy.Build(ParseRichText("<b>mmmm</b>"), Settings(0));
    EXPECT_GT(heavy.width(), regular.width());
}

TEST(TextLayoutTest, GlyphsAreRasterisedAtTheScreenSize) {
    TextLayout a, b;
    TextSettings s = Settings(0);
    a.Build(ParseRichText("Railwright"), s);
    s.scale = 2;
    b.Build(ParseRichText("Railwright"), s);
    // Measured in reference units the text is about as wide at both scales...
    EXPECT_NEAR(b.width(), a.width(), a.width() * 0.05f);
    // ...but its bitmaps hold twice the pixels.
    const GlyphInfo& big = Font::Default()->Glyph('R', 40);
    const GlyphInfo& small = Font::Default()->Glyph('R', 20);
    EXPECT_NEAR(b.quads()[0].max.y - b.quads()[0].min.y, big.size.y / 2, 1e-3f);
    EXPECT_NEAR(a.quads()[0].max.y - a.quads()[0].min.y, small.size.y, 1e-3f);
}

TEST(TextComponent, DrawsGlyphsFromTheAtlasesAndMeasures) {
    Ref<Canvas> canvas;
    Ref<Text> label;
    UiApp app([&](Scene& s) {
        canvas = CreateCanvas(s, "Canvas");
        label = CreateText(s, "Label", canvas->transform(), {300, 100},
                           "<color=red>Red</color> and <b>bold</b>", 24, Color(0, 0, 0, 0.5f));
    });
    UiDrawList l;
    canvas->BuildDrawList(l);
    // Regular glyphs in one command, bold ones in another.
    ASSERT_EQ(l.commands.size(), 2u);
    EXPECT_EQ(l.commands[0].texture, Font::Default()->atlas().get());
    EXPECT_EQ(l.commands[1].texture, Font::Default(true)->atlas().get());
    EXPECT_EQ(l.commands[0].indexCount, 6u * 6u);  // "Red" and "and"
    EXPECT_EQ(l.commands[1].indexCount, 4u * 6u);
    // "Red" takes the tag's colour with the text's alpha; the rest the text's colour.
    EXPECT_EQ(l.vertices[0].color, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(l.vertices[3 * 4].color, Color(0, 0, 0, 0.5f));
    // Measured sizes.
    EXPECT_GT(label->preferredWidth(), 100);
    EXPECT_NEAR(label->preferredHeight(), Font::Default()->LineHeight(24), 1e-3f);
    label->rectTransform()->sizeDelta.x = 60;
    EXPECT_GT(label->preferredHeight(), 2 * Font::Default()->LineHeight(24) - 1e-3f);
    // Changing the text relays it out; the same text again keeps the layout.
    label->SetText("Hi");
    l.Clear();
    canvas->BuildDrawList(l);
    EXPECT_EQ(l.vertices.size(), 8u);
}

TEST(TextComponent, BestFitPicksTheLargestSizeThatFits) {
    Ref<Canvas> canvas;
    Ref<Text> label;
    UiApp app([&](Scene& s) {
        canvas = CreateCanvas(s, "Canvas");
        label = CreateText(s, "Label", canvas->transform(), {200, 60},
                           "A line long enough to need several lines", 24);
        label->resizeTextForBestFit = true;
        label->resizeTextMinSize = 8;
        label->resizeTextMaxSize = 60;
    });
    UiDrawList l;
    canvas->BuildDrawList(l);
    int size = label->appliedFontSize();
    EXPECT_GT(size, 8);
    EXPECT_LT(size, 24);
    auto fits = [&](int px) {
        TextLayout t;
        TextSettings s = Settings(200, 60);
        s.fontSize = px;
        t.Build(label->spans(), s, true);
        return t.height() <= 60 + 1e-3f;
    };
    EXPECT_TRUE(fits(size));
    EXPECT_FALSE(fits(size + 1));
}

}  // namespace
