#pragma once
// Whole-file reads and crash-safe writes.
//
// WriteFileAtomic writes to a temporary name in the same folder, flushes it to disk and renames it
// over the target, so a crash or a full disk leaves either the old file or the new one, never a
// torn mix. On failure the target is untouched and the temporary file is removed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct FileResult {
    bool ok = false;
    std::string error;  // one line, with the path, when !ok
};

// Reads a whole file. Empty optional when it does not exist or cannot be read; files larger than
// maxBytes are refused the same way (they are never ours).
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path,
                                                  size_t maxBytes = 64u << 20);
std::optional<std::string> ReadFileText(const std::string& path, size_t maxBytes = 64u << 20);

FileResult WriteFileAtomic(const std::string& path, const void* data, size_t size);
inline FileResult WriteFileAtomic(const std::string& path, const std::string& text) {
    return WriteFileAtomic(path, text.data(), text.size());
}
inline FileResult WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes) {
    return WriteFileAtomic(path, bytes.data(), bytes.size());
}

// Test hook: when set, WriteFileAtomic fails after writing this many bytes of the temporary file,
// as a full disk would. Negative (the default) turns it off.
void SetAtomicWriteFailAfterForTests(long long bytes);

bool FileExists(const std::string& path);
// Renames from over to, replacing to. False when it failed.
bool RenameReplace(const std::string& from, const std::string& to);

}  // namespace engine
