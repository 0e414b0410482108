#pragma once
// Saving without waiting on the disk. The caller builds the record's bytes (microseconds) and
// hands them over; one writer thread writes them through WriteDataFile (temporary file, flush,
// backup, rename), so the file is never torn or missing whatever moment the process dies at.
//
// Only the newest bytes per file are written: a record handed over while an older one for the
// same file still waits replaces it, and a removal replaces a waiting write (and the other way
// round). Files are written in the order they were first handed over.
//
// Whoever must see the disk as saved waits with FlushDataFiles: going to the background, quitting
// (also done at exit), and code that reads back a file it just saved. ReadDataFile waits by
// itself.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Queues bytes as the next content of path and returns at once. False when the last finished
// write of path failed (the failure has been said; this record will be tried all the same), so
// a caller that keeps a "changed" mark can leave it set.
bool SaveDataFile(const std::string& path, std::vector<uint8_t> bytes);
inline bool SaveDataFile(const std::string& path, const std::string& text) {
    return SaveDataFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}
// The same, and once these bytes are on disk (never when their write fails) the data file
// thenRemove is deleted (RemoveDataFile): a file that the new one supersedes.
bool SaveDataFile(const std::string& path, std::vector<uint8_t> bytes,
                  const std::string& thenRemove);

// Queues the removal of a data file and its backup (RemoveDataFile) behind the writes.
void RemoveDataFileLater(const std::string& path);

// Waits until everything queued so far is on disk (or has failed and been said).
void FlushDataFiles();
// The same, then whether the last write of path succeeded (true when it was never written).
bool FlushDataFile(const std::string& path);

// Waits while path, or the data file whose backup or damaged copy path is, is queued or being
// written; returns at once for every other file and on the writer thread itself.
void WaitForDataFileWrites(const std::string& path);

// Test hook: while held, the writer takes no new work (what is queued waits and coalesces), and
// a flush returns at once rather than wait forever.
void HoldDataWriterForTests(bool hold);

}  // namespace engine
