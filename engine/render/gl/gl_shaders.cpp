/*
 * Keeps the GLSL text of the four shader kinds and hands it out by kind. A complete shader is the
 * text of Prelude followed by that of VertexSource or FragmentSource. Both stages of a program
 * need the same defines: with SHADOWS the mesh vertex stage writes vShadowPos and vShadowPush, and
 * the fragment stage reads them. Attribute locations are fixed in the text, so the vertex arrays
 * that feed it must agree with them. Nothing here calls GL or keeps state.
 */
#include "engine/render/gl/gl_shaders.h"

namespace engine::gl {

namespace {

// Meshes: LIT (lit and transparent), UNLIT, TERRAIN. Lighting is Lambert from the one
// directional light plus a sky-to-ground ambient, in display colour space: the flat colours of
// the palette come out as chosen where the sun falls on them fully.
//
// What a material or the light leaves out is left out of the program too (TEXTURED, LAYER0..3
// for the terrain's textured layers, SHADOWS), not skipped by a branch on a uniform: a software
// renderer runs both sides of a branch for its pixels together, so a texture fetch behind a
// false condition still costs a fetch per pixel.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in mat4 aModel;  // per instance; takes locations 4 to 7
uniform mat4 uViewProj;
uniform vec4 uUvST;
uniform vec3 uCameraPos;
uniform vec4 uFog;  // start, end, on, unused
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
// How far into the fog, before clamping to 0..1 (below 0 with the fog off). From the vertices:
// the faces are small against their distance, so the interpolated distance is as good.
out float vFog;
#ifdef SHADOWS
uniform mat4 uShadowMatrix;
uniform vec4 uShadow;  // on, strength, texel (world units), unused
// The light's projection is orthographic, so the shadow-map position is linear in the world
// position and interpolates exactly: the point's place in the map (0..1), and where the push
// off the surface along the normal (a texel and a half) moves it.
out vec3 vShadowPos;
out vec3 vShadowPush;
#endif
void main() {
    vec4 world = aModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vFog = uFog.z > 0.5 ? (distance(world.xyz, uCameraPos) - uFog.x) / (uFog.y - uFog.x) : -1.0;
    // The inverse transpose up to scale (the cofactors): three cross products, where an
    // inverse per vertex costs software renderers dearly. The fragment stage normalises.
    mat3 m = mat3(aModel);
    mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vNormal = cof * aNormal * sign(dot(m[0], cof[0]));
#ifdef SHADOWS
    vShadowPos = (uShadowMatrix * world).xyz * 0.5 + 0.5;
    vec3 n = dot(vNormal, vNormal) > 0.0 ? normalize(vNormal) : vec3(0.0);
    vShadowPush = mat3(uShadowMatrix) * n * (uShadow.z * 0.75);
#endif
    vColor = aColor;
    vUv = aUv * uUvST.xy + uUvST.zw;
    gl_Position = uViewProj * world;
}
)";

// TERRAIN and UNLIT exclude each other: UNLIT removes Shade, which the terrain path calls. The
// layer weights are not normalised, so a control texel summing to less than 1 darkens the ground.
// Sunlight counts points outside the shadow map as sunlit; with strength 0.6 and one tap of three
// lit it gives 1 - 0.6 * (1 - 1/3) = 0.6. The push factor is 0.75 because 1.5 texels halve when
// -1..1 becomes 0..1. Swapping the arguments of the terrain's cross product would flip its
// normals. Back faces turn normal and push together, so both point out of the side seen. Fog
// leaves alpha alone.
const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
uniform vec4 uColor;
#ifdef TEXTURED
uniform sampler2D uTex;
#endif
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
in float vFog;
uniform vec3 uFogColor;
#ifdef SHADOWS
uniform highp sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform vec4 uShadow;  // on, strength, texel (world units), unused
in vec3 vShadowPos;
in vec3 vShadowPush;
#endif
#ifdef TERRAIN
uniform sampler2D uControl;
uniform sampler2D uLayer0;
uniform sampler2D uLayer1;
uniform sampler2D uLayer2;
uniform sampler2D uLayer3;
uniform vec4 uLayerColor[4];
uniform vec4 uLayerTile;  // 1 / tile size of each layer
uniform vec4 uSnow;           // from, to (world heights), on, unused
#endif
layout(location = 0) out vec4 oColor;

#ifndef UNLIT
#ifdef SHADOWS
// How much of the sun reaches this point: 1 in the open, 1 - strength in full shadow. The point
// is pushed off the surface by a texel and a half (push: that offset along the outward normal),
// so faces do not shadow themselves.
float Sunlight(vec3 push) {
    vec3 p = vShadowPos + push;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Three taps of the hardware's filtered comparison, 1.13 texels from the point and a third
    // of a turn apart: they spread the edge as far as five (the point and its four diagonal
    // neighbours, weighted 0.36 and 0.16 each) did, so it stays as soft, for three fifths of
    // the lookups.
    vec2 t = 1.0 / vec2(textureSize(uShadowMap, 0));
    float lit = (texture(uShadowMap, vec3(p.xy + vec2(0.0, 1.13) * t, p.z))
               + texture(uShadowMap, vec3(p.xy + vec2(0.979, -0.565) * t, p.z))
               + texture(uShadowMap, vec3(p.xy + vec2(-0.979, -0.565) * t, p.z))) * (1.0 / 3.0);
    return 1.0 - uShadow.y * (1.0 - lit);
}
#endif

vec3 Shade(vec3 albedo, vec3 n, vec3 push) {
    float ndl = max(dot(n, uToLight), 0.0);
#ifdef SHADOWS
    ndl *= Sunlight(push);
#endif
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    return albedo * (ambient + uLightColor * ndl);
}
#endif

vec3 Fog(vec3 rgb) {
    return mix(rgb, uFogColor, clamp(vFog, 0.0, 1.0));
}

void main() {
#ifdef TERRAIN
    vec4 w = texture(uControl, vUv);
    vec2 p = vWorld.xz;
    vec3 c0 = uLayerColor[0].rgb, c1 = uLayerColor[1].rgb, c2 = uLayerColor[2].rgb,
         c3 = uLayerColor[3].rgb;
#ifdef LAYER0
    c0 *= texture(uLayer0, p * uLayerTile.x).rgb;
#endif
#ifdef LAYER1
    c1 *= texture(uLayer1, p * uLayerTile.y).rgb;
#endif
#ifdef LAYER2
    c2 *= texture(uLayer2, p * uLayerTile.z).rgb;
#endif
#ifdef LAYER3
    c3 *= texture(uLayer3, p * uLayerTile.w).rgb;
#endif
    vec3 albedo = w.r * c0 + w.g * c1 + w.b * c2 + w.a * c3;
    // White caps on the high rock.
    if (uSnow.z > 0.5)
        albedo = mix(albedo, vec3(0.95, 0.96, 0.98), w.g * smoothstep(uSnow.x, uSnow.y, vWorld.y));
    // One normal per triangle, from the screen-space slopes of the position: low-poly facets
    // without duplicating the height grid's vertices.
    vec3 n = normalize(cross(dFdy(vWorld), dFdx(vWorld)));
    vec3 push = vec3(0.0);
#ifdef SHADOWS
    push = mat3(uShadowMatrix) * n * (uShadow.z * 0.75);
#endif
    oColor = vec4(Fog(Shade(albedo * uColor.rgb, n, push)), 1.0);
#else
    vec4 base = uColor * vColor;
#ifdef TEXTURED
    base *= texture(uTex, vUv);
#endif
#ifdef UNLIT
    oColor = vec4(Fog(base.rgb), base.a);
#else
    vec3 n = normalize(vNormal);
    vec3 push = vec3(0.0);
#ifdef SHADOWS
    push = vShadowPush;
#endif
    if (!gl_FrontFacing) {
        n = -n;
        push = -push;
    }
    oColor = vec4(Fog(Shade(base.rgb, n, push)), base.a);
#endif
#endif
}
)";

// Depth only, for the shadow map.
const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * (aModel * vec4(aPos, 1.0));
}
)";

// The empty main is enough: depth comes from gl_Position without any output here. The stage still
// has to exist, since GL ES does not link a program without a fragment shader.
const char* kShadowFragment = R"(
void main() {
}
)";

// Positions arrive in world space, so there is no model matrix and quads of different objects can
// share one draw call.
const char* kQuadsVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The cut at 0.004 lies just above 1/255 (about 0.0039): a final alpha of 0 or 1/255 is dropped,
// 2/255 is kept. Dropped pixels write neither colour nor depth, so the empty parts of a quad hide
// nothing behind them.
const char* kQuadsFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
layout(location = 0) out vec4 oColor;
void main() {
    vec4 c = vColor * texture(uTex, vUv);
    if (c.a < 0.004) discard;
    oColor = c;
}
)";

// Maps 0..uScreen to clip space -1..1, with y = 0 at the bottom edge. On a screen of 800 by 600
// the point (400, 150) becomes (0, -0.5). Both parts of uScreen must be above zero, as the
// position is divided by them.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Unlike the world quads this discards nothing: faint pixels reach the blend stage with their
// alpha as it is.
const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
layout(location = 0) out vec4 oColor;
void main() {
    oColor = vColor * texture(uTex, vUv);
}
)";

}  // namespace

// The pointer is to a string constant that lives as long as the program, so callers keep it freely
// and do not free it. A new kind needs a case both here and in FragmentSource.
const char* VertexSource(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Mesh:
            return kMeshVertex;
        case ShaderKind::Shadow:
            return kShadowVertex;
        case ShaderKind::Quads:
            return kQuadsVertex;
        case ShaderKind::Ui:
            return kUiVertex;
    }
    // Reached only by a number cast to ShaderKind that names no kind; the caller gets an empty
    // text, not null.
    return "";
}

// Pair it with VertexSource of the same kind: the inputs of each fragment text match the outputs
// of its own vertex text by name and type.
const char* FragmentSource(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Mesh:
            return kMeshFragment;
        case ShaderKind::Shadow:
            return kShadowFragment;
        case ShaderKind::Quads:
            return kQuadsFragment;
        case ShaderKind::Ui:
            return kUiFragment;
    }
    return "";
}

std::string Prelude(bool desktop, const std::string& defines) {
    // The #version line has to precede everything else in a shader. GL ES gives floats no default
    // precision in fragment shaders, so the precision lines are required there, and having them in
    // both stages keeps uniforms declared in both, such as uShadow, at one precision.
    std::string p = desktop ? "#version 330 core\n"
                            : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    // The defines follow unchanged, each on a line of its own: Prelude(true, "#define SHADOWS\n")
    // gives "#version 330 core\n#define SHADOWS\n".
    return p + defines;
}

}  // namespace engine::gl
