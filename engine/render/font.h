#pragma once
// Fonts: FreeType glyphs rasterised on demand into one atlas texture per font, for any code
// point the font has (Latin and Cyrillic at least), at any pixel size.
//
// The atlas is white with the glyph coverage in alpha (WhiteAlpha8: one byte a pixel), so a
// vertex colour tints it. Glyphs are rasterised the first time they are asked for; after that
// Glyph() is a table look-up. The atlas starts as a 512 x 128 strip (each atlas lives on the CPU
// and the GPU) and grows when full (up to 4096 x 4096): then its version changes and the uv of
// every glyph changes with it, so text layouts that keep uvs redo them when uvGeneration() moves.
// The GlyphInfo references themselves stay valid for the font's life.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/math/math.h"
#include "engine/render/texture2d.h"

namespace engine {

struct GlyphInfo {
    float advance = 0;           // pixels to the next pen position
    Vector2 bearing{0};          // from the pen on the baseline to the bitmap's top left (y up)
    Vector2 size{0};             // bitmap size in pixels
    Vector2 uvMin{0}, uvMax{0};  // in the atlas: uvMin at the bitmap's bottom left, uvMax top right
    bool found = false;          // the font has this code point
};

class Font {
  public:
    // The game's fonts: "fonts/DejaVuSans" (regular) and "fonts/DejaVuSans-Bold". Never null:
    // when the file is missing (reported once) the font draws nothing and measures zero.
    static std::shared_ptr<Font> Default(bool bold = false);
    // Loads a TTF file (full path); null when it cannot be read (reported once).
    static std::shared_ptr<Font> Load(const std::string& path);
    ~Font();

    // A code point the font lacks gives found == false, with the font's fallback box glyph
    // (so missing letters stay visible) when it has one. pixelSize is clamped to 1..512.
    const GlyphInfo& Glyph(char32_t codePoint, int pixelSize);
    float Kerning(char32_t left, char32_t right, int pixelSize);
    float LineHeight(int pixelSize);
    float Ascender(int pixelSize);
    float Descender(int pixelSize);  // negative
    // The atlas holding every glyph rasterised so far; it may grow (its version changes).
    const std::shared_ptr<Texture2D>& atlas() const { return atlas_; }
    // Changes only when the atlas grows, which moves every glyph's uvs (adding a glyph does
    // not: it only bumps the atlas's version so the device uploads it again).
    uint64_t uvGeneration() const;
    // False for the empty stand-in.
    bool valid() const;
    const std::string& path() const;

  private:
    Font();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::shared_ptr<Texture2D> atlas_;
};

// UTF-8 helpers used by text layout. Malformed bytes decode to U+FFFD, one per bad byte.
std::u32string DecodeUtf8(const std::string& s);
std::string EncodeUtf8(const std::u32string& s);
// Length in UTF-16 code units, as text lengths are counted in the game.
size_t Utf16Length(const std::string& utf8);

}  // namespace engine
