#pragma once
// What every fuzzer of the game's readers does on a broken promise: one line naming the target
// and the promise, then abort, so that libFuzzer keeps the input.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

[[noreturn]] inline void Fail(const char* target, const char* what,
                              const std::string& detail = "") {
    std::fprintf(stderr, "%s: %s%s%s\n", target, what, detail.empty() ? "" : ": ",
                 detail.c_str());
    std::abort();
}

}  // namespace fuzz
