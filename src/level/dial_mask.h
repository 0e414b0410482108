#pragma once
// The countdown dial of a station: a round face revealed through a mask whose alpha cutoff the
// countdown animates. The mask's alpha falls from 1 at twelve o'clock to 0 after a full turn
// clockwise, so the face shows where the alpha is above the cutoff: nothing at cutoff 1, a wedge
// growing clockwise from the top as the cutoff falls, the whole face at cutoff 0.
//
// The face is a flat disc of `radius` world units in the object's XY plane, facing -Z (like
// TextMesh), drawn by the MeshRenderer on the same object; this component owns its mesh and
// rewrites the vertex positions in place when the cutoff changes (no allocation).

#include <memory>

#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace game {

class DialMask : public engine::Component {
  public:
    static constexpr int kSegments = 48;

    float radius = 1;
    // Builds the face mesh and hands it to the object's MeshRenderer (adding none).
    void Awake() override;
    void Start() override;

    float alphaCutoff() const { return alphaCutoff_; }
    // Clamped to [0, 1].
    void SetAlphaCutoff(float cutoff);
    // Fraction of the face shown: 1 - alphaCutoff.
    float shownFraction() const { return 1.0f - alphaCutoff_; }

    const std::shared_ptr<engine::Mesh>& mesh() const { return mesh_; }

  private:
    void Rebuild();
    float alphaCutoff_ = 1;
    std::shared_ptr<engine::Mesh> mesh_;
};

}  // namespace game
