/*
 * Builds the three forest meshes in one pass over the tree matrices, sending each trunk to one
 * list and each crown to one of two.
 */
#include "track/forest_combine.h"

#include "engine/render/mesh.h"
#include "engine/render/mesh_combiner.h"
#include "engine/render/mesh_renderer.h"

namespace game {

void forestCombine::CombineTrees(const std::shared_ptr<engine::Mesh>& meshTree,
                                 const std::vector<engine::Matrix4>& positions) {
    const engine::Matrix4 half = glm::scale(engine::Matrix4(1.0f), engine::Vector3(0.5f));
    std::vector<engine::CombineInstance> trunks, green, yellow;
    trunks.reserve(positions.size());
    green.reserve(positions.size() / 2 + 1);
    yellow.reserve(positions.size() / 2 + 1);
    for (size_t k = 0; k < positions.size(); ++k) {
        // The scale is applied first, in the model's own space, so trees shrink but keep their
        // positions. Five trees give five trunks, three green crowns and two yellow ones.
        const engine::Matrix4 m = positions[k] * half;
        trunks.push_back({meshTree.get(), 0, m});
        (k % 2 == 0 ? green : yellow).push_back({meshTree.get(), 1, m});
    }
    if (engine::MeshRenderer* r = tree.get()) r->mesh = engine::CombineMeshes(trunks);
    if (engine::MeshRenderer* r = leaves.get()) r->mesh = engine::CombineMeshes(green);
    if (engine::MeshRenderer* r = leaves_yellow.get()) r->mesh = engine::CombineMeshes(yellow);
}

}  // namespace game
