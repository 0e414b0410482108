// The phrase tables' own text: reading a table and filling in a phrase. Nothing here needs the
// current language or a loaded table, so that the reader can be checked on its own.

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/localization/localization.h"

namespace game {

std::optional<std::map<std::string, std::string>> Localization::ParseTable(std::string_view json,
                                                                           std::string& error) {
    // The last argument turns exceptions off, so damaged text comes back as a discarded value,
    // tested below.
    const nlohmann::json j = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object of phrases";
        return std::nullopt;
    }
    std::map<std::string, std::string> out;
    for (const auto& [k, v] : j.items())
        if (v.is_string()) out[k] = v.get<std::string>();
    return out;
}

size_t Localization::PluralForm(const std::string& language, int64_t n) {
    // Negated as unsigned, because the lowest int64_t has no positive counterpart and negating it
    // directly would overflow.
    const uint64_t v = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    if (language == "Russian") {
        // The last two digits single out the teens: 21 gives form 0 and 22 gives form 1, while 11
        // and 12 fall through to form 2.
        const uint64_t ten = v % 10, hundred = v % 100;
        if (ten == 1 && hundred != 11) return 0;
        if (ten >= 2 && ten <= 4 && (hundred < 12 || hundred > 14)) return 1;
        return 2;
    }
    return v == 1 ? 0 : 1;
}

std::string Localization::ApplyPlural(std::string text, const std::string& name, int64_t n,
                                      const std::string& language) {
    // The bar is part of the search text, so the plain placeholder "{c}" is left alone.
    const std::string open = "{" + name + "|";
    const size_t form = PluralForm(language, n);
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
        const size_t close = text.find('}', at);
        if (close == std::string::npos) break;
        // The forms between the first '|' and the closing brace.
        std::vector<std::string> forms;
        size_t from = at + open.size();
        // When no bar is left, find returns npos, which is never below close, so the loop ends and
        // the last form is added after it.
        for (size_t bar; (bar = text.find('|', from)) < close; from = bar + 1)
            forms.push_back(text.substr(from, bar - from));
        forms.push_back(text.substr(from, close - from));
        // For n = 5 in English the form is 1, so "{0|train|trains}" gives "trains"; the single
        // form of "{0|x}" is held to index 0.
        const std::string& chosen = forms[std::min(form, forms.size() - 1)];
        text.replace(at, close + 1 - at, chosen);
        at += chosen.size();
    }
    return text;
}

namespace {
// The integer an argument holds, if it is one (an optional sign, then digits only).
std::optional<int64_t> AsInteger(const std::string& s) {
    // A sign counts only when something follows it, so a lone "-" fails the digit test.
    size_t i = s.size() > 1 && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    // Eighteen digits always fit in int64_t, so stoll cannot throw for range.
    if (i == s.size() || s.size() - i > 18) return std::nullopt;
    for (size_t k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9') return std::nullopt;
    return std::stoll(s);
}
}  // namespace

// Works in two passes: selectors first, then placeholders. With the argument "2", "{0}
// {0|train|trains}" becomes "{0} trains" and then "2 trains". Arguments go straight to the output
// in the second pass, so braces inside them are not expanded.
std::string Localization::Format(const std::string& source, const std::vector<std::string>& args,
                                 const std::string& language) {
    std::string text = source;
    if (text.find('|') != std::string::npos) {
        for (size_t i = 0; i < args.size(); ++i)
            if (auto n = AsInteger(args[i]))
                text = ApplyPlural(std::move(text), std::to_string(i), *n, language);
    }
    std::string out;
    out.reserve(text.size());
    size_t next = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            size_t close = text.find('}', i + 1);
            if (close != std::string::npos) {
                std::string inner = text.substr(i + 1, close - i - 1);
                // At most three digits keep stoul in range; "{1000}" stays as written.
                bool digits = !inner.empty() && inner.size() < 4 &&
                              std::all_of(inner.begin(), inner.end(),
                                          [](char c) { return c >= '0' && c <= '9'; });
                // Only "{}" moves the running counter, so "{} {1} {}" takes arguments 0, 1 and 1.
                // Other text gets args.size(), an index that fails the test below.
                size_t index = inner.empty() ? next++ : digits ? std::stoul(inner) : args.size();
                if ((inner.empty() || digits) && index < args.size()) {
                    out += args[index];
                    i = close;
                    continue;
                }
            }
        }
        // An unmatched brace is copied alone and the scan goes on right after it, so "{{0}" still
        // fills the inner placeholder.
        out += text[i];
    }
    return out;
}

}  // namespace game
