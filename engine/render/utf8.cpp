// UTF-8 decoding and encoding for text layout (declared in font.h).

#include "engine/render/font.h"

namespace engine {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at s[i], advancing i. Malformed input (stray continuation bytes,
// overlong forms, surrogates, truncated sequences) gives U+FFFD for the first byte only, so the
// next byte gets a fresh start.
char32_t Next(const std::string& s, size_t& i) {
    // Plain char may be signed; without the cast, bytes from 0x80 up could turn negative and pass
    // as ASCII.
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    // min is the smallest code point that needs this many bytes. C0 80 decodes to 0, which is
    // below 0x80, so it is refused as overlong.
    char32_t cp = 0, min = 0;
    // The high bits of the first byte give the sequence length, and the mask keeps its payload
    // bits.
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    // Checked before the loop, so the continuation bytes read there lie inside the string.
    if (i + static_cast<size_t>(len) > s.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro
        // sign.
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += static_cast<size_t>(len);
    return cp;
}
}  // namespace

std::u32string DecodeUtf8(const std::string& s) {
    std::u32string out;
    // Each step consumes at least one byte and gives one code point, so the byte count is an upper
    // bound.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();)
        out.push_back(Next(s, i));
    return out;
}

std::string EncodeUtf8(const std::u32string& s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t cp : s) {
        // Replaced before the length is chosen, so a lone surrogate such as D800 is written as EF
        // BF BD and the output stays valid UTF-8.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            // The first byte marks the length and holds the top bits, and the rest carry six bits
            // each: 0xE9 becomes C3 A9.
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

// Counts UTF-16 code units: code points from 0x10000 up need a surrogate pair. "a" followed by
// U+1F600 is five bytes here and counts 3; each malformed byte counts 1, as its replacement would.
size_t Utf16Length(const std::string& utf8) {
    size_t n = 0;
    for (size_t i = 0; i < utf8.size();)
        n += Next(utf8, i) >= 0x10000 ? 2 : 1;
    return n;
}

}  // namespace engine
