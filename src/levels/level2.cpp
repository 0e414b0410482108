/*
 * Builds a campaign level from constant tables and, on a fresh start, runs a short paused tutorial
 * over it. OnFresh calls SetUpHints, which builds the overlay, wires the panel's button and
 * schedules the first hint; from then on NextStep drives the sequence, with curStep as its
 * position. Say and HoleOnly change the text and the cut-out, and the last step hands time back
 * and destroys the overlay component and the character.
 */
#include "levels/level2.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/tween/easing.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "flow/main_camera_script.h"
#include "prefabs/person_dialog_prefab.h"
#include "progress/localized_text_quarnel.h"
#include "tutorials/tutorial_overlay.h"

namespace game {

namespace {

using namespace catalogue;

constexpr Piece kPlacement[] = {
    City(T, S, 315, 3, 8), City(T, S, 315, 7, 8), Track(Q, 225, 7, 6), Track(S, 315, 4, 7),
    Track(S, 315, 5, 6),   Track(Q, 225, 8, 5),   Track(Q, 315, 8, 5), Track(S, 315, 6, 5),
    Track(S, 315, 8, 7),   Track(Q, 315, 7, 6),   Track(Q, 45, 3, 6),  Track(Q, 135, 3, 6),
    Track(Q, 225, 3, 6),   Track(Q, 315, 3, 6),   Track(Q, 135, 5, 4),
};
constexpr const char* kHidden[] = {"ButtonSpeedUp", "ButtonDestroyRails"};
constexpr YearCity kCities[] = {
    {1840, 2, {T, Q, 225, 10, 7}, 3, 1},
    {1880, 3, {T, Q, 45, 2, 7}, 4, 3},
    {1920, 4, {F, S, 315, 10, 1}, 5, 4},
    {1960, 5, {F, S, 45, 2, 1}, 6, 6},
};

LevelSetup Setup() {
    LevelSetup s;
    s.level = 2;
    s.placement = kPlacement;
    s.goal = {Goal::Kind::Money, 20, 2020};
    s.initMoney = 100;
    s.cityBound = 5;
    s.growWhateverCount = true;
    s.hidden = kHidden;
    return s;
}

}  // namespace

Level2::Level2() : CampaignLevel(Setup(), 30, 100) {}

int32_t Level2::getTrainType() {
    // Both bounds can come up, so this yields 3 or 4.
    return engine::Random::Range(3, 4);
}

void Level2::GrowCities(startup& s) {
    GrowByYear(s, kCities, "Henry");
}

void Level2::OnFresh(startup& /*s*/) {
    SetUpHints();
}

void Level2::SetUpHints() {
    auto* o = gameObject()->AddComponent<TutorialOverlay>();
    overlay = o;
    // When the overlay can't be built, no listener or timer is set, so NextStep is not started
    // from here and the level plays without hints.
    if (!o->Build()) return;
    tutorialPanel = o->tutorialPanel;
    tutorialText = o->tutorialText;
    if (engine::GameObject* cam = scene()->Find("Main Camera"))
        mainCamera = cam->GetComponent<MainCameraScript>();
    imgHenry = CreatePerson(*scene(), o->tutorialPanel->transform(), "Henry");
    o->ShowDialogBox(true);
    // The hints go on when a press on the panel is let go.
    auto* button = o->tutorialPanel->GetComponent<engine::ui::Button>();
    if (!button) button = o->tutorialPanel->AddComponent<engine::ui::Button>();
    button->onClick.AddListener([this] { NextStep(); });
    Invoke(
        "NextStep", [this] { NextStep(); }, kFirstHintDelay);
}

void Level2::Say(int32_t step) {
    if (LocalizedTextQuarnel* t = tutorialText.get())
        t->SetPhrase("Level2.tut" + std::to_string(step));
}

void Level2::NextStep() {
    TutorialOverlay* o = overlay.get();
    engine::GameObject* panel = tutorialPanel.get();
    // The refs can have gone empty: the last step clears overlay, so a late call stops here before
    // curStep moves on.
    if (!o || !panel) return;
    // The step is taken and advanced in one go: successive calls see 0, 1, 2, then 3, which falls
    // to the closing branch.
    const int32_t step = curStep++;
    if (step == 0) {
        // The game clock stops here, so the slide below needs SetUpdate(true) to run on unscaled
        // time; without it the character would stay where it is.
        engine::Time::timeScale = 0;
        o->Show(true);
        if (engine::GameObject* henry = imgHenry.get()) {
            if (auto* rt = henry->GetComponent<engine::ui::RectTransform>()) {
                // The tween outlives this call, so its lambdas hold a Ref and test it instead of
                // keeping a raw pointer to the transform.
                engine::Ref<engine::ui::RectTransform> ref = rt;
                engine::Tween::To<float>([ref] { return ref ? ref->anchoredPosition.x : 0.0f; },
                                         [ref](const float& x) {
                                             if (ref) ref->anchoredPosition.x = x;
                                         },
                                         kPersonSpeakingX, 1)
                    .SetEase(engine::Ease::InOutBack)
                    .SetUpdate(true)
                    .SetTarget(henry);
            }
        }
        Say(0);
        HoleOnly("ButtonCallTrain");
    } else if (step == 1) {
        // The hole over ButtonCallTrain stays, since this step changes the text alone.
        Say(1);
    } else if (step == 2) {
        Say(2);
        HoleOnly("ButtonIncreaseSpeed");
    } else {
        MainCameraScript* cam = mainCamera.get();
        // Time returns to the speed the camera script holds, which need not be 1; without a camera
        // script it falls back to 1.
        engine::Time::timeScale = cam ? cam->currentTimeScale : 1;
        if (auto* button = panel->GetComponent<engine::ui::Button>())
            button->onClick.RemoveAllListeners();
        // The panel's next user finds it plain again: no holes, no texture, hidden.
        o->Release();
        scene()->Destroy(o);
        overlay = nullptr;
        if (engine::GameObject* henry = imgHenry.get()) scene()->Destroy(henry);
        imgHenry = nullptr;
    }
}

void Level2::HoleOnly(const char* buttonName) {
    TutorialOverlay* o = overlay.get();
    o->ClearAll();
    // A button that is not in this scene gets no hole.
    engine::GameObject* b = scene()->Find(buttonName);
    o->DrawCircleAtUi(b ? b->GetComponent<engine::ui::RectTransform>() : nullptr,
                      engine::Vector2(0, -static_cast<float>(kHoleDrop)));
    // The character stands partly over the box's right end, as in the level dialogs.
    o->KeepBoxClear();
}

}  // namespace game
