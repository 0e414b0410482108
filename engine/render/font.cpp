#include "engine/render/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/core/atomic_file.h"
#include "engine/resources/resources.h"

namespace engine {

namespace {
// A new atlas is a strip: most fonts show a few dozen glyphs, which fill a row or two of it. It
// grows by half its height at a time up to a square, then doubles its width (the CPU and the
// device each hold a copy, so an atlas twice too big costs its size twice).
constexpr int kAtlasStartWidth = 512, kAtlasStartHeight = 128;
constexpr int kAtlasMax = 4096;
constexpr int kPad = 1;  // empty pixels around each glyph so filtering never bleeds

FT_Library Library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

uint64_t Key(char32_t cp, int size) {
    return (static_cast<uint64_t>(size) << 32) | static_cast<uint64_t>(cp);
}
}  // namespace

struct Font::Impl {
    std::string path;
    FT_Face face = nullptr;
    int currentSize = 0;
    std::unordered_map<uint64_t, GlyphInfo> glyphs;
    // Shelf packer over the atlas: glyphs fill rows from the bottom up.
    int penX = kPad, penY = kPad, rowHeight = 0;
    bool fullReported = false;
    uint64_t uvGeneration = 1;

    ~Impl() {
        if (face) FT_Done_Face(face);
    }
    bool SetSize(int px) {
        if (!face) return false;
        if (px != currentSize) {
            if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px)) != 0) return false;
            currentSize = px;
        }
        return true;
    }
};

Font::Font() : impl_(std::make_unique<Impl>()) {
    // White with the coverage as alpha: one byte a pixel, here and on the device.
    atlas_ = std::make_shared<Texture2D>(kAtlasStartWidth, kAtlasStartHeight, Color(1, 1, 1, 0),
                                         TextureFormat::WhiteAlpha8);
}

Font::~Font() = default;

uint64_t Font::uvGeneration() const {
    return impl_->uvGeneration;
}

bool Font::valid() const {
    return impl_->face != nullptr;
}
const std::string& Font::path() const {
    return impl_->path;
}

std::shared_ptr<Font> Font::Load(const std::string& path) {
    FT_Library lib = Library();
    if (!lib || !FileExists(path)) {
        Resources::ReportMissing("cannot read font", path);
        return nullptr;
    }
    std::shared_ptr<Font> f(new Font());
    f->impl_->path = path;
    // FreeType reads the file as glyphs are asked for, rather than holding all of it in memory.
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0 || !face) {
        Resources::ReportMissing("damaged font", path);
        return nullptr;
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    f->impl_->face = face;
    return f;
}

std::shared_ptr<Font> Font::Default(bool bold) {
    static std::shared_ptr<Font> fonts[2];
    std::shared_ptr<Font>& slot = fonts[bold ? 1 : 0];
    if (slot) return slot;
    const std::string name = bold ? "fonts/DejaVuSans-Bold" : "fonts/DejaVuSans";
    if (auto file = Resources::FindFile(name, {".ttf"})) slot = Load(*file);
    if (!slot) {
        Resources::ReportMissing("missing font", name);
        slot.reset(new Font());
        slot->impl_->path = name;
    }
    return slot;
}

const GlyphInfo& Font::Glyph(char32_t codePoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    const uint64_t key = Key(codePoint, pixelSize);
    auto it = impl_->glyphs.find(key);
    if (it != impl_->glyphs.end()) return it->second;
    GlyphInfo& g = impl_->glyphs[key];
    if (!impl_->SetSize(pixelSize)) return g;
    FT_Face face = impl_->face;
    FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(codePoint));
    g.found = index != 0;
    // Index 0 is the font's "missing glyph" box: drawing it keeps a gap visible.
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0) return g;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return g;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    g.bearing = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top)};
    const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    if (w == 0 || h == 0) return g;  // a space: advance only

    // Find room, growing the atlas when the shelves are full.
    auto fits = [&] {
        if (impl_->penX + w + kPad > atlas_->width()) {
            impl_->penX = kPad;
            impl_->penY += impl_->rowHeight + kPad;
            impl_->rowHeight = 0;
        }
        return impl_->penY + h + kPad <= atlas_->height() && w + 2 * kPad <= atlas_->width();
    };
    while (!fits()) {
        const int oldW = atlas_->width(), oldH = atlas_->height();
        if (oldW >= kAtlasMax && oldH >= kAtlasMax) {
            if (!impl_->fullReported)
                Resources::ReportMissing("font atlas full, glyphs dropped for", impl_->path);
            impl_->fullReported = true;
            return g;
        }
        const int newW = oldH >= oldW ? oldW * 2 : oldW;
        const int newH = oldH >= oldW ? oldH : std::min(oldW, (oldH + oldH / 2 + 31) / 32 * 32);
        std::vector<uint8_t> grown(static_cast<size_t>(newW) * static_cast<size_t>(newH), 0);
        const std::vector<uint8_t>& old = atlas_->rgba();
        for (int y = 0; y < oldH; ++y)
            std::memcpy(&grown[static_cast<size_t>(y) * static_cast<size_t>(newW)],
                        &old[static_cast<size_t>(y) * static_cast<size_t>(oldW)],
                        static_cast<size_t>(oldW));
        atlas_->Resize(newW, newH);
        atlas_->mutableRgba() = std::move(grown);
        const Vector2 scale(static_cast<float>(oldW) / static_cast<float>(newW),
                            static_cast<float>(oldH) / static_cast<float>(newH));
        for (auto& [k, other] : impl_->glyphs) {
            other.uvMin *= scale;
            other.uvMax *= scale;
        }
        atlas_->Apply();
        ++impl_->uvGeneration;
        // A widened atlas leaves room at the end of the current shelf.
    }
    const int x0 = impl_->penX, y0 = impl_->penY;
    std::vector<uint8_t>& px = atlas_->mutableRgba();
    const int aw = atlas_->width();
    for (int r = 0; r < h; ++r) {
        // FreeType's rows run top-down; the atlas's bottom-up.
        const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch;
        const int ay = y0 + (h - 1 - r);
        std::memcpy(
            &px[static_cast<size_t>(ay) * static_cast<size_t>(aw) + static_cast<size_t>(x0)], src,
            static_cast<size_t>(w));
    }
    impl_->penX += w + kPad;
    impl_->rowHeight = std::max(impl_->rowHeight, h);
    g.size = {static_cast<float>(w), static_cast<float>(h)};
    const float iw = 1.0f / static_cast<float>(atlas_->width());
    const float ih = 1.0f / static_cast<float>(atlas_->height());
    g.uvMin = {static_cast<float>(x0) * iw, static_cast<float>(y0) * ih};
    g.uvMax = {static_cast<float>(x0 + w) * iw, static_cast<float>(y0 + h) * ih};
    atlas_->Apply();
    return g;
}

float Font::Kerning(char32_t left, char32_t right, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (!impl_->SetSize(pixelSize) || !FT_HAS_KERNING(impl_->face)) return 0;
    FT_Face face = impl_->face;
    FT_UInt a = FT_Get_Char_Index(face, static_cast<FT_ULong>(left));
    FT_UInt b = FT_Get_Char_Index(face, static_cast<FT_ULong>(right));
    if (!a || !b) return 0;
    FT_Vector d{};
    if (FT_Get_Kerning(face, a, b, FT_KERNING_DEFAULT, &d) != 0) return 0;
    return static_cast<float>(d.x) / 64.0f;
}

float Font::LineHeight(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (!impl_->SetSize(pixelSize)) return 0;
    return static_cast<float>(impl_->face->size->metrics.height) / 64.0f;
}

float Font::Ascender(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (!impl_->SetSize(pixelSize)) return 0;
    return static_cast<float>(impl_->face->size->metrics.ascender) / 64.0f;
}

float Font::Descender(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (!impl_->SetSize(pixelSize)) return 0;
    return static_cast<float>(impl_->face->size->metrics.descender) / 64.0f;
}

}  // namespace engine
