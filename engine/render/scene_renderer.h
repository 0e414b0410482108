#pragma once
// Walks what is to be drawn each frame and hands it to a device, in the order
//   per camera (increasing depth): the shadow map of the light around the camera's view; opaque
//   meshes and terrains (copies of one sub-mesh with one material drawn as one instanced call);
//   transparent meshes back to front; then world text and particles back to front;
//   then the UI draw lists, over everything, their commands joined where nothing between
//   overlaps (UiBatcher).
// It knows the enabled renderers through their registries, so a frame never searches the scene.
// Work buffers are kept between frames and sorts are in place: a steady frame allocates nothing.

#include <cstdint>
#include <vector>

#include "engine/render/render_device.h"
#include "engine/render/ui_batcher.h"

namespace engine {

class Camera;
class Scene;

struct RenderStats {
    int drawCalls = 0;        // every call, shadow casters included
    int shadowDrawCalls = 0;  // of which for the shadow map
    int triangles = 0;
    int culled = 0;                // mesh draws skipped as outside every camera's view
    bool shadowMapReused = false;  // the last frame's shadow map was still right
    double shadowMapRedrawn = 0;   // share of the map's texels drawn again (0 when reused)
};

class SceneRenderer {
  public:
    // Draws one frame of width x height pixels.
    void Render(RenderDevice& device, int width, int height);
    const RenderStats& stats() const { return stats_; }

  private:
    struct MeshItem {
        const Mesh* mesh;
        int subMesh;
        const Matrix4* world;
        const Material* material;
        float depth;     // along the camera's forward, for sorting
        uint32_t order;  // as collected: the last tie-break, so sorting is stable
    };
    struct QuadItem {
        void* source;  // a TextMesh or a ParticleSystem
        bool text;
        float depth;
        uint32_t order;
    };
    void DrawCamera(RenderDevice& device, const Camera& cam);
    // Fills the light's shadow map around this camera's view; false when there are no shadows.
    bool DrawShadows(RenderDevice& device, const Camera& cam, LightParams& light);
    void CollectTerrains();
    void DrawQuads(RenderDevice& device, const Camera& cam);

    // A caster as it was drawn into the shadow map, and the texels it may cover there.
    struct DrawnCaster {
        const Mesh* mesh;
        int subMesh;
        const Matrix4* world;
        uint64_t version;
        Matrix4 matrix;
        ShadowRect rect;
    };
    // The parts of the map that must be drawn again: where the casters that moved, changed,
    // came or went were and are. False when the whole map has to be drawn.
    bool FindChangedRegions();
    struct ShadowCost {
        int drawCalls = 0;
        long long triangles = 0;
    };
    // Hands draw(mesh, subMesh) each run of one caster mesh that touches region (every run
    // when whole), with the world matrices of its copies that do in instanceScratch_.
    template <class Draw>
    void ForEachShadowRun(const ShadowRect& region, bool whole, Draw draw);
    ShadowCost CostOf(const ShadowRect& region, bool whole);
    void DrawShadowRegion(RenderDevice& device, const Matrix4& lightVP, const ShadowRect& region,
                          bool whole);

    RenderStats stats_;
    uint64_t shadowDevice_ = 0;  // serial of the device that holds the map last drawn
    Matrix4 drawnLightVP_{0.0f};
    std::vector<DrawnCaster> drawn_, current_;  // the map's casters; this frame's
    std::vector<ShadowRect> regions_;
    std::vector<MeshItem> opaque_, transparent_, casters_;
    std::vector<Matrix4> instanceScratch_;
    std::vector<QuadItem> quadItems_;
    std::vector<WorldVertex> quadVerts_;
    std::vector<Matrix4> terrainMatrices_;
    std::vector<const Camera*> cameras_;
    UiBatcher uiBatcher_;
};

// The renderer the GL device uses; its stats are the last drawn frame's.
SceneRenderer& MainSceneRenderer();

}  // namespace engine
