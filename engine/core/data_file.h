#pragma once
// The player's files in the data folder ("save.dat", "prefs.json" and every later one), read and
// written so that no progress is lost without a word:
//
// - Writing goes to a fresh temporary file in the same folder, flushed, then renamed over the
//   file; just before, the previous whole file becomes <name>.bak (a hard link renamed into
//   place, so the backup is always a complete file and the file itself is never missing).
// - Reading accepts only a regular file that the caller's check accepts. A file that exists but
//   cannot be read or is refused is kept aside as <name>.bad; when the backup is whole it is
//   loaded and put back in the file's place (again without a moment in which the file is
//   missing). When the file cannot even be moved aside it is left alone and never overwritten in
//   this run. Only a missing file (or an empty one with no backup) means starting afresh.
// - Every problem is said once, in one line on stderr, and what it says is what happened. A file
//   that cannot be written (or deleted) is reported at its first failure and again when saving
//   (deleting) it works once more, not at every attempt.
//
// Both calls block on the disk and may run on any thread, one call per file at a time; they share
// nothing but their own locked bookkeeping. The game saves through data_writer.h, whose thread
// calls WriteDataFile; ReadDataFile first waits for what that thread still has to write.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/atomic_file.h"

namespace engine {

enum class DataFileState {
    Missing,     // no file (or an empty one without a backup): start afresh, say nothing
    Ok,          // the file was read and accepted
    FromBackup,  // the file is damaged (kept as .bad); its backup was accepted and restored
    Damaged,     // the file is damaged and there is no whole backup: start afresh
};

struct DataFileRead {
    DataFileState state = DataFileState::Missing;
    // When the file was damaged: true once it is kept as <name>.bad; false when it could not be
    // moved (it is then protected from being overwritten).
    bool keptAside = false;
    std::string message;  // the line said on stderr; empty for Ok and Missing
};

// Accepts or refuses the bytes of a file: an empty string when they hold a good record (the check
// keeps what it parsed), else one line saying why not. Called on the file and, when that is
// refused, on the backup; the last call that accepted is the record to use.
using DataFileCheck = std::function<std::string(std::span<const uint8_t> bytes)>;

DataFileRead ReadDataFile(const std::string& path, const DataFileCheck& check,
                          size_t maxBytes = kMaxFileBytes);

// Replaces the file with bytes, keeping the previous whole file as <name>.bak. On failure the
// file is as it was and the problem is said (once until a write of that file succeeds again).
FileResult WriteDataFile(const std::string& path, std::span<const uint8_t> bytes);
inline FileResult WriteDataFile(const std::string& path, const std::string& text) {
    return WriteDataFile(path,
                         std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// Deletes a data file that the game no longer needs (a finished level's save) together with its
// backup, so that no older generation is taken for it later. A missing file is not an error; a
// failure is said like a failed write (once until a removal of that file works again).
FileResult RemoveDataFile(const std::string& path);

// The names next to a data file.
inline std::string BackupPath(const std::string& path) {
    return path + ".bak";
}
inline std::string BadPath(const std::string& path) {
    return path + ".bad";
}

// One copy of the game per data folder: takes a lock on "<dir>/.lock" that the operating system
// releases when the process ends, then removes the temporary files that earlier runs left
// behind. Empty on success, else one line (another copy holds the folder). A folder where the
// lock file cannot be made at all (read-only) is used without one: nothing can be written there.
// Taking the lock of another folder releases the previous one.
std::string LockDataFolder(const std::string& dir);
void UnlockDataFolder();

// Forgets which files are protected and which failed to write (tests start each case afresh).
void ResetDataFilesForTests();

}  // namespace engine
