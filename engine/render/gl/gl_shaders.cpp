#include "engine/render/gl/gl_shaders.h"

namespace engine::gl {

namespace {

// Meshes: LIT (lit and transparent), UNLIT, TERRAIN. Lighting is Lambert from the one
// directional light plus a sky-to-ground ambient, in display colour space: the flat colours of
// the palette come out as chosen where the sun falls on them fully.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in mat4 aModel;  // per instance; takes locations 4 to 7
uniform mat4 uViewProj;
uniform vec4 uUvST;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
void main() {
    vec4 world = aModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    // The inverse transpose up to scale (the cofactors): three cross products, where an
    // inverse per vertex costs software renderers dearly. The fragment stage normalises.
    mat3 m = mat3(aModel);
    mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vNormal = cof * aNormal * sign(dot(m[0], cof[0]));
    vColor = aColor;
    vUv = aUv * uUvST.xy + uUvST.zw;
    gl_Position = uViewProj * world;
}
)";

const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform float uTextured;  // 0: no texture, the colours alone (a fetch saved per pixel)
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform vec4 uFog;  // start, end, on, unused
uniform vec3 uFogColor;
#ifndef UNLIT
uniform highp sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform vec4 uShadow;  // on, strength, texel (world units), unused
#endif
#ifdef TERRAIN
uniform sampler2D uControl;
uniform sampler2D uLayer0;
uniform sampler2D uLayer1;
uniform sampler2D uLayer2;
uniform sampler2D uLayer3;
uniform vec4 uLayerColor[4];
uniform vec4 uLayerTile;      // 1 / tile size of each layer
uniform vec4 uLayerTextured;  // 1 where the layer has a texture, 0 where its colour is all
uniform vec4 uSnow;           // from, to (world heights), on, unused
#endif
layout(location = 0) out vec4 oColor;

#ifndef UNLIT
// How much of the sun reaches this point: 1 in the open, 1 - strength in full shadow. The point
// is pushed off the surface by a texel or two, so faces do not shadow themselves.
float Sunlight(vec3 n) {
    if (uShadow.x < 0.5) return 1.0;
    vec4 lp = uShadowMatrix * vec4(vWorld + n * (uShadow.z * 1.5), 1.0);
    vec3 p = lp.xyz / lp.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Five taps of the hardware's filtered comparison: soft, gentle edges.
    vec2 t = 1.0 / vec2(textureSize(uShadowMap, 0));
    float lit = texture(uShadowMap, p) * 0.36
              + texture(uShadowMap, vec3(p.xy + vec2(t.x, t.y), p.z)) * 0.16
              + texture(uShadowMap, vec3(p.xy + vec2(-t.x, t.y), p.z)) * 0.16
              + texture(uShadowMap, vec3(p.xy + vec2(t.x, -t.y), p.z)) * 0.16
              + texture(uShadowMap, vec3(p.xy + vec2(-t.x, -t.y), p.z)) * 0.16;
    return 1.0 - uShadow.y * (1.0 - lit);
}

vec3 Shade(vec3 albedo, vec3 n) {
    float ndl = max(dot(n, uToLight), 0.0);
    if (ndl > 0.0) ndl *= Sunlight(n);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    return albedo * (ambient + uLightColor * ndl);
}
#endif

vec3 Fog(vec3 rgb) {
    if (uFog.z < 0.5) return rgb;
    float f = clamp((distance(vWorld, uCameraPos) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    return mix(rgb, uFogColor, f);
}

void main() {
#ifdef TERRAIN
    vec4 w = texture(uControl, vUv);
    vec2 p = vWorld.xz;
    vec3 t0 = uLayerTextured.x > 0.5 ? texture(uLayer0, p * uLayerTile.x).rgb : vec3(1.0);
    vec3 t1 = uLayerTextured.y > 0.5 ? texture(uLayer1, p * uLayerTile.y).rgb : vec3(1.0);
    vec3 t2 = uLayerTextured.z > 0.5 ? texture(uLayer2, p * uLayerTile.z).rgb : vec3(1.0);
    vec3 t3 = uLayerTextured.w > 0.5 ? texture(uLayer3, p * uLayerTile.w).rgb : vec3(1.0);
    vec3 albedo = w.r * uLayerColor[0].rgb * t0 + w.g * uLayerColor[1].rgb * t1
                + w.b * uLayerColor[2].rgb * t2 + w.a * uLayerColor[3].rgb * t3;
    // White caps on the high rock.
    if (uSnow.z > 0.5)
        albedo = mix(albedo, vec3(0.95, 0.96, 0.98), w.g * smoothstep(uSnow.x, uSnow.y, vWorld.y));
    // One normal per triangle, from the screen-space slopes of the position: low-poly facets
    // without duplicating the height grid's vertices.
    vec3 n = normalize(cross(dFdy(vWorld), dFdx(vWorld)));
    oColor = vec4(Fog(Shade(albedo * uColor.rgb, n)), 1.0);
#else
    vec4 base = uColor * vColor * (uTextured > 0.5 ? texture(uTex, vUv) : vec4(1.0));
#ifdef UNLIT
    oColor = vec4(Fog(base.rgb), base.a);
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    oColor = vec4(Fog(Shade(base.rgb, n)), base.a);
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

const char* kShadowFragment = R"(
void main() {
}
)";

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
    return "";
}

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
    std::string p = desktop ? "#version 330 core\n"
                            : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    return p + defines;
}

}  // namespace engine::gl
