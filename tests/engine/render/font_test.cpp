#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/font.h"
#include "engine/resources/resources.h"
#include "support/test_app.h"

using namespace engine;

namespace {

// Counts atlas pixels with any coverage inside a glyph's uv box.
int CoveredPixels(const Font& f, const GlyphInfo& g) {
    const Texture2D& a = *f.atlas();
    int x0 = static_cast<int>(g.uvMin.x * static_cast<float>(a.width()) + 0.5f);
    int y0 = static_cast<int>(g.uvMin.y * static_cast<float>(a.height()) + 0.5f);
    int x1 = static_cast<int>(g.uvMax.x * static_cast<float>(a.width()) + 0.5f);
    int y1 = static_cast<int>(g.uvMax.y * static_cast<float>(a.height()) + 0.5f);
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += a.GetPixel(x, y).a > 0.2f ? 1 : 0;
    return n;
}

}  // namespace

TEST(Utf8, DecodesEncodesAndCountsUtf16Units) {
    const std::string ru = "Поезд идёт";  // Cyrillic, two bytes a letter
    EXPECT_EQ(Utf16Length(ru), 10u);
    EXPECT_EQ(DecodeUtf8(ru).size(), 10u);
    EXPECT_EQ(DecodeUtf8(ru)[0], U'П');
    EXPECT_EQ(EncodeUtf8(DecodeUtf8(ru)), ru);
    // A code point outside the basic plane is two UTF-16 units.
    EXPECT_EQ(Utf16Length("a\xF0\x9F\x9A\x82"), 3u);
    EXPECT_EQ(Utf16Length(""), 0u);
}

TEST(Utf8, MalformedBytesBecomeOneReplacementEach) {
    struct Case {
        std::string in;
        std::u32string out;
    };
    const Case cases[] = {
        {"a\x80z", U"a\uFFFDz"},                  // stray continuation byte
        {"\xD0", U"\uFFFD"},                      // truncated two-byte letter
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong slash
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
        {"\xD0x", U"\uFFFDx"},                    // lead byte without its continuation
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeUtf8(c.in), c.out) << c.in;
}

TEST(Font, RasterisesLatinAndCyrillicGlyphsIntoTheAtlas) {
    auto font = Font::Default();
    ASSERT_TRUE(font && font->valid());
    for (char32_t cp : {U'A', U'g', U'Ж', U'я', U'Ё'}) {
        const GlyphInfo& g = font->Glyph(cp, 32);
        EXPECT_TRUE(g.found) << static_cast<uint32_t>(cp);
        EXPECT_GT(g.advance, 8.0f);
        EXPECT_GT(g.size.x, 4.0f);
        EXPECT_GT(g.size.y, 10.0f);
        EXPECT_LT(g.uvMin.x, g.uvMax.x);
        EXPECT_LT(g.uvMin.y, g.uvMax.y);
        // The bitmap really is in the atlas where the uvs say.
        EXPECT_GT(CoveredPixels(*font, g), static_cast<int>(g.size.x * g.size.y) / 5);
    }
    // Descenders hang below the baseline; capitals sit on it.
    const GlyphInfo& gq = font->Glyph(U'g', 32);
    EXPECT_LT(gq.bearing.y - gq.size.y, -2.0f);
    const GlyphInfo& cap = font->Glyph(U'Ж', 32);
    EXPECT_NEAR(cap.bearing.y - cap.size.y, 0.0f, 1.5f);
    // A space advances but draws nothing.
    const GlyphInfo& sp = font->Glyph(U' ', 32);
    EXPECT_GT(sp.advance, 4.0f);
    EXPECT_EQ(sp.size.x, 0.0f);
    // A bigger size gives a bigger glyph; the same request gives the same entry.
    EXPECT_GT(font->Glyph(U'A', 64).size.y, font->Glyph(U'A', 32).size.y * 1.7f);
    EXPECT_EQ(&font->Glyph(U'A', 32), &font->Glyph(U'A', 32));
    EXPECT_GT(font->LineHeight(32), 32.0f);
    EXPECT_GT(font->Ascender(32), 20.0f);
    EXPECT_LT(font->Descender(32), -4.0f);
}

TEST(Font, MissingCodePointIsReportedAsNotFound) {
    auto font = Font::Default();
    const GlyphInfo& g = font->Glyph(U'\U0001F682', 24);  // a locomotive emoji DejaVu lacks
    EXPECT_FALSE(g.found);
}

TEST(Font, AtlasGrowsAndKeepsEarlierGlyphsWhereTheirUvsPoint) {
    auto file = Resources::FindFile("fonts/DejaVuSans", {".ttf"});
    ASSERT_TRUE(file);
    auto font = Font::Load(*file);  // a private atlas, not the shared default one
    ASSERT_TRUE(font);
    const GlyphInfo& first = font->Glyph(U'Щ', 40);
    const int before = CoveredPixels(*font, first);
    ASSERT_GT(before, 50);
    const int w0 = font->atlas()->width(), h0 = font->atlas()->height();
    const uint64_t v0 = font->atlas()->version();
    // Large Cyrillic and Latin letters fill a 1024 x 1024 atlas quickly.
    for (char32_t cp = U'A'; cp <= U'z'; ++cp)
        font->Glyph(cp, 160);
    for (char32_t cp = U'А'; cp <= U'я'; ++cp)
        font->Glyph(cp, 160);
    EXPECT_GT(font->atlas()->width() * font->atlas()->height(), w0 * h0);
    EXPECT_GT(font->atlas()->version(), v0);
    EXPECT_EQ(CoveredPixels(*font, first), before);
}

TEST(Font, KerningPullsPairsTogetherWhereTheFontSaysSo) {
    auto font = Font::Default();
    EXPECT_LT(font->Kerning(U'A', U'V', 48), 0.0f);
    EXPECT_EQ(font->Kerning(U'o', U'o', 48), 0.0f);
}

TEST(Font, MissingOrDamagedFilesGiveNull) {
    testing_support::TempDir dir;
    {
        std::ofstream f(dir.File("junk.ttf"), std::ios::binary);
        const char junk[] = "\0\1\0\0 a true-type header and then nothing of a font";
        f.write(junk, sizeof junk);
    }
    EXPECT_EQ(Font::Load(dir.File("none.ttf")), nullptr);
    EXPECT_EQ(Font::Load(dir.File("junk.ttf")), nullptr);
}
