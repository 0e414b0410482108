#pragma once
// Fonts: FreeType glyphs rasterised on demand into one atlas texture per font, for any code
// point the font has (Latin and Cyrillic at least), at any pixel size.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/math/math.h"
#include "engine/render/texture2d.h"

namespace engine {

struct GlyphInfo {
    float advance = 0;       // pixels to the next pen position
    Vector2 bearing{0};      // from the pen on the baseline to the bitmap's top left (y up)
    Vector2 size{0};         // bitmap size in pixels
    Vector2 uvMin{0}, uvMax{0};  // in the atlas
    bool found = false;      // the font has this code point
};

class Font {
public:
    // The game's fonts: "fonts/DejaVuSans" (regular) and "fonts/DejaVuSans-Bold".
    static std::shared_ptr<Font> Default(bool bold = false);
    // Loads a TTF file (full path); null when it cannot be read (reported once).
    static std::shared_ptr<Font> Load(const std::string& path);
    ~Font();

    const GlyphInfo& Glyph(char32_t codePoint, int pixelSize);
    float Kerning(char32_t left, char32_t right, int pixelSize);
    float LineHeight(int pixelSize);
    float Ascender(int pixelSize);
    float Descender(int pixelSize);  // negative
    // The atlas holding every glyph rasterised so far; it may grow (its version changes).
    const std::shared_ptr<Texture2D>& atlas() const { return atlas_; }

private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::shared_ptr<Texture2D> atlas_;
};

// UTF-8 helpers used by text layout.
std::u32string DecodeUtf8(const std::string& s);
std::string EncodeUtf8(const std::u32string& s);
// Length in UTF-16 code units, as text lengths are counted in the game.
size_t Utf16Length(const std::string& utf8);

}  // namespace engine
