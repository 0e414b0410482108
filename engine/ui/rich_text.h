#pragma once
// Rich text markup: runs of text with a colour, size, weight or slant.
//
// Tags: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name> (aqua, black, blue, brown, cyan,
// darkblue, fuchsia, green, grey/gray, lightblue, lime, magenta, maroon, navy, olive, orange,
// purple, red, silver, teal, white, yellow; quotes around the value are allowed), <size=N>
// (pixels at the reference resolution), <b>, <i>, each closed by </color>, </size>, </b>, </i>.
// Tags nest. A closing tag ends the innermost open tag of its kind, even out of order; tags left
// open run to the end; a closing tag with nothing of its kind open is dropped. Anything else
// between angle brackets (unknown tags, bad values, a lone "<") is plain text.

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace engine::ui {

struct TextStyle {
    Color color;
    bool hasColor = false;  // false: the Text's own colour
    int size = 0;           // 0: the Text's own size
    bool bold = false;
    bool italic = false;
    bool operator==(const TextStyle&) const = default;
};

struct TextSpan {
    std::u32string text;
    TextStyle style;
};

// Replaces out with the spans of utf8; neighbouring runs of one style are merged. Without
// richText the whole string is one plain span.
void ParseRichText(std::string_view utf8, bool richText, std::vector<TextSpan>& out);
std::vector<TextSpan> ParseRichText(std::string_view utf8, bool richText = true);

// "#RRGGBB", "#RRGGBBAA" or a name from the list above.
bool ParseRichTextColor(std::string_view value, Color& out);

}  // namespace engine::ui
