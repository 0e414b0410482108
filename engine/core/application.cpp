/*
 * Settles where the program keeps its data and hands links to the desktop. InitDataPath picks the
 * folder, creates it and proves it writable with a throwaway file; DataFile then builds paths from
 * the stored result, so it has to run first. OpenURL filters by scheme, records the link, and
 * starts xdg-open unless headless.
 */
#include "engine/core/application.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/atomic_file.h"

extern char** environ;

namespace engine {

std::string Application::InitDataPath(const std::string& dir) {
    std::string path = dir;
    if (path.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        // A variable that is set but empty counts as unset.
        if (xdg && *xdg) {
            path = std::string(xdg) + "/railwright";
        } else if (home && *home) {
            path = std::string(home) + "/.local/share/railwright";
        } else {
            path = "./railwright-data";
        }
    }
    // Stored before the checks, so persistentDataPath names this folder even when an error is
    // returned.
    dataPath_ = path;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) return "cannot create the data folder " + path + ": " + ec.message();
    // create_directories also succeeds on an existing read-only folder, so only a real write shows
    // whether it is usable.
    std::string probe = UniqueTempName(path + "/.write-test");
    FILE* f = std::fopen(probe.c_str(), "wb");
    if (!f) return "cannot write to the data folder " + path + ": " + std::strerror(errno);
    std::fclose(f);
    std::remove(probe.c_str());
    return {};
}

bool Application::OpenURL(const std::string& uri) {
    auto starts = [&](const char* p) { return uri.rfind(p, 0) == 0; };
    if (!(starts("http://") || starts("https://") || starts("market://"))) return false;
    // Recorded before the launch, so a link stays listed even if xdg-open cannot be started.
    openedUrls_.push_back(uri);
    if (headless_) return true;
    // xdg-open gets the link as one argument; nothing is interpreted by a shell.
    const char* argv[] = {"xdg-open", uri.c_str(), nullptr};
    pid_t pid;
    int rc =
        posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    if (rc != 0) return false;
    // Reaped without blocking the frame: xdg-open forks its handler and exits quickly.
    int status;
    waitpid(pid, &status, WNOHANG);
    return true;
}

}  // namespace engine
