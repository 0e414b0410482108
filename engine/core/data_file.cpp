#include "engine/core/data_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "engine/core/data_writer.h"

namespace engine {

namespace {

struct Bookkeeping {
    std::mutex mutex;
    std::set<std::string> protectedFiles;        // damaged, could not be moved aside
    std::map<std::string, bool> failing;         // the last write of the file failed (and was said)
    std::map<std::string, bool> failingRemoval;  // the last removal failed (and was said)
};
// Never destroyed: the writer thread's last writes at exit still report through it.
Bookkeeping& Books() {
    static Bookkeeping* b = new Bookkeeping;
    return *b;
}

int g_lockFd = -1;

void Say(const std::string& line) {
    std::fprintf(stderr, "railwright: %s\n", line.c_str());
}

enum class Found { Missing, Empty, Good, Bad };

// Reads one candidate; why says what is wrong with a Bad one, bytes holds a Good one.
Found Examine(const std::string& path, const DataFileCheck& check, size_t maxBytes,
              std::string& why, std::vector<uint8_t>& bytes) {
    FileRead r = ReadRegularFile(path, maxBytes);
    if (r.status == FileRead::Status::Missing) return Found::Missing;
    if (r.status == FileRead::Status::Unreadable) {
        why = r.error;
        return Found::Bad;
    }
    if (r.bytes.empty()) {
        why = "empty";
        return Found::Empty;
    }
    why = check(std::span<const uint8_t>(r.bytes));
    if (!why.empty()) return Found::Bad;
    bytes = std::move(r.bytes);
    return Found::Good;
}

// Gives the damaged file at path the name <path>.bad and, when there is one, puts the whole
// backup in its place, with no moment at which path is missing: a hard link first, then the
// restored file renamed over path. Returns 0 when the damaged file is kept as .bad, else the
// error of the move (the file is then where it was).
int KeepAsBad(const std::string& path, const std::vector<uint8_t>* restore) {
    const std::string bad = BadPath(path);
    const std::string linkTmp = UniqueTempName(bad);
    if (restore && ::link(path.c_str(), linkTmp.c_str()) == 0) {
        if (::rename(linkTmp.c_str(), bad.c_str()) == 0) {
            // Kept; path itself may go now. It must not stay damaged, or the next save would
            // make it the backup.
            if (!WriteFileAtomic(path, *restore).ok) ::unlink(path.c_str());
            return 0;
        }
        ::unlink(linkTmp.c_str());
    }
    // Folders, file systems without hard links, and no backup to restore: a plain move.
    if (::rename(path.c_str(), bad.c_str()) != 0) return errno;
    if (restore) WriteFileAtomic(path, *restore);
    return 0;
}

// Makes the current whole file the backup without a moment in which either name is missing
// or torn: a hard link under a temporary name, renamed over the old backup.
void KeepBackup(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    const std::string bak = BackupPath(path);
    const std::string linkTmp = UniqueTempName(bak);
    if (::link(path.c_str(), linkTmp.c_str()) == 0) {
        if (::rename(linkTmp.c_str(), bak.c_str()) != 0) ::unlink(linkTmp.c_str());
        return;
    }
    // Folders without hard links get a copy, written the same safe way.
    if (auto bytes = ReadFileBytes(path)) WriteFileAtomic(bak, *bytes);
}

// Says a failed change of a file once, and once more when that change works again.
void Report(std::map<std::string, bool> Bookkeeping::*which, const std::string& path,
            const FileResult& r, const std::string& failedLine, const std::string& againLine) {
    Bookkeeping& b = Books();
    std::lock_guard lock(b.mutex);
    bool& failing = (b.*which)[path];
    if (!r.ok && !failing) {
        Say(failedLine);
    } else if (r.ok && failing) {
        Say(againLine);
    }
    failing = !r.ok;
}

void ReportWrite(const std::string& path, const FileResult& r) {
    Report(&Bookkeeping::failing, path, r,
           "not saved: " + r.error + " (said once; saving it goes on being tried)",
           "saved " + path + " again");
}

void ReportRemoval(const std::string& path, const FileResult& r) {
    Report(&Bookkeeping::failingRemoval, path, r, "not deleted: " + r.error + " (said once)",
           "deleted " + path + " after all");
}

}  // namespace

DataFileRead ReadDataFile(const std::string& path, const DataFileCheck& check, size_t maxBytes) {
    // What was just saved is what is read back.
    FlushDataFiles();
    DataFileRead out;
    std::string why;
    std::vector<uint8_t> mainBytes;
    const Found main = Examine(path, check, maxBytes, why, mainBytes);
    if (main == Found::Good) {
        out.state = DataFileState::Ok;
        return out;
    }
    if (main == Found::Missing) return out;
    const std::string bak = BackupPath(path);
    std::string bakWhy;
    std::vector<uint8_t> bakBytes;
    const Found backup = Examine(bak, check, maxBytes, bakWhy, bakBytes);
    // An empty file with no backup is a game that never saved anything: nothing to keep.
    if (main == Found::Empty && backup == Found::Missing) return out;
    out.state = backup == Found::Good ? DataFileState::FromBackup : DataFileState::Damaged;

    std::string line = "cannot read " + path + " (" + why + ")";
    if (int err = KeepAsBad(path, backup == Found::Good ? &bakBytes : nullptr); err == 0) {
        out.keptAside = true;
        line += "; kept it as " + BadPath(path);
    } else {
        line += "; cannot move it aside (" + std::string(std::strerror(err)) +
                "), so it stays as it is and is not overwritten";
        std::lock_guard lock(Books().mutex);
        Books().protectedFiles.insert(path);
    }
    if (backup == Found::Good) {
        line += "; loaded the backup " + bak;
    } else {
        if (backup != Found::Missing)
            line += "; its backup " + bak + " is damaged too (" + bakWhy + ")";
        line += "; starting afresh";
    }
    out.message = line;
    Say(line);
    return out;
}

FileResult RemoveDataFile(const std::string& path) {
    FileResult r{true, {}};
    for (const std::string& p : {path, BackupPath(path)}) {
        if (::unlink(p.c_str()) == 0 || errno == ENOENT) continue;
        const int err = errno;
        // A read-only file system refuses even names that are not there: nothing was kept.
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 && errno == ENOENT) continue;
        if (r.ok) r = {false, "cannot remove " + p + ": " + std::strerror(err)};
    }
    ReportRemoval(path, r);
    return r;
}

FileResult WriteDataFile(const std::string& path, std::span<const uint8_t> bytes) {
    FileResult r;
    bool isProtected;
    {
        std::lock_guard lock(Books().mutex);
        isProtected = Books().protectedFiles.count(path) > 0;
    }
    if (isProtected) {
        r.error = "not replacing " + path + ": it could not be read and is kept as it is";
    } else {
        std::string tmp;
        r = WriteFlushedTemp(path, bytes, tmp);
        if (r.ok) {
            KeepBackup(path);
            r = MoveTempInPlace(tmp, path);
        }
    }
    ReportWrite(path, r);
    return r;
}

std::string LockDataFolder(const std::string& dir) {
    UnlockDataFolder();
    const std::string lockPath = dir + "/.lock";
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK)
            return "another copy of the game is using the data folder " + dir +
                   "; only one may run on it at a time";
        return {};
    }
    g_lockFd = fd;
    // Ours alone now: any temporary file here is left over from a run that was stopped.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::error_code ignored;
        if (entry.is_regular_file(ignored) && IsTempFileName(entry.path().filename().string()))
            std::filesystem::remove(entry.path(), ignored);
    }
    return {};
}

void UnlockDataFolder() {
    if (g_lockFd >= 0) ::close(g_lockFd);
    g_lockFd = -1;
}

void ResetDataFilesForTests() {
    std::lock_guard lock(Books().mutex);
    Books().protectedFiles.clear();
    Books().failing.clear();
    Books().failingRemoval.clear();
}

}  // namespace engine
