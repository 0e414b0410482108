#pragma once
// Reads a save file into a Document.
//
// Save files come from players' disks, so they are untrusted: every count, length and id is
// checked against the bytes left, the memory the Document may take is bounded by the input size,
// nesting is bounded, and any fault comes back as a one-line error. Read never throws.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/nrbf/document.h"
#include "platform/nrbf/result.h"

namespace nrbf {

struct ReadOptions {
    // How deep records may nest inside records (structs in structs, structs in arrays...).
    // Clamped to 1000 to keep the stack safe.
    int maxDepth = 64;
    // Bytes of memory the Document may take. Runs of nulls let a few bytes stand for many array
    // slots, so the input size alone does not bound it. 0 means DefaultMemoryBudget(input size).
    size_t maxMemory = 0;
};

// 256 bytes per input byte plus 16 MiB: far above what any real save needs.
size_t DefaultMemoryBudget(size_t inputSize);

// Reads one whole stream; bytes after its end record are an error.
Result<Document> Read(std::span<const uint8_t> bytes, const ReadOptions& options = {});

}  // namespace nrbf
