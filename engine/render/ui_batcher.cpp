#include "engine/render/ui_batcher.h"

#include <algorithm>

namespace engine {

namespace {
constexpr uint32_t kNone = UINT32_MAX;
// How far back a command looks for a batch to join; a UI rarely interleaves more layers.
constexpr size_t kLookBack = 64;

bool SameKey(const UiDrawCmd& a, const UiDrawCmd& b) {
    if (a.texture != b.texture || a.clipped != b.clipped) return false;
    return !a.clipped || (a.clip.x == b.clip.x && a.clip.y == b.clip.y && a.clip.w == b.clip.w &&
                          a.clip.h == b.clip.h);
}
// Touching edges do not count: two buttons side by side may swap order.
bool Overlap(const UiRect& a, const UiRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
UiRect Union(const UiRect& a, const UiRect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

// The batch's outline first (most batches are far away); then its commands one by one, since
// the outline of a row of labels covers the panels between them.
bool UiBatcher::Overlaps(size_t batch, const UiRect& r) const {
    const Batch_& bt = batches_[batch];
    if (!Overlap(bt.bounds, r)) return false;
    for (uint32_t m = bt.firstMember; m != kNone; m = next_[m])
        if (Overlap(cmdBounds_[members_[m]], r)) return true;
    return false;
}

void UiBatcher::Batch(const UiDrawList& list) {
    batches_.clear();
    members_.clear();
    next_.clear();
    cmdBounds_.clear();
    commands_.clear();
    indices_.clear();
    const auto& verts = list.vertices;
    for (uint32_t ci = 0; ci < list.commands.size(); ++ci) {
        const UiDrawCmd& cmd = list.commands[ci];
        // What the command covers on screen, clipped: a masked-off part cannot hide anything.
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (uint32_t k = cmd.firstIndex; k < cmd.firstIndex + cmd.indexCount; ++k) {
            if (k >= list.indices.size() || list.indices[k] >= verts.size()) continue;
            const Vector2& p = verts[list.indices[k]].position;
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        UiRect b = x1 >= x0 ? UiRect{x0, y0, x1 - x0, y1 - y0} : UiRect{};
        if (cmd.clipped) {
            const float cx0 = std::max(b.x, cmd.clip.x), cy0 = std::max(b.y, cmd.clip.y);
            const float cx1 = std::min(b.x + b.w, cmd.clip.x + cmd.clip.w);
            const float cy1 = std::min(b.y + b.h, cmd.clip.y + cmd.clip.h);
            b = {cx0, cy0, std::max(0.0f, cx1 - cx0), std::max(0.0f, cy1 - cy0)};
        }
        cmdBounds_.push_back(b);

        // Walk back over the batches drawn after a candidate: it may join the candidate only
        // when it overlaps none of them.
        size_t target = SIZE_MAX;
        const size_t stop = batches_.size() > kLookBack ? batches_.size() - kLookBack : 0;
        for (size_t k = batches_.size(); k-- > stop;) {
            if (SameKey(batches_[k].key, cmd)) {
                target = k;
                break;
            }
            if (Overlaps(k, b)) break;
        }
        members_.push_back(ci);
        next_.push_back(kNone);
        const auto m = static_cast<uint32_t>(members_.size() - 1);
        if (target == SIZE_MAX) {
            batches_.push_back({cmd, b, m, m});
        } else {
            Batch_& t = batches_[target];
            next_[t.lastMember] = m;
            t.lastMember = m;
            t.bounds = Union(t.bounds, b);
        }
    }
    for (const Batch_& bt : batches_) {
        UiDrawCmd out = bt.key;
        out.firstIndex = static_cast<uint32_t>(indices_.size());
        for (uint32_t m = bt.firstMember; m != kNone; m = next_[m]) {
            const UiDrawCmd& c = list.commands[members_[m]];
            const uint32_t end = std::min<uint32_t>(c.firstIndex + c.indexCount,
                                                    static_cast<uint32_t>(list.indices.size()));
            for (uint32_t k = c.firstIndex; k < end; ++k)
                indices_.push_back(list.indices[k]);
        }
        out.indexCount = static_cast<uint32_t>(indices_.size()) - out.firstIndex;
        commands_.push_back(out);
    }
}

}  // namespace engine
