// libFuzzer target for the preferences file: whatever the bytes, the check accepts or refuses
// them without a crash or undefined behaviour (numbers of any size, any nesting, any encoding).

#include <cstdint>
#include <span>

#include "engine/prefs/player_prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)engine::PlayerPrefs::IsValidFile(std::span(data, size));
    return 0;
}
