#pragma once
// Whole-file reads and crash-safe writes.
//
// Reads only ever open regular files: a named pipe, a device or a folder in a file's place is
// refused without blocking. WriteFileAtomic writes to a temporary name of its own in the same
// folder, flushes it to disk and renames it over the target, so a crash or a full disk leaves
// either the old file or the new one, never a torn mix, and two writers never share a temporary
// file. On failure the target is untouched and the temporary file is removed.
//
// The player's files go through data_file.h, which adds the backup generation, damaged-file
// handling and the messages on top of these. Reads and FileExists of a file that the writer
// thread (data_writer.h) still has to write, remove or back up wait for it first.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

inline constexpr size_t kMaxFileBytes = 64u << 20;

struct FileResult {
    bool ok = false;
    std::string error;  // one line, with the path, when !ok
};

struct FileRead {
    enum class Status { Ok, Missing, Unreadable };
    Status status = Status::Missing;
    std::vector<uint8_t> bytes;  // the content when Ok
    std::string error;           // why not, when Unreadable ("is a named pipe, not a file")
};

// Reads a whole regular file of at most maxBytes. Missing only when nothing exists at path.
FileRead ReadRegularFile(const std::string& path, size_t maxBytes = kMaxFileBytes);

// Reads a whole file. Empty optional when it does not exist or cannot be read; files larger than
// maxBytes are refused the same way (they are never ours).
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path,
                                                  size_t maxBytes = kMaxFileBytes);
std::optional<std::string> ReadFileText(const std::string& path, size_t maxBytes = kMaxFileBytes);

FileResult WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes);
inline FileResult WriteFileAtomic(const std::string& path, const void* data, size_t size) {
    return WriteFileAtomic(path, std::span(static_cast<const uint8_t*>(data), size));
}
inline FileResult WriteFileAtomic(const std::string& path, const std::string& text) {
    return WriteFileAtomic(path, text.data(), text.size());
}
inline FileResult WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes) {
    return WriteFileAtomic(path, std::span(bytes));
}

// The two halves of WriteFileAtomic, for writers that do more in between: the bytes written and
// flushed to a fresh temporary file next to path (its name in tmp; removed again on failure),
// then renamed over path (the temporary file removed when that fails).
FileResult WriteFlushedTemp(const std::string& path, std::span<const uint8_t> bytes,
                            std::string& tmp);
FileResult MoveTempInPlace(const std::string& tmp, const std::string& path);

// The temporary name a write to path uses: path + ".tmp-" + process id + "-" + a sequence number,
// unique among the writes of every running process.
std::string UniqueTempName(const std::string& path);
// True for names UniqueTempName makes, and for the single ".tmp" name of older versions.
bool IsTempFileName(const std::string& fileName);

// Test hook: when set, WriteFileAtomic fails after writing this many bytes of the temporary file,
// as a full disk would. Negative (the default) turns it off.
void SetAtomicWriteFailAfterForTests(long long bytes);

bool FileExists(const std::string& path);
// Renames from over to, replacing to. False when it failed.
bool RenameReplace(const std::string& from, const std::string& to);

}  // namespace engine
