#pragma once
// The contents the data-file tests write: one letter repeated, big enough that a kill can land in
// the middle of writing it. A file read back whole is kLetterFileSize copies of one letter; a
// torn one is anything else.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testing_support {

inline constexpr size_t kLetterFileSize = 256 << 10;

inline std::vector<uint8_t> LetterPayload(char letter) {
    return std::vector<uint8_t>(kLetterFileSize, static_cast<uint8_t>(letter));
}

}  // namespace testing_support
