/*
 * Converts between PNG data and RGBA8 pixels whose first row is the bottom one. Both decoders end
 * in DecodePngMemory, which has stb expand the picture to four channels and then flips the rows;
 * encoding lets stb flip while it writes into memory, and only a finished picture goes to disk.
 * Failures return false with a reason in error.
 */
#include "engine/render/png_codec.h"

#include <cstring>

#include "engine/core/atomic_file.h"

// stb is compiled here with private linkage, so no other library's copy can clash with ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wpedantic"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {
// Swaps rows from both ends towards the middle; with an odd height the middle row stays where it
// is.
void FlipRows(std::vector<uint8_t>& rgba, int width, int height) {
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = rgba.data() + row * static_cast<size_t>(y);
        uint8_t* b = rgba.data() + row * static_cast<size_t>(height - 1 - y);
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}
}  // namespace

bool DecodePngMemory(const uint8_t* data, size_t size, int& width, int& height,
                     std::vector<uint8_t>& rgba, std::string& error) {
    // stb takes the length as an int, so a larger size must be refused before the cast below.
    if (size == 0 || size > static_cast<size_t>(INT32_MAX)) {
        error = "empty or oversized file";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds, which is why the copy below counts four
    // bytes per pixel. The outputs are written only after this succeeds.
    stbi_uc* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (!px) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "cannot decode";
        return false;
    }
    width = w;
    height = h;
    rgba.assign(px, px + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // The pixels belong to stb and are released once copied.
    stbi_image_free(px);
    FlipRows(rgba, w, h);
    return true;
}

bool DecodePngFile(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba,
                   std::string& error) {
    auto bytes = ReadFileBytes(path);
    if (!bytes) {
        error = "cannot read";
        return false;
    }
    return DecodePngMemory(bytes->data(), bytes->size(), width, height, rgba, error);
}

bool EncodePngFile(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                   std::string& error) {
    // The buffer must match the size exactly, since the encoder reads height rows of width * 4
    // bytes: a 2 x 2 picture needs 16 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = "bad picture size";
        return false;
    }
    std::vector<uint8_t> out;
    // stb hands over the encoded bytes through this callback; each piece is appended to the vector
    // passed as ctx.
    auto sink = [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        auto* p = static_cast<uint8_t*>(data);
        v->insert(v->end(), p, p + size);
    };
    // Our rows run bottom-up; PNG stores the top row first.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png_to_func(sink, &out, width, height, 4, rgba.data(), width * 4)) {
        error = "cannot encode";
        return false;
    }
    // Reached only with a complete encoding, so a failure above leaves an existing file at path
    // untouched.
    FileResult r = WriteFileAtomic(path, out);
    if (!r.ok) error = r.error;
    return r.ok;
}

}  // namespace engine
