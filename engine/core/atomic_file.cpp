/*
 * Reads whole regular files and replaces files in one step. Reads and FileExists first wait for
 * pending writes to the same path, then go to the disk. A write runs in two halves:
 * WriteFlushedTemp puts the bytes in a fresh neighbour file and flushes it, and MoveTempInPlace
 * renames it over the target and flushes the folder. WriteFileAtomic joins them, and the target
 * stays untouched until the rename.
 */
#include "engine/core/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/data_writer.h"

namespace engine {

namespace {
// Byte limit of the test hook; negative means off.
std::atomic<long long> g_failAfter{-1};
std::atomic<unsigned long long> g_tempSeq{0};

std::string ErrorLine(const char* what, const std::string& path, int err) {
    return std::string(what) + " " + path + ": " + std::strerror(err);
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}
}  // namespace

void SetAtomicWriteFailAfterForTests(long long bytes) {
    g_failAfter = bytes;
}

FileRead ReadRegularFile(const std::string& path, size_t maxBytes) {
    WaitForDataFileWrites(path);
    FileRead r;
    // Non-blocking, so that a pipe or a device in the file's place never holds the game up; the
    // flag means nothing for the regular files that are read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return r;
        r.status = FileRead::Status::Unreadable;
        r.error = std::strerror(errno);
        return r;
    }
    // Presumed unreadable from here on; only a read that ends without an error sets Ok.
    r.status = FileRead::Status::Unreadable;
    struct stat st {};
    // Asks the open descriptor, not the path, so the type and size belong to the very file being
    // read even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        r.error = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        r.error = std::string("is ") + KindOf(st.st_mode) + ", not a file";
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        // The shift turns bytes into whole megabytes: the default limit, 64 << 20, prints as 64. A
        // file of exactly maxBytes is still read.
        r.error = "larger than " + std::to_string(maxBytes >> 20) + " MB";
    } else {
        r.bytes.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        int err = 0;
        // One read may return fewer bytes than asked, so this goes on until the size from fstat is
        // reached. If the file shrank, read returns 0 and the shorter content still counts as Ok;
        // bytes added after fstat are not read.
        while (got < r.bytes.size()) {
            ssize_t n = ::read(fd, r.bytes.data() + got, r.bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) err = errno;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        r.bytes.resize(got);
        if (err != 0) {
            r.bytes.clear();
            r.error = std::strerror(err);
        } else {
            r.status = FileRead::Status::Ok;
        }
    }
    ::close(fd);
    return r;
}

// Missing and unreadable both become an empty optional, while an empty file gives an empty vector.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path, size_t maxBytes) {
    FileRead r = ReadRegularFile(path, maxBytes);
    if (r.status != FileRead::Status::Ok) return std::nullopt;
    return std::move(r.bytes);
}

std::optional<std::string> ReadFileText(const std::string& path, size_t maxBytes) {
    auto bytes = ReadFileBytes(path, maxBytes);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::string UniqueTempName(const std::string& path) {
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++g_tempSeq);
}

// For "a.json.tmp-812-3", rfind gives 6, the process id starts at 11 and the second dash is at 14,
// leaving "812" and "3" as the digit runs. "a.json.tmp-812" has no second dash and is refused, as
// is a name with nothing before the suffix.
bool IsTempFileName(const std::string& name) {
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) return true;
    size_t at = name.rfind(".tmp-");
    if (at == std::string::npos || at == 0) return false;
    // ".tmp-<pid>-<seq>"
    size_t dash = name.find('-', at + 5);
    auto digits = [&](size_t from, size_t to) {
        if (from >= to) return false;
        for (size_t i = from; i < to; ++i)
            if (name[i] < '0' || name[i] > '9') return false;
        return true;
    };
    return dash != std::string::npos && digits(at + 5, dash) && digits(dash + 1, name.size());
}

FileResult WriteFlushedTemp(const std::string& path, std::span<const uint8_t> bytes,
                            std::string& tmp) {
    tmp = UniqueTempName(path);
    // O_EXCL makes the open fail if the name already exists, so another file is never overwritten
    // here.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return {false, ErrorLine("cannot write", path, errno)};
    const long long failAfter = g_failAfter;
    size_t done = 0;
    int err = 0;
    while (done < bytes.size()) {
        size_t chunk = bytes.size() - done;
        if (failAfter >= 0) {
            if (static_cast<long long>(done) >= failAfter) {
                err = ENOSPC;
                break;
            }
            // With a limit of 100 and 250 bytes to write, the first chunk is cut to 100, and the
            // next round stops with ENOSPC. A limit of 250 or more lets the write succeed.
            chunk = std::min<size_t>(chunk, static_cast<size_t>(failAfter) - done);
        }
        ssize_t n = ::write(fd, bytes.data() + done, chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            err = errno;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // The data must be on disk before the rename; otherwise a crash could leave the new name on
    // incomplete content.
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    // The descriptor is closed on failure too, and an earlier error is kept over one from close.
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) {
        ::unlink(tmp.c_str());
        return {false, ErrorLine("cannot write", path, err)};
    }
    return {true, {}};
}

FileResult MoveTempInPlace(const std::string& tmp, const std::string& path) {
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        // Saved at once, because unlink may overwrite errno.
        int err = errno;
        ::unlink(tmp.c_str());
        return {false, ErrorLine("cannot replace", path, err)};
    }
    // The rename itself reaches the disk with the folder.
    const size_t slash = path.find_last_of('/');
    // "saves/a.json" gives "saves/", a bare "a.json" gives ".", and "/a.json" gives "/".
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    // Failing to open or flush the folder is not reported: the new file is already in place by
    // then.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return {true, {}};
}

FileResult WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes) {
    std::string tmp;
    FileResult r = WriteFlushedTemp(path, bytes, tmp);
    if (!r.ok) return r;
    return MoveTempInPlace(tmp, path);
}

// True for anything stat can reach, folders included; every stat error counts as absent.
bool FileExists(const std::string& path) {
    WaitForDataFileWrites(path);
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool RenameReplace(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace engine
