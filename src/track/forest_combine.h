#pragma once
// The forest (scene object "Forest"): every tree of the level merged into three meshes, trunks,
// green crowns and yellow crowns, so that the whole forest is three draw calls.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace game {

class forestCombine : public engine::Component {
  public:
    // Receive the combined trunks, green crowns and yellow crowns.
    engine::Ref<engine::MeshRenderer> tree, leaves, leaves_yellow;
    static constexpr int32_t siTreeCount = 60;

    void Start() override { SetEnabled(false); }
    // meshTree: sub-mesh 0 the trunk, sub-mesh 1 the crown. positions: one matrix per tree (an
    // even number); each tree is drawn at half the model's size. Trees with an even index get
    // green crowns, the others yellow ones.
    void CombineTrees(const std::shared_ptr<engine::Mesh>& meshTree,
                      const std::vector<engine::Matrix4>& positions);
};

}  // namespace game
