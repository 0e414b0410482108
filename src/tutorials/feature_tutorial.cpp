#include "tutorials/feature_tutorial.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "flow/main_camera_script.h"
#include "level/startup.h"
#include "levels/level_begin_dialog.h"
#include "progress/localized_text_quarnel.h"
#include "tutorials/finger_tutorial.h"
#include "tutorials/tutorial_character.h"
#include "tutorials/tutorial_overlay.h"

namespace game {

bool FeatureTutorial::OverlayBusy(const FeatureTutorial* asking) {
    FeatureTutorial* open = Current();
    return (open && open != asking) || LevelBeginDialog::Owner() != nullptr;
}

void FeatureTutorial::InitCommon(float timeout, bool emptyFallbackText) {
    engine::Scene* s = scene();
    if (engine::GameObject* cam = s->Find("Main Camera"))
        mainCamera = cam->GetComponent<MainCameraScript>();
    engine::Transform* panelT = nullptr;
    if (MainCameraScript* cam = mainCamera.get(); cam && cam->tutorialPanel) {
        panelT = cam->tutorialPanel->transform();
    } else if (engine::GameObject* canvas = s->Find("Canvas")) {
        panelT = canvas->transform()->Find("TutorialPanel");
    }
    if (panelT) {
        tutorialPanel = panelT->gameObject();
        if (engine::Transform* t = panelT->Find("PanelTutorialDialog/TextTutorial"))
            tutorialText = t->gameObject()->GetComponent<LocalizedTextQuarnel>();
        if (LocalizedTextQuarnel* t = tutorialText.get(); t && emptyFallbackText)
            t->FallbackText.clear();
        imgHenry = CreateTutorialCharacter(*s, panelT);
    }
    ScheduleStart(timeout);
}

void FeatureTutorial::ScheduleStart(float seconds) {
    CancelInvoke("StartTutorial");
    Invoke(
        "StartTutorial", [this] { StartTutorial(); }, seconds);
}

void FeatureTutorial::StartCommon() {
    // The overlay is made only now: until then another user may hold the panel.
    auto* o = gameObject()->AddComponent<TutorialOverlay>();
    overlay = o;
    if (!o->Build()) {
        Abandon();
        return;
    }
    s_open = this;
    open_ = true;
    o->ShowDialogBox(true);
    engine::Ref<FeatureTutorial> self = this;
    // The holes moved with a new screen size: the finger follows its hole.
    o->onRebuilt = [self] {
        if (FeatureTutorial* t = self.get(); t && t->fingerHole_ != kNoHole)
            t->PressAt(t->fingerHole_);
    };
    o->SetOnPress([self](engine::Vector2 pos) {
        if (FeatureTutorial* t = self.get()) t->ClickNext(pos);
    });
    ClickNext(engine::Vector2(0));
}

void FeatureTutorial::FirstStep(const char* prefKey) {
    engine::PlayerPrefs::SetInt(prefKey, 1);
    engine::PlayerPrefs::Save();
    engine::Time::timeScale = 0;
    if (TutorialOverlay* o = overlay.get()) o->Show(true);
    SlideInTutorialCharacter(imgHenry.get());
}

void FeatureTutorial::Say(const char* prefix) {
    if (TutorialOverlay* o = overlay.get()) o->SetPhrase(prefix + std::to_string(curStep));
    ++curStep;
    KeepBoxClearOfHoles();
}

void FeatureTutorial::KeepBoxClearOfHoles() {
    TutorialOverlay* o = overlay.get();
    engine::GameObject* box = o ? o->dialogBox.get() : nullptr;
    auto* rt = box ? box->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rt) return;
    PutBoxBack();
    rt->ForceUpdate();
    const engine::ui::Rect r = rt->worldRect();
    const float half = static_cast<float>(o->diameter / 2);
    bool covered = false;
    const std::vector<engine::Vector2> holes = o->HoleCentres();
    for (size_t i = 0; i < holes.size(); ++i) {
        const engine::Vector2 c = holes[i];
        // The finger's hand hangs below the hole it points at, about a hole and a quarter.
        const float below = i == fingerHole_ ? 2.25f * half : 0.0f;
        covered = covered || (c.x + half > r.x && c.x - half < r.x + r.width && c.y + half > r.y &&
                              c.y - half - below < r.y + r.height);
    }
    if (!covered) return;
    boxAtBottom_ = BoxPlace{rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition};
    // Under the goal line and the removal mode's banner, at the same distance from the left.
    constexpr float kBelowTopBar = 132;
    rt->anchorMin = rt->anchorMax = engine::Vector2(0, 1);
    rt->pivot = engine::Vector2(0, 1);
    rt->anchoredPosition = engine::Vector2(boxAtBottom_->anchoredPosition.x, -kBelowTopBar);
}

void FeatureTutorial::PutBoxBack() {
    TutorialOverlay* o = overlay.get();
    engine::GameObject* box = o ? o->dialogBox.get() : nullptr;
    auto* rt = box ? box->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rt || !boxAtBottom_) return;
    rt->anchorMin = boxAtBottom_->anchorMin;
    rt->anchorMax = boxAtBottom_->anchorMax;
    rt->pivot = boxAtBottom_->pivot;
    rt->anchoredPosition = boxAtBottom_->anchoredPosition;
    boxAtBottom_.reset();
}

bool FeatureTutorial::InHole(engine::Vector2 pos) const {
    const TutorialOverlay* o = overlay.get();
    return o && o->InHole(pos);
}

void FeatureTutorial::DrawCircle(const engine::Vector3& world) {
    if (TutorialOverlay* o = overlay.get()) o->DrawCircleAtWorld(world);
}

void FeatureTutorial::DrawCircle(engine::GameObject* ui) {
    TutorialOverlay* o = overlay.get();
    if (!o || !ui) return;
    o->DrawCircleAtUi(ui->GetComponent<engine::ui::RectTransform>());
}

void FeatureTutorial::ClearAll() {
    if (TutorialOverlay* o = overlay.get()) o->ClearAll();
}

void FeatureTutorial::EndCommon() {
    if (ended_) return;
    MainCameraScript* cam = mainCamera.get();
    engine::Time::timeScale = cam ? cam->currentTimeScale : 1;
    Abandon();
}

void FeatureTutorial::Abandon() {
    if (ended_) return;
    ended_ = true;
    CancelInvoke();
    PutBoxBack();
    if (TutorialOverlay* o = overlay.get()) {
        if (open_) {
            o->ClearOnPress();
            o->ClearAll();
            o->Release();
        }
        scene()->Destroy(o);
    }
    overlay = nullptr;
    if (engine::GameObject* henry = imgHenry.get()) scene()->Destroy(henry);
    imgHenry = nullptr;
    DestroyFinger();
    open_ = false;
    if (s_open.get() == this) s_open = nullptr;
    scene()->Destroy(this);
}

void FeatureTutorial::OnDestroy() {
    // Left with the scene (or removed by others) while open: the next scene's users find no
    // owner.
    if (s_open.get() == this) s_open = nullptr;
}

FingerTutorial* FeatureTutorial::MakeFinger() {
    engine::GameObject* panel = tutorialPanel.get();
    FingerTutorial* f = panel ? CreateFingerTutorial(*scene(), panel->transform()) : nullptr;
    finger_ = f;
    return f;
}

void FeatureTutorial::DestroyFinger() {
    if (FingerTutorial* f = finger_.get()) scene()->Destroy(f->gameObject());
    finger_ = nullptr;
    fingerHole_ = kNoHole;
}

void FeatureTutorial::PressAt(size_t hole) {
    FingerTutorial* f = finger_.get();
    const TutorialOverlay* o = overlay.get();
    if (!f || !o || hole >= o->drawedPoint.size()) return;
    f->StopStep();
    f->OnlyPress(o->HoleCentre(hole));
    fingerHole_ = hole;
}

void FeatureTutorial::StopFinger() {
    if (FingerTutorial* f = finger_.get()) f->StopStep();
    fingerHole_ = kNoHole;
}

engine::Vector2 FeatureTutorial::HoleCentre(size_t i) const {
    const TutorialOverlay* o = overlay.get();
    return o && i < o->drawedPoint.size() ? o->HoleCentre(i) : engine::Vector2(0);
}

startup* FeatureTutorial::Controller() const {
    MainCameraScript* cam = mainCamera.get();
    if (startup* st = cam ? cam->startupComponent.get() : nullptr) return st;
    return GetComponent<startup>();
}

engine::Vector2 FeatureTutorial::ScreenOf(const engine::Vector3& world) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return engine::Vector2(0);
    const engine::Vector3 p = cam->WorldToScreenPoint(world);
    return engine::Vector2(p.x, p.y);
}

}  // namespace game
