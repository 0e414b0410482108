#pragma once
// The hangar scene's controller, on the scene object "QuestManager" of "SceneQuest", the scene
// the game opens in and comes back to between levels.
//
// First visit of a run: the title screen over the workshop, shown at once (no fade); its start
// button fades to black and then either resumes a saved level or sets up the hangar. Every other
// visit sets the hangar up at once: the current level's story script, the locomotive being
// restored with its fitted details (from level 6 on), and a fade-in, after which the level's
// dialog runs line by line ("Dialog<key>.<n>", one line a tap, until a line has no text) unless
// the player came back through the level's hangar button. Then the start-level button leads to
// the level scene.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "flow/screen_fader.h"
#include "hangar/i_quest_level.h"
#include "platform/localization/localization.h"
#include "progress/google_play_manager.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class DetailManager;
class LocalizedText;

class QuestManager : public LocalizedBehaviour, public IScreenFaderCallback {
  public:
    static constexpr const char* kHangarScene = "SceneQuest";
    static constexpr const char* kLevelScene = "scene2";
    static constexpr int32_t kNoDialog = 1000;

    engine::Ref<engine::GameObject> StartPanel;  // the title screen
    engine::Ref<ScreenFader> screenFader;
    engine::Ref<engine::GameObject> Angar;            // holds the locomotive being restored
    engine::Ref<engine::GameObject> QuestImageGroup;  // full-screen story pictures
    engine::Ref<engine::ui::Button> startGameButton;
    int32_t iCurDialog = kNoDialog;
    std::unique_ptr<IQuestLevel> questLevel;
    engine::Ref<engine::ui::Image> panelDialog;  // taps on it advance the dialog
    engine::Ref<engine::ui::Text> textDialog;
    engine::Ref<engine::ui::Button> startLevelButton;
    engine::Ref<engine::GameObject> bookButton;
    bool bStartLevel = false;
    static inline bool s_bStartScreeenShown = false;
    // A level scene came before the first visit (a run opened with --level N; set by the level
    // controller): that visit does the run's one-time work but shows no title screen, whose start
    // button would only lead back into a saved level.
    static inline bool s_bRunOpenedInLevel = false;
    engine::Ref<DetailManager> detailManager;
    std::string szCurDialogName;
    engine::Ref<engine::ui::Button> GooglePlayButton;
    engine::Ref<LocalizedText> googlePlaySignText;
    engine::Ref<engine::ui::Image> googlePlayImg;
    engine::Ref<engine::ui::RectTransform> panelPause;
    GooglePlayManager::StatusOfAuthentification curStatusGooglePlay =
        GooglePlayManager::StatusOfAuthentification::notAuthentificated;
    // The locomotive (group) shown in the hangar, such as "Quest2"; empty: the one being restored.
    static inline std::string s_szObjectName;
    bool bReopenForAnotherTrain = false;
    // Show the level's story dialog on arrival (false after the level's hangar button).
    static inline bool s_bShowTextDialog = true;
    engine::Ref<engine::GameObject> medalAnimation;
    engine::Ref<engine::ui::RectTransform> medalPlacement;
    // Where the rusty-or-restored track model goes.
    engine::Ref<engine::GameObject> railObj;
    // Blocks (true) or frees the hangar camera; empty while the scene has no camera controller.
    std::function<void(bool)> cameraBlock;

    void Start() override;

    void OnStart();
    void OnNextDialog();
    void OnStartLevelButton();
    void OpenAnotherTrain(const std::string& szTrain);
    void OnBuyDetailButton();
    void OnDetailRepair(const std::string& szNameInternal);
    void OnStopFaderLight() override;
    void OnStopFaderDark() override;
    // The game-services button: signed in, the leaderboards; signed out, a sign-in.
    void SignGooglePlay();
    // Keeps the button in step with the sign-in state (once a second of real time, from the
    // first visit of a run).
    void SetGooglePlayButton();
    void UpdateTranslation(const std::optional<std::string>& translation) override;

    // The phrase name of dialog line n of the current level.
    static std::string DialogName(int32_t n);

    static constexpr engine::Color kGooglePlayLabel =
        engine::Color(202 / 255.f, 61 / 255.f, 14 / 255.f, 1);
    static constexpr engine::Color kGooglePlayLabelSigning =
        engine::Color(158 / 255.f, 48 / 255.f, 11 / 255.f, 127 / 255.f);

  private:
    // The button while a sign-in is under way.
    void GooglePlaytoProgressSign();
    engine::Routine RefreshGooglePlayButton();
    void ShowCurrentQuest();
    void InitAngar();
    // Shows a line (its phrase name, or empty for none).
    void ShowLine(const std::string& phrase);
    // The dialog is over: the start-level button (and the book's once a medal is won).
    void ShowLeaveButtons();
    void SetLeaveButtonsInteractable(bool on);
    engine::GameObject* CreateModel(const std::string& resource, engine::GameObject* parent,
                                    const std::string& name);
};

}  // namespace game
