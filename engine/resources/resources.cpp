/*
 * Turns resource names into files under one asset root and keeps the object templates. FindFile
 * gets the folder from AssetRoot, which searches on first use and remembers its answer. LoadPrefab
 * looks up what RegisterPrefab stored, so registration has to come first. All of it works on
 * static state shared by the whole program.
 */
#include "engine/resources/resources.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace engine {

namespace {
bool IsDir(const std::string& p) {
    // The error_code overload answers false on a failure instead of throwing.
    std::error_code ec;
    return !p.empty() && std::filesystem::is_directory(p, ec);
}
std::string ExeDir() {
    std::error_code ec;
    // On Linux this link points at the running binary. Where it can't be read, the result is empty
    // and the candidates beside the executable are left out.
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.parent_path().string();
}
}  // namespace

const std::string& Resources::AssetRoot() {
    // A root given to SetAssetRoot beforehand wins over the search; setting an empty one makes the
    // next call search again.
    if (!root_.empty()) return root_;
    const char* env = std::getenv("RAILWRIGHT_ASSETS");
    std::vector<std::string> candidates;
    // Candidates are tried in the order added. An environment value that isn't a folder is passed
    // over, not treated as an error.
    if (env && *env) candidates.push_back(env);
    std::string exe = ExeDir();
    if (!exe.empty()) {
        candidates.push_back(exe + "/assets");
        candidates.push_back(exe + "/../assets");
        // An installed game: the data folder, at the same place relative to the binary
        // whatever the install prefix ("../share/railwright" from "bin").
        candidates.push_back(exe + "/" RW_INSTALLED_ASSET_DIR);
    }
    candidates.push_back(RW_BUILD_ASSET_DIR);
    candidates.push_back(RW_SOURCE_ASSET_DIR);
    for (auto& c : candidates) {
        if (IsDir(c)) {
            root_ = c;
            return root_;
        }
    }
    // Remembered even though no candidate was a folder, so the search isn't repeated.
    root_ = RW_SOURCE_ASSET_DIR;
    return root_;
}

std::optional<std::string> Resources::FindFile(const std::string& path,
                                               const std::vector<std::string>& exts) {
    // Resource paths are names inside the asset folder, never a way out of it.
    if (path.empty() || path.front() == '/' || path.find("..") != std::string::npos)
        return std::nullopt;
    std::error_code ec;
    // The order of exts is a priority: with two matching files, the earlier extension wins.
    for (const auto& ext : exts) {
        std::string full = AssetRoot() + "/" + path + ext;
        if (std::filesystem::is_regular_file(full, ec)) return full;
    }
    return std::nullopt;
}

void Resources::RegisterPrefab(const std::string& name, std::function<GameObject*(Scene&)> build) {
    // Registering a name again replaces its template.
    prefabs_[name] = std::move(build);
}

Prefab Resources::LoadPrefab(const std::string& name) {
    auto it = prefabs_.find(name);
    if (it == prefabs_.end()) {
        ReportMissing("no object template", name);
        return {};
    }
    return Prefab{name, it->second};
}

void Resources::ReportMissing(const std::string& what, const std::string& path) {
    // insert reports whether the pair was new. The newline keeps what and path apart in the key.
    if (!reported_.insert(what + "\n" + path).second) return;
    std::fprintf(stderr, "railwright: %s %s\n", what.c_str(), path.c_str());
}

}  // namespace engine
