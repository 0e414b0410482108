/*
 * The panel follows GooglePlayManager from two sides: a poll that compares the manager's status
 * with curStatus, and the sign-in and sign-out buttons, which call the manager and redraw at once.
 * Both paths end in ShowView, which stores the status it drew, so the poll redraws only on a
 * difference.
 */
#include "progress/google_play_panel.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "platform/localization/localized_text.h"

namespace game {

void GooglePlayPanel::OnEnable() {
    // Hiding the object ended the poll; showing it again brings it back.
    if (shown_) Show();
}

void GooglePlayPanel::Show() {
    shown_ = true;
    // Without this stop, showing the panel again would leave a second endless loop running beside
    // the new one.
    if (poll_) StopCoroutine(poll_);
    poll_ = StartCoroutine(Poll());
}

engine::Routine GooglePlayPanel::Poll() {
    for (;;) {
        ShowWhatNeed();
        // Real time: the panel is shown inside pause screens, where the game clock stands.
        co_await engine::WaitRealSeconds(1);
    }
}

void GooglePlayPanel::ShowWhatNeed() {
    const Status s = GooglePlayManager::GetStatus();
    // A first poll that finds notAuthentificated, the initial curStatus, draws nothing, so until
    // then the objects keep the look they were built with.
    if (s != curStatus) ShowView(s);
}

void GooglePlayPanel::ShowView(Status s) {
    curStatus = s;
    const bool signedIn = s == Status::Authentificated;
    if (panelSigned) panelSigned->SetActive(signedIn);
    if (panelUnSigned) panelUnSigned->SetActive(!signedIn);
    if (signedIn) return;
    const bool loading = s == Status::inProgressOfSign;
    if (engine::ui::Button* b = signButton.get()) b->interactable = !loading;
    if (LocalizedText* t = googlePlaySignText.get()) {
        t->SetPhrase(loading ? "GooglePlayLoading" : "GooglePlaySign");
        if (auto* text = t->GetComponent<engine::ui::Text>())
            text->color = loading ? kLoadingColor : kSignColor;
    }
}

void GooglePlayPanel::SignIn() {
    GooglePlayManager::Auth();
    // Greys the button now instead of up to a second later, at the next poll.
    ShowView(Status::inProgressOfSign);
}

void GooglePlayPanel::SignOut() {
    GooglePlayManager::UnAuth();
    ShowView(Status::notAuthentificated);
}

void GooglePlayPanel::ToAchievements() {
    GooglePlayManager::ShowAchievements();
}

void GooglePlayPanel::ToLeaderboard() {
    GooglePlayManager::ShowLeaderboard();
}

}  // namespace game
