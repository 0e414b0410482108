#pragma once
// What the renderer asks of a graphics device. The GL device (engine/render/gl) draws; the null
// device does nothing at all, for runs without a window.
//
// A frame: BeginFrame, then per camera (optionally shadow passes, each BeginShadowPass, the
// casters, EndShadowPass) BeginCamera and its draws, then the UI lists, EndFrame.
// The device keeps its own copies of meshes and textures, made or refreshed when their
// version() differs from the one it last uploaded.

#include <cstdint>

#include "engine/math/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture2d.h"
#include "engine/render/ui_draw_list.h"

namespace engine {

struct CameraParams {
    Matrix4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
    Vector3 position{0};
    bool clearColor = true;
    bool clearDepth = true;
    Color background = Color::Black();
};

struct LightParams {
    Vector3 toLight{0, 1, 0};      // unit vector towards the light
    Color color = Color::Black();  // colour times intensity; black when there is no light
    Color ambientSky = Color::White(), ambientGround = Color::White();
    bool fog = false;
    Color fogColor = Color::White();
    float fogStart = 0, fogEnd = 1;
    // Shadows of the directional light: world -> the shadow map's clip space.
    bool shadows = false;
    Matrix4 shadowMatrix{1.0f};
    float shadowStrength = 0;  // 0: no darkening, 1: shadowed parts get ambient light only
    float shadowTexel = 0;     // world size of one shadow-map texel
};

// A vertex of world-space quads (text and particles). color is RGBA8, red in the lowest byte.
struct WorldVertex {
    Vector3 position;
    Vector2 uv;
    uint32_t color;
};

inline uint32_t PackColor(const Color& c) {
    auto b = [](float v) { return static_cast<uint32_t>(std::lround(Clamp01(v) * 255.0f)); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

enum class QuadBlend : uint8_t { Alpha, Additive };

// Texels of the shadow map across and up. Seen from the sun, the shadowed part of a level's view
// is wider than it is tall; the map holds that box at the texel size of the square of 2048 around
// the view's sphere, a sixth less memory for the same shadows.
constexpr int kShadowMapWidth = 2048, kShadowMapHeight = 1728;

// A rectangle of shadow-map texels: x0 <= x < x1, y0 <= y < y1, y up from the map's first row.
struct ShadowRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    static ShadowRect WholeMap() { return {0, 0, kShadowMapWidth, kShadowMapHeight}; }
    bool operator==(const ShadowRect&) const = default;
};

class RenderDevice {
  public:
    RenderDevice() : serial_(NextSerial()) {}
    virtual ~RenderDevice() = default;
    // Unique among the devices of this run (a new device at a dead one's address differs).
    uint64_t serial() const { return serial_; }
    // width x height: the drawable in pixels.
    virtual void BeginFrame(int width, int height) = 0;
    virtual void Clear(const Color& color) = 0;
    // Renders depth only, into the shadow map, seen through lightViewProjection: region is
    // cleared and drawn, the rest of the map keeps what it holds.
    virtual void BeginShadowPass(const Matrix4& lightViewProjection, const ShadowRect& region) = 0;
    virtual void DrawShadowCasters(const Mesh& mesh, int subMesh, const Matrix4* worlds,
                                   size_t count) = 0;
    virtual void EndShadowPass() = 0;
    virtual void BeginCamera(const CameraParams& camera, const LightParams& light) = 0;
    // count copies of one sub-mesh, each at its own world matrix (instanced: one draw call).
    virtual void DrawMeshes(const Mesh& mesh, int subMesh, const Matrix4* worlds, size_t count,
                            const Material& material) = 0;
    void DrawMesh(const Mesh& mesh, int subMesh, const Matrix4& world, const Material& material) {
        DrawMeshes(mesh, subMesh, &world, 1, material);
    }
    // quadCount quads of four vertices each (corners in order, two triangles 0-1-2, 0-2-3).
    // Depth is tested but not written. texture null: plain colour.
    virtual void DrawWorldQuads(const WorldVertex* vertices, size_t quadCount,
                                const Texture2D* texture, QuadBlend blend) = 0;
    // Screen pixels, origin bottom left; drawn over everything, in command order. The commands
    // index into indices, which index into vertices.
    struct UiGeometry {
        const UiVertex* vertices;
        size_t vertexCount;
        const uint32_t* indices;
        size_t indexCount;
        const UiDrawCmd* commands;
        size_t commandCount;
    };
    virtual void DrawUi(const UiGeometry& ui, int width, int height) = 0;
    virtual void EndFrame() = 0;

  private:
    static uint64_t NextSerial() {
        static uint64_t n = 0;
        return ++n;
    }
    uint64_t serial_;
};

class NullRenderDevice final : public RenderDevice {
  public:
    void BeginFrame(int, int) override {}
    void Clear(const Color&) override {}
    void BeginShadowPass(const Matrix4&, const ShadowRect&) override {}
    void DrawShadowCasters(const Mesh&, int, const Matrix4*, size_t) override {}
    void EndShadowPass() override {}
    void BeginCamera(const CameraParams&, const LightParams&) override {}
    void DrawMeshes(const Mesh&, int, const Matrix4*, size_t, const Material&) override {}
    void DrawWorldQuads(const WorldVertex*, size_t, const Texture2D*, QuadBlend) override {}
    void DrawUi(const UiGeometry&, int, int) override {}
    void EndFrame() override {}
};

}  // namespace engine
