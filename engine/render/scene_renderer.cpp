/*
 * Turns the scene into device calls, one frame at a time: each camera in turn gets its shadow map,
 * opaque meshes, transparent meshes and world quads, and the UI lists follow on top. For each
 * camera CollectTerrains must run first, because the shadow and mesh passes index terrainMatrices_
 * in step with AllTerrains. The draw lists are members reused from pass to pass and hold plain
 * pointers to meshes, materials and matrices, which must stay put until the pass ends. The shadow
 * casters of the previous map are remembered across frames, so that only the changed parts are
 * drawn again.
 */
#include "engine/render/scene_renderer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/terrain.h"
#include "engine/render/text_mesh.h"

namespace engine {

SceneRenderer& MainSceneRenderer() {
    static SceneRenderer r;
    return r;
}

namespace {

// The six planes of the view volume, normals pointing inwards.
struct Frustum {
    Vector4 planes[6];
    explicit Frustum(const Matrix4& vp) {
        // glm stores columns, so vp[column][row] is read across to get the rows. A point is inside
        // when -w <= x, y, z <= w in clip space; x >= -w, for instance, becomes (r3 + r0) · point
        // >= 0. The planes are not normalised, which is harmless here because only the sign of the
        // test counts.
        const Vector4 r0(vp[0][0], vp[1][0], vp[2][0], vp[3][0]);
        const Vector4 r1(vp[0][1], vp[1][1], vp[2][1], vp[3][1]);
        const Vector4 r2(vp[0][2], vp[1][2], vp[2][2], vp[3][2]);
        const Vector4 r3(vp[0][3], vp[1][3], vp[2][3], vp[3][3]);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
    }
    bool Visible(const Bounds& b) const {
        for (const Vector4& p : planes) {
            const Vector3 n(p);
            // r is how far the box reaches along the plane's normal, on the same scale as the
            // centre's distance. A centre 3 behind a unit-normal plane with r = 2 gives -1: wholly
            // outside. The test errs towards visible, since a box near an edge of the volume can
            // be outside without being wholly behind any single plane.
            const float r = std::fabs(n.x) * b.extents.x + std::fabs(n.y) * b.extents.y +
                            std::fabs(n.z) * b.extents.z;
            if (glm::dot(n, b.center) + p.w + r < 0) return false;
        }
        return true;
    }
};

// Without a main light the defaults of LightParams stand: black light from straight above, leaving
// only the ambient colours.
LightParams CurrentLight() {
    LightParams lp;
    if (const Light* l = Light::main()) {
        lp.toLight = -l->transform()->forward();
        lp.color = {l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity,
                    1};
    }
    lp.ambientSky = RenderSettings::ambientLight;
    lp.ambientGround = RenderSettings::groundAmbient;
    lp.fog = RenderSettings::fog;
    lp.fogColor = RenderSettings::fogColor;
    lp.fogStart = RenderSettings::fogStartDistance;
    // The end is held just past the start, so the fog range never has zero or negative length.
    lp.fogEnd = std::max(RenderSettings::fogEndDistance, RenderSettings::fogStartDistance + 1e-3f);
    return lp;
}

// The item's place in its list, taken before it is pushed. std::sort is not stable, so the sorts
// use this as the last key to keep ties in the same order from frame to frame.
template <class V>
uint32_t Order(const V& list) {
    return static_cast<uint32_t>(list.size());
}

template <class Item>
bool FarFirst(const Item& a, const Item& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
}

// Hands each run of equal items (same(a, b)) to draw as instances: the world matrices of those
// it keeps (keep(item)); a run with none kept is not drawn.
template <class Item, class Same, class Keep, class Draw>
void ForEachRun(const std::vector<Item>& items, std::vector<Matrix4>& scratch, Same same, Keep keep,
                Draw draw) {
    // Equal items must already be adjacent, so the list has to be sorted by whatever same
    // compares. draw receives the first item of the run even when keep refused that one, so it may
    // use only what the whole run shares; the matrices come from scratch, which is overwritten by
    // the next run.
    for (size_t i = 0; i < items.size();) {
        scratch.clear();
        size_t j = i;
        for (; j < items.size() && same(items[i], items[j]); ++j)
            if (keep(items[j])) scratch.push_back(*items[j].world);
        if (!scratch.empty()) draw(items[i], scratch);
        i = j;
    }
}

Color Mul(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The texels of the shadow map that a box may cover, seen through the light's (orthographic)
// matrix, with a texel to spare each side for rounding.
ShadowRect MapRect(const Bounds& b, const Matrix4& lightVP) {
    // Starts inverted, so that the first corner sets both ends.
    Vector2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (int k = 0; k < 8; ++k) {
        // The three low bits of k choose the sign on each axis, which visits all eight corners.
        const Vector3 corner =
            b.center + b.extents * Vector3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
        const Vector2 q(lightVP * Vector4(corner, 1.0f));
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    const Vector2 size(static_cast<float>(kShadowMapWidth), static_cast<float>(kShadowMapHeight));
    // Clip space -1..1 maps to 0..size. A box spanning x from -0.5 to 0 covers texels 512 to 1024
    // of 2048, and 511 to 1025 with the spare ones. After clamping, a box beside the map becomes
    // an empty rectangle, which AddRegion ignores.
    lo = glm::floor((lo * 0.5f + 0.5f) * size) - 1.0f;
    hi = glm::ceil((hi * 0.5f + 0.5f) * size) + 1.0f;
    lo = glm::clamp(lo, Vector2(0), size);
    hi = glm::clamp(hi, Vector2(0), size);
    return {static_cast<int>(lo.x), static_cast<int>(lo.y), static_cast<int>(hi.x),
            static_cast<int>(hi.y)};
}

bool Overlap(const ShadowRect& a, const ShadowRect& b) {
    // Strict comparisons, because x1 and y1 are exclusive: rectangles that only share an edge do
    // not overlap.
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

ShadowRect Union(const ShadowRect& a, const ShadowRect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

constexpr size_t kMaxShadowRegions = 4;

// Adds r to the regions, joined with every region it overlaps (so no texel is drawn twice).
void AddRegion(std::vector<ShadowRect>& regions, ShadowRect r) {
    if (r.empty()) return;
    for (size_t i = 0; i < regions.size();) {
        if (Overlap(regions[i], r)) {
            r = Union(r, regions[i]);
            regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(i));
            // The grown rectangle may now touch regions already passed, so the search starts over.
            // It ends because each join removes one region, and it leaves the regions pairwise
            // disjoint.
            i = 0;
        } else {
            ++i;
        }
    }
    regions.push_back(r);
}

// Joins the two regions whose joint rectangle adds the fewest texels.
void JoinCheapestPair(std::vector<ShadowRect>& regions) {
    // Needs at least two regions, which both callers check. The regions are disjoint, so the
    // growth is the area drawn in vain: two 10 x 10 squares with a gap of 10 between them join
    // into 30 x 10, adding 100 texels.
    size_t bi = 0, bj = 1;
    long long best = std::numeric_limits<long long>::max();
    for (size_t i = 0; i < regions.size(); ++i)
        for (size_t j = i + 1; j < regions.size(); ++j) {
            const long long grow =
                Union(regions[i], regions[j]).area() - regions[i].area() - regions[j].area();
            if (grow < best) {
                best = grow;
                bi = i;
                bj = j;
            }
        }
    const ShadowRect joined = Union(regions[bi], regions[bj]);
    // bj is the larger index and goes first; erasing bi first would shift it.
    regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(bj));
    regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(bi));
    // The joint rectangle may cover other regions, so it goes through AddRegion and the count
    // falls by one or more.
    AddRegion(regions, joined);
}

}  // namespace

void SceneRenderer::Render(RenderDevice& device, int width, int height) {
    stats_ = {};
    device.BeginFrame(width, height);
    cameras_.clear();
    for (const Camera* c : Camera::allCameras())
        cameras_.push_back(c);
    // Lower depth draws first, so later cameras land on top; the instance id settles ties.
    std::sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->instanceId() < b->instanceId();
    });
    // With no camera nothing else would clear the picture, and the UI would be drawn over whatever
    // it held.
    if (cameras_.empty()) device.Clear(Color::Hex(0x87B5D9));
    for (const Camera* c : cameras_)
        DrawCamera(device, *c);
    for (UiDrawSource* src : UiDrawSources()) {
        const UiDrawList& list = src->GetUiDrawList();
        if (list.commands.empty()) continue;
        // The batcher supplies new indices and commands, while the vertices remain the list's own.
        // Its buffers serve every list in turn, so each list is drawn before the next is batched.
        uiBatcher_.Batch(list);
        const auto& cmds = uiBatcher_.commands();
        const auto& idx = uiBatcher_.indices();
        device.DrawUi({list.vertices.data(), list.vertices.size(), idx.data(), idx.size(),
                       cmds.data(), cmds.size()},
                      width, height);
        stats_.drawCalls += static_cast<int>(cmds.size());
        stats_.triangles += static_cast<int>(idx.size() / 3);
    }
    device.EndFrame();
}

void SceneRenderer::CollectTerrains() {
    terrainMatrices_.clear();
    // Reserved up front: items point into it.
    terrainMatrices_.reserve(AllTerrains().size());
    // Only the position is used: a terrain's rotation and scale have no effect on drawing.
    for (Terrain* t : AllTerrains())
        terrainMatrices_.push_back(glm::translate(Matrix4(1.0f), t->transform()->position()));
}

bool SceneRenderer::DrawShadows(RenderDevice& device, const Camera& cam, LightParams& light) {
    const Light* sun = Light::main();
    // On this path light.shadows stays false, and the map and its record of casters are left as
    // they were.
    if (!RenderSettings::shadows || !sun || !sun->shadows || sun->intensity <= 0) return false;
    // The part of the view that gets shadows, wrapped in a sphere: its size does not change as
    // the camera turns, so the shadow map's texels stay the same size and the edges do not
    // crawl.
    const float w = static_cast<float>(std::max(1, Screen::width));
    const float h = static_cast<float>(std::max(1, Screen::height));
    const float nearZ = cam.nearClipPlane;
    // At least one unit deep, even when shadowDistance is shorter than the near plane.
    const float farZ =
        std::max(nearZ + 1.0f, std::min(cam.farClipPlane, RenderSettings::shadowDistance));
    Vector3 corners[8];
    int k = 0;
    for (float z : {nearZ, farZ})
        for (float sy : {0.0f, h})
            for (float sx : {0.0f, w})
                corners[k++] = cam.ScreenToWorldPoint({sx, sy, z});
    Vector3 centre(0);
    for (const Vector3& c : corners)
        centre += c / 8.0f;
    float radius = 0;
    for (const Vector3& c : corners)
        radius = std::max(radius, glm::distance(c, centre));
    // Rounding up to whole units absorbs the small differences that float arithmetic leaves in the
    // radius as the camera turns.
    radius = std::ceil(radius);
    const Vector3 fwd = sun->transform()->forward();
    // A light pointing almost straight up or down is nearly parallel to the usual up vector, which
    // would leave the sideways axis undefined, so z takes its place.
    const Quaternion rot =
        LookRotation(fwd, std::fabs(fwd.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0));
    // The conjugate of a unit quaternion is its inverse. The view is a pure rotation about the
    // world's origin: the light's own position plays no part, only its direction.
    const Matrix4 lightView = glm::mat4_cast(glm::conjugate(rot));
    const Vector3 c = Vector3(lightView * Vector4(centre, 1.0f));
    // The map covers the view's box as the sun sees it, with texels of the sphere's width over
    // the map's: a size that does not change as the camera turns. A box that does not fit (a
    // view seen by the sun from an odd side) gets coarser texels, in steps of a quarter octave
    // so that they stay put while the camera moves a little.
    Vector2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (int i = 0; i < 8; ++i) {
        const Vector2 q(lightView * Vector4(corners[i], 1.0f));
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    const Vector2 mapSize(static_cast<float>(kShadowMapWidth),
                          static_cast<float>(kShadowMapHeight));
    // For a radius of 100 a texel is 200 / 2048, about 0.098 units, and the map's 1728 rows then
    // span about 169 units.
    float texel = 2.0f * radius / mapSize.x;
    const Vector2 need = (hi - lo) / (mapSize - 4.0f);
    // need leaves four texels spare on each axis, room for the snapping below. If the box needs
    // 1.3 times the texel, log2 gives about 0.38, rounded up to 0.5, and the texel grows by 2^0.5,
    // about 1.41.
    if (const float over = std::max(need.x, need.y) / texel; over > 1.0f)
        texel *= std::exp2(std::ceil(std::log2(over) * 4.0f) / 4.0f);
    const Vector2 half = mapSize * (0.5f * texel);
    // Snapped to whole texels, so a moving camera shifts the map by full texels and still objects
    // keep falling on the same grid. Without this the shadow edges would shimmer.
    const Vector2 mid = glm::floor((lo + hi) * 0.5f / texel) * texel;
    // Casters between the sun and the view (a mountain behind the camera) are kept too.
    const float back = 400;
    // The near side reaches back units further towards the sun than the sphere does; the far side
    // stops at the sphere, as nothing beyond it can shade the view.
    const Matrix4 proj = glm::orthoLH_NO(mid.x - half.x, mid.x + half.x, mid.y - half.y,
                                         mid.y + half.y, c.z - radius - back, c.z + radius);
    const Matrix4 lightVP = proj * lightView;

    const Frustum box(lightVP);
    casters_.clear();
    for (size_t i = 0; i < AllTerrains().size(); ++i) {
        Terrain* t = AllTerrains()[i];
        if (!t->castShadows) continue;
        const Mesh& m = t->mesh();
        if (box.Visible(TransformBounds(m.bounds(), terrainMatrices_[i])))
            casters_.push_back({&m, 0, &terrainMatrices_[i], nullptr, 0, Order(casters_)});
    }
    for (MeshRenderer* r : AllMeshRenderers()) {
        if (!r->castShadows || !r->mesh || r->mesh->indices.empty()) continue;
        if (!box.Visible(r->worldBounds())) continue;
        const Matrix4* world = &r->transform()->localToWorldMatrix();
        if (r->shadowMesh) {
            casters_.push_back({r->shadowMesh.get(), 0, world, nullptr, 0, Order(casters_)});
            continue;
        }
        for (int s = 0; s < r->mesh->subMeshCount(); ++s)
            if (!r->MaterialFor(s).isTransparent())
                casters_.push_back({r->mesh.get(), s, world, nullptr, 0, Order(casters_)});
    }
    // By caster (mesh, sub-mesh, transform): the order in which the map was drawn does not
    // change what it holds, and this frame's list and the map's can be walked side by side.
    std::sort(casters_.begin(), casters_.end(), [](const MeshItem& a, const MeshItem& b) {
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
        return a.world != b.world ? a.world < b.world : a.order < b.order;
    });
    // The matrix and the mesh's version are copied by value because this list outlives the frame:
    // next time they tell whether a caster moved or changed. The world pointer then serves as part
    // of its identity.
    current_.clear();
    for (const MeshItem& it : casters_)
        current_.push_back({it.mesh, it.subMesh, it.world, it.mesh->version(), *it.world,
                            MapRect(TransformBounds(it.mesh->bounds(), *it.world), lightVP)});
    // The map is kept while the light and the view stand still (the same light matrix) and
    // drawn again where casters under the light moved: a moving train costs its own
    // footprints, not the whole map.
    const bool keep = device.serial() == shadowDevice_ && cameras_.size() == 1 &&
                      std::memcmp(&lightVP, &drawnLightVP_, sizeof lightVP) == 0;
    // Partial drawing needs a map made by this device with a bit-identical light matrix, and a
    // single camera, since several would overwrite each other's map. Otherwise, or when
    // FindChangedRegions finds the pieces too large, everything is drawn. An empty list after a
    // successful search means that the map is reused as it is.
    if (!keep || !FindChangedRegions()) regions_.assign(1, ShadowRect::WholeMap());
    const bool whole = regions_.size() == 1 && regions_[0] == ShadowRect::WholeMap();
    long long redrawn = 0;
    for (const ShadowRect& region : regions_) {
        DrawShadowRegion(device, lightVP, region, whole);
        redrawn += region.area();
    }
    stats_.shadowMapReused = regions_.empty();
    stats_.shadowMapRedrawn =
        static_cast<double>(redrawn) / static_cast<double>(ShadowRect::WholeMap().area());
    // This frame's casters become the record for the next comparison, and the old storage is
    // reused. The record, the matrix and the device serial must be updated together, as all three
    // describe what the map now holds.
    drawn_.swap(current_);
    drawnLightVP_ = lightVP;
    shadowDevice_ = device.serial();
    light.shadows = true;
    light.shadowMatrix = lightVP;
    light.shadowStrength = Clamp01(RenderSettings::shadowStrength);
    light.shadowTexel = texel;
    return true;
}

// Walks the previous and the current casters side by side like a merge, collecting the rectangles
// that differ. Both lists must be sorted by the same key, as the sort in DrawShadows ensures.
// Returns false when the whole map should be drawn instead. The old record's mesh and world
// pointers are only compared, never followed, since those objects may be gone.
bool SceneRenderer::FindChangedRegions() {
    regions_.clear();
    auto key = [](const DrawnCaster& c) { return std::tie(c.mesh, c.subMesh, c.world); };
    auto same = [](const DrawnCaster& a, const DrawnCaster& b) {
        return a.version == b.version && a.matrix == b.matrix && a.rect == b.rect;
    };
    size_t i = 0, j = 0;
    while (i < drawn_.size() || j < current_.size()) {
        if (j == current_.size() || (i < drawn_.size() && key(drawn_[i]) < key(current_[j]))) {
            AddRegion(regions_, drawn_[i++].rect);  // gone
        } else if (i == drawn_.size() || key(current_[j]) < key(drawn_[i])) {
            AddRegion(regions_, current_[j++].rect);  // new
        } else {
            if (!same(drawn_[i], current_[j])) {
                // Both places need drawing: the old one to remove the shadow left behind, the new
                // one to add it.
                AddRegion(regions_, drawn_[i].rect);
                AddRegion(regions_, current_[j].rect);
            }
            ++i;
            ++j;
        }
    }
    // A few regions at most: each is a pass of its own that draws every caster touching it,
    // so fewer and larger ones while the pieces would take more draw calls or triangles than
    // one whole pass.
    while (regions_.size() > kMaxShadowRegions)
        JoinCheapestPair(regions_);
    const ShadowCost whole = CostOf(ShadowRect::WholeMap(), true);
    // If 50 copies of one mesh make up the whole pass, that is one draw call; two regions that
    // each touch some of them cost two, so they are joined. Every join shrinks the list, and a
    // single region always ends the loop.
    for (;;) {
        ShadowCost parts;
        for (const ShadowRect& r : regions_) {
            const ShadowCost c = CostOf(r, false);
            parts.drawCalls += c.drawCalls;
            parts.triangles += c.triangles;
        }
        if (regions_.size() <= 1 ||
            (parts.drawCalls <= whole.drawCalls && parts.triangles <= whole.triangles))
            break;
        JoinCheapestPair(regions_);
    }
    // The regions are disjoint, so their areas add up without counting a texel twice. The whole
    // map has 3,538,944 texels, which puts the limit at 1,769,472.
    long long area = 0;
    for (const ShadowRect& r : regions_)
        area += r.area();
    // Past half the map, one whole pass costs less than the pieces.
    return area * 2 <= ShadowRect::WholeMap().area();
}

template <class Draw>
void SceneRenderer::ForEachShadowRun(const ShadowRect& region, bool whole, Draw draw) {
    // The matrices of the kept casters are left in instanceScratch_, where the callbacks of CostOf
    // and DrawShadowRegion read them. A callback must therefore not start another run of its own.
    ForEachRun(
        current_, instanceScratch_,
        [](const DrawnCaster& a, const DrawnCaster& b) {
            return a.mesh == b.mesh && a.subMesh == b.subMesh;
        },
        [&](const DrawnCaster& c) { return whole || Overlap(c.rect, region); },
        [&](const DrawnCaster& c, const std::vector<Matrix4>&) { draw(*c.mesh, c.subMesh); });
}

// Makes the same walk as DrawShadowRegion without touching the device, so the estimate matches
// what drawing would cost. The two must stay in step.
SceneRenderer::ShadowCost SceneRenderer::CostOf(const ShadowRect& region, bool whole) {
    ShadowCost cost;
    ForEachShadowRun(region, whole, [&](const Mesh& mesh, int subMesh) {
        ++cost.drawCalls;
        cost.triangles += static_cast<long long>(mesh.GetSubMesh(subMesh).indexCount / 3) *
                          static_cast<long long>(instanceScratch_.size());
    });
    return cost;
}

void SceneRenderer::DrawShadowRegion(RenderDevice& device, const Matrix4& lightVP,
                                     const ShadowRect& region, bool whole) {
    device.BeginShadowPass(lightVP, region);
    ForEachShadowRun(region, whole, [&](const Mesh& mesh, int subMesh) {
        device.DrawShadowCasters(mesh, subMesh, instanceScratch_.data(), instanceScratch_.size());
        ++stats_.drawCalls;
        ++stats_.shadowDrawCalls;
        stats_.triangles +=
            static_cast<int>(mesh.GetSubMesh(subMesh).indexCount / 3 * instanceScratch_.size());
    });
    device.EndShadowPass();
}

void SceneRenderer::DrawCamera(RenderDevice& device, const Camera& cam) {
    CameraParams cp;
    cp.view = cam.viewMatrix();
    cp.projection = cam.projectionMatrix();
    cp.viewProjection = cp.projection * cp.view;
    cp.position = cam.transform()->position();
    cp.clearColor = cam.clearFlags == Camera::ClearFlags::SolidColor;
    cp.clearDepth = cam.clearFlags != Camera::ClearFlags::Nothing;
    cp.background = cam.backgroundColor;
    CollectTerrains();
    LightParams light = CurrentLight();
    // Comes before BeginCamera, both because the device expects shadow passes first and because it
    // fills in the shadow fields of light that BeginCamera receives.
    DrawShadows(device, cam, light);
    device.BeginCamera(cp, light);

    const Frustum frustum(cp.viewProjection);
    const Vector3 camPos = cp.position;
    const Vector3 camFwd = cam.transform()->forward();
    opaque_.clear();
    transparent_.clear();
    for (size_t i = 0; i < AllTerrains().size(); ++i) {
        Terrain* t = AllTerrains()[i];
        const Mesh& m = t->mesh();
        if (!frustum.Visible(TransformBounds(m.bounds(), terrainMatrices_[i]))) {
            ++stats_.culled;
            continue;
        }
        // Depth 0 does no harm: it is compared only between items with the same material, mesh and
        // sub-mesh.
        opaque_.push_back({&m, 0, &terrainMatrices_[i], t->material().get(), 0, Order(opaque_)});
    }
    for (MeshRenderer* r : AllMeshRenderers()) {
        if (!r->mesh || r->mesh->indices.empty()) continue;
        const Bounds b = r->worldBounds();
        if (!frustum.Visible(b)) {
            ++stats_.culled;
            continue;
        }
        const Matrix4* world = &r->transform()->localToWorldMatrix();
        // Distance along the view direction to the centre of the box, shared by all sub-meshes of
        // the renderer. Ties among transparent sub-meshes fall back to the order in which they
        // were listed.
        const float depth = glm::dot(b.center - camPos, camFwd);
        for (int s = 0; s < r->mesh->subMeshCount(); ++s) {
            const Material& mat = r->MaterialFor(s);
            auto& list = mat.isTransparent() ? transparent_ : opaque_;
            list.push_back({r->mesh.get(), s, world, &mat, depth, Order(list)});
        }
    }
    // Opaque: grouped by material and mesh, so that copies of a model draw as one instanced call
    // and the device changes state rarely, the copies near first (what they hide is then not
    // shaded); transparent: far first, one by one.
    std::sort(opaque_.begin(), opaque_.end(), [](const MeshItem& a, const MeshItem& b) {
        if (a.material->kind != b.material->kind) return a.material->kind < b.material->kind;
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
        return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
    });
    std::sort(transparent_.begin(), transparent_.end(), FarFirst<MeshItem>);
    // Three visible trees with the same mesh and material become one call with three matrices; at
    // 300 indices each they count as 300 triangles.
    ForEachRun(
        opaque_, instanceScratch_,
        [](const MeshItem& a, const MeshItem& b) {
            return a.mesh == b.mesh && a.subMesh == b.subMesh && a.material == b.material;
        },
        [](const MeshItem&) { return true; },
        [&](const MeshItem& it, const std::vector<Matrix4>& worlds) {
            device.DrawMeshes(*it.mesh, it.subMesh, worlds.data(), worlds.size(), *it.material);
            ++stats_.drawCalls;
            stats_.triangles +=
                static_cast<int>(it.mesh->GetSubMesh(it.subMesh).indexCount / 3 * worlds.size());
        });
    // Not grouped into instances, because blending depends on the far-to-near order and equal
    // meshes need not be neighbours in it.
    for (const MeshItem& it : transparent_) {
        device.DrawMesh(*it.mesh, it.subMesh, *it.world, *it.material);
        ++stats_.drawCalls;
        stats_.triangles += static_cast<int>(it.mesh->GetSubMesh(it.subMesh).indexCount / 3);
    }
    DrawQuads(device, cam);
}

// Draws text and particles as quads facing or placed in the world, sorted far first by the
// position of their objects. Particles within one system keep their list order. Neighbouring items
// with the same texture and blend share a draw call.
void SceneRenderer::DrawQuads(RenderDevice& device, const Camera& cam) {
    const Vector3 camPos = cam.transform()->position();
    const Vector3 camFwd = cam.transform()->forward();
    const Vector3 camRight = cam.transform()->right();
    const Vector3 camUp = cam.transform()->up();
    quadItems_.clear();
    for (TextMesh* t : AllTextMeshes())
        if (!t->text.empty() && t->color.a > 0)
            quadItems_.push_back({t, true, glm::dot(t->transform()->position() - camPos, camFwd),
                                  Order(quadItems_)});
    for (ParticleSystem* p : AllParticleSystems())
        if (p->particleCount() > 0)
            quadItems_.push_back({p, false, glm::dot(p->transform()->position() - camPos, camFwd),
                                  Order(quadItems_)});
    std::sort(quadItems_.begin(), quadItems_.end(), FarFirst<QuadItem>);

    const Texture2D* runTex = nullptr;
    QuadBlend runBlend = QuadBlend::Alpha;
    quadVerts_.clear();
    auto flush = [&] {
        if (quadVerts_.empty()) return;
        const size_t quads = quadVerts_.size() / 4;
        device.DrawWorldQuads(quadVerts_.data(), quads, runTex, runBlend);
        ++stats_.drawCalls;
        stats_.triangles += static_cast<int>(quads * 2);
        quadVerts_.clear();
    };
    auto quad = [&](const Vector3 p[4], const Vector2 uv[4], uint32_t color) {
        for (int i = 0; i < 4; ++i)
            quadVerts_.push_back({p[i], uv[i], color});
    };
    for (const QuadItem& item : quadItems_) {
        const Texture2D* tex;
        QuadBlend blend;
        if (item.text) {
            auto* t = static_cast<TextMesh*>(item.source);
            tex = t->resolvedFont().atlas().get();
            blend = QuadBlend::Alpha;
        } else {
            auto* ps = static_cast<const ParticleSystem*>(item.source);
            tex = ps->texture ? ps->texture.get() : ParticleSystem::DefaultTexture().get();
            blend = ps->blend;
        }
        if (tex != runTex || blend != runBlend) {
            // The quads gathered so far belong to the old texture and blend, so they must go out
            // before either changes. On the first item the list is empty and nothing is drawn.
            flush();
            runTex = tex;
            runBlend = blend;
        }
        if (item.text) {
            auto* t = static_cast<TextMesh*>(item.source);
            const uint32_t color = PackColor(t->color);
            const Transform* tr = t->transform();
            const auto& glyphs = t->glyphs();
            Vector3 origin, ax, ay;
            if (t->billboard) {
                // A billboard takes its axes from the camera and keeps only the position and scale
                // of its object; other text uses the matrix columns, which carry the object's
                // rotation too.
                const Vector3 s = tr->lossyScale();
                origin = tr->position();
                ax = camRight * s.x;
                ay = camUp * s.y;
            } else {
                const Matrix4& m = tr->localToWorldMatrix();
                origin = Vector3(m[3]);
                ax = Vector3(m[0]);
                ay = Vector3(m[1]);
            }
            for (const TextMesh::GlyphQuad& g : glyphs) {
                // Counter-clockwise from the lower left, in step with the uv corners below and
                // with the two triangles 0-1-2 and 0-2-3 that the device forms.
                const Vector3 p[4] = {
                    origin + ax * g.min.x + ay * g.min.y, origin + ax * g.max.x + ay * g.min.y,
                    origin + ax * g.max.x + ay * g.max.y, origin + ax * g.min.x + ay * g.max.y};
                const Vector2 uv[4] = {
                    g.uvMin, {g.uvMax.x, g.uvMin.y}, g.uvMax, {g.uvMin.x, g.uvMax.y}};
                quad(p, uv, color);
            }
        } else {
            auto* ps = static_cast<const ParticleSystem*>(item.source);
            const bool local = ps->simulationSpace == ParticleSystem::Space::Local;
            const Transform* tr = ps->transform();
            static const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (const ParticleSystem::Particle& p : ps->particles()) {
                // Runs from 0 to just under 1, because Simulate drops a particle once its age
                // reaches its lifetime.
                const float life = p.age / p.lifetime;
                const float half = 0.5f * p.size * ps->sizeOverLifetime.Evaluate(life);
                const Color c = Mul(p.color, ps->colorOverLifetime.Evaluate(life));
                const Vector3 pos = local ? tr->TransformPoint(p.position) : p.position;
                const float a = p.rotation * kDeg2Rad;
                // Turns the camera's axes by the particle's angle within the picture plane. At 90
                // degrees r points along the camera's up and u along its left, so the quad keeps
                // facing the camera.
                const Vector3 r = (camRight * std::cos(a) + camUp * std::sin(a)) * half;
                const Vector3 u = (camUp * std::cos(a) - camRight * std::sin(a)) * half;
                const Vector3 corners[4] = {pos - r - u, pos + r - u, pos + r + u, pos - r + u};
                quad(corners, uv, PackColor(c));
            }
        }
    }
    // The last run has no successor to trigger its drawing.
    flush();
}

}  // namespace engine
