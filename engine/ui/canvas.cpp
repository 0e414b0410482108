/*
 * Turns a tree of RectTransforms into batched quads. BuildDrawList calls Refresh, which fits the
 * root to the screen and walks the tree with Visit to fill elements_; the graphics to be drawn
 * then add to quads_, and Batch groups those by texture and clip into out. Enabled canvases share
 * one registry, from which All() picks and sorts the roots of the active scene. The mesh builder
 * is given clip rectangles by address inside elements_, so that vector must stay unchanged until
 * Batch has finished.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <array>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"

namespace engine::ui {

namespace {

// Enabled canvases on active objects, in the order they were enabled.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> r;
    return r;
}

// Position of an object in the hierarchy: its root's creation order, then sibling indices down
// to it. Deep trees beyond the array compare by their first levels only.
struct HierarchyKey {
    std::array<uint64_t, 16> path{};
    int depth = 0;
};

// Climbs from the object to its root, then reverses what it collected so that the key reads from
// the root down. Sibling 2 under sibling 0 of a root with id 7 is collected as 2, 0, 7 and gives
// the path {7, 0, 2} with depth 3.
HierarchyKey KeyOf(const Transform* t) {
    std::array<uint64_t, 64> up{};
    int n = 0;
    // Stopping at 63 leaves a slot for the id stored after the loop.
    for (; t->parent() && n < 63; t = t->parent())
        up[static_cast<size_t>(n++)] = static_cast<uint64_t>(t->GetSiblingIndex());
    up[static_cast<size_t>(n++)] = t->gameObject()->instanceId();
    HierarchyKey k;
    for (int i = n - 1; i >= 0 && k.depth < 16; --i)
        k.path[static_cast<size_t>(k.depth++)] = up[static_cast<size_t>(i)];
    return k;
}

// Only the used part of each path is compared, so an ancestor sorts before its descendants: {7}
// comes before {7, 0}.
bool Before(const HierarchyKey& a, const HierarchyKey& b) {
    return std::lexicographical_compare(a.path.begin(), a.path.begin() + a.depth, b.path.begin(),
                                        b.path.begin() + b.depth);
}

// Rectangles that don't meet give a zero size, not a negative one: x from 0 to 10 against 20 to 30
// gives x 20 and width 0.
UiRect Intersect(const UiRect& a, const UiRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

RectTransform* Canvas::rectTransform() const {
    return RectTransform::Of(gameObject());
}

// Ancestor canvases aren't asked whether they are enabled, so disabling the outer one doesn't turn
// this one into a root.
bool Canvas::isRootCanvas() const {
    for (Transform* p = transform()->parent(); p; p = p->parent())
        if (p->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

// Overwrites root all the way up, so the outermost canvas wins, not the nearest.
Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* p = transform()->parent(); p; p = p->parent())
        if (auto* c = p->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

float Canvas::scaleFactor() const {
    const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
    auto* scaler = root->GetComponent<CanvasScaler>();
    float s = scaler && scaler->enabled() ? scaler->ScaleFor(static_cast<float>(Screen::width),
                                                             static_cast<float>(Screen::height))
                                          : 1.0f;
    // UpdateScreenRect divides by this result, so a zero, negative, infinite or NaN factor becomes
    // 1.
    return s > 0 && std::isfinite(s) ? s : 1.0f;
}

// The rectangle is sized in reference units and the Transform scales it back to pixels: a 1920 x
// 1080 screen at factor 1.5 gives a sizeDelta of 1280 x 720, scale 1.5 and centre (960, 540).
void Canvas::UpdateScreenRect() {
    if (!isRootCanvas()) return;
    float s = scaleFactor();
    float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    RectTransform* rt = rectTransform();
    rt->anchorMin = rt->anchorMax = rt->pivot = Vector2(0.5f);
    rt->anchoredPosition = Vector2(0);
    rt->sizeDelta = {w / s, h / s};
    Transform* t = transform();
    if (t->localScale() != Vector3(s, s, 1)) t->SetLocalScale({s, s, 1});
    if (t->localRotation() != Quaternion(1, 0, 0, 0)) t->SetLocalRotation(Quaternion(1, 0, 0, 0));
    Vector3 centre(w * 0.5f, h * 0.5f, 0);
    // Under a parent it is the world position that must match the screen's centre; without one,
    // local and world positions are the same.
    if (t->parent()) {
        if (t->position() != centre) t->SetPosition(centre);
    } else if (t->localPosition() != centre) {
        t->SetLocalPosition(centre);
    }
}

// Keys are computed once per canvas before sorting, so comparisons don't climb the hierarchy
// again.
const std::vector<Canvas*>& Canvas::All() {
    static std::vector<Canvas*> out;
    static std::vector<std::pair<Canvas*, HierarchyKey>> keyed;
    out.clear();
    keyed.clear();
    Scene* active = Scene::Active();
    for (Canvas* c : Registry())
        if (c->scene() == active && c->isRootCanvas()) keyed.push_back({c, KeyOf(c->transform())});
    // Few canvases, and insertion sort keeps equal keys in place without a buffer.
    for (size_t i = 1; i < keyed.size(); ++i)
        for (size_t j = i; j > 0; --j) {
            auto& a = keyed[j - 1];
            auto& b = keyed[j];
            bool swap =
                b.first->sortingOrder < a.first->sortingOrder ||
                (b.first->sortingOrder == a.first->sortingOrder && Before(b.second, a.second));
            if (!swap) break;
            std::swap(a, b);
        }
    for (auto& k : keyed)
        out.push_back(k.first);
    return out;
}

// Repeats the erase in OnDisable so that the registry can't keep a dangling pointer; erasing an
// absent entry does nothing.
Canvas::~Canvas() {
    std::erase(Registry(), this);
}

void Canvas::Awake() {
    RectTransform::Of(gameObject());
}

void Canvas::OnEnable() {
    Registry().push_back(this);
    RegisterUiDrawSource(this);
}

void Canvas::OnDisable() {
    std::erase(Registry(), this);
    UnregisterUiDrawSource(this);
}

// Clearing comes before the scene test, so a canvas outside the active scene returns an empty list
// and not its previous one.
const UiDrawList& Canvas::GetUiDrawList() {
    list_.Clear();
    if (scene() == Scene::Active()) BuildDrawList(list_);
    return list_;
}

// Emptied before the root test, so a canvas that has become nested shows no stale elements to hit
// testing. The root's rectangle must be set before Visit, which resolves the children against it.
void Canvas::Refresh() {
    elements_.clear();
    if (!isRootCanvas()) return;
    UpdateScreenRect();
    Visit(*rectTransform(), nullptr, Walk{});
}

// Walk is passed by value, so what a group or mask changes here reaches the descendants but not
// the siblings. The order of steps matters: the object's own group applies to its own graphic,
// while its own clip is added after the graphic is recorded, so a mask clips its children and not
// itself.
void Canvas::Visit(RectTransform& rt, const Rect* parent, Walk walk) {
    Rect r = rt.Resolve(parent);
    if (CanvasGroup* g = rt.group_.get(); g && g->isActiveAndEnabled()) {
        // Resets opacity and both flags but not the clip. Under a parent alpha of 0.5, a group
        // with alpha 0.8 ends at 0.4, or at 0.8 when it ignores its parents.
        if (g->ignoreParentGroups) walk.alpha = 1, walk.interactable = walk.blocks = true;
        walk.alpha *= g->alpha;
        walk.interactable = walk.interactable && g->interactable;
        walk.blocks = walk.blocks && g->blocksRaycasts;
    }
    // Written for each visited rectangle, with or without a group, so no value from a removed
    // group lingers.
    rt.groupsInteractable_ = walk.interactable;
    RectMask2D* clipper = rt.clipper_.get();
    if (clipper && !clipper->isActiveAndEnabled()) clipper = nullptr;
    if (Graphic* gr = rt.graphic_.get(); gr && gr->isActiveAndEnabled()) {
        Element e;
        e.graphic = gr;
        e.rect = r;
        e.clip = walk.clip;
        e.clipped = walk.clipped;
        // The cast gives null for a plain RectMask2D and for no clipper at all, which leaves drawn
        // true.
        if (auto* m = dynamic_cast<Mask*>(clipper)) e.drawn = m->showMaskGraphic;
        e.blocksRaycasts = walk.blocks;
        e.alpha = walk.alpha;
        elements_.push_back(e);
    }
    if (clipper) {
        const Matrix4& m = rt.transform()->localToWorldMatrix();
        // Starts inside out so that the first corner replaces both bounds. Taking the bounds of
        // all four corners means a rotated mask clips to its axis-aligned bounding box.
        Vector2 lo(1e30f), hi(-1e30f);
        const Vector2 corners[4] = {r.min(), {r.xMax(), r.yMin()}, r.max(), {r.xMin(), r.yMax()}};
        for (const Vector2& c : corners) {
            Vector2 p(m * Vector4(c, 0, 1));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        UiRect own{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
        // The outermost mask has no earlier clip to intersect with; walk.clip means nothing until
        // clipped is set.
        walk.clip = walk.clipped ? Intersect(walk.clip, own) : own;
        walk.clipped = true;
    }
    // Children come after their parent's graphic and so draw over it. A child that is inactive or
    // has no RectTransform is skipped with its whole subtree.
    for (Transform* child : rt.transform()->children()) {
        GameObject* g = child->gameObject();
        if (!g->activeSelf()) continue;
        if (auto* crt = g->GetComponent<RectTransform>()) Visit(*crt, &r, walk);
    }
}

void Canvas::BuildDrawList(UiDrawList& out) {
    if (!isRootCanvas()) return;
    Refresh();
    float scale = scaleFactor();
    quads_.clear();
    for (const Element& e : elements_) {
        Graphic* g = e.graphic.get();
        if (!g || !e.drawn) continue;
        Color multiply = g->tint();
        multiply.a *= e.alpha;
        // A fully transparent layer (a faded-out fader, a catcher of taps) still takes taps but
        // costs no fill.
        if (multiply.a <= 0) continue;
        UiMeshBuilder mesh(quads_, g->transform()->localToWorldMatrix(),
                           e.clipped ? &e.clip : nullptr, multiply, scale);
        g->PopulateMesh(mesh, e.rect);
    }
    Batch(out);
}

namespace {
// Compares contents, because each element has its own copy of the clip and two graphics under one
// mask pass different addresses. Null means unclipped and equals only null.
bool SameClip(const UiRect* a, const UiRect* b) {
    if (!a || !b) return a == b;
    return a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h;
}
}  // namespace

// Merges consecutive quads into pieces, gives each piece a layer, then emits by layer, key and
// original order. Two separate buttons, each an image A with a label B over it, give pieces A B A
// B on layers 0 1 0 1, which come out as A A B B: two runs in place of four.
void Canvas::Batch(UiDrawList& out) {
    // Pieces: runs of consecutive quads with one texture and clip.
    pieces_.clear();
    keys_.clear();
    for (uint32_t i = 0; i < quads_.size(); ++i) {
        const UiQuad& q = quads_[i];
        Vector2 lo = glm::min(glm::min(q.position[0], q.position[1]),
                              glm::min(q.position[2], q.position[3]));
        Vector2 hi = glm::max(glm::max(q.position[0], q.position[1]),
                              glm::max(q.position[2], q.position[3]));
        // Bounds are cut to the clip so that hidden parts don't count as overlaps.
        if (q.clip) {
            lo = glm::max(lo, Vector2(q.clip->x, q.clip->y));
            hi = glm::min(hi, Vector2(q.clip->x + q.clip->w, q.clip->y + q.clip->h));
        }
        if (!pieces_.empty()) {
            Piece& last = pieces_.back();
            const BatchKey& k = keys_[last.key];
            if (k.texture == q.texture && SameClip(k.clip, q.clip) &&
                last.first + last.count == i) {
                // The union of the bounds may cover gaps between quads. That can cost an extra
                // layer but can't change the picture.
                ++last.count;
                last.lo = glm::min(last.lo, lo);
                last.hi = glm::max(last.hi, hi);
                continue;
            }
        }
        // Keys are numbered in order of first use, so the result never depends on addresses.
        uint32_t key = 0;
        while (key < keys_.size() &&
               !(keys_[key].texture == q.texture && SameClip(keys_[key].clip, q.clip)))
            ++key;
        if (key == keys_.size()) keys_.push_back({q.texture, q.clip});
        pieces_.push_back({i, 1, key, 0, lo, hi});
    }
    // A piece goes on the layer of everything earlier that it overlaps, one layer up from those
    // with another key. Pieces on one layer with different keys never overlap, so drawing a
    // layer grouped by key gives the same picture.
    for (size_t i = 0; i < pieces_.size(); ++i) {
        // Reads only earlier pieces, whose depths are already final, so one pass is enough; the
        // cost grows with the square of the piece count. Pieces that merely share an edge don't
        // count as overlapping.
        Piece& p = pieces_[i];
        for (size_t j = 0; j < i; ++j) {
            const Piece& o = pieces_[j];
            if (o.hi.x <= p.lo.x || o.lo.x >= p.hi.x || o.hi.y <= p.lo.y || o.lo.y >= p.hi.y)
                continue;
            p.depth = std::max(p.depth, o.depth + (o.key == p.key ? 0 : 1));
        }
    }
    order_.resize(pieces_.size());
    for (uint32_t i = 0; i < order_.size(); ++i)
        order_[i] = i;
    // The index as last tie-break keeps overlapping pieces of one key in their original order,
    // which std::sort alone doesn't promise.
    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
        const Piece& pa = pieces_[a];
        const Piece& pb = pieces_[b];
        if (pa.depth != pb.depth) return pa.depth < pb.depth;
        if (pa.key != pb.key) return pa.key < pb.key;
        return a < b;
    });
    for (uint32_t pi : order_) {
        const Piece& p = pieces_[pi];
        for (uint32_t i = p.first; i < p.first + p.count; ++i) {
            const UiQuad& q = quads_[i];
            out.AddQuad(q.texture, q.position, q.uv, q.color, q.clip);
        }
    }
}

}  // namespace engine::ui
