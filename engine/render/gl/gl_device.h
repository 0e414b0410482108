#pragma once
// The OpenGL 3.3 core / OpenGL ES 3.0 device. Needs a current context for its whole life; GL
// functions come through libepoxy.
//
// Meshes and textures are copied to the GPU on first use and again when their version changes;
// when one dies its copy is freed at the next frame. Frames stream their text, particle and UI
// vertices through one buffer each, so the draw calls of a frame are: one per mesh and
// sub-mesh, one per run of world quads sharing a texture, one per UI command.

#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/device_resource.h"
#include "engine/render/render_device.h"

namespace engine {

class GlRenderDevice final : public RenderDevice {
  public:
    GlRenderDevice();
    ~GlRenderDevice() override;
    GlRenderDevice(const GlRenderDevice&) = delete;
    GlRenderDevice& operator=(const GlRenderDevice&) = delete;

    // Empty while the shaders compile; otherwise why not (the device then draws nothing). The
    // plain lit program is made with the device, the others (and the variants of the mesh
    // program) on their first use.
    const std::string& error() const { return error_; }

    void BeginFrame(int width, int height) override;
    void Clear(const Color& color) override;
    void BeginShadowPass(const Matrix4& lightViewProjection, const ShadowRect& region) override;
    void DrawShadowCasters(const Mesh& mesh, int subMesh, const Matrix4* worlds,
                           size_t count) override;
    void EndShadowPass() override;
    void BeginCamera(const CameraParams& camera, const LightParams& light) override;
    void DrawMeshes(const Mesh& mesh, int subMesh, const Matrix4* worlds, size_t count,
                    const Material& material) override;
    void DrawWorldQuads(const WorldVertex* vertices, size_t quadCount, const Texture2D* texture,
                        QuadBlend blend) override;
    void DrawUi(const UiGeometry& ui, int width, int height) override;
    void EndFrame() override;

    struct Program;

  private:
    struct GpuMesh {
        const Mesh* owner = nullptr;
        GLuint vao = 0, vbo = 0, ibo = 0;
    };
    struct GpuTexture {
        const Texture2D* owner = nullptr;
        GLuint tex = 0;
        int width = 0, height = 0;
    };
    static void OnRelease(DeviceResourceKind kind, uint32_t handle);
    void ProcessReleases();
    GpuMesh* Upload(const Mesh& mesh);
    GLuint Texture(const Texture2D* tex);
    // The program in slot, linked on first use (kind: a gl::ShaderKind); null when it fails.
    Program* Get(std::unique_ptr<Program>& slot, int kind, const std::string& defines);
    // The mesh program for material as the current light shows it.
    Program* MeshProgram(const Material& material);
    void Use(Program& p);
    void SetBlend(int mode);  // 0 off, 1 alpha, 2 additive
    void SetDepthWrite(bool on);
    void SetCull(bool on);
    void EnsureQuadIndices(size_t quads);
    void Instances(const Matrix4* worlds, size_t count);

    std::string error_;
    // Mesh programs by variant: kind (lit, unlit, terrain) times the textures used times
    // shadows on or off (see MeshProgram).
    static constexpr int kMeshVariants = 3 * 16 * 2;
    std::unique_ptr<Program> mesh_[kMeshVariants];
    std::unique_ptr<Program> shadow_, quads_, ui_;
    Program* current_ = nullptr;
    std::vector<GpuMesh> meshes_;
    std::vector<uint32_t> freeMeshes_;
    std::vector<GpuTexture> textures_;
    std::vector<uint32_t> freeTextures_;
    GLuint quadVao_ = 0, quadVbo_ = 0, quadIbo_ = 0;
    size_t quadIndexCapacity_ = 0;  // in quads
    GLuint uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    GLuint instanceVbo_ = 0;  // world matrices of the meshes of one draw
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    Matrix4 shadowViewProj_{1.0f};
    CameraParams camera_;
    LightParams light_;
    uint64_t cameraSerial_ = 0;
    int width_ = 0, height_ = 0;
    int blend_ = -1;
    int depthWrite_ = -1;
    int cull_ = -1;
    bool desktop_ = true;
};

}  // namespace engine
