// libFuzzer target for the phrase tables ("lang/en", "lang/ru"): whatever the text, reading gives
// a table or a reason; and every phrase of a table fills in its arguments and plural selectors in
// both languages without a crash, the text never growing by more than the arguments put in.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/localization/localization.h"

namespace {
constexpr const char* kName = "phrase_fuzz";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto table = game::Localization::ParseTable(text, error);
    if (!table) {
        if (error.empty()) fuzz::Fail(kName, "table refused without a reason");
        return 0;
    }
    // The goal texts' numbers and the sort Format is given: counts, a negative, a year, a word.
    const std::vector<std::string> args = {"1", "22", "-5", "2041", "$3,000", "111"};
    size_t argBytes = 0;
    for (const auto& a : args)
        argBytes += a.size();
    for (const auto& [name, phrase] : *table) {
        for (const char* lang : {"English", "Russian"}) {
            const std::string out = game::Localization::Format(phrase, args, lang);
            // Each placeholder is at least two bytes ("{}") and takes one argument at most.
            if (out.size() > phrase.size() + (phrase.size() / 2 + 1) * argBytes)
                fuzz::Fail(kName, "a phrase grows without bound", name);
            for (const char* n : {"c", "m", "p"})
                if (game::Localization::ApplyPlural(phrase, n, 21, lang).size() > phrase.size())
                    fuzz::Fail(kName, "a plural form is longer than its selector", name);
        }
    }
    return 0;
}
