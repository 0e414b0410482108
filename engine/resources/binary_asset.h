#pragma once
// A resource read as raw bytes: "<path>.bytes" under the asset root, loaded whole. A missing
// file is reported once and loads as none (null), so the caller chooses its own fallback.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct BinaryAsset {
    std::vector<uint8_t> bytes;

    // Resources::Load<BinaryAsset>(path), with the loader installed.
    static std::shared_ptr<BinaryAsset> Load(const std::string& path);
};

}  // namespace engine
