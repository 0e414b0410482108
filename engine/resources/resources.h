#pragma once
// Loading by resource path ("Materials/1Wall", "Music/3", "questImages/Father") and the registry
// of object templates ("SirenaPrefab").
//
// Asset files live under one root folder: $RAILWRIGHT_ASSETS when set, else "assets" beside the
// executable (or one folder up), else the installed data folder relative to the executable
// ("../share/railwright"), else the build's gathered assets, else the source tree's. A path
// names a file without its extension; the loader of each kind says which extensions it accepts.
// Loaded assets are shared: Load of the same path and type gives the same object. A missing or
// damaged asset is reported once on stderr with its path, and the loader's stand-in is returned.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/scene.h"

namespace engine {

class Resources {
  public:
    static void SetAssetRoot(const std::string& dir) { root_ = dir; }
    // Finds the root once, as described above.
    static const std::string& AssetRoot();
    // Full path of the first existing file path + ext for ext in exts; empty if none.
    static std::optional<std::string> FindFile(const std::string& path,
                                               const std::vector<std::string>& exts);

    // Kinds of asset register how they are loaded from a resource path (null: not found / bad).
    template <class T>
    static void SetLoader(std::function<std::shared_ptr<T>(const std::string& path)> loader) {
        loaders_[std::type_index(typeid(T))] = [loader](const std::string& p) {
            return std::static_pointer_cast<void>(loader(p));
        };
    }
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        auto key = std::make_pair(std::type_index(typeid(T)), path);
        auto it = cache_.find(key);
        if (it != cache_.end()) return std::static_pointer_cast<T>(it->second);
        auto lit = loaders_.find(std::type_index(typeid(T)));
        std::shared_ptr<void> v;
        if (lit != loaders_.end()) v = lit->second(path);
        cache_[key] = v;
        return std::static_pointer_cast<T>(v);
    }
    // Registers an asset made in code under a path (materials, generated textures).
    template <class T>
    static void Put(const std::string& path, std::shared_ptr<T> asset) {
        cache_[std::make_pair(std::type_index(typeid(T)), path)] = std::move(asset);
    }

    static void RegisterPrefab(const std::string& name, std::function<GameObject*(Scene&)> build);
    // The template of that name; empty (and reported once) when there is none.
    static Prefab LoadPrefab(const std::string& name);
    static bool HasPrefab(const std::string& name) { return prefabs_.count(name) > 0; }

    // Prints "railwright: <what> <path>" once per path.
    static void ReportMissing(const std::string& what, const std::string& path);
    static void ClearCache() { cache_.clear(); }

  private:
    static inline std::string root_;
    static inline std::map<std::type_index,
                           std::function<std::shared_ptr<void>(const std::string&)>>
        loaders_;
    static inline std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache_;
    static inline std::map<std::string, std::function<GameObject*(Scene&)>> prefabs_;
    static inline std::set<std::string> reported_;
};

}  // namespace engine
