/*
 * Turns requests for holes into a small alpha texture on the shared panel and finds the speech box
 * a place beside them. Each request is kept in targets_, worked out to a corner in drawedPoint by
 * Stamp and painted by Compose; after a change of screen size LateUpdate replays all targets.
 * Build has to succeed first, since without a texture no hole is stamped. The box is placed from
 * the holes present when KeepBoxClear is called, so a step draws its holes before asking for that.
 */
#include "tutorials/tutorial_overlay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/texture2d.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "prefabs/panel_kit.h"
#include "progress/localized_text_quarnel.h"
#include "tutorials/finger_tutorial.h"

namespace game {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

const Color TutorialOverlay::kDim = Color(0, 0, 0, 0.8f);

namespace {

// Under the goal line and the removal mode's banner, or just under the goal line, in reference
// units from the top.
constexpr float kBoxBelowTopBar = 132;
constexpr float kBoxBelowGoalLine = 60;

// A circle reaches into r, whose corners are rounded by corner.
bool CircleMeets(const engine::ui::Rect& r, float corner, Vector2 c, float radius) {
    // Shrinks the rectangle by corner on each side and measures from there against radius +
    // corner. For a 200 by 100 rectangle at the origin with corner 20, a circle of radius 50 at
    // (230, 130) has dx = dy = 50, and 5000 is not below 4900, so it misses, though it would reach
    // a square corner. Limiting corner to half of each side keeps the shrunk rectangle from
    // turning inside out.
    corner = std::min({corner, r.width / 2, r.height / 2});
    const float dx = std::max({r.xMin() + corner - c.x, 0.0f, c.x - r.xMax() + corner});
    const float dy = std::max({r.yMin() + corner - c.y, 0.0f, c.y - r.yMax() + corner});
    return dx * dx + dy * dy < (radius + corner) * (radius + corner);
}

uint8_t DimAlpha() {
    // 0.8 of 255 gives 204.
    return static_cast<uint8_t>(std::lround(TutorialOverlay::kDim.a * 255.0f));
}

float SharedArea(const engine::ui::Rect& a, const engine::ui::Rect& b) {
    const float w = std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin());
    const float h = std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin());
    // Both sides are tested, because for rectangles apart on both axes the product of two negative
    // lengths would be positive.
    return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

bool TutorialOverlay::Build() {
    engine::GameObject* canvas = scene()->Find("Canvas");
    engine::Transform* panelT = canvas ? canvas->transform()->Find("TutorialPanel") : nullptr;
    if (!panelT) return false;
    engine::GameObject* panel = panelT->gameObject();
    tutorialPanel = panel;
    tutorialMask = panel->GetComponent<engine::ui::RawImage>();
    if (!tutorialMask) tutorialMask = panel->AddComponent<engine::ui::RawImage>();
    // The text and its box are optional: without them Build still succeeds, and the calls that set
    // the phrase or move the box do nothing.
    if (engine::Transform* t = panelT->Find("PanelTutorialDialog/TextTutorial")) {
        tutorialText = t->gameObject()->GetComponent<LocalizedTextQuarnel>();
        if (engine::Transform* box = t->parent()) dialogBox = box->gameObject();
    }
    MakeTexture();
    return true;
}

void TutorialOverlay::MakeTexture() {
    screenWidth_ = std::max(1, engine::Screen::width);
    screenHeight_ = std::max(1, engine::Screen::height);
    // A screen 1080 pixels wide gives holes of 108.
    diameter = screenWidth_ / 10;
    const int d = diameter, half = d / 2;
    stamp.assign(static_cast<size_t>(d * d), DimAlpha());
    for (int j = 0; j < d; ++j)
        for (int i = 0; i < d; ++i) {
            const int dx = i - half, dy = j - half;
            // Clears the disc and leaves the corners dim. With d = 108, half is 54: pixel (0, 54)
            // gives 2916, equal to 54 squared, and is cleared, while (0, 0) gives 5832 and stays
            // dim.
            if (dx * dx + dy * dy <= half * half) stamp[static_cast<size_t>(j * d + i)] = 0;
        }
    // Kept so that the image can be checked below for still showing this overlay's previous mask.
    auto old = texture;
    drawedPoint.clear();  // a new mask has no holes yet
    // Always black: only its alpha is kept, here and on the device.
    texture = std::make_shared<engine::Texture2D>(1, 1, kDim, engine::TextureFormat::Alpha8);
    texture->filterLinear = false;
    if (engine::ui::RawImage* img = tutorialMask.get()) {
        // Another user may hold the panel's image now; take it only at the start or from
        // ourselves.
        if (!old || img->texture == old) {
            img->texture = texture;
            // White, because the dimming is in the texture itself; Release puts kDim back for the
            // bare image.
            img->color = Color::White();
        }
    }
    // With the holes just cleared this makes the one-pixel mask; LateUpdate composes again after
    // stamping its targets.
    Compose();
}

// Rebuilds the whole texture from drawedPoint each time. One hole with its corner at (200, 300)
// and d = 108 spans x 199 to 309 and y 299 to 409, so the texture is 110 by 110: the hole's square
// plus one dim pixel on every side.
void TutorialOverlay::Compose() {
    if (!texture) return;
    const int d = diameter;
    // The holes' squares and a dim pixel round them, within the screen; no holes: one dim pixel.
    int x0 = 0, y0 = 0, x1 = 1, y1 = 1;
    if (!drawedPoint.empty()) {
        x0 = y0 = std::numeric_limits<int>::max();
        x1 = y1 = std::numeric_limits<int>::min();
        for (const Vector3& c : drawedPoint) {
            x0 = std::min(x0, static_cast<int>(c.x) - 1);
            y0 = std::min(y0, static_cast<int>(c.y) - 1);
            x1 = std::max(x1, static_cast<int>(c.x) + d + 1);
            y1 = std::max(y1, static_cast<int>(c.y) + d + 1);
        }
        // At a screen edge the dim border is cut off, which is harmless to the stretching: no part
        // of the screen lies beyond that side.
        x0 = std::max(0, x0);
        y0 = std::max(0, y0);
        // At least one pixel stays in each direction, so the divisions by w and h below hold.
        x1 = std::max(x0 + 1, std::min(screenWidth_, x1));
        y1 = std::max(y0 + 1, std::min(screenHeight_, y1));
    }
    const int w = x1 - x0, h = y1 - y0;
    texture->Resize(w, h);
    std::vector<uint8_t>& px = texture->mutableRgba();
    std::fill(px.begin(), px.end(), DimAlpha());
    // In order: a later square's dark corners cover an earlier hole where they overlap.
    for (const Vector3& c : drawedPoint) {
        const int cx = static_cast<int>(c.x) - x0, cy = static_cast<int>(c.y) - y0;
        // The part of the square's columns that falls within the texture; the loop limits the rows
        // likewise, and i1 > i0 keeps an empty span from being copied.
        const int i0 = std::max(0, -cx), i1 = std::min(d, w - cx);
        for (int j = std::max(0, -cy); j < std::min(d, h - cy) && i1 > i0; ++j)
            std::copy_n(&stamp[static_cast<size_t>(j * d + i0)], i1 - i0,
                        &px[static_cast<size_t>(cy + j) * static_cast<size_t>(w) +
                            static_cast<size_t>(cx + i0)]);
    }
    texture->Apply();
    // The texture's edge pixels, which are dim, stretch over the rest of the screen.
    engine::ui::RawImage* img = tutorialMask.get();
    // The uvRect belongs to whichever picture the image holds, so it is left alone once another
    // user has put in its own.
    if (img && img->texture == texture) {
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        // Maps screen pixels to texels one to one. In the example above, on a screen 1080 wide,
        // pixel 200 gives u = (200.5 - 199) / 110, which is texel 1, the first column of the
        // hole's square; pixel 0 gives a negative u and takes the dim edge.
        img->uvRect = engine::ui::Rect{static_cast<float>(-x0) / fw, static_cast<float>(-y0) / fh,
                                       static_cast<float>(screenWidth_) / fw,
                                       static_cast<float>(screenHeight_) / fh};
    }
}

// The press handler, the holes and the box go first, while the image can still be recognised as
// this overlay's by its texture.
void TutorialOverlay::Release() {
    ClearOnPress();
    ClearAll();
    PutBoxBack();
    engine::GameObject* panel = tutorialPanel.get();
    if (!panel) return;
    engine::ui::RawImage* img = tutorialMask.get();
    if (img && img->texture == texture) {
        img->texture = nullptr;
        img->uvRect = engine::ui::Rect{0, 0, 1, 1};
        img->color = kDim;
        img->raycastTarget = true;
    }
    panel->SetActive(false);
}

// False means the target has no place at the moment: there is no main camera, or the UI element is
// gone. out is then left unset.
bool TutorialOverlay::PointOf(const Target& t, Vector2& out) const {
    switch (t.kind) {
        case Target::Kind::Screen:
            out = Vector2(t.point.x, t.point.y);
            return true;
        case Target::Kind::World: {
            engine::Camera* cam = engine::Camera::main();
            if (!cam) return false;
            const Vector3 p = cam->WorldToScreenPoint(t.point);
            out = Vector2(p.x, p.y);
            return true;
        }
        case Target::Kind::Ui: {
            engine::ui::RectTransform* rt = t.rect.get();
            if (!rt) return false;
            out = rt->worldRect().center() + t.offset;
            return true;
        }
    }
    return false;
}

void TutorialOverlay::Stamp(const Target& t) {
    Vector2 p;
    // A target without a place gets no hole but stays in targets_ and is tried again at the next
    // rebuild. Hole indexes therefore count drawn holes, not requests.
    if (!texture || !PointOf(t, p)) return;
    // Clamped to the screen, which the mask covers.
    const int maxX = std::max(0, screenWidth_ - diameter);
    const int maxY = std::max(0, screenHeight_ - diameter);
    // On a screen 1080 wide with diameter 108 the largest corner is 972. A point at x 1060 asks
    // for 1006 and gets 972, so the hole's centre is at 1026, not on the point itself. The lower
    // bound of 0 for maxX and maxY keeps the clamp's limits in order.
    const int x = std::clamp(static_cast<int>(p.x) - diameter / 2, 0, maxX);
    const int y = std::clamp(static_cast<int>(p.y) - diameter / 2, 0, maxY);
    drawedPoint.emplace_back(static_cast<float>(x), static_cast<float>(y), 0.0f);
}

// A screen target keeps its pixel position through a change of size and is only clamped anew,
// while world and UI targets are looked up again.
void TutorialOverlay::DrawCircle(Vector3 d) {
    Target t;
    t.point = Vector3(d.x, d.y, 0);
    targets_.push_back(t);
    Stamp(t);
    Compose();
}

// The point is projected once, when asked for, and again only at a rebuild: the hole does not
// follow a camera or an object that moves.
void TutorialOverlay::DrawCircleAtWorld(const Vector3& world) {
    Target t;
    t.kind = Target::Kind::World;
    t.point = world;
    targets_.push_back(t);
    Stamp(t);
    Compose();
}

void TutorialOverlay::DrawCircleAtUi(engine::ui::RectTransform* rt, Vector2 offset) {
    if (!rt) return;
    Target t;
    t.kind = Target::Kind::Ui;
    t.rect = rt;
    t.offset = offset;
    targets_.push_back(t);
    Stamp(t);
    Compose();
}

// The targets go along with the corners, or the next rebuild would bring the old holes back. The
// speech box stays where it is.
void TutorialOverlay::ClearAll() {
    drawedPoint.clear();
    targets_.clear();
    Compose();
}

// Replaces the earlier wishes as a whole. The indexes in fingerHoles refer to drawedPoint, and
// holes drawn later do not move the box until the next call or a rebuild. Null elements are
// dropped here; those destroyed or hidden afterwards are passed over when the costs are counted.
void TutorialOverlay::KeepBoxClear(std::vector<size_t> fingerHoles,
                                   std::vector<engine::ui::RectTransform*> alsoClear,
                                   std::vector<engine::ui::RectTransform*> spare) {
    KeepClear k;
    k.fingerHoles = std::move(fingerHoles);
    for (engine::ui::RectTransform* rt : alsoClear)
        if (rt) k.alsoClear.emplace_back(rt);
    for (engine::ui::RectTransform* rt : spare)
        if (rt) k.spare.emplace_back(rt);
    keepClear_ = std::move(k);
    PlaceBox();
}

void TutorialOverlay::PutBoxBack() {
    // Dropped first, so that a later rebuild finds no wish and leaves the box at home.
    keepClear_.reset();
    BoxHome();
}

// All four are set together, because the anchored position is measured from the anchors to the
// pivot and means another place with any of them changed.
void TutorialOverlay::PutAt(engine::ui::RectTransform& rt, const BoxPlace& at) {
    rt.anchorMin = at.anchorMin;
    rt.anchorMax = at.anchorMax;
    rt.pivot = at.pivot;
    rt.anchoredPosition = at.anchoredPosition;
}

void TutorialOverlay::BoxHome() {
    engine::GameObject* box = dialogBox.get();
    auto* rt = box ? box->GetComponent<engine::ui::RectTransform>() : nullptr;
    // An empty boxHome_ means that the box already stands at its own place.
    if (!rt || !boxHome_) return;
    PutAt(*rt, *boxHome_);
    boxHome_.reset();
}

// Tries the places in order of preference by really moving the box to each and measuring it there,
// then settles on the cheapest.
void TutorialOverlay::PlaceBox() {
    engine::GameObject* box = dialogBox.get();
    auto* rt = box ? box->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rt || !keepClear_) return;
    // Goes home before reading the place below; otherwise a second call would take the last
    // substitute for the box's own place.
    BoxHome();
    const BoxPlace home{rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition};
    const float half = static_cast<float>(diameter / 2);
    const std::vector<Vector2> holes = HoleCentres();
    const std::vector<size_t>& finger = keepClear_->fingerHoles;
    // Brings the rectangle up to date before the scale is taken from its width.
    rt->ForceUpdate();
    // Reference units to pixels, for the box's rounded corners (the panels' rounded picture: a
    // hole beside a corner may stay clear of it) and for the finger's hand, which hangs from
    // the point it shows, at rest as large as it gets.
    const float scale = rt->sizeDelta.x > 0 ? rt->worldRect().width / rt->sizeDelta.x : 1.0f;
    const float corner = panel_kit::kCornerRadius * scale;
    const Vector2 hand = FingerTutorial::kRestSize * scale;
    const float handTop = FingerTutorial::kRestPosition.y * scale;
    LocalizedTextQuarnel* words = tutorialText.get();
    const auto* text = words ? words->GetComponent<engine::ui::RectTransform>() : nullptr;
    // What a place costs: first how many holes and elements it covers, then how much of the
    // finger's hand and of the pictures to spare, then how much of what it covers.
    struct Cost {
        int covered = 0;
        float spared = 0, area = 0;
        // Compared strictly in turn: a place that covers no hole but has 500 square pixels of hand
        // over its lines still beats one that covers a single hole and nothing else.
        bool operator<(const Cost& o) const {
            if (covered != o.covered) return covered < o.covered;
            return spared != o.spared ? spared < o.spared : area < o.area;
        }
        bool clear() const { return covered == 0 && spared <= 0; }
    };
    const auto shown = [](const engine::Ref<engine::ui::RectTransform>& e) {
        return e && e->gameObject()->activeInHierarchy();
    };
    // Measures a place by putting the box there, and leaves it there; whoever calls this last
    // decides where the box stands.
    const auto costAt = [&](const BoxPlace& at) {
        PutAt(*rt, at);
        rt->ForceUpdate();
        const engine::ui::Rect r = rt->worldRect();
        // The hand and the pictures may reach over the box's margin, not over its lines (set
        // in the middle of the text's rectangle).
        engine::ui::Rect read = r;
        if (text) {
            read = text->worldRect();
            if (auto* t = text->GetComponent<engine::ui::Text>()) {
                // Cuts the text's rectangle down to its lines, about the middle. With 200 pixels
                // of height and lines taking 120, the bottom rises by 40 and the height becomes
                // 120.
                const float h = std::min(read.height, t->preferredHeight() * scale);
                read.y += (read.height - h) / 2;
                read.height = h;
            }
        }
        Cost c;
        for (size_t i = 0; i < holes.size(); ++i) {
            const Vector2 h = holes[i];
            // Whether a hole is covered goes by its circle and the box's rounded corners; how much
            // is covered goes by the plain squares, which is enough to rank places that cover
            // equally many.
            if (CircleMeets(r, corner, h, half)) {
                ++c.covered;
                c.area += SharedArea(r, {h.x - half, h.y - half, 2 * half, 2 * half});
            }
            if (std::find(finger.begin(), finger.end(), i) != finger.end())
                c.spared +=
                    SharedArea(read, {h.x - hand.x / 2, h.y + handTop - hand.y, hand.x, hand.y});
        }
        for (const engine::Ref<engine::ui::RectTransform>& e : keepClear_->alsoClear) {
            if (!shown(e)) continue;
            const float a = SharedArea(r, e->worldRect());
            // Adds one for each element touched, whatever the size of the overlap.
            c.covered += a > 0;
            c.area += a;
        }
        for (const engine::Ref<engine::ui::RectTransform>& e : keepClear_->spare)
            if (shown(e)) c.spared += SharedArea(read, e->worldRect());
        return c;
    };
    // Its own place at the bottom left, else along the top, as far from the side.
    const float x = home.anchoredPosition.x;
    // Anchors and pivot share a top corner, so a negative y moves the box down by that much, and
    // the right-hand place mirrors the margin: an x of 40 at home becomes -40.
    const Vector2 left(0, 1), right(1, 1);
    // On the right only just under the goal line: lower, the guide's head reaches it on a wide
    // screen.
    const BoxPlace places[] = {
        home,
        {left, left, left, Vector2(x, -kBoxBelowTopBar)},
        {right, right, right, Vector2(-x, -kBoxBelowGoalLine)},
        {left, left, left, Vector2(x, -kBoxBelowGoalLine)},
    };
    const BoxPlace* best = &places[0];
    Cost least = costAt(home);
    for (const BoxPlace& p : places) {
        // A place with nothing against it ends the search, so the box stays home whenever home is
        // clear.
        if (least.clear()) break;
        // Only a strictly lower cost wins, so on a tie the earlier place in the list is kept;
        // home, tried again here, cannot replace itself.
        if (const Cost c = costAt(p); c < least) {
            least = c;
            best = &p;
        }
    }
    // Called for its effect: the box still stands at the last place tried, which need not be the
    // best.
    costAt(*best);
    // Remembered only when the box has moved away, as BoxHome takes a stored place to mean that.
    if (best != &places[0]) boxHome_ = home;
}

void TutorialOverlay::Show(bool on) {
    if (engine::GameObject* p = tutorialPanel.get()) p->SetActive(on);
    // Checks the screen size at once, so that the panel does not first appear with a mask made for
    // an older size.
    if (on) LateUpdate();
}

void TutorialOverlay::ShowDialogBox(bool on) {
    if (engine::GameObject* b = dialogBox.get()) b->SetActive(on);
}

void TutorialOverlay::SetPhrase(const std::string& phrase) {
    if (LocalizedTextQuarnel* t = tutorialText.get()) t->SetPhrase(phrase);
}

void TutorialOverlay::SetTakesTaps(bool on) {
    if (engine::ui::RawImage* img = tutorialMask.get()) img->raycastTarget = on;
}

// Acts when the finger goes down, not when it is released. Listeners for clicks are removed as
// well, so that one tap is not answered twice.
void TutorialOverlay::SetOnPress(std::function<void(Vector2)> fn) {
    engine::GameObject* panel = tutorialPanel.get();
    if (!panel) return;
    auto* button = panel->GetComponent<engine::ui::Button>();
    if (!button) button = panel->AddComponent<engine::ui::Button>();
    button->onPointerDown.RemoveAllListeners();
    button->onClick.RemoveAllListeners();
    // The button belongs to the panel and can outlive this component, so the listener holds a
    // reference it can test instead of a bare this.
    engine::Ref<TutorialOverlay> self(this);
    pressListener_ = button->onPointerDown.AddListener([self, fn = std::move(fn)] {
        if (self && fn) fn(engine::Input::mousePosition());
    });
}

void TutorialOverlay::ClearOnPress() {
    engine::GameObject* panel = tutorialPanel.get();
    auto* button = panel ? panel->GetComponent<engine::ui::Button>() : nullptr;
    // Takes off the listener by its own id instead of clearing the button; 0 stands for no
    // listener.
    if (button && pressListener_) button->onPointerDown.RemoveListener(pressListener_);
    pressListener_ = 0;
}

// An active panel is not enough, since the panel is shared: its image also has to hold this
// overlay's texture.
bool TutorialOverlay::IsShown() const {
    const engine::GameObject* p = tutorialPanel.get();
    return p && p->activeInHierarchy() && tutorialMask && tutorialMask->texture == texture;
}

bool TutorialOverlay::TakesTaps() const {
    // IsShown comes first because it also establishes that the image exists.
    return IsShown() && tutorialMask->raycastTarget;
}

Vector2 TutorialOverlay::HoleCentre(size_t i) const {
    // An index past the last hole gives (0, 0), which cannot be told from a real point in the
    // screen's corner.
    if (i >= drawedPoint.size()) return Vector2(0);
    const float half = static_cast<float>(diameter / 2);
    return Vector2(drawedPoint[i].x + half, drawedPoint[i].y + half);
}

std::vector<Vector2> TutorialOverlay::HoleCentres() const {
    std::vector<Vector2> out;
    for (size_t i = 0; i < drawedPoint.size(); ++i)
        out.push_back(HoleCentre(i));
    return out;
}

bool TutorialOverlay::InHole(Vector2 p) const {
    const float r = static_cast<float>(diameter / 2);
    // Goes by the circles alone, not by the mask's pixels, so a spot darkened by a later square
    // still counts when it lies in an earlier hole.
    for (const Vector2& c : HoleCentres())
        if (glm::distance(p, c) <= r) return true;
    return false;
}

// Repeats the image's mapping on the CPU, taking the middle of the pixel. No image or no texture
// gives 0, as for an undimmed screen.
float TutorialOverlay::MaskAlphaAt(int x, int y) const {
    const engine::ui::RawImage* img = tutorialMask.get();
    if (!img || !img->texture || screenWidth_ <= 0 || screenHeight_ <= 0) return 0;
    const engine::Texture2D& t = *img->texture;
    const engine::ui::Rect& uv = img->uvRect;
    const float u =
        uv.x + (static_cast<float>(x) + 0.5f) / static_cast<float>(screenWidth_) * uv.width;
    const float v =
        uv.y + (static_cast<float>(y) + 0.5f) / static_cast<float>(screenHeight_) * uv.height;
    return t
        .GetPixel(static_cast<int>(std::floor(u * static_cast<float>(t.width()))),
                  static_cast<int>(std::floor(v * static_cast<float>(t.height()))))
        .a;
}

TutorialOverlay* TutorialOverlay::ShownOverlay() {
    engine::Scene* s = engine::Scene::Active();
    if (!s) return nullptr;
    for (TutorialOverlay* o : s->FindObjectsOfType<TutorialOverlay>())
        if (o->IsShown()) return o;
    return nullptr;
}

void TutorialOverlay::LateUpdate() {
    if (!texture || !tutorialPanel) return;
    // MakeTexture stores the new size, so the rebuild runs once per change and the other frames
    // end here.
    if (screenWidth_ == engine::Screen::width && screenHeight_ == engine::Screen::height) return;
    // The order matters: this empties drawedPoint, the targets fill it again for the new size, and
    // one Compose paints them all.
    MakeTexture();
    for (const Target& t : targets_)
        Stamp(t);
    Compose();
    if (onRebuilt) onRebuilt();
    // Last, because it measures against the new holes and against anything onRebuilt has moved.
    PlaceBox();
}

// Takes this overlay's handler off the panel and puts the box home; hiding the panel is Release's
// part.
void TutorialOverlay::OnDestroy() {
    ClearOnPress();
    PutBoxBack();
}

}  // namespace game
