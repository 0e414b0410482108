#pragma once
// A level's dialog: a character slides in over the dimmed screen and says a few lines, one per
// tap, while the game stands still. It opens the level scripts' requests (LevelDialogs): a
// level's intro, a story line, or the announcement of a new city.
//
// A script's object gets the component (Open, installed as LevelDialogs::opener by
// InstallLevelBeginDialog); Init prepares it and opens it `timeout` seconds of game time later.
// Line k is the phrase "Level{n}.{prefix or begin}.{k}", or for a city "NewCity.{colour}",
// "NewCityPos.{place}" and then nothing. Line 0 pauses the game and is shown even when its phrase
// has no text; the first later line without a text closes the dialog: the character slides out,
// the dimming fades in 1 s of real time, then the game runs again at the controller's
// currentTimeScale of that moment (or stays paused under the pause menu), and the component
// removes itself with its picture.
//
// One dialog owns "Canvas/TutorialPanel" at a time: a dialog that becomes due while another is
// open waits, in the order they became due, and opens when that one has closed; one that falls
// due while a feature tutorial holds the panel tries again a second of game time later.

#include <cstdint>
#include <deque>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {
class GameObject;
}

namespace game {

class LocalizedTextQuarnel;
class MainCameraScript;
struct LevelDialogRequest;

class LevelBeginDialog : public engine::Component {
  public:
    engine::Ref<engine::GameObject> levelBeginPanel;
    engine::Ref<LocalizedTextQuarnel> dialogText;
    engine::Ref<MainCameraScript> mainCamera;
    engine::Ref<engine::GameObject> imgPerson;
    std::string m_szAdditionalPrefix;
    int32_t level_num = 0;
    bool bForCity = false;
    uint8_t clrOfCity = 0;
    uint8_t posOfCity = 0;
    engine::Ref<LevelBeginDialog> go_this;
    int32_t curStep = 0;

    static constexpr float kSlide = 1;  // seconds of real time for each slide and fade
    static constexpr float kDimAlpha = 0.8f;

    void Start() override;

    void Init(float timeout, const std::string& person_name, int32_t in_level_num,
              const std::string& szAdditionalPrefix);
    LevelBeginDialog* InitForCity(uint8_t clr, uint8_t pos_of_field);
    void StartTutorial();
    void ClickNext(engine::Vector2 pos);

    // The phrase of line `step`.
    std::string PhraseName(int32_t step) const;
    // Open: between StartTutorial and the end of its closing fade.
    bool IsOpen() const { return open_; }

    // Adds a dialog for request to host and prepares it.
    static LevelBeginDialog* Open(engine::GameObject* host, const LevelDialogRequest& request);
    // The dialog that owns the panel now; empty when none does.
    static LevelBeginDialog* Owner() { return s_owner.get(); }

  private:
    void Close();
    void Finish();
    void TakePanel();
    static void OpenNextWaiting();

    bool open_ = false;
    static inline engine::Ref<LevelBeginDialog> s_owner;
    static inline std::deque<engine::Ref<LevelBeginDialog>> s_waiting;
};

// Makes LevelBeginDialog::Open the opener of the level scripts' dialog requests.
void InstallLevelBeginDialog();

}  // namespace game
