#pragma once
// The level scene's controller, on the scene object "Main Camera" (others find it by that name).
// It places the orthographic level camera for the screen, owns the level's panels (pause menu,
// restart confirmation, level complete, game over, rate prompt) and every way out of a level:
// winning and going on, losing and restarting, restarting on request, leaving for the hangar.
// Every scene change goes through a fade to black, after which the level's registries are
// cleared and the next scene loads.
//
// Placement, with a = width / height: a < 1.46699 -> pair 0 of camera_settings and the scene's
// "Light" tilted 2 degrees more about its x axis; a < 1.6888889 -> pair 1; a < 1.8888888 -> pair 2;
// wider screens -> the "Canvas" matches width and height half and half (0.5), pair 3 if a < 2.08,
// else pair 4. The orthographic size is 62.2 / a (61.25 / a from a = 1.971); the camera stands at
// (x of the pair, 50, 50) turned (pitch of the pair, 90, 0). It is placed again whenever the
// window changes size.
//
// States: playing (time scale 1, or 2 with double speed); paused (a panel or the rate prompt,
// time scale 0); won (the level-complete panel; a second win in the same scene only clears the
// goal again); lost (the game-over panel); leaving (fading to black).

#include <array>
#include <atomic>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "flow/bonus_types.h"
#include "flow/screen_fader.h"
#include "level/i_level_scene_controller.h"
#include "platform/adverts/rewarded_providers.h"
#include "progress/game_money.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class ButtonBonus;
class LocalizedText;
class LocalizedTextQuarnel;
class RailDestroyer;
class RepairAsker;
class startup;

class MainCameraScript : public engine::Component,
                         public IScreenFaderCallback,
                         public ILevelOutcome,
                         public ILevelSceneController {
  public:
    static constexpr const char* kLevelScene = "scene2";
    static constexpr const char* kHangarScene = "SceneQuest";

    // Pairs (camera x, pitch in degrees).
    static constexpr std::array<float, 10> camera_settings = {3.8f,  25,  -22,   22.3f, -38,
                                                              20.5f, -58, 17.8f, -72,   16.5f};
    engine::Ref<engine::GameObject> pausePanel;
    // The settings screen, opened from the pause menu and drawn over it.
    engine::Ref<engine::GameObject> settingsPanel;
    engine::Ref<engine::GameObject> restartLevelPanel;  // with RestartLevelConfirmPanel
    engine::Ref<engine::GameObject> nextLevelPanel;
    engine::Ref<engine::ui::Text> nextLevelText;
    engine::Ref<engine::GameObject> gameoverPanel;  // with GameOverPanel
    engine::Ref<ScreenFader> screenFader;           // "Canvas/FaderPanel", found at start
    // While the tutorial overlay is shown, resuming from the pause menu keeps the game frozen.
    engine::Ref<engine::GameObject> tutorialPanel;
    TypeOfBonus currentBonus = TypeOfBonus::CallTrain;
    engine::Ref<RailDestroyer> railDestroyer;
    // The repair panel: it lies over the field (and the removal mode), so the back key closes it
    // before it leaves the removal mode or opens the pause menu.
    engine::Ref<RepairAsker> repairAsker;
    bool bEscPressed = false;  // the back key acts once per press
    // Advert marks of the pause menu, set whenever it opens; while AdImage2 shows, a restart is
    // paid with an advert.
    engine::Ref<engine::GameObject> AdImage1, AdImage2;
    engine::Ref<engine::GameObject> TextADAttention;
    engine::Ref<engine::ui::RectTransform> textAd1, textAd2;
    bool firstTimeNextLevel = false;
    // The scene the next fade to black leads to: the hangar if true, the level scene if false.
    bool toQuestScene = false;
    engine::Ref<LocalizedTextQuarnel> gameoverText;
    engine::Ref<LocalizedText> textToHangar;
    // The game speed to return to after a pause: 1, or 2 while the double-speed bonus runs.
    float currentTimeScale = 1;
    engine::Ref<ButtonBonus> btnIncreaseSpeed, btnCallTrain, btnSpeedUp;
    bool bAvertisingIsAvailable = false;
    engine::Ref<startup> startupComponent;
    // Provider B's pending result, written from whichever thread its events come on and taken
    // on the main thread at the start of the next frame.
    struct AdvertMailbox {
        std::atomic<TypeOfCalledAdv> currentAdv{TypeOfCalledAdv::Nothing};
        std::atomic<bool> bAdvFinished{false};
    };
    std::shared_ptr<AdvertMailbox> mailbox = std::make_shared<AdvertMailbox>();
    // The mailbox's two fields under their own names.
    std::atomic<TypeOfCalledAdv>& currentAdv = mailbox->currentAdv;
    std::atomic<bool>& bAdvFinished = mailbox->bAdvFinished;
    engine::Ref<engine::GameObject> panelSkipTavroAd;
    engine::Ref<engine::GameObject> panelSkipTavroAdReshowButton;
    engine::Ref<engine::ui::RectTransform> panelSkipTavroAdCancelButton;
    bool bSpeedUpState = false;

    // The level scene start: time scale 1, the fader, the camera, the rate prompt's call.
    void Start() override;
    // The back key; placing the camera again after a resize.
    void Update() override;

    // Pause menu.
    void ToSettings();
    void ButtonResume();
    // A panel that stops the game clock by itself is open (pause menu, settings, restart
    // confirmation, game over, advert skipped): a prompt closing over it leaves the clock stopped.
    bool PausingPanelShown() const;
    void ButtonExit();
    void ToAngar();
    // Restart confirmation.
    void ButtonRestartLevel();
    void ProcessRestartLevel(bool bImmidiate);
    // Level complete / game over.
    void ButtonNextLevel(bool bPassRatePanel);
    void ButtonRestartGameover();
    void ToNextLevel(bool in_toQuestScene) override;
    void ToGameOver(const std::string& PhraseName, bool byTime) override;
    // Developer panel.
    void restartGame();
    void appendMoney();
    // Rate prompt.
    void ShowRatePanel();

    // Bonuses.
    void ClickCallTrain();
    void ClickIncreaseSpeed();
    void InvertSpeedUpState();
    void SetSpeedUp();
    void OnClickAdsBonusPlus7Years();
    void SpendBonusAdditionalTime();
    void AddBonus() override;
    void AfterSkipTavroAdReshow();
    void AfterSkipTavroAdCancel();
    void SetTextIncreaseSpeed();
    void SetTextCallTrain();
    void SetTextSpeedUp();
    void PeriodicCheckAdvertisingAvailable();
    void TickIncreaseSpeed();

    // What the level runtime asks: bSpeedUpState, and the rate prompt's clock (GamePause).
    bool SpeedUpModeOn() const override { return bSpeedUpState; }
    int32_t RateSecondsLeft() const override;

    void OnStopFaderLight() override {}
    void OnStopFaderDark() override;

    // The pair index for an aspect ratio.
    static int PlacementClass(float aspect);
    // Places the camera (and the light and the canvas match) for the current screen.
    void PlaceCamera();

    // The scene a change asks for, or the level scene while that one is not built.
    static std::string SceneToLoad(bool hangar);

  private:
    static bool Shown(const engine::Ref<engine::GameObject>& g);
    // The bonus half's inner steps.
    void StartBonusAdvert(TypeOfBonus bonus);
    void ShowAdsByCurrentBonus();
    void CancelPauseAfterAdv();
    void ShowPanelSkipTavroAdv();
    void OnAdsRestartLevelFail();
    void SetAdvertMarks();
    void RefreshBonusButtons();
    void StopIncreaseSpeed();
    void Reward(TypeOfCalledAdv kind);
    void ShowReward(TypeOfCalledAdv kind);
    void OnResultA(TypeOfCalledAdv kind, AdResult r);
    // Applies provider B's pending result; false when there is none.
    bool ApplyPendingAdvert();
    ShowOptions HandlersA(TypeOfCalledAdv kind);
    ShowOptions HandlersB(TypeOfCalledAdv kind);
    void StartBonuses();
    void FadeToDark();
    void MakeNonInteractable(const char* buttonName);
    void ScheduleRatePrompt();

    // A way out of the scene (restart, next level, hangar) is under way: the back key and the
    // ways out do nothing more until the scene is replaced.
    bool leaving_ = false;
    int placedWidth_ = 0, placedHeight_ = 0;
    bool lightBaseKnown_ = false;
    engine::Quaternion lightBase_{1, 0, 0, 0};
};

}  // namespace game
