/*
 * Holds a picture's pixels on the CPU, gives them back after they were dropped, and loads textures
 * and sprites from PNG files. Reads call EnsurePixels() first, which asks the pixel source when
 * the bytes are gone; writes go through BeforeWrite(), which also drops the source since it no
 * longer matches. None of the writes here raise the version, so a caller publishes them with
 * Apply().
 */
#include "engine/render/texture2d.h"

#include <algorithm>

#include "engine/render/device_resource.h"
#include "engine/render/png_codec.h"
#include "engine/resources/resources.h"

namespace engine {

namespace {
uint8_t ToByte(float v) {
    // Rounds to the nearest step instead of cutting off: 0.5 gives 127.5 and is stored as 128.
    return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f));
}
size_t PixelCount(int w, int h) {
    // Widens before multiplying, so large sides do not overflow int; a negative side counts as 0.
    return static_cast<size_t>(std::max(0, w)) * static_cast<size_t>(std::max(0, h));
}
// The stand-in's colour for a picture that cannot be had.
constexpr Color kMissing(1, 0, 1, 1);
}  // namespace

Texture2D::Texture2D(int width, int height, Color fill, TextureFormat format)
    : width_(std::max(0, width)), height_(std::max(0, height)), format_(format) {
    const size_t n = PixelCount(width_, height_);
    // The one-byte formats keep only the fill's alpha; its colour is dropped.
    if (format_ != TextureFormat::Rgba8) {
        rgba_.assign(n, ToByte(fill.a));
        return;
    }
    rgba_.resize(n * 4);
    const uint8_t px[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (size_t i = 0; i < rgba_.size(); i += 4)
        std::copy(px, px + 4, rgba_.begin() + static_cast<std::ptrdiff_t>(i));
}

Texture2D::~Texture2D() {
    ReleaseDeviceResource(DeviceResourceKind::Texture, deviceHandle);
}

std::shared_ptr<Texture2D> Texture2D::Missing() {
    static std::shared_ptr<Texture2D> t = [] {
        auto m = std::make_shared<Texture2D>(2, 2, kMissing);
        m->missing_ = true;
        m->filterLinear = false;
        return m;
    }();
    return t;
}

std::shared_ptr<Texture2D> Texture2D::White() {
    static std::shared_ptr<Texture2D> t = std::make_shared<Texture2D>(2, 2, Color::White());
    return t;
}

std::shared_ptr<Texture2D> Texture2D::LoadPng(const std::string& path) {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    std::string error;
    if (!DecodePngFile(path, w, h, px, error) || w <= 0 || h <= 0) {
        Resources::ReportMissing("cannot load texture (" + error + ")", path);
        return Missing();
    }
    // Starts empty and takes over the decoded buffer, which avoids filling pixels that would be
    // replaced at once.
    auto t = std::make_shared<Texture2D>(0, 0);
    t->width_ = w;
    t->height_ = h;
    t->rgba_ = std::move(px);
    // The file gives the pixels again once the device holds them.
    t->source_ = [path, w, h] {
        int w2 = 0, h2 = 0;
        std::vector<uint8_t> again;
        std::string ignored;
        if (!DecodePngFile(path, w2, h2, again, ignored) || w2 != w || h2 != h) {
            Resources::ReportMissing("texture changed since it was loaded", path);
            again.clear();
        }
        return again;
    };
    return t;
}

bool Texture2D::ReleasePixels() const {
    // Without a source the CPU copy is the only one that can be read back, so it stays. A second
    // call finds onCpu_ false and returns false.
    if (!source_ || !onCpu_) return false;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(rgba_);
    onCpu_ = false;
    return true;
}

void Texture2D::RemakePixels() const {
    onCpu_ = true;
    rgba_ = source_();
    const size_t n = PixelCount(width_, height_);
    // Checks bytes, not pixels: a 2x3 Rgba8 picture must give 24, an Alpha8 one 6. The empty
    // vector of a failed reload fails here unless the picture itself has no pixels.
    if (rgba_.size() == n * BytesPerPixel()) return;
    // The source could not give them (a file changed or gone): the stand-in's magenta, kept.
    source_ = nullptr;
    // Built in this texture's own format, so the buffer has the length that ColorAt and StoreAt
    // index into. With the source gone, ReleasePixels() will not drop it again.
    rgba_ = Texture2D(width_, height_, kMissing, format_).rgba_;
}

// Takes a pixel index, not a byte offset, and expects it in range with the pixels on the CPU;
// callers see to both.
Color Texture2D::ColorAt(size_t i) const {
    if (format_ == TextureFormat::Alpha8) return {0, 0, 0, rgba_[i] / 255.0f};
    if (format_ == TextureFormat::WhiteAlpha8) return {1, 1, 1, rgba_[i] / 255.0f};
    const uint8_t* p = &rgba_[i * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::StoreAt(size_t i, Color c) {
    if (format_ != TextureFormat::Rgba8) {
        rgba_[i] = ToByte(c.a);
        return;
    }
    uint8_t* p = &rgba_[i * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

Color Texture2D::GetPixel(int x, int y) const {
    // An empty picture has no edge to clamp to, and width_ - 1 would be an upper bound below the
    // lower one.
    if (width_ == 0 || height_ == 0) return Color::Clear();
    EnsurePixels();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return ColorAt(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x));
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Brings dropped pixels back before the write, since the rest of the picture must survive a
    // change to one pixel.
    BeforeWrite();
    StoreAt(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x), c);
}

std::vector<Color> Texture2D::GetPixels() const {
    EnsurePixels();
    std::vector<Color> out(PixelCount(width_, height_));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = ColorAt(i);
    return out;
}

bool Texture2D::SetPixels(const std::vector<Color>& pixels) {
    // Checked before BeforeWrite(), so a refused call leaves the pixels and their source as they
    // were.
    if (pixels.size() != PixelCount(width_, height_)) return false;
    BeforeWrite();
    for (size_t i = 0; i < pixels.size(); ++i)
        StoreAt(i, pixels[i]);
    return true;
}

void Texture2D::SetPixels32(const std::vector<uint8_t>& rgba) {
    const size_t n = PixelCount(width_, height_);
    if (rgba.size() != n * 4) return;
    BeforeWrite();
    if (format_ == TextureFormat::Rgba8) {
        rgba_ = rgba;
        return;
    }
    // One-byte formats take every fourth byte, the alpha: pixel 2 reads rgba[11].
    for (size_t i = 0; i < n; ++i)
        rgba_[i] = rgba[i * 4 + 3];
}

void Texture2D::Resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // The old pixels are thrown away, so they are marked present without asking the source for
    // them. The source must go too, as it would give bytes of the old size.
    onCpu_ = true;
    source_ = nullptr;
    rgba_.assign(PixelCount(width_, height_) * BytesPerPixel(), 0);
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture2D> t) {
    auto s = std::make_shared<Sprite>();
    if (!t) t = Texture2D::Missing();
    s->w = static_cast<float>(t->width());
    s->h = static_cast<float>(t->height());
    s->texture = std::move(t);
    return s;
}

// Each call sets the same two loaders again, with no other state of its own to upset.
void RegisterTextureLoaders() {
    Resources::SetLoader<Texture2D>([](const std::string& path) {
        auto file = Resources::FindFile(path, {".png"});
        if (!file) {
            Resources::ReportMissing("missing texture", path);
            return Texture2D::Missing();
        }
        return Texture2D::LoadPng(*file);
    });
    Resources::SetLoader<Sprite>([](const std::string& path) {
        // The sprite shares the texture that Load<Texture2D> gives for the same path.
        return Sprite::FromTexture(Resources::Load<Texture2D>(path));
    });
}

namespace {
// Texture2D's virtual destructor lives here, so any program that names the type (even only
// through Resources::Load<Texture2D>) links this file and runs this.
const bool g_registered = (RegisterTextureLoaders(), true);
}  // namespace

}  // namespace engine
