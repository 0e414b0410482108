#pragma once
// An RGBA8 picture: loaded from PNG or made in code, with writable pixels. A mask that is only
// ever black (a dimming layer) can be made Alpha8 instead: one byte a pixel, its alpha, here and
// on the device, where it is sampled as black with that alpha; writes then keep only the alpha.
// WhiteAlpha8 is the same with white (a font atlas, tinted by a vertex colour).
//
// Pixels live on the CPU; Apply() marks them changed and the device uploads them before the next
// draw that uses the texture. Row 0 is the bottom row (v = 0 in texture coordinates). A texture
// that failed to load is a 2x2 magenta stand-in, reported once on stderr.
//
// Pixels that can be made again need not stay on the CPU once the device holds them: a texture
// with a pixel source (every loaded PNG has its file as one) lets the device drop its pixels
// after the upload, and any later read or write of them asks the source for them again first.
// The source gives the pixels as they stood when it was set, one byte or four a pixel as the
// format has it; a write of pixels (or a new size) therefore drops it, and whoever wrote sets a
// new one when the new pixels can be had again.
//
// Resources: Load<Texture2D>("questImages/Father") and Load<Sprite>(...) read "<path>.png" under
// the asset root; a missing or damaged file gives the stand-in (never null).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/change_count.h"
#include "engine/math/math.h"

namespace engine {

enum class TextureFormat : uint8_t { Rgba8, Alpha8, WhiteAlpha8 };

class Texture2D {
  public:
    Texture2D(int width, int height, Color fill = Color::Clear(),
              TextureFormat format = TextureFormat::Rgba8);
    // Frees the device copy (at the device's next frame).
    virtual ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    // Loads a PNG file (full path). Never null: the stand-in on failure.
    static std::shared_ptr<Texture2D> LoadPng(const std::string& path);
    // The magenta stand-in.
    static std::shared_ptr<Texture2D> Missing();
    static std::shared_ptr<Texture2D> White();

    int width() const { return width_; }
    int height() const { return height_; }
    bool isMissing() const { return missing_; }
    TextureFormat format() const { return format_; }

    // Out-of-range coordinates are clamped to the edge.
    Color GetPixel(int x, int y) const;
    // Out-of-range coordinates are ignored.
    void SetPixel(int x, int y, Color c);
    std::vector<Color> GetPixels() const;
    // Row-major from the bottom row, width*height colours. False when the size does not match.
    bool SetPixels(const std::vector<Color>& pixels);
    // width*height*4 bytes, row-major from the bottom row; other sizes are ignored.
    void SetPixels32(const std::vector<uint8_t>& rgba);
    // The stored bytes: four a pixel, or one (the alpha) for Alpha8 and WhiteAlpha8.
    const std::vector<uint8_t>& rgba() const {
        EnsurePixels();
        return rgba_;
    }
    std::vector<uint8_t>& mutableRgba() {
        BeforeWrite();
        return rgba_;
    }
    // New size, cleared to transparent (black or white as the format has it).
    void Resize(int width, int height);

    using PixelSource = std::function<std::vector<uint8_t>()>;
    // Where the pixels can be had again (see the top); empty: they stay on the CPU.
    void SetPixelSource(PixelSource source) { source_ = std::move(source); }
    bool hasPixelSource() const { return static_cast<bool>(source_); }
    // The device's call once it holds the pixels: drops the CPU copy when a source can give it
    // back. True when it did.
    bool ReleasePixels() const;
    // False while the pixels are only on the device.
    bool pixelsOnCpu() const { return onCpu_; }
    // Publishes pixel changes to the device.
    void Apply() {
        ++version_;
        ChangeCount::Bump();
    }
    uint64_t version() const { return version_; }

    bool filterLinear = true;
    bool wrapRepeat = false;
    // Mip levels for textures seen small and far (tiled ground); rebuilt on each upload, so
    // leave it off for pictures that change often.
    bool mipmaps = false;

    // Device-side handle, owned by the device (which may set it on a const object).
    mutable uint32_t deviceHandle = 0;
    mutable uint64_t deviceVersion = 0;

  private:
    int width_, height_;
    // Mutable: dropped and made again behind a const face (see ReleasePixels).
    mutable std::vector<uint8_t> rgba_;
    mutable bool onCpu_ = true;
    mutable PixelSource source_;
    uint64_t version_ = 1;
    bool missing_ = false;
    TextureFormat format_ = TextureFormat::Rgba8;

    size_t BytesPerPixel() const { return format_ == TextureFormat::Rgba8 ? 4 : 1; }
    void EnsurePixels() const {
        if (!onCpu_) RemakePixels();
    }
    // Written pixels are no longer what the source gives.
    void BeforeWrite() {
        EnsurePixels();
        source_ = nullptr;
    }
    void RemakePixels() const;
    Color ColorAt(size_t pixel) const;
    void StoreAt(size_t pixel, Color c);
};

// A region of a texture, in pixels, with a border for nine-slicing.
struct Sprite {
    std::shared_ptr<Texture2D> texture;
    float x = 0, y = 0, w = 0, h = 0;  // pixels, origin bottom left
    Vector4 border{0};                 // left, bottom, right, top (pixels)
    float pixelsPerUnit = 100;
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture2D> t);
};

// Makes Resources::Load<Texture2D> and Load<Sprite> read PNG files. Runs by itself at start-up;
// calling it again is harmless.
void RegisterTextureLoaders();

}  // namespace engine
