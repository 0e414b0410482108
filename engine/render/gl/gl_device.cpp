/*
 * Draws meshes, shadow casters, world quads and UI through OpenGL, copying CPU meshes and textures
 * to the device the first time a draw needs them and again when their version moves. A frame runs
 * BeginFrame, then shadow passes and cameras with their draws, then EndFrame; BeginCamera stores
 * the camera and light that later draws read. Programs are linked on first use, and the first
 * shader error is kept in error_, after which the draw calls return early. Blend, depth write,
 * culling and the bound program are cached, so changes to them must go through the setters or
 * update the cache. Handles of dead resources queue up in two lists and are freed at the next
 * BeginFrame or in the destructor.
 */
#include "engine/render/gl/gl_device.h"

#include <cstdio>
#include <cstring>

#include "engine/render/device_resource.h"
#include "engine/render/gl/gl_shaders.h"

namespace engine {

using gl::ShaderKind;

// One linked shader variant with its uniform locations. Uniform values live in the GL program
// itself, so each variant has to be told separately about a new camera.
struct GlRenderDevice::Program {
    GLuint id = 0;
    // The camera serial whose values this program last received; Use() compares it with the
    // device's counter to decide whether to send them again.
    uint64_t cameraSerial = 0;
    // Uniform locations (-1 where the variant has none).
    GLint viewProj = -1, uvST = -1, color = -1, toLight = -1, lightColor = -1, ambientSky = -1,
          ambientGround = -1, cameraPos = -1, fog = -1, fogColor = -1, layerColor = -1,
          layerTile = -1, snow = -1, screen = -1, shadowMatrix = -1, shadow = -1;

    // Deletes a GL name, so the context must be current whenever a Program dies, including one
    // that failed to link.
    ~Program() {
        if (id) glDeleteProgram(id);
    }
};

namespace {

// The device that takes releases, set at the end of its constructor and cleared in its destructor;
// OnRelease is static and finds out through it whether a device is alive.
GlRenderDevice* g_device = nullptr;
// Meshes and textures held in statics die during program exit, in no set order with this file's
// statics; these lists are therefore never destroyed.
std::vector<uint32_t>& g_releasedMeshes = *new std::vector<uint32_t>;
std::vector<uint32_t>& g_releasedTextures = *new std::vector<uint32_t>;

// Mesh vertex as the GPU reads it: 36 bytes.
struct GpuVertex {
    // The offsets are 0 for pos, 12 for normal, 24 for color and 28 for uv. Upload describes this
    // layout to GL with offsetof, so a new field also needs an attribute there and an input in the
    // shaders.
    float pos[3];
    float normal[3];
    uint8_t color[4];
    float uv[2];
};

// Returns 0 and fills error on failure, with the shader object already deleted. On success the
// caller owns the shader and must delete it.
GLuint Compile(GLenum type, const std::string& src, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader does not compile: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Builds one variant: the prelude with its defines goes in front of both sources, so the two
// stages see the same switches. Returns null with error filled when either stage or the link
// fails.
std::unique_ptr<GlRenderDevice::Program> Link(ShaderKind kind, const std::string& defines,
                                              bool desktop, std::string& error) {
    const std::string prelude = gl::Prelude(desktop, defines);
    GLuint vs = Compile(GL_VERTEX_SHADER, prelude + gl::VertexSource(kind), error);
    if (!vs) return nullptr;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, prelude + gl::FragmentSource(kind), error);
    if (!fs) {
        // Nothing else owns the vertex shader yet, so it would leak on this path.
        glDeleteShader(vs);
        return nullptr;
    }
    auto p = std::make_unique<GlRenderDevice::Program>();
    p->id = glCreateProgram();
    glAttachShader(p->id, vs);
    glAttachShader(p->id, fs);
    glLinkProgram(p->id);
    // GL keeps an attached shader alive until its program is deleted, so marking both for deletion
    // here leaves no clean-up for later, whether or not the link succeeded.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p->id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetProgramInfoLog(p->id, sizeof log, nullptr, log);
        error = std::string("shaders do not link: ") + log;
        // Returning destroys p, whose destructor deletes the failed program.
        return nullptr;
    }
    // A uniform that the variant does not declare, or that the compiler dropped as unused, gives
    // -1.
    auto loc = [&](const char* n) { return glGetUniformLocation(p->id, n); };
    p->viewProj = loc("uViewProj");
    p->uvST = loc("uUvST");
    p->color = loc("uColor");
    p->toLight = loc("uToLight");
    p->lightColor = loc("uLightColor");
    p->ambientSky = loc("uAmbientSky");
    p->ambientGround = loc("uAmbientGround");
    p->cameraPos = loc("uCameraPos");
    p->fog = loc("uFog");
    p->fogColor = loc("uFogColor");
    p->layerColor = loc("uLayerColor");
    p->layerTile = loc("uLayerTile");
    p->snow = loc("uSnow");
    p->screen = loc("uScreen");
    p->shadowMatrix = loc("uShadowMatrix");
    p->shadow = loc("uShadow");
    // Texture units are fixed per sampler name (ES 3.0 has no binding layout).
    glUseProgram(p->id);
    // The position in this list is the texture unit: uTex 0, uControl 1, the four layers 2 to 5,
    // uShadowMap 6. DrawMeshes and the constructor bind to the same numbers, so a reordering must
    // change them too.
    const char* samplers[] = {"uTex",    "uControl", "uLayer0",   "uLayer1",
                              "uLayer2", "uLayer3",  "uShadowMap"};
    for (int i = 0; i < 7; ++i)
        if (GLint l = loc(samplers[i]); l >= 0) glUniform1i(l, i);
    // This leaves no program bound while current_ may still name an older one. That holds together
    // because callers go straight on to bind the new program, which cannot equal current_.
    glUseProgram(0);
    return p;
}

// Sends only the three colour channels, and skips variants that lack the uniform.
void SetRgb(GLint loc, const Color& c) {
    if (loc >= 0) glUniform3f(loc, c.r, c.g, c.b);
}

}  // namespace

// Needs a current GL context. It makes the shared buffers, the shadow map and the two streaming
// vertex layouts, then registers itself for releases.
GlRenderDevice::GlRenderDevice() {
    desktop_ = epoxy_is_desktop_gl();

    // Made before any mesh is uploaded, because each mesh's vertex array records this buffer as
    // the source of its world matrices.
    glGenBuffers(1, &instanceVbo_);

    // The shadow map: depth compared in the sampler, filtered, texture unit 6.
    glGenTextures(1, &shadowTex_);
    // The map stays bound to unit 6 from here on. Texture() binds to whichever unit is active, and
    // the draws only activate units 0 to 5, so nothing displaces it.
    glActiveTexture(GL_TEXTURE6);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    // Sixteen bits resolve about a hundredth of the light's depth range here, well inside the
    // offset that keeps faces from shadowing themselves, at half the memory of 24.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowMapWidth, kShadowMapHeight, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    // With comparison on, linear filtering blends the results of neighbouring depth tests rather
    // than the depths, which softens the shadow's edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    // A lookup passes where the reference depth is less than or equal to the stored one, that is,
    // where nothing nearer to the light was drawn.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glActiveTexture(GL_TEXTURE0);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    const GLenum none = GL_NONE;
    // The framebuffer has depth only, so colour drawing and reading are turned off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        std::fprintf(stderr, "railwright: no shadow map on this device\n");
        glDeleteFramebuffers(1, &shadowFbo_);
        // Zero is the switch for the whole feature: the shadow pass methods return at once, and
        // MeshProgram picks variants without shadows.
        shadowFbo_ = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // The lit program with shadows (a level's commonest) shows at once whether this GL compiles
    // our shaders; the others are made when a frame first needs them, so a start does not wait
    // for programs it does not use.
    light_.shadows = true;
    // The result is not needed: the call fills the variant's slot, or error_ if it fails. Without
    // a shadow framebuffer it builds the plain lit variant instead.
    MeshProgram(Material(Material::Kind::Lit));
    light_ = {};

    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glGenBuffers(1, &quadIbo_);
    // A vertex array records its index buffer and, for each attribute, the array buffer bound when
    // the pointer is set. Both buffers must therefore be bound after the array and before the
    // attribute calls.
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(WorldVertex),
                          reinterpret_cast<void*>(offsetof(WorldVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(WorldVertex),
                          reinterpret_cast<void*>(offsetof(WorldVertex, uv)));
    glEnableVertexAttribArray(2);
    // Bytes are normalised, so 255 reaches the shader as 1.0; the UI layout below sends its
    // colours as floats instead.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(WorldVertex),
                          reinterpret_cast<void*>(offsetof(WorldVertex, color)));

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glGenBuffers(1, &uiIbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    // Unbound so that a later index buffer binding cannot change the UI's vertex array by
    // accident.
    glBindVertexArray(0);

    g_device = this;
    SetDeviceReleaseHook(&GlRenderDevice::OnRelease);
}

// The context must still be current, and must stay so until the members are gone, since the
// programs delete themselves after this body.
GlRenderDevice::~GlRenderDevice() {
    // Meshes and textures that died since the last frame are gone: forget them first, so that
    // only live owners get their handles reset below.
    ProcessReleases();
    SetDeviceReleaseHook(nullptr);
    g_device = nullptr;
    // Whatever still holds a handle to this device must not use it on the next one.
    for (GpuMesh& m : meshes_) {
        if (m.owner) m.owner->deviceHandle = 0;
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
    }
    for (GpuTexture& t : textures_) {
        if (t.owner) t.owner->deviceHandle = 0;
        if (t.tex) glDeleteTextures(1, &t.tex);
    }
    glDeleteBuffers(1, &instanceVbo_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTex_);
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteBuffers(1, &quadVbo_);
    glDeleteBuffers(1, &quadIbo_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteBuffers(1, &uiVbo_);
    glDeleteBuffers(1, &uiIbo_);
}

// Only queues the handle and makes no GL call, so a mesh or texture may die at a moment when the
// context is not current. Without a live device the handle is dropped.
void GlRenderDevice::OnRelease(DeviceResourceKind kind, uint32_t handle) {
    if (!g_device) return;
    (kind == DeviceResourceKind::Mesh ? g_releasedMeshes : g_releasedTextures).push_back(handle);
}

// Frees the GL objects of queued handles and puts their slots up for reuse. Runs where the context
// is current: at the start of a frame and in the destructor.
void GlRenderDevice::ProcessReleases() {
    for (uint32_t h : g_releasedMeshes) {
        // Handles count from 1, so handle 3 is slot 2 and 0 means none; one beyond the table
        // cannot name a slot here.
        if (h == 0 || h > meshes_.size()) continue;
        GpuMesh& m = meshes_[h - 1];
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
        // Emptying the slot also clears owner, which would otherwise point at a dead mesh. The
        // slot stays in the table, because removing it would shift the slots that other handles
        // name.
        m = {};
        freeMeshes_.push_back(h);
    }
    for (uint32_t h : g_releasedTextures) {
        if (h == 0 || h > textures_.size()) continue;
        GpuTexture& t = textures_[h - 1];
        if (t.tex) glDeleteTextures(1, &t.tex);
        t = {};
        freeTextures_.push_back(h);
    }
    g_releasedMeshes.clear();
    g_releasedTextures.clear();
}

// Finds or makes the mesh's slot, then copies its data if the version has moved. The returned
// pointer goes into the meshes_ vector, so a later call that adds a slot may invalidate it.
GlRenderDevice::GpuMesh* GlRenderDevice::Upload(const Mesh& mesh) {
    uint32_t h = mesh.deviceHandle;
    // A handle counts only if its slot names this very mesh as owner; otherwise the mesh gets a
    // slot of its own, a freed one first.
    if (h == 0 || h > meshes_.size() || meshes_[h - 1].owner != &mesh) {
        if (!freeMeshes_.empty()) {
            h = freeMeshes_.back();
            freeMeshes_.pop_back();
        } else {
            meshes_.emplace_back();
            // The size after adding is the new handle, so the first slot gets 1 and 0 stays free
            // to mean none.
            h = static_cast<uint32_t>(meshes_.size());
        }
        GpuMesh& g = meshes_[h - 1];
        g.owner = &mesh;
        // The vertex layout is recorded once per slot. Later uploads replace the contents of the
        // same buffers, so it stays valid.
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                              reinterpret_cast<void*>(offsetof(GpuVertex, pos)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                              reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex),
                              reinterpret_cast<void*>(offsetof(GpuVertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                              reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
        // The world matrix comes per instance, one column per attribute.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // A 4 x 4 float matrix takes attributes 4 to 7, with its columns at byte offsets 0, 16, 32
        // and 48.
        for (GLuint c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(4 + c);
            glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4),
                                  reinterpret_cast<void*>(sizeof(Vector4) * c));
            // A divisor of 1 moves to the next matrix once per instance instead of once per
            // vertex.
            glVertexAttribDivisor(4 + c, 1);
        }
        mesh.deviceHandle = h;
        // Makes the version test below see a difference, so that the new buffers get filled.
        mesh.deviceVersion = 0;
    }
    GpuMesh& g = meshes_[h - 1];
    // Edits to a mesh reach the device only when its version changes.
    if (mesh.deviceVersion != mesh.version()) {
        // Freed after the upload: a big mesh (the terrain) would otherwise keep its size held.
        std::vector<GpuVertex> scratch;
        const size_t n = mesh.vertices.size();
        scratch.resize(n);
        for (size_t i = 0; i < n; ++i) {
            GpuVertex& v = scratch[i];
            std::memcpy(v.pos, &mesh.vertices[i], sizeof v.pos);
            // The arrays beside the positions may be shorter or empty: missing normals point up,
            // missing colours are white and missing uvs are zero.
            const Vector3 nrm = i < mesh.normals.size() ? mesh.normals[i] : Vector3(0, 1, 0);
            std::memcpy(v.normal, &nrm, sizeof v.normal);
            const uint32_t c = i < mesh.colors.size() ? PackColor(mesh.colors[i]) : 0xFFFFFFFFu;
            std::memcpy(v.color, &c, sizeof v.color);
            const Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2(0);
            std::memcpy(v.uv, &uv, sizeof v.uv);
        }
        // Binding the vertex array also binds this mesh's index buffer. Without it the index
        // upload below would overwrite the indices of whichever array was bound last.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(GpuVertex)),
                     scratch.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        mesh.deviceVersion = mesh.version();
    }
    return &g;
}

// Binds the texture to the active unit, so callers choose the unit first. It works like Upload:
// find or make a slot, then send the pixels if the version has moved.
GLuint GlRenderDevice::Texture(const Texture2D* tex) {
    // Null or empty textures become plain white, so a shader that multiplies by the sample keeps
    // its colour unchanged.
    if (!tex || tex->width() == 0 || tex->height() == 0) tex = Texture2D::White().get();
    uint32_t h = tex->deviceHandle;
    if (h == 0 || h > textures_.size() || textures_[h - 1].owner != tex) {
        if (!freeTextures_.empty()) {
            h = freeTextures_.back();
            freeTextures_.pop_back();
        } else {
            textures_.emplace_back();
            h = static_cast<uint32_t>(textures_.size());
        }
        GpuTexture& g = textures_[h - 1];
        g.owner = tex;
        glGenTextures(1, &g.tex);
        tex->deviceHandle = h;
        tex->deviceVersion = 0;
    }
    GpuTexture& g = textures_[h - 1];
    glBindTexture(GL_TEXTURE_2D, g.tex);
    if (tex->deviceVersion != tex->version()) {
        // Rows are packed without gaps. GL's default alignment of 4 would read a one-byte row of 6
        // pixels as 8 bytes and skew the picture.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // A one-byte texture is one red channel on the device, read back as black (Alpha8) or
        // white (WhiteAlpha8) with that alpha.
        const bool alpha = tex->format() != TextureFormat::Rgba8;
        const GLenum format = alpha ? GL_RED : GL_RGBA;
        // Storage is made anew only when the size changes, as when a font atlas grows; otherwise
        // the pixels are replaced in place.
        if (g.width != tex->width() || g.height != tex->height()) {
            glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, tex->width(), tex->height(), 0,
                         format, GL_UNSIGNED_BYTE, tex->rgba().data());
            g.width = tex->width();
            g.height = tex->height();
            if (alpha) {
                const GLint rgb = tex->format() == TextureFormat::WhiteAlpha8 ? GL_ONE : GL_ZERO;
                // A stored coverage of 0.5 is thus read as (1, 1, 1, 0.5) for WhiteAlpha8 and (0,
                // 0, 0, 0.5) for Alpha8.
                const GLint swizzle[4] = {rgb, rgb, rgb, GL_RED};
                glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
            }
        } else {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tex->width(), tex->height(), format,
                            GL_UNSIGNED_BYTE, tex->rgba().data());
        }
        const GLint mag = tex->filterLinear ? GL_LINEAR : GL_NEAREST;
        // A mipmap filter is chosen only when the levels are generated, because a texture lacking
        // the levels its filter needs is incomplete and does not sample properly.
        const GLint min =
            tex->mipmaps ? (tex->filterLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                         : mag;
        if (tex->mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
        // Filter and wrap settings are sent only together with pixels, so a change to them alone
        // waits for the next version change.
        const GLint wrap = tex->wrapRepeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        tex->deviceVersion = tex->version();
        // Pixels that can be had again need not be kept twice.
        tex->ReleasePixels();
    }
    return g.tex;
}

// Mode 0 is opaque, 1 is alpha blending and 2 is additive. In mode 1 a source alpha of 0.25 gives
// a quarter of the new colour and three quarters of the old; mode 2 adds to the old colour and
// leaves the target's alpha as it was.
void GlRenderDevice::SetBlend(int mode) {
    if (mode == blend_) return;
    blend_ = mode;
    if (mode == 0) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    if (mode == 1)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
}

void GlRenderDevice::SetDepthWrite(bool on) {
    // The cache is an int rather than a bool so that -1 can stand for unknown, which matches
    // neither on nor off.
    if (static_cast<int>(on) == depthWrite_) return;
    depthWrite_ = on;
    glDepthMask(on ? GL_TRUE : GL_FALSE);
}

void GlRenderDevice::SetCull(bool on) {
    if (static_cast<int>(on) == cull_) return;
    cull_ = on;
    if (on)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
}

// Must come first in a frame: it frees dead resources, stores the size that EndShadowPass
// restores, and puts GL into a known state.
void GlRenderDevice::BeginFrame(int width, int height) {
    ProcessReleases();
    width_ = width;
    height_ = height;
    glViewport(0, 0, width, height);
    // A scissor left on would limit the frame's clears as well as its drawing.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Faces are clockwise seen from the front (see Mesh).
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    // Code outside this class may have changed GL since the last frame, so the caches are marked
    // unknown and the first call of each setter really reaches GL.
    blend_ = depthWrite_ = cull_ = -1;
    current_ = nullptr;
}

void GlRenderDevice::Clear(const Color& color) {
    // glClear obeys the depth mask: after a transparent draw has turned writing off, the depth
    // would otherwise stay uncleared.
    SetDepthWrite(true);
    glClearColor(color.r, color.g, color.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// Nothing is sent to the shaders here. The new serial makes Use() send these values to each
// program when it is next drawn with, and light_ also decides which mesh variants are picked.
void GlRenderDevice::BeginCamera(const CameraParams& camera, const LightParams& light) {
    camera_ = camera;
    light_ = light;
    ++cameraSerial_;
    GLbitfield mask = 0;
    if (camera.clearColor) {
        glClearColor(camera.background.r, camera.background.g, camera.background.b, 1.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (camera.clearDepth) {
        SetDepthWrite(true);
        mask |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    if (mask) glClear(mask);
}

// Links the program in slot the first time it is asked for. After one failure nothing more is
// linked, so the message is printed once rather than every frame; an empty slot then gives null.
GlRenderDevice::Program* GlRenderDevice::Get(std::unique_ptr<Program>& slot, int kind,
                                             const std::string& defines) {
    if (!slot && error_.empty()) {
        slot = Link(static_cast<ShaderKind>(kind), defines, desktop_, error_);
        if (!error_.empty()) std::fprintf(stderr, "railwright: %s\n", error_.c_str());
    }
    return slot.get();
}

// Turns a material and the current light into a set of defines and a slot number. Everything that
// changes the defines must also change the number, or two variants would share one slot.
GlRenderDevice::Program* GlRenderDevice::MeshProgram(const Material& material) {
    auto has = [](const std::shared_ptr<Texture2D>& t) { return t && t->width() > 0; };
    int kind = 0, textures = 0;
    std::string defines;
    if (material.kind == Material::Kind::Terrain) {
        kind = 2;
        defines = "#define TERRAIN\n";
        for (int i = 0; i < 4; ++i)
            if (has(material.layers[static_cast<size_t>(i)].texture)) {
                // One bit per layer that has a texture: layers 0 and 2 give 1 + 4 = 5.
                textures |= 1 << i;
                defines += "#define LAYER" + std::to_string(i) + "\n";
            }
    } else {
        kind = material.kind == Material::Kind::Unlit ? 1 : 0;
        defines = kind == 1 ? "#define UNLIT\n" : "#define LIT\n";
        if (has(material.texture)) {
            textures = 1;
            defines += "#define TEXTURED\n";
        }
    }
    // Unlit materials take no shadow; the others only while the light casts one this frame.
    const bool shadows = kind != 1 && light_.shadows && shadowFbo_ != 0;
    if (shadows) defines += "#define SHADOWS\n";
    // Terrain with layers 0 and 2 under a shadow gives (2 * 16 + 5) * 2 + 1 = 75, and the highest
    // slot is (2 * 16 + 15) * 2 + 1 = 95. Textured lit without shadow is slot 2.
    return Get(mesh_[(kind * 16 + textures) * 2 + (shadows ? 1 : 0)],
               static_cast<int>(ShaderKind::Mesh), defines);
}

// Binds the program if it is not bound already, and sends the camera and light values once per
// program and camera.
void GlRenderDevice::Use(Program& p) {
    if (current_ != &p) {
        glUseProgram(p.id);
        current_ = &p;
    }
    // Uniforms survive a switch to another program, so returning to this one under the same camera
    // needs no resend.
    if (p.cameraSerial == cameraSerial_) return;
    p.cameraSerial = cameraSerial_;
    if (p.viewProj >= 0) glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &camera_.viewProjection[0][0]);
    if (p.toLight >= 0)
        glUniform3f(p.toLight, light_.toLight.x, light_.toLight.y, light_.toLight.z);
    SetRgb(p.lightColor, light_.color);
    SetRgb(p.ambientSky, light_.ambientSky);
    SetRgb(p.ambientGround, light_.ambientGround);
    if (p.cameraPos >= 0)
        glUniform3f(p.cameraPos, camera_.position.x, camera_.position.y, camera_.position.z);
    // Packed as start, end, an on/off flag and an unused zero.
    if (p.fog >= 0) glUniform4f(p.fog, light_.fogStart, light_.fogEnd, light_.fog ? 1.0f : 0.0f, 0);
    SetRgb(p.fogColor, light_.fogColor);
    const bool shadows = light_.shadows && shadowFbo_ != 0;
    if (p.shadow >= 0)
        glUniform4f(p.shadow, shadows ? 1.0f : 0.0f, light_.shadowStrength, light_.shadowTexel, 0);
    if (p.shadowMatrix >= 0)
        glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, &light_.shadowMatrix[0][0]);
}

// Draws one submesh count times, once for each matrix in worlds. BeginCamera must have run, since
// the variant and the shared uniforms come from what it stored.
void GlRenderDevice::DrawMeshes(const Mesh& mesh, int subMesh, const Matrix4* worlds, size_t count,
                                const Material& material) {
    if (!error_.empty() || count == 0) return;
    const Mesh::SubMesh sm = mesh.GetSubMesh(subMesh);
    if (sm.indexCount == 0) return;
    Program* p = MeshProgram(material);
    if (!p) return;
    Use(*p);
    GpuMesh* g = Upload(mesh);
    const bool transparent = material.kind == Material::Kind::Transparent;
    SetBlend(transparent ? 1 : 0);
    // Transparent surfaces are still tested against depth but do not write it, so they do not hide
    // what is drawn behind them later.
    SetDepthWrite(!transparent);
    SetCull(!material.doubleSided && material.kind != Material::Kind::Terrain);
    Instances(worlds, count);
    if (p->uvST >= 0)
        glUniform4f(p->uvST, material.textureScale.x, material.textureScale.y,
                    material.textureOffset.x, material.textureOffset.y);
    glUniform4f(p->color, material.color.r, material.color.g, material.color.b, material.color.a);
    if (material.kind == Material::Kind::Terrain) {
        // Unit 1 holds the control map and 2 to 5 the layers, matching the sampler order set in
        // Link. A layer without a texture gets white.
        glActiveTexture(GL_TEXTURE1);
        Texture(material.control.get());
        float colors[16], tiles[4];
        for (int i = 0; i < 4; ++i) {
            const TerrainLayer& l = material.layers[static_cast<size_t>(i)];
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE2 + i));
            Texture(l.texture.get());
            colors[i * 4 + 0] = l.color.r;
            colors[i * 4 + 1] = l.color.g;
            colors[i * 4 + 2] = l.color.b;
            colors[i * 4 + 3] = l.color.a;
            // Stored as repeats per unit of length: a tile size of 4 gives 0.25. The lower bound
            // keeps a size of zero from dividing by zero and caps the result at 1000.
            tiles[i] = 1.0f / std::max(l.tileSize, 1e-3f);
        }
        glUniform4fv(p->layerColor, 4, colors);
        glUniform4f(p->layerTile, tiles[0], tiles[1], tiles[2], tiles[3]);
        const Vector2 snow = material.snowLine;
        // The third value turns snow on only when the line's upper end lies above its lower end,
        // so equal ends mean none.
        glUniform4f(p->snow, snow.x, snow.y, snow.y > snow.x ? 1.0f : 0.0f, 0);
        // Back to unit 0, so that later binds do not land on a terrain layer's unit.
        glActiveTexture(GL_TEXTURE0);
    } else {
        if (material.texture && material.texture->width() > 0) {
            glActiveTexture(GL_TEXTURE0);
            Texture(material.texture.get());
        }
    }
    glBindVertexArray(g->vao);
    // The index offset is in bytes, 4 per index: a submesh starting at index 36 starts at byte
    // 144.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<uintptr_t>(sm.firstIndex) * 4),
                            static_cast<GLsizei>(count));
}

// Replaces the contents of the one shared instance buffer. The buffer's name stays the same, so
// the mesh vertex arrays that refer to it remain valid, but the matrices must be filled in anew
// before each draw.
void GlRenderDevice::Instances(const Matrix4* worlds, size_t count) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Matrix4)), worlds,
                 GL_STREAM_DRAW);
}

// Redirects drawing to the shadow map until EndShadowPass. Only DrawShadowCasters belongs in
// between, as it relies on the program and state set here.
void GlRenderDevice::BeginShadowPass(const Matrix4& lightViewProjection, const ShadowRect& region) {
    if (!shadowFbo_ || !error_.empty()) return;
    if (!Get(shadow_, static_cast<int>(ShaderKind::Shadow), "")) return;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, kShadowMapWidth, kShadowMapHeight);
    // The scissor limits the clear and the drawing alike; the texels it lets through come out
    // as a whole map's drawing would make them.
    if (!(region == ShadowRect::WholeMap())) {
        glEnable(GL_SCISSOR_TEST);
        // The far edges are exclusive: x0 = 256 and x1 = 768 give a width of 512. Texels outside
        // the region keep the depths of earlier passes.
        glScissor(region.x0, region.y0, region.x1 - region.x0, region.y1 - region.y0);
    }
    SetDepthWrite(true);
    glClear(GL_DEPTH_BUFFER_BIT);
    SetBlend(0);
    // Open shapes (ground, terrain) cast too, so both sides are drawn; the slope-scaled offset
    // keeps lit faces from shadowing themselves.
    SetCull(false);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    shadowViewProj_ = lightViewProjection;
    // Bound directly rather than through Use(), which would send the camera's matrix instead of
    // the light's. Setting current_ keeps the cache right, so the next ordinary draw binds its own
    // program again.
    glUseProgram(shadow_->id);
    current_ = shadow_.get();
    glUniformMatrix4fv(shadow_->viewProj, 1, GL_FALSE, &shadowViewProj_[0][0]);
}

// Takes no material, since only depth is drawn. It shares the meshes' device copies with
// DrawMeshes, so a mesh that casts and is seen is uploaded once.
void GlRenderDevice::DrawShadowCasters(const Mesh& mesh, int subMesh, const Matrix4* worlds,
                                       size_t count) {
    if (!shadowFbo_ || !error_.empty() || count == 0) return;
    const Mesh::SubMesh sm = mesh.GetSubMesh(subMesh);
    if (sm.indexCount == 0) return;
    GpuMesh* g = Upload(mesh);
    Instances(worlds, count);
    glBindVertexArray(g->vao);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<uintptr_t>(sm.firstIndex) * 4),
                            static_cast<GLsizei>(count));
}

void GlRenderDevice::EndShadowPass() {
    // The same test as in BeginShadowPass: a shadow program that failed to link has set error_, so
    // a pass that never began is not ended either.
    if (!shadowFbo_ || !error_.empty()) return;
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The size comes from BeginFrame, as the shadow map had its own viewport.
    glViewport(0, 0, width_, height_);
}

// Keeps a fixed index pattern for at least this many quads and never shrinks it. Since the pattern
// does not depend on the vertices, it is written again only when the capacity grows.
void GlRenderDevice::EnsureQuadIndices(size_t quads) {
    if (quads <= quadIndexCapacity_) return;
    size_t cap = std::max<size_t>(1024, quadIndexCapacity_);
    // Doubling keeps rewrites rare: 3000 quads take 1024 through 2048 to 4096, which makes 24576
    // indices.
    while (cap < quads)
        cap *= 2;
    std::vector<uint32_t> idx(cap * 6);
    for (size_t q = 0; q < cap; ++q) {
        const auto b = static_cast<uint32_t>(q * 4);
        // Two triangles share the diagonal from corner 0 to corner 2: the second quad gives 4, 5,
        // 6 and 4, 6, 7. Callers must pass the corners in order around the quad.
        const uint32_t pattern[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
        std::memcpy(&idx[q * 6], pattern, sizeof pattern);
    }
    // The index buffer is reached through its vertex array, so that array must be bound before the
    // upload.
    glBindVertexArray(quadVao_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
                 idx.data(), GL_STATIC_DRAW);
    quadIndexCapacity_ = cap;
}

// Expects four vertices per quad, already in world space, as no instance matrix is used here. The
// quads are tested against depth without writing it, and are drawn in the order given.
void GlRenderDevice::DrawWorldQuads(const WorldVertex* vertices, size_t quadCount,
                                    const Texture2D* texture, QuadBlend blend) {
    if (!error_.empty() || quadCount == 0) return;
    if (!Get(quads_, static_cast<int>(ShaderKind::Quads), "")) return;
    Use(*quads_);
    SetBlend(blend == QuadBlend::Additive ? 2 : 1);
    SetDepthWrite(false);
    SetCull(false);
    glActiveTexture(GL_TEXTURE0);
    Texture(texture);
    glBindVertexArray(quadVao_);
    EnsureQuadIndices(quadCount);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    // Orphaning: the driver hands a fresh buffer while the last frame's draws still read theirs.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadCount * 4 * sizeof(WorldVertex)),
                 vertices, GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quadCount * 6), GL_UNSIGNED_INT, nullptr);
}

// Uploads the whole UI once, then walks the commands in order, so later ones cover earlier ones.
void GlRenderDevice::DrawUi(const UiGeometry& ui, int width, int height) {
    if (!error_.empty() || ui.commandCount == 0) return;
    if (!Get(ui_, static_cast<int>(ShaderKind::Ui), "")) return;
    Use(*ui_);
    glUniform2f(ui_->screen, static_cast<float>(std::max(1, width)),
                static_cast<float>(std::max(1, height)));
    SetBlend(1);
    SetDepthWrite(false);
    SetCull(false);
    // Has to be undone at the end, because only BeginFrame would otherwise turn the depth test on
    // again.
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.vertexCount * sizeof(UiVertex)),
                 ui.vertices, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.indexCount * sizeof(uint32_t)),
                 ui.indices, GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    bool scissor = false;
    for (size_t c = 0; c < ui.commandCount; ++c) {
        const UiDrawCmd& cmd = ui.commands[c];
        // A range that runs past the uploaded indices would make GL read beyond the buffer, so
        // such a command is left out.
        if (cmd.indexCount == 0 || cmd.firstIndex + cmd.indexCount > ui.indexCount) continue;
        if (cmd.clipped) {
            if (!scissor) glEnable(GL_SCISSOR_TEST);
            // The flag remembers whether the scissor is on, so GL is only toggled when clipped and
            // unclipped commands alternate.
            scissor = true;
            // Goes to GL as it stands, so the clip must be in window pixels with the origin at the
            // bottom left. Negative sizes are an error in GL and become 0, which draws nothing.
            glScissor(static_cast<GLint>(std::floor(cmd.clip.x)),
                      static_cast<GLint>(std::floor(cmd.clip.y)),
                      static_cast<GLsizei>(std::max(0.0f, std::ceil(cmd.clip.w))),
                      static_cast<GLsizei>(std::max(0.0f, std::ceil(cmd.clip.h))));
        } else if (scissor) {
            glDisable(GL_SCISSOR_TEST);
            scissor = false;
        }
        // A command without a texture gets white here, so plain and textured shapes share one
        // program.
        Texture(cmd.texture);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(cmd.firstIndex) * 4));
    }
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
}

void GlRenderDevice::EndFrame() {
    glBindVertexArray(0);
    // Leaves the depth mask on, so that a clear made between frames also clears depth.
    SetDepthWrite(true);
}

}  // namespace engine
