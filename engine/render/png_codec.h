#pragma once
// PNG reading and writing for textures and screenshots. Pixels are RGBA8, row 0 at the bottom
// (the engine's texture convention); the file's top row is converted on the way in and out.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// False (with a one-line reason) when the file is missing, not a PNG or damaged.
bool DecodePngFile(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba,
                   std::string& error);
bool DecodePngMemory(const uint8_t* data, size_t size, int& width, int& height,
                     std::vector<uint8_t>& rgba, std::string& error);
// Written through a temporary file and a rename, so a reader never sees a torn picture.
bool EncodePngFile(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                   std::string& error);

}  // namespace engine
