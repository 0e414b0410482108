/*
 * Builds the pointing hand and plays its gestures as looping tweens. Each gesture starts with
 * Begin, which stops the previous one and opens a fresh sequence in seq_step; the gesture then
 * appends its moves, waits and presses. Screen points pass through AnchoredOf into the parent's
 * units. The targets of moves are worked out while the sequence is built, so after a change of
 * screen size the gesture has to be started again.
 */
#include "tutorials/finger_tutorial.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/texture2d.h"
#include "engine/resources/resources.h"
#include "engine/tween/easing.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "prefabs/sprite_paint.h"

namespace game {

using engine::Color;
using engine::Vector2;

namespace {

constexpr float kRingSize = 84;

// A white ring with a soft warm edge; the fill sweeps round it as the finger presses.
std::shared_ptr<engine::Sprite> RingSprite() {
    static const auto sprite = sprite_paint::Paint(96, 96, [](float x, float y) {
        const float r = std::hypot(x - 48, y - 48);
        // Distances are from the centre (48, 48): 40 is white, 45 falls in the warm edge, and 30
        // or 47 is transparent.
        if (r > 46 || r < 34) return Color::Clear();
        return r > 43 || r < 37 ? Color(0.95f, 0.76f, 0.31f, 1) : Color::White();
    });
    return sprite;
}

engine::GameObject* BuildFinger(engine::Scene& s) {
    engine::ui::RectTransform* root =
        engine::ui::CreateRect(s, kFingerTutorialPrefab, nullptr, Vector2(0));
    root->anchorMin = root->anchorMax = Vector2(0, 0);
    root->pivot = Vector2(0.5f, 0.5f);
    auto* ft = root->gameObject()->AddComponent<FingerTutorial>();

    engine::ui::Image* ring =
        engine::ui::CreateImage(s, "circle", root->transform(), Vector2(kRingSize), Color::White());
    ring->sprite = RingSprite();
    ring->type = engine::ui::Image::Type::Filled;
    ring->fillMethod = engine::ui::Image::FillMethod::Radial360;
    ring->fillAmount = 0;
    ring->raycastTarget = false;
    ft->circle = ring;

    engine::ui::Image* hand = engine::ui::CreateImage(s, "finger", root->transform(),
                                                      FingerTutorial::kRestSize, Color::White());
    hand->sprite = engine::Resources::Load<engine::Sprite>("tutorials/Finger");
    hand->raycastTarget = false;
    engine::ui::RectTransform* handRt = hand->rectTransform();
    // With the pivot at the top middle, shrinking the height from 155 to 120 pulls up the lower
    // edge and leaves the fingertip in place.
    handRt->pivot = Vector2(0.5f, 1);
    handRt->anchoredPosition = FingerTutorial::kRestPosition;
    ft->finger = handRt;
    root->gameObject()->SetActive(false);
    return root->gameObject();
}

}  // namespace

void RegisterFingerTutorialPrefab() {
    engine::Resources::RegisterPrefab(kFingerTutorialPrefab, BuildFinger);
}

FingerTutorial* CreateFingerTutorial(engine::Scene& s, engine::Transform* parent) {
    if (!engine::Resources::HasPrefab(kFingerTutorialPrefab)) RegisterFingerTutorialPrefab();
    engine::GameObject* go =
        s.Instantiate(engine::Resources::LoadPrefab(kFingerTutorialPrefab), parent);
    return go ? go->GetComponent<FingerTutorial>() : nullptr;
}

Vector2 FingerTutorial::AnchoredOf(Vector2 screen) const {
    // Anchored at the parent's lower-left corner; the parent may be scaled to the screen.
    auto* parent = GetComponent<engine::ui::RectTransform>()->parentRect();
    if (!parent) return screen;
    const engine::ui::Rect world = parent->worldRect();
    const engine::ui::Rect local = parent->rect();
    // For a parent 960 units wide shown 1920 pixels wide sx is 2, so a screen x of 500 with the
    // parent's edge at 0 becomes 250. An empty rectangle falls back to 1, which avoids a division
    // by zero.
    const float sx = local.width > 0 ? world.width / local.width : 1;
    const float sy = local.height > 0 ? world.height / local.height : 1;
    return Vector2((screen.x - world.x) / (sx > 0 ? sx : 1),
                   (screen.y - world.y) / (sy > 0 ? sy : 1));
}

Vector2 FingerTutorial::ScreenPoint() const {
    auto* rt = GetComponent<engine::ui::RectTransform>();
    const engine::Vector3 p = rt->transform()->position();
    return Vector2(p.x, p.y);
}

void FingerTutorial::PlaceAt(Vector2 screen) {
    GetComponent<engine::ui::RectTransform>()->anchoredPosition = AnchoredOf(screen);
}

engine::Tween FingerTutorial::MoveTo(Vector2 screen, float seconds) {
    return engine::DOAnchorPos(GetComponent<engine::ui::RectTransform>(), AnchoredOf(screen),
                               seconds);
}

void FingerTutorial::Rest() {
    if (engine::ui::RectTransform* f = finger.get()) {
        f->anchoredPosition = kRestPosition;
        f->sizeDelta = kRestSize;
    }
    if (engine::ui::Image* c = circle.get()) c->fillAmount = 0;
}

engine::Sequence FingerTutorial::PressFinger(float sleep) {
    engine::Sequence s = engine::Sequence::Create();
    engine::ui::RectTransform* f = finger.get();
    // The move is relative, from -10 up to 20, so it relies on the hand starting at rest.
    s.Append(engine::DOAnchorPosY(f, 30, 0.5f).SetRelative().SetEase(engine::Ease::Linear));
    s.Insert(0.2f, engine::DOSizeDelta(f, kPressedSize, 0.3f).SetEase(engine::Ease::Linear));
    s.Insert(0.2f, engine::DOFillAmount(circle.get(), 1, 0.3f).SetEase(engine::Ease::Linear));
    s.AppendInterval(sleep);
    // The second loop runs backwards, so the whole press lasts 2 * (0.5 + sleep): 1 s for sleep 0
    // and 2.2 s for 0.6.
    s.SetLoops(2, engine::LoopType::Yoyo);
    return s;
}

engine::Sequence FingerTutorial::Begin(Vector2 p1) {
    StopStep();
    PlaceAt(p1);
    seq_step = engine::Sequence::Create();
    seq_step.SetUpdate(true).SetLoops(-1).SetTarget(gameObject());
    return seq_step;
}

void FingerTutorial::AppendDrag(engine::Sequence& s, Vector2 from, Vector2 to, float moveAt) {
    s.AppendCallback([this, from] { PlaceAt(from); });
    s.AppendInterval(0.3f);
    s.Append(PressFinger(0.6f));
    // moveAt counts from the start of the whole sequence, not of this drag. In a first drag the
    // hand is held down from 0.8 to 2.0 s, which covers a move from 0.9 to 1.9 s.
    s.Insert(moveAt, MoveTo(to, 1));
    s.AppendInterval(0.4f);
}

void FingerTutorial::StepOne(Vector2 p1, Vector2 p2) {
    engine::Sequence s = Begin(p1);
    gameObject()->SetActive(true);
    AppendDrag(s, p1, p2, 0.9f);
}

void FingerTutorial::StepTwo(Vector2 p1, Vector2 p2, Vector2 p3) {
    engine::Sequence s = Begin(p1);
    gameObject()->SetActive(true);
    AppendDrag(s, p1, p2, 0.9f);
    // The first drag takes 0.3 + 2.2 + 0.4 = 2.9 s, so the second move starts at 2.9 + 0.9 = 3.8
    // s. A changed wait in AppendDrag or PressFinger means changing this number too.
    AppendDrag(s, p1, p3, 3.8f);
}

void FingerTutorial::StepThree(Vector2 p1, Vector2 p2, Vector2 p3) {
    engine::Sequence s = Begin(p1);
    gameObject()->SetActive(true);
    s.AppendCallback([this, p1] { PlaceAt(p1); });
    s.AppendInterval(0.1f);
    for (Vector2 p : {p2, p3, p1}) {
        s.Append(MoveTo(p, 1));
        s.Append(PressFinger(0));
        s.AppendInterval(0.1f);
    }
}

void FingerTutorial::OnlyPress(Vector2 p1) {
    // Begin leaves the object hidden and this gesture does not show it at once; the sequence does
    // so 0.3 s into each round of 3.9 s.
    engine::Sequence s = Begin(p1);
    s.AppendCallback([this, p1] { PlaceAt(p1); });
    s.AppendInterval(0.3f);
    s.AppendCallback([this] { gameObject()->SetActive(true); });
    s.AppendInterval(0.3f);
    s.Append(PressFinger(0));
    s.AppendInterval(0.3f);
    // 1.9 s in: hidden for the rest of the round.
    s.AppendCallback([this] { gameObject()->SetActive(false); });
    s.AppendInterval(2);
}

void FingerTutorial::StopStep() {
    if (seq_step.IsActive()) seq_step.Kill();
    seq_step = engine::Sequence();
    // A gesture killed halfway leaves the hand raised and the ring partly filled; without the
    // reset the next relative press would start from there.
    Rest();
    gameObject()->SetActive(false);
}

}  // namespace game
