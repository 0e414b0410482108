/*
 * Builds indexed quads and keeps the registry of sources whose lists get drawn. AddQuad appends to
 * a list and folds a quad into the last command where it can. Registration fills one shared entry
 * list, which UiDrawSources sorts and copies out in drawing order. UiDrawSignature walks that same
 * order and chains every list into one hash, so a changed order changes the result too.
 */
#include "engine/render/ui_draw_list.h"

#include <algorithm>

namespace engine {

namespace {
// A null clip matches only an unclipped command. Rectangles compare exactly, so the slightest
// difference starts a new command.
bool SameClip(const UiDrawCmd& c, const UiRect* clip) {
    if (!clip) return !c.clipped;
    return c.clipped && c.clip.x == clip->x && c.clip.y == clip->y && c.clip.w == clip->w &&
           c.clip.h == clip->h;
}

struct SourceEntry {
    UiDrawSource* source;
    uint64_t order;
};
// The static lives inside the function so that it exists on first use, even for a source
// registered during static initialisation.
std::vector<SourceEntry>& Entries() {
    static std::vector<SourceEntry> e;
    return e;
}
std::vector<UiDrawSource*>& Sorted() {
    static std::vector<UiDrawSource*> s;
    return s;
}
// Never reused: a source that leaves and registers again goes behind the others of equal sorting
// order.
uint64_t g_nextOrder = 0;
}  // namespace

void UiDrawList::AddQuad(const Texture2D* texture, const Vector2 corners[4], const Vector2 uvs[4],
                         Color color, const UiRect* clip) {
    const auto base = static_cast<uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i)
        vertices.push_back({corners[i], uvs[i], color});
    const auto first = static_cast<uint32_t>(indices.size());
    // Two triangles share the diagonal from corner 0 to corner 2. With 8 vertices already in the
    // list, the indices are 8, 9, 10, 8, 10, 11.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        indices.push_back(base + i);
    if (!commands.empty()) {
        UiDrawCmd& last = commands.back();
        // A command covers one unbroken index range, so it can grow only if it ends where the new
        // indices begin.
        if (last.texture == texture && SameClip(last, clip) &&
            last.firstIndex + last.indexCount == first) {
            last.indexCount += 6;
            return;
        }
    }
    UiDrawCmd cmd;
    cmd.texture = texture;
    cmd.firstIndex = first;
    cmd.indexCount = 6;
    if (clip) {
        cmd.clipped = true;
        cmd.clip = *clip;
    }
    commands.push_back(cmd);
}

UiDrawSource::~UiDrawSource() {
    UnregisterUiDrawSource(this);
}

void RegisterUiDrawSource(UiDrawSource* source) {
    auto& e = Entries();
    for (const auto& s : e)
        if (s.source == source) return;
    e.push_back({source, g_nextOrder++});
}

void UnregisterUiDrawSource(UiDrawSource* source) {
    auto& e = Entries();
    auto it =
        std::find_if(e.begin(), e.end(), [&](const SourceEntry& s) { return s.source == source; });
    if (it == e.end()) return;
    e.erase(it);
}

const std::vector<UiDrawSource*>& UiDrawSources() {
    auto& sorted = Sorted();
    // Sorting orders may change at run time, so the order is checked each frame; it is a
    // handful of canvases.
    auto& e = Entries();
    // std::sort isn't stable, so the registration number has to settle ties.
    std::sort(e.begin(), e.end(), [](const SourceEntry& a, const SourceEntry& b) {
        int sa = a.source->uiSortingOrder(), sb = b.source->uiSortingOrder();
        return sa != sb ? sa < sb : a.order < b.order;
    });
    // The same vector is refilled by the next call, so callers should not hold on to its contents.
    sorted.clear();
    for (const auto& s : e)
        sorted.push_back(s.source);
    return sorted;
}

namespace {
// FNV-1a: mixes in one byte at a time, and takes h from the previous call so that several blocks
// make one hash.
uint64_t Fnv(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}
}  // namespace

uint64_t UiDrawSignature() {
    uint64_t h = 14695981039346656037ull;
    for (UiDrawSource* src : UiDrawSources()) {
        const UiDrawList& l = src->GetUiDrawList();
        h = Fnv(h, l.vertices.data(), l.vertices.size() * sizeof(UiVertex));
        h = Fnv(h, l.indices.data(), l.indices.size() * sizeof(uint32_t));
        for (const UiDrawCmd& c : l.commands) {
            // The pointer alone would miss a texture whose version changed while the object stayed
            // the same.
            const uint64_t texVersion = c.texture ? c.texture->version() : 0;
            h = Fnv(h, &c.texture, sizeof c.texture);
            h = Fnv(h, &texVersion, sizeof texVersion);
            h = Fnv(h, &c.firstIndex, sizeof c.firstIndex);
            h = Fnv(h, &c.indexCount, sizeof c.indexCount);
            h = Fnv(h, &c.clip, sizeof c.clip);
            h = Fnv(h, &c.clipped, sizeof c.clipped);
        }
    }
    return h;
}

}  // namespace engine
