/*
 * Splits a marked-up UTF-8 string into decoded spans of uniform style. ParseRichText collects
 * plain bytes in a pending run and offers each bracketed piece to ApplyTag, which updates the
 * open-tag state or refuses the piece, leaving it as text. When the state yields a different
 * style, the pending run is flushed under the old one before the new one takes over.
 */
#include "engine/ui/rich_text.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

#include "engine/render/font.h"

namespace engine::ui {

namespace {

// Searched from front to back without regard to case. The array length must equal the number of
// entries: a larger one would add blank names, which an empty colour value would match.
constexpr std::array<std::pair<std::string_view, unsigned>, 23> kNamedColors{{
    {"aqua", 0x00FFFF},    {"black", 0x000000},    {"blue", 0x0000FF},      {"brown", 0xA52A2A},
    {"cyan", 0x00FFFF},    {"darkblue", 0x0000A0}, {"fuchsia", 0xFF00FF},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},
    {"magenta", 0xFF00FF}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xFFA500},  {"purple", 0x800080},   {"red", 0xFF0000},       {"silver", 0xC0C0C0},
    {"teal", 0x008080},    {"white", 0xFFFFFF},    {"yellow", 0xFFFF00},
}};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter because std::tolower is undefined for negative values, which bytes above
    // 127 can be where char is signed.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Strips one pair of matching quotes. A lone or mismatched quote stays in the value, which then
// fails to parse as a colour or size.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// The open tags. Colours and sizes are stacks, so that a closing tag brings back the enclosing
// value; bold and italic have no value and need just a depth.
struct State {
    std::vector<Color> colors;
    std::vector<int> sizes;
    int bold = 0;
    int italic = 0;
    TextStyle Current() const {
        TextStyle s;
        if (!colors.empty()) s.color = colors.back(), s.hasColor = true;
        if (!sizes.empty()) s.size = sizes.back();
        s.bold = bold > 0;
        s.italic = italic > 0;
        return s;
    }
};

// Applies the tag between the brackets; false (and st untouched) when it is not markup, which
// then shows as text.
bool ApplyTag(std::string_view tag, State& st) {
    if (tag.empty()) return false;
    if (tag.front() == '/') {
        std::string_view name = tag.substr(1);
        // A closing tag of a known kind with nothing open is dropped rather than shown.
        if (EqualsIgnoreCase(name, "color")) {
            if (!st.colors.empty()) st.colors.pop_back();
        } else if (EqualsIgnoreCase(name, "size")) {
            if (!st.sizes.empty()) st.sizes.pop_back();
        } else if (EqualsIgnoreCase(name, "b")) {
            if (st.bold > 0) --st.bold;
        } else if (EqualsIgnoreCase(name, "i")) {
            if (st.italic > 0) --st.italic;
        } else {
            return false;
        }
        return true;
    }
    if (EqualsIgnoreCase(tag, "b")) return ++st.bold, true;
    if (EqualsIgnoreCase(tag, "i")) return ++st.italic, true;
    size_t eq = tag.find('=');
    if (eq == std::string_view::npos) return false;
    std::string_view name = tag.substr(0, eq), value = Unquote(tag.substr(eq + 1));
    if (EqualsIgnoreCase(name, "color")) {
        Color c;
        if (!ParseRichTextColor(value, c)) return false;
        st.colors.push_back(c);
        return true;
    }
    if (EqualsIgnoreCase(name, "size")) {
        int n = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        // The end check refuses trailing characters such as "12px", and ec reports a missing or
        // overflowing number. Accepted sizes run from 1 to 512.
        if (ec != std::errc() || end != value.data() + value.size() || n <= 0 || n > 512)
            return false;
        st.sizes.push_back(n);
        return true;
    }
    return false;
}

}  // namespace

bool ParseRichTextColor(std::string_view v, Color& out) {
    if (!v.empty() && v.front() == '#') {
        std::string_view hex = v.substr(1);
        // Checking the length first also keeps the number within 32 bits.
        if (hex.size() != 6 && hex.size() != 8) return false;
        unsigned value = 0;
        auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
        if (ec != std::errc() || end != hex.data() + hex.size()) return false;
        if (hex.size() == 6) {
            out = Color::Hex(value);
        } else {
            // The last two digits are the alpha: #FF000080 gives the colour 0xFF0000 and 128 /
            // 255, about 0.5.
            out = Color::Hex(value >> 8, static_cast<float>(value & 0xFF) / 255.0f);
        }
        return true;
    }
    for (const auto& [name, rgb] : kNamedColors)
        if (EqualsIgnoreCase(v, name)) {
            out = Color::Hex(rgb);
            return true;
        }
    return false;
}

void ParseRichText(std::string_view s, bool richText, std::vector<TextSpan>& out) {
    out.clear();
    if (!richText) {
        // An empty string gives no span at all, not an empty one.
        if (!s.empty()) out.push_back({DecodeUtf8(std::string(s)), {}});
        return;
    }
    State st;
    TextStyle style;
    std::string pending;
    auto flush = [&] {
        if (pending.empty()) return;
        std::u32string text = DecodeUtf8(pending);
        pending.clear();
        // Reached with equal styles when a tag pair encloses nothing: in "a<b></b>c" the style
        // turns bold and back with no text between, so "c" joins "a".
        if (!out.empty() && out.back().style == style)
            out.back().text += text;
        else
            out.push_back({std::move(text), style});
    };
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '<') {
            size_t close = s.find('>', i + 1);
            // Another "<" before the ">" means this one opens no tag. In "1 < 2 <b>x</b>" the
            // first bracket stays text and the second is still tried as a tag.
            size_t reopen = s.find('<', i + 1);
            if (close != std::string_view::npos &&
                (reopen == std::string_view::npos || close < reopen)) {
                // ApplyTag changes the state only when the tag is markup.
                if (ApplyTag(s.substr(i + 1, close - i - 1), st)) {
                    TextStyle after = st.Current();
                    if (!(after == style)) {
                        // The pending bytes were read under the old style, so they must go out
                        // before style changes.
                        flush();
                        style = after;
                    }
                    i = close + 1;
                    continue;
                }
            }
        }
        // Copying single bytes is fine for multi-byte characters: UTF-8 never uses the codes of
        // "<" or ">" inside one, and decoding waits for the whole run.
        pending += s[i++];
    }
    flush();
}

std::vector<TextSpan> ParseRichText(std::string_view utf8, bool richText) {
    std::vector<TextSpan> out;
    ParseRichText(utf8, richText, out);
    return out;
}

}  // namespace engine::ui
