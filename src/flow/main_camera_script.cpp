/*
 * Runs a level scene from opening to exit: Start connects the fader and places the camera, then
 * Update watches the window size, advert results and the back key. Panels double as state:
 * handlers ask which panel is active instead of keeping a mode, and stop play with time scale 0,
 * while currentTimeScale keeps the speed to resume at. An ordinary exit settles saves and
 * toQuestScene first, then calls FadeToDark; when the picture is black, OnStopFaderDark empties
 * the registries and loads the chosen scene. leaving_ keeps a second exit from starting meanwhile.
 */
#include "flow/main_camera_script.h"

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/math/saturating.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/game_pause.h"
#include "flow/level_panels.h"
#include "hangar/quest_manager.h"
#include "hangar/quest_train_info.h"
#include "level/level_serializer.h"
#include "level/list_of_cities.h"
#include "level/repair_asker.h"
#include "level/startup.h"
#include "platform/adverts/ad_manager.h"
#include "platform/adverts/rewarded_break.h"
#include "platform/analytics/analytics.h"
#include "platform/localization/localization.h"
#include "platform/localization/localized_text.h"
#include "progress/localized_text_quarnel.h"
#include "track/list_of_rails.h"
#include "track/rail_destroyer.h"
#include "trains/list_of_trains.h"

namespace game {

namespace {

// Nobody restarts after a game over with less than this.
constexpr int32_t kMinRestartMoney = 150;

// An unset reference is skipped, so a scene may leave a panel out and the handlers still run.
void Show(const engine::Ref<engine::GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}

void SetRightOffset(const engine::Ref<engine::ui::RectTransform>& rt, engine::Vector2 v) {
    if (rt) rt->SetOffsetMax(v);
}

}  // namespace

// Each bound belongs to the class above it. A 1920 x 1080 screen gives 1.7778, which is not below
// 1.6888889 but is below 1.8888888, so the class is 2. PlaceCamera reads entries 2k and 2k + 1 of
// camera_settings, so a further class needs a further pair there.
int MainCameraScript::PlacementClass(float a) {
    if (a < 1.46699f) return 0;
    if (a < 1.6888889f) return 1;
    if (a < 1.8888888f) return 2;
    return a < 2.08f ? 3 : 4;
}

std::string MainCameraScript::SceneToLoad(bool hangar) {
    // A scene built without the hangar (tests of the level alone) goes straight on.
    if (hangar && engine::SceneManager::IsRegistered(kHangarScene)) return kHangarScene;
    return kLevelScene;
}

// An unset reference counts as hidden, so the back-key chain in Update passes on to the next
// panel.
bool MainCameraScript::Shown(const engine::Ref<engine::GameObject>& g) {
    return g && g->activeSelf();
}

void MainCameraScript::Start() {
    engine::Time::timeScale = 1;
    if (engine::GameObject* canvas = scene()->Find("Canvas")) {
        if (engine::Transform* fader = canvas->transform()->Find("FaderPanel"))
            screenFader = fader->gameObject()->GetComponent<ScreenFader>();
    }
    // The fader reports to the callback given here. Without it a fade to black would end with
    // nothing loading the next scene.
    if (ScreenFader* f = screenFader.get()) f->Init(this);
    PlaceCamera();
    StartBonuses();
    ScheduleRatePrompt();
    // A run that opened in a level (--level N) is past its opening: the hangar shows no title.
    if (!QuestManager::s_bStartScreeenShown) QuestManager::s_bRunOpenedInLevel = true;
}

int32_t MainCameraScript::RateSecondsLeft() const {
    return GamePause::RateSecondsLeft();
}

// A stored "Rate2" of 1 means no prompt is scheduled. Otherwise the remaining seconds are used
// with a floor of 10: 3 becomes 10, while 45 stays 45.
void MainCameraScript::ScheduleRatePrompt() {
    if (engine::PlayerPrefs::GetInt("Rate2", 0) == 1) return;
    int32_t d = GamePause::RateSecondsLeft();
    // Due while no level was on screen: shown soon after this one opens.
    if (d <= 9) d = 10;
    Invoke(
        "ShowRatePanel", [this] { ShowRatePanel(); }, static_cast<float>(d));
}

void MainCameraScript::Update() {
    // PlaceCamera records the size it worked with, so this fires once per change and not on every
    // frame.
    if (engine::Screen::width != placedWidth_ || engine::Screen::height != placedHeight_)
        PlaceCamera();
    // Provider B's result, before anything else and alone in its frame.
    if (ApplyPendingAdvert()) return;
    // A rewarded break takes every key.
    if (leaving_ || RewardedBreak::Showing()) return;

    // Releasing the key rearms the latch. While it is held, bEscPressed stays true and later
    // frames return early, so one long press cannot close the settings and then the menu behind
    // them.
    if (!engine::Input::GetKey(engine::KeyCode::Escape)) {
        bEscPressed = false;
        return;
    }
    if (bEscPressed) return;
    bEscPressed = true;
    // The first match alone acts, so the order runs from what lies on top to what lies beneath.
    // Testing pausePanel before settingsPanel would resume the game with the settings still open.
    // PressEsc acts as well as answers, so it is asked after the panels have been ruled out.
    if (Shown(panelSkipTavroAd)) {
        AfterSkipTavroAdCancel();
    } else if (Shown(settingsPanel)) {
        // Over the pause menu, so it closes first and the menu stays.
        Show(settingsPanel, false);
    } else if (Shown(restartLevelPanel)) {
        Show(restartLevelPanel, false);
    } else if (Shown(pausePanel)) {
        ButtonResume();
    } else if (Shown(nextLevelPanel)) {
        ButtonNextLevel(false);
    } else if (Shown(gameoverPanel)) {
        ButtonRestartGameover();
    } else if (RepairAsker* r = repairAsker.get(); r && Shown(r->BackgroundPanel)) {
        r->HideRepairPanel();
    } else if (RailDestroyer* d = railDestroyer.get(); d && d->PressEsc()) {
        // The key only left the removal mode; the next press opens the pause menu.
    } else {
        ToSettings();
    }
}

bool MainCameraScript::PausingPanelShown() const {
    return Shown(pausePanel) || Shown(settingsPanel) || Shown(restartLevelPanel) ||
           Shown(gameoverPanel) || Shown(panelSkipTavroAd);
}

void MainCameraScript::SetAdvertMarks() {
    const bool advert = AdManager::IsReady();
    Show(AdImage1, advert);
    // This mark is also the condition ButtonRestartLevel tests, so the restart follows what the
    // menu showed even if an advert becomes ready or runs out afterwards.
    Show(AdImage2, advert);
    Show(TextADAttention, advert);
    SetRightOffset(textAd1, advert ? engine::Vector2(-30, 0) : engine::Vector2(0));
    SetRightOffset(textAd2, advert ? engine::Vector2(-18.3f, 0) : engine::Vector2(0));
}

void MainCameraScript::ToSettings() {
    SetAdvertMarks();

    const GameMoney& g = GameMoney::GetInstance();
    if (LocalizedText* label = textToHangar.get()) {
        // The detail phrase needs level 7 or higher and a minimum value below the money less 110.
        // With 500 money the limit is 390, so a minimum of 300 qualifies and one of 390 does not.
        // The saturating subtraction keeps an extreme balance from wrapping round.
        const bool detail =
            QuestTrainInfo::GetminMoneyValue() < engine::SatSub(g.money, 110) && g.level > 6;
        label->SetPhrase(detail ? "ToHangarWithDetail" : "ToHangar");
    }
    Show(pausePanel, true);
    // currentTimeScale is left alone here, since ButtonResume reads it to bring back the speed.
    engine::Time::timeScale = 0;
}

void MainCameraScript::ButtonResume() {
    Show(pausePanel, false);
    if (!Shown(tutorialPanel)) engine::Time::timeScale = currentTimeScale;
}

void MainCameraScript::ButtonExit() {
    engine::Application::Quit();
}

// Unlike the restart and next-level exits, which remove the level save, this one writes it.
// toQuestScene is set before FadeToDark because, with no fader, that call loads the scene before
// it returns.
void MainCameraScript::ToAngar() {
    if (leaving_) return;
    engine::Time::timeScale = 0;
    toQuestScene = true;
    // Back in the hangar the player goes straight to the detail shop, without the story.
    QuestManager::s_bShowTextDialog = false;
    if (startup* st = startupComponent.get()) LevelSerializer::Serialize(*st);
    GameMoney::SaveFile();
    QuestTrainInfo::ClearminMoneyValue();
    FadeToDark();
}

void MainCameraScript::ButtonRestartLevel() {
    Show(restartLevelPanel, false);
    if (!Shown(AdImage2)) {
        ProcessRestartLevel(false);
        return;
    }
    // Paid with an advert: the screen goes black at once and the game stops while it plays.
    if (ScreenFader* f = screenFader.get()) f->SimplyDark();
    // The clock usually stands at 0 here because the pause menu is open. Copying that 0 would make
    // a later resume leave the game frozen, so only a running speed is remembered.
    if (engine::Time::timeScale > 0) currentTimeScale = engine::Time::timeScale;
    engine::Time::timeScale = 0;
    AdManager::Show(HandlersA(TypeOfCalledAdv::RestartLevel),
                    HandlersB(TypeOfCalledAdv::RestartLevel));
}

// The immediate form is for a screen that is already black: it skips the fade and goes straight to
// the cleanup. It never reaches FadeToDark, which is why leaving_ is set here at the top.
void MainCameraScript::ProcessRestartLevel(bool bImmidiate) {
    if (leaving_) return;
    leaving_ = true;
    GameMoney& g = GameMoney::GetInstance();
    Analytics::Sink().Send({"level_skip", g.level, {}});
    if (g.CheckOverYearNearEnd()) g.levelRepeatStatus = engine::SatAdd(g.levelRepeatStatus, 1);
    g.RestoreMoneyOnBegLevelResetGoalAndSaveFile();
    LevelSerializer::RemoveLevelSave();
    toQuestScene = false;
    if (bImmidiate) {
        if (ScreenFader* f = screenFader.get())
            f->SimplyCallCallbackDark();
        else
            OnStopFaderDark();
    } else {
        FadeToDark();
    }
}

void MainCameraScript::ToNextLevel(bool in_toQuestScene) {
    GameMoney& g = GameMoney::GetInstance();
    // Runs ahead of the guard, so a repeated win still clears the goal but cannot raise the level
    // or send the analytics twice.
    g.ResetGoal();
    if (firstTimeNextLevel) return;
    toQuestScene = in_toQuestScene;
    firstTimeNextLevel = true;
    g.SendAnalitycLevelComplete();

    std::string message;
    const Localization& loc = Localization::GetInstance();
    if (g.level < GameMoney::GetMaxLevelKnown(GameMoney::level_known_static)) {
        // Taken before the level is raised: winning level 7 looks up "Level7.finish" and prints 7,
        // although the level then becomes 8. A level without its own phrase uses the default one.
        const std::string number = std::to_string(g.level);
        std::string text = loc.GetTranslation("Level" + number + ".finish")
                               .value_or(loc.Get("LevelDefault.finish"));
        for (size_t at = text.find("{}"); at != std::string::npos; at = text.find("{}", at)) {
            text.replace(at, 2, number);
            // The search resumes behind the inserted digits, so several placeholders in one phrase
            // are filled in turn.
            at += number.size();
        }
        message = std::move(text);
        g.level += 1;
        g.levelRepeatStatus = 0;
    } else {
        message = loc.Get("LevelMaxLevel.finish");
    }
    // Saved after the increment, so the start-of-level record is taken with the new level number
    // and a repeat count of zero.
    g.SaveMoneyOnBegLevelAndSaveFile();
    LevelSerializer::RemoveLevelSave();
    // Details bought while this level was saved are now paid for for good: a restart of the
    // next level must not take them back.
    QuestTrainInfo::OnLevelWon();
    if (engine::ui::Text* t = nextLevelText.get()) t->SetText(message);
    Show(nextLevelPanel, true);
    engine::Time::timeScale = 0;
}

void MainCameraScript::MakeNonInteractable(const char* buttonName) {
    if (engine::GameObject* b = scene()->Find(buttonName)) {
        if (auto* button = b->GetComponent<engine::ui::Button>()) button->interactable = false;
    }
}

// The destination was already stored by ToNextLevel; this handler only clears the level's
// leftovers and starts the fade.
void MainCameraScript::ButtonNextLevel(bool /*bPassRatePanel*/) {
    if (leaving_) return;
    MakeNonInteractable("ButtonNextLevel");
    LevelSerializer::RemoveLevelSave();
    QuestManager::s_bShowTextDialog = true;
    QuestTrainInfo::ClearminMoneyValue();
    FadeToDark();
}

void MainCameraScript::ButtonRestartGameover() {
    if (leaving_) return;
    GameMoney& g = GameMoney::GetInstance();
    g.levelRepeatStatus = engine::SatAdd(g.levelRepeatStatus, 1);
    MakeNonInteractable("ButtonRestartGameover");
    g.RestoreMoneyOnBegLevelResetGoalAndSaveFile();
    // The check follows the restore, so it judges the starting money and not what was left at the
    // loss. A restored 90 is raised to 150 and saved again as the start of the level; a restored
    // 150 stays as it is.
    if (g.GetMoney() < kMinRestartMoney) {
        g.SetInitMoney(kMinRestartMoney);
        g.SaveMoneyOnBegLevelAndSaveFile();
    }
    LevelSerializer::RemoveLevelSave();
    toQuestScene = false;
    FadeToDark();
}

void MainCameraScript::ToGameOver(const std::string& PhraseName, bool byTime) {
    // Double speed ends with the level.
    if (engine::Time::timeScale > 1) StopIncreaseSpeed();
    if (LocalizedTextQuarnel* text = gameoverText.get()) text->SetPhrase(PhraseName);
    if (gameoverPanel) {
        if (auto* layout = gameoverPanel->GetComponent<GameOverPanel>()) layout->ShowPanel(byTime);
    }
    Show(gameoverPanel, true);
    engine::Time::timeScale = 0;
}

// Callers must finish their saves and set toQuestScene first: without a fader, the cleanup and the
// scene load happen inside this call.
void MainCameraScript::FadeToDark() {
    leaving_ = true;
    if (ScreenFader* f = screenFader.get())
        f->ToDark();
    else
        OnStopFaderDark();
}

// The registries are reached through static calls and not through this scene's objects, so they
// are emptied before the next scene fills them. The clock is set back to 1 because exits normally
// arrive here with it stopped.
void MainCameraScript::OnStopFaderDark() {
    if (startup* st = startupComponent.get()) st->ClearBisyTrains();
    ListOfTrains::Clear();
    ListOfCities::Clear();
    ListOfRails::Clear();
    engine::Time::timeScale = 1;
    engine::SceneManager::LoadScene(SceneToLoad(toQuestScene));
}

// Loads at once without a fade, so it repeats the cleanup of OnStopFaderDark itself.
void MainCameraScript::restartGame() {
    GameMoney& g = GameMoney::GetInstance();
    g.InitDefault();
    GameMoney::SaveFile();
    engine::Time::timeScale = 1;
    if (startup* st = startupComponent.get()) st->ClearBisyTrains();
    ListOfTrains::Clear();
    ListOfCities::Clear();
    ListOfRails::Clear();
    // This also erases "Rate2", so the rate prompt can be scheduled again.
    engine::PlayerPrefs::DeleteAll();
    QuestManager::s_bShowTextDialog = true;
    QuestTrainInfo::InitDefault();
    engine::SceneManager::LoadScene(SceneToLoad(true));
}

void MainCameraScript::appendMoney() {
    GameMoney& g = GameMoney::GetInstance();
    g.IncrementMoney(100, "money added");
    GameMoney::SaveFile();
}

void MainCameraScript::ShowRatePanel() {
    engine::GameObject* canvas = scene()->Find("Canvas");
    engine::Prefab prefab = engine::Resources::LoadPrefab("PanelRate");
    engine::GameObject* panel =
        canvas ? scene()->Instantiate(prefab, canvas->transform()) : nullptr;
    // Leaving before the clock is stopped matters: otherwise the game would freeze with no prompt
    // on screen to close.
    if (!panel) return;
    // Under the fader, which stays the last child so that it covers everything.
    if (ScreenFader* f = screenFader.get()) f->transform()->SetAsLastSibling();
    if (auto* rate = panel->GetComponent<RatePanel>()) rate->Init(this);
    engine::Time::timeScale = 0;
}

void MainCameraScript::PlaceCamera() {
    placedWidth_ = engine::Screen::width;
    placedHeight_ = engine::Screen::height;
    // The size is recorded before this test, so a window of zero height is not retried every
    // frame, and the division below never sees zero.
    if (placedHeight_ <= 0) return;
    const float a = static_cast<float>(placedWidth_) / static_cast<float>(placedHeight_);
    const int k = PlacementClass(a);

    // A resize may cross a class boundary: the light and the canvas go back to their scene values
    // first, so that the tilt is never applied twice.
    if (engine::GameObject* light = scene()->Find("Light")) {
        // The first call keeps the untilted rotation, and later calls start again from it.
        if (!lightBaseKnown_) {
            lightBase_ = light->transform()->rotation();
            lightBaseKnown_ = true;
        }
        light->transform()->SetRotation(lightBase_);
        if (k == 0) light->transform()->Rotate(engine::Vector3(2, 0, 0));
    }
    if (engine::GameObject* canvas = scene()->Find("Canvas")) {
        if (auto* scaler = canvas->GetComponent<engine::ui::CanvasScaler>())
            scaler->matchWidthOrHeight = k >= 3 ? 0.5f : 0.0f;
    }

    // For 1920 x 1080, k is 2, so entries 4 and 5 give x = -38 and pitch 20.5.
    const float x = camera_settings[static_cast<size_t>(2 * k)];
    const float pitch = camera_settings[static_cast<size_t>(2 * k + 1)];
    if (auto* cam = GetComponent<engine::Camera>()) {
        cam->orthographic = true;
        // Dividing by the aspect keeps size times aspect constant, so a narrower screen gets a
        // larger size: 4:3 gives about 46.65, 16:9 about 34.99.
        cam->orthographicSize = (a < 1.971f ? 62.2f : 61.25f) / a;
    }
    transform()->SetPosition(engine::Vector3(x, 50, 50));
    transform()->SetRotation(engine::Euler(pitch, 90, 0));
}

}  // namespace game
