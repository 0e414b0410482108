#pragma once
// Fewer UI draw calls: joins commands that share a texture and clip when nothing drawn between
// them overlaps, so a panel of a hundred buttons (background, label, background, label...) draws
// in a couple of calls instead of two hundred. Where quads do overlap, their order is kept, so
// the picture is the same as drawing the list as given.

#include <cstdint>
#include <vector>

#include "engine/render/ui_draw_list.h"

namespace engine {

class UiBatcher {
  public:
    // Rebuilds commands() and indices() for list; the vertices stay the list's own. Keeps its
    // buffers between calls: a steady UI allocates nothing.
    void Batch(const UiDrawList& list);
    const std::vector<UiDrawCmd>& commands() const { return commands_; }
    const std::vector<uint32_t>& indices() const { return indices_; }

  private:
    struct Batch_ {
        UiDrawCmd key;
        UiRect bounds;
        uint32_t firstMember;  // into members_, a linked list through next_
        uint32_t lastMember;
    };
    bool Overlaps(size_t batch, const UiRect& r) const;
    std::vector<Batch_> batches_;
    std::vector<uint32_t> members_, next_;
    std::vector<UiRect> cmdBounds_;
    std::vector<UiDrawCmd> commands_;
    std::vector<uint32_t> indices_;
};

}  // namespace engine
