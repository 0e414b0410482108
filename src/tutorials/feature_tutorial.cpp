/*
 * Carries a feature tutorial from its delayed start to its removal, around the steps that derived
 * classes supply in StartTutorial and ClickNext. InitCommon finds the panel and schedules
 * StartTutorial; StartCommon builds the overlay, claims s_open and sends the first ClickNext. From
 * then on presses on the overlay arrive at ClickNext until EndCommon or Abandon takes everything
 * down. The tutorials share s_open, and fingerHole_ ties the finger to a hole so that it can be
 * aimed again after a resize.
 */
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
    // The asker's own open tutorial does not count as busy, but a level dialog does, whoever asks.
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
    // A pending start is dropped first, so rescheduling moves the opening instead of adding a
    // second one.
    CancelInvoke("StartTutorial");
    Invoke(
        "StartTutorial", [this] { StartTutorial(); }, seconds);
}

void FeatureTutorial::StartCommon() {
    // The overlay is made only now: until then another user may hold the panel.
    auto* o = gameObject()->AddComponent<TutorialOverlay>();
    overlay = o;
    // A failed Build leaves before open_ is set, so Abandon destroys the component without
    // clearing or releasing a panel that was not claimed.
    if (!o->Build()) {
        Abandon();
        return;
    }
    s_open = this;
    open_ = true;
    o->ShowDialogBox(true);
    // The callbacks hold a reference that they test at each call, not a bare this, so a call that
    // comes after the tutorial is gone does nothing.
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
    // The phrase takes the old curStep: with curStep 0 the key ends in 0 and the field is 1
    // afterwards, so the next ClickNext finds the number of the coming step.
    if (TutorialOverlay* o = overlay.get()) o->SetPhrase(prefix + std::to_string(curStep));
    ++curStep;
    if (TutorialOverlay* o = overlay.get()) {
        std::vector<size_t> pointedAt;
        if (fingerHole_ != kNoHole) pointedAt.push_back(fingerHole_);
        // The guide and, in the removal mode, its banner stay in sight where they can.
        std::vector<engine::ui::RectTransform*> spare;
        for (engine::GameObject* g : {imgHenry.get(), scene()->Find("PanelDestroyMode")})
            if (g) spare.push_back(g->GetComponent<engine::ui::RectTransform>());
        o->KeepBoxClear(std::move(pointedAt), {}, std::move(spare));
    }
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
    // A second call must not touch the time scale, which may have changed since the tutorial
    // ended.
    if (ended_) return;
    MainCameraScript* cam = mainCamera.get();
    // The camera's stored scale is preferred, so a game speed set there comes back instead of
    // plain 1.
    engine::Time::timeScale = cam ? cam->currentTimeScale : 1;
    Abandon();
}

void FeatureTutorial::Abandon() {
    if (ended_) return;
    // Set before the teardown, so a repeated call returns at once and nothing is destroyed twice.
    // The time scale is left alone here, which is why EndCommon restores it first.
    ended_ = true;
    CancelInvoke();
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
    // Another tutorial may be the open one when a waiting one leaves, so the slot is cleared just
    // for its own holder.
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
    // Forgetting the hole keeps Say from avoiding it and a resize from aiming at it.
    fingerHole_ = kNoHole;
}

void FeatureTutorial::PressAt(size_t hole) {
    FingerTutorial* f = finger_.get();
    const TutorialOverlay* o = overlay.get();
    // A hole that was not drawn leaves the finger and fingerHole_ as they were.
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
    // The component sits on the level controller's object, so the startup beside it serves when
    // the camera has none.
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
