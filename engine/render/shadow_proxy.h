#pragma once
// Stand-ins for the shadow map: a detailed model casts nearly the same shadow as a row of boxes
// that follow its outline, at a fraction of the triangles.

#include <memory>
#include <vector>

#include "engine/render/mesh.h"

namespace engine {

// `slices` boxes side by side along the models' local X (a vehicle's length), each spanning
// the height and width of the vertices that lie in its slice, drawn in by `inset` (at most a
// quarter of a side) at the top, the sides and the two ends. The meshes share one frame;
// empty slices give no box. 12 triangles a box.
std::shared_ptr<Mesh> SlicedShadowProxy(const std::vector<const Mesh*>& meshes, int slices,
                                        float inset = 0.35f);

}  // namespace engine
