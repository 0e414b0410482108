#pragma once
// Merging many meshes into few, so that a forest is three draw calls instead of three hundred.

#include <memory>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/mesh.h"

namespace engine {

class GameObject;
class Material;

struct CombineInstance {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    Matrix4 transform{1.0f};  // into the combined mesh's space
};

// Every instance's sub-mesh, moved by its transform (normals too), in one mesh. With
// mergeSubMeshes each instance's triangles join one sub-mesh; otherwise each instance becomes a
// sub-mesh of its own. Instances without a mesh are skipped.
std::shared_ptr<Mesh> CombineMeshes(const std::vector<CombineInstance>& instances,
                                    bool mergeSubMeshes = true);

// Combines the enabled mesh renderers under root (root included) into one new child of root per
// distinct material, placed at root, and switches the originals off (their objects stay, with
// their colliders and scripts). Returns the number of meshes made.
int CombineChildren(GameObject* root);

}  // namespace engine
