#pragma once
// The game-services sign-in panel (the template "GooglePlayPrefab"): while signed in it shows
// panelSigned (achievements, leaderboards, sign out); otherwise panelUnSigned, the sign-in button
// with its label, which reads "GooglePlayLoading" (greyed, not clickable) while a sign-in is under
// way and "GooglePlaySign" otherwise.
//
// No per-frame work: Show() starts a poll of the sign-in state once a second of real time, so it
// goes on inside pause screens that stop the game clock. One poll at a time (showing the panel
// again restarts it); it ends when the panel's object is hidden and starts again when it is
// shown, once Show() has been called.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "progress/google_play_manager.h"

namespace engine::ui {
class Button;
}

namespace game {

class LocalizedText;

class GooglePlayPanel : public engine::Component {
  public:
    using Status = GooglePlayManager::StatusOfAuthentification;
    static constexpr engine::Color kSignColor =
        engine::Color(50 / 255.f, 50 / 255.f, 50 / 255.f, 1);
    static constexpr engine::Color kLoadingColor =
        engine::Color(39 / 255.f, 39 / 255.f, 39 / 255.f, 127 / 255.f);

    engine::Ref<engine::GameObject> panelSigned;
    engine::Ref<engine::GameObject> panelUnSigned;
    engine::Ref<LocalizedText> googlePlaySignText;
    engine::Ref<engine::ui::Button> signButton;
    Status curStatus = Status::notAuthentificated;

    // It has no per-frame work, yet stays enabled: showing its object again reaches it through
    // OnEnable, which a disabled component would not get.
    void OnEnable() override;

    // Buttons.
    void SignIn();
    void SignOut();
    void ToAchievements();
    void ToLeaderboard();
    void Show();

    // Brings the view in step with the sign-in state when it changed.
    void ShowWhatNeed();

  private:
    void ShowView(Status s);
    engine::Routine Poll();

    bool shown_ = false;
    engine::RoutineHandle poll_ = 0;
};

}  // namespace game
