// libFuzzer target for the recording reader: whatever the text, parsing gives a recording or one
// line of error, and a recording holds only what a run can replay (frame steps from 0 to 10 s,
// known event types, a screen of a sane size).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/app/recording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Most inputs get the header, so that the fuzzer spends its time on the lines after it.
    std::string text(reinterpret_cast<const char*>(data), size);
    if (size > 0 && data[0] != 'r') text = "railwright-recording 1\n" + text;
    std::string error;
    auto rec = engine::Recording::Parse(text, "fuzz.rec", error);
    if (!rec) {
        if (error.empty() || error.find('\n') != std::string::npos) {
            std::fprintf(stderr, "recording_fuzz: not one line of error: '%s'\n", error.c_str());
            std::abort();
        }
        return 0;
    }
    if (rec->width < 1 || rec->height < 1) std::abort();
    for (const auto& f : rec->frames) {
        if (!(f.dt >= 0 && f.dt < 10)) std::abort();
        for (const auto& e : f.input)
            if (static_cast<int>(e.type) > static_cast<int>(engine::InputEvent::Type::Text))
                std::abort();
        for (const auto& a : f.app)
            if (static_cast<int>(a.type) > static_cast<int>(engine::AppEvent::Type::Resume))
                std::abort();
    }
    return 0;
}
