/*
 * Reads a file's bytes whole and installs that reader as the Resources loader for BinaryAsset.
 */
#include "engine/resources/binary_asset.h"

#include <fstream>
#include <iterator>

#include "engine/resources/resources.h"

namespace engine {

namespace {

std::shared_ptr<BinaryAsset> ReadBytes(const std::string& path) {
    std::optional<std::string> file = Resources::FindFile(path, {".bytes"});
    std::ifstream in;
    if (file) in.open(*file, std::ios::binary);
    if (!in) {
        Resources::ReportMissing("missing data", path);
        return nullptr;
    }
    auto asset = std::make_shared<BinaryAsset>();
    // Stream buffer iterators copy every byte, whitespace included; the default-constructed one
    // marks the end.
    asset->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return asset;
}

}  // namespace

std::shared_ptr<BinaryAsset> BinaryAsset::Load(const std::string& path) {
    // The static's initialiser runs once, on the first call, and the comma expression installs the
    // loader before the load below needs it.
    static const bool registered = (Resources::SetLoader<BinaryAsset>(ReadBytes), true);
    (void)registered;
    return Resources::Load<BinaryAsset>(path);
}

}  // namespace engine
