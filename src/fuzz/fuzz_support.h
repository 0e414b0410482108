#pragma once
// What the fuzzers of the game's readers share: on a broken promise one line naming the target
// and the promise, then abort, so that libFuzzer keeps the input; and reading a save file's
// document with the budget the game gives a file of that size.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/nrbf/reader.h"

namespace fuzz {

[[noreturn]] inline void Fail(const char* target, const char* what,
                              const std::string& detail = "") {
    std::fprintf(stderr, "%s: %s%s%s\n", target, what, detail.empty() ? "" : ": ", detail.c_str());
    std::abort();
}

inline nrbf::ReadOptions SaveFileOptions(size_t size) {
    nrbf::ReadOptions options;
    options.maxMemory = nrbf::DefaultMemoryBudget(size);
    return options;
}

}  // namespace fuzz
