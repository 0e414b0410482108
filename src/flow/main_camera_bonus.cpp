// The bonus half of the level scene controller: the three bonus buttons, the rewarded adverts
// that refill them, the seven-year extension and the restart paid with an advert.

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "flow/button_bonus.h"
#include "flow/main_camera_script.h"
#include "flow/screen_fader.h"
#include "level/startup.h"
#include "platform/adverts/ad_manager.h"
#include "platform/analytics/analytics.h"
#include "progress/game_goal_view.h"
#include "progress/game_money.h"
#include "trains/locomotive_script.h"

namespace game {

namespace {

constexpr float kCheckSeconds = 30;
// Double speed counts one second per second of real time: two of game time.
constexpr float kTickSeconds = 2;
// These amounts replace the count instead of adding to it; a bonus advert is started from a click
// only when the count has run out.
constexpr int32_t kRewardTrains = 5, kRewardSeconds = 60, kRewardSpeedUps = 5;

void SetShown(const engine::Ref<engine::GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}

// One button's refresh: its count, or an empty face that an advert can refill or nothing can.
void Refresh(ButtonBonus* b, int32_t count, const char* prefix) {
    if (!b) return;
    if (count > 0) {
        // A button disabled while empty comes back once it has a count again (the level-2 gift
        // arrives after the first refresh).
        b->SetEnabled(true);
        // The prefix tells the units apart: five trains read x5, sixty seconds read :60.
        b->SetText(prefix + std::to_string(count));
        return;
    }
    b->SetText("");
    if (!AdManager::IsReady()) {
        b->SetEnabled(false);
    } else {
        // The order matters: SetEnabled hides the advert hint, so the hint can only be switched on
        // after it.
        b->SetEnabled(true);
        b->ClickToAddBonus(true);
    }
}

// The two enums number their kinds differently, so a cast would not do: TypeOfBonus::SpeedUp is 2,
// which in TypeOfCalledAdv means IncreaseSpeed.
TypeOfCalledAdv KindOf(TypeOfBonus b) {
    switch (b) {
        case TypeOfBonus::CallTrain:
            return TypeOfCalledAdv::CallTrain;
        case TypeOfBonus::IncreaseSpeed:
            return TypeOfCalledAdv::IncreaseSpeed;
        case TypeOfBonus::SpeedUp:
            break;
    }
    return TypeOfCalledAdv::SpeedUp;
}

bool IsBonus(TypeOfCalledAdv k) {
    return k == TypeOfCalledAdv::CallTrain || k == TypeOfCalledAdv::IncreaseSpeed ||
           k == TypeOfCalledAdv::SpeedUp;
}

}  // namespace

void MainCameraScript::StartBonuses() {
    // Level 1 teaches the track first: no bonuses there.
    if (GameMoney::GetInstance().level <= 1) {
        for (ButtonBonus* b : {btnCallTrain.get(), btnIncreaseSpeed.get(), btnSpeedUp.get()})
            if (b) b->gameObject()->SetActive(false);
        return;
    }
    RefreshBonusButtons();
    // Remembers the readiness the buttons were just drawn for, so that the periodic check redraws
    // them only when it changes.
    bAvertisingIsAvailable = AdManager::IsReady();
    InvokeRepeating(
        "PeriodicCheckAdvertisingAvailable", [this] { PeriodicCheckAdvertisingAvailable(); },
        kCheckSeconds, kCheckSeconds);
}

void MainCameraScript::RefreshBonusButtons() {
    SetTextCallTrain();
    SetTextIncreaseSpeed();
    SetTextSpeedUp();
}

void MainCameraScript::SetTextCallTrain() {
    Refresh(btnCallTrain.get(), GameMoney::GetInstance().countAdditionalTrains, "x");
}
void MainCameraScript::SetTextIncreaseSpeed() {
    Refresh(btnIncreaseSpeed.get(), GameMoney::GetInstance().secondsIncreasedSpeed, ":");
}
void MainCameraScript::SetTextSpeedUp() {
    Refresh(btnSpeedUp.get(), GameMoney::GetInstance().countSpeedUp, "x");
}

// Without a change there is nothing to redraw, since the counts refresh their own buttons when
// they change. Only the empty buttons look different with and without an advert.
void MainCameraScript::PeriodicCheckAdvertisingAvailable() {
    const bool ready = AdManager::IsReady();
    if (ready == bAvertisingIsAvailable) return;
    RefreshBonusButtons();
    bAvertisingIsAvailable = ready;
}

// Sets fixed stocks whatever was left before, then redraws the buttons and saves.
void MainCameraScript::AddBonus() {
    GameMoney& g = GameMoney::GetInstance();
    g.countAdditionalTrains = 5;
    g.countSpeedUp = 6;
    g.secondsIncreasedSpeed = 60;
    RefreshBonusButtons();
    GameMoney::SaveFile();
}

void MainCameraScript::ClickCallTrain() {
    GameMoney& g = GameMoney::GetInstance();
    // An empty count turns the click into a request for a refill advert; no train is sent by that
    // click, and the refilled count is spent by later ones.
    if (g.countAdditionalTrains <= 0) {
        StartBonusAdvert(TypeOfBonus::CallTrain);
        return;
    }
    g.countAdditionalTrains -= 1;
    SetTextCallTrain();
    if (startup* st = startupComponent.get()) st->AddTaskToSpawnTrain();
}

void MainCameraScript::ClickIncreaseSpeed() {
    if (GameMoney::GetInstance().secondsIncreasedSpeed <= 0) {
        StartBonusAdvert(TypeOfBonus::IncreaseSpeed);
        return;
    }
    // A currentTimeScale other than 1 means double speed is already running, so the same button
    // switches it off and keeps the seconds that are left.
    if (currentTimeScale != 1) {
        StopIncreaseSpeed();
        return;
    }
    // Both values are set together: the engine's scale acts now, while currentTimeScale is what
    // play returns to after a pause or an advert.
    currentTimeScale = engine::Time::timeScale = 2;
    Invoke(
        "TickIncreaseSpeed", [this] { TickIncreaseSpeed(); }, kTickSeconds);
    if (ButtonBonus* b = btnIncreaseSpeed.get()) b->MakeButtonPressed();
}

void MainCameraScript::StopIncreaseSpeed() {
    if (ButtonBonus* b = btnIncreaseSpeed.get()) b->MakeButtonUnpressed();
    // Drops the tick under way, so a second that was begun but not completed is not charged. Left
    // pending, it would take a second at normal speed.
    CancelInvoke("TickIncreaseSpeed");
    currentTimeScale = engine::Time::timeScale = 1;
}

// Charges one second at the end of each tick and arms the next one itself, so the chain ends by
// not re-arming. A stock of 60 lasts 60 ticks, which is 120 seconds of game time or 60 of real
// time.
void MainCameraScript::TickIncreaseSpeed() {
    GameMoney& g = GameMoney::GetInstance();
    g.secondsIncreasedSpeed -= 1;
    if (g.secondsIncreasedSpeed <= 0) {
        g.secondsIncreasedSpeed = 0;
        GameMoney::SaveFile();
        StopIncreaseSpeed();
    } else {
        Invoke(
            "TickIncreaseSpeed", [this] { TickIncreaseSpeed(); }, kTickSeconds);
    }
    // Comes last so that a stock that has just reached 0 shows as empty, with the advert hint or
    // the cover, after the button has lost its pressed look.
    SetTextIncreaseSpeed();
}

void MainCameraScript::InvertSpeedUpState() {
    // Only switching on needs stock. Switching off must work at 0 as well, because SetSpeedUp
    // calls this right after spending the last one.
    if (!bSpeedUpState && GameMoney::GetInstance().countSpeedUp <= 0) {
        StartBonusAdvert(TypeOfBonus::SpeedUp);
        return;
    }
    bSpeedUpState = !bSpeedUpState;
    if (ButtonBonus* b = btnSpeedUp.get()) {
        if (bSpeedUpState)
            b->MakeButtonPressed();
        else
            b->MakeButtonUnpressed();
    }
    for (engine::GameObject* g : scene()->FindGameObjectsWithTag("Carriage")) {
        auto* loco = g->GetComponent<LocomotiveScript>();
        // Objects tagged as carriages need not be locomotives; those without the script have no
        // speed-up button to show or remove.
        if (!loco) continue;
        if (bSpeedUpState)
            loco->ShowSpeedUpButton();
        else
            loco->RemoveSpeedUpButton();
    }
}

// Spends one speed-up and ends the mode with the last one: from a count of 1 the button turns
// empty, and the mode's buttons disappear from all locomotives.
void MainCameraScript::SetSpeedUp() {
    GameMoney& g = GameMoney::GetInstance();
    g.countSpeedUp -= 1;
    SetTextSpeedUp();
    // Only a mode that is on is switched off: from off, the switch would start a refill advert.
    if (g.countSpeedUp <= 0 && bSpeedUpState) InvertSpeedUpState();
}

void MainCameraScript::StartBonusAdvert(TypeOfBonus bonus) {
    // Readiness may have gone since the last check: the buttons say so and the game goes on,
    // rather than freezing with nothing on screen.
    if (!AdManager::IsReady()) {
        RefreshBonusButtons();
        bAvertisingIsAvailable = false;
        return;
    }
    // Keeps the speed to come back to, 1 or 2, before time stops. A scale that is already 0 is not
    // stored, or the game would have no running speed to return to.
    if (engine::Time::timeScale > 0) currentTimeScale = engine::Time::timeScale;
    engine::Time::timeScale = 0;
    currentBonus = bonus;
    ShowAdsByCurrentBonus();
}

void MainCameraScript::ShowAdsByCurrentBonus() {
    if (!AdManager::IsReady()) return;
    GameMoney& g = GameMoney::GetInstance();
    g.registerPlayAd();
    engine::Time::timeScale = 0;
    switch (currentBonus) {
        case TypeOfBonus::CallTrain:
            Analytics::StoreItemClick("CallTrain", g.level);
            break;
        case TypeOfBonus::SpeedUp:
            Analytics::StoreItemClick("SpeedUp", g.level);
            break;
        case TypeOfBonus::IncreaseSpeed:
            Analytics::Custom("bns_incspd", {{"level", g.level}});
            break;
    }
    const TypeOfCalledAdv kind = KindOf(currentBonus);
    // Two sets of handlers go along: the A set acts on the controller directly, while the B set
    // only leaves a note in the mailbox for ApplyPendingAdvert.
    AdManager::Show(HandlersA(kind), HandlersB(kind));
}

// Returns to the remembered speed, so double speed survives an advert. A remembered value of 0 or
// less falls back to 1, and both values agree afterwards.
void MainCameraScript::CancelPauseAfterAdv() {
    engine::Time::timeScale = currentTimeScale > 0 ? currentTimeScale : 1;
    currentTimeScale = engine::Time::timeScale;
}

void MainCameraScript::Reward(TypeOfCalledAdv kind) {
    GameMoney& g = GameMoney::GetInstance();
    if (kind == TypeOfCalledAdv::CallTrain) g.countAdditionalTrains = kRewardTrains;
    if (kind == TypeOfCalledAdv::IncreaseSpeed) g.secondsIncreasedSpeed = kRewardSeconds;
    if (kind == TypeOfCalledAdv::SpeedUp) g.countSpeedUp = kRewardSpeedUps;
    GameMoney::SaveFile();
}

// Must follow Reward, since it redraws the button from the new count. Any kind other than the
// first two is taken for SpeedUp, so callers check IsBonus first.
void MainCameraScript::ShowReward(TypeOfCalledAdv kind) {
    ButtonBonus* b = nullptr;
    if (kind == TypeOfCalledAdv::CallTrain) {
        SetTextCallTrain();
        b = btnCallTrain.get();
    } else if (kind == TypeOfCalledAdv::IncreaseSpeed) {
        SetTextIncreaseSpeed();
        b = btnIncreaseSpeed.get();
    } else {
        SetTextSpeedUp();
        b = btnSpeedUp.get();
    }
    if (b) b->ShowSublight();
}

ShowOptions MainCameraScript::HandlersA(TypeOfCalledAdv kind) {
    // Holds a Ref rather than a bare this, because the advert can end after the controller is
    // gone; the result is then dropped.
    return {[c = engine::Ref<MainCameraScript>(this), kind](AdResult r) {
        if (MainCameraScript* m = c.get()) m->OnResultA(kind, r);
    }};
}

ShowOptions MainCameraScript::HandlersB(TypeOfCalledAdv kind) {
    // Any thread: only the mailbox is touched; the reward and its save wait for the main thread.
    return {[box = mailbox, kind](AdResult r) {
        // Finished sets only the flag and leaves currentAdv alone, so ApplyPendingAdvert does
        // nothing until a further result stores the kind. The flag then tells it whether the
        // reward was earned.
        if (r == AdResult::Finished)
            box->bAdvFinished.store(true);
        else
            box->currentAdv.store(kind);
    }};
}

void MainCameraScript::OnResultA(TypeOfCalledAdv kind, AdResult r) {
    if (IsBonus(kind)) {
        if (r == AdResult::Finished) {
            Reward(kind);
            ShowReward(kind);
            CancelPauseAfterAdv();
        } else if (r == AdResult::Skipped) {
            // The game stays frozen after a skip: the panel's own buttons decide whether an advert
            // is shown again or play goes on. Any other failure resumes at once in the branch
            // below.
            ShowPanelSkipTavroAdv();
        } else {
            CancelPauseAfterAdv();
        }
    } else if (kind == TypeOfCalledAdv::Plus7Years) {
        if (r == AdResult::Finished) {
            // The earned extension goes into the stock and is spent straight away, so an advert
            // and a stored extension share one path and the stock ends where it began.
            GameMoney::GetInstance().bonusAdditionalTime += 1;
            SpendBonusAdditionalTime();
        } else if (r == AdResult::Skipped) {
            ShowPanelSkipTavroAdv();
        }
    } else if (kind == TypeOfCalledAdv::RestartLevel) {
        if (r == AdResult::Finished) {
            CancelPauseAfterAdv();
            ProcessRestartLevel(true);
        } else {
            OnAdsRestartLevelFail();
            if (r == AdResult::Skipped) ShowPanelSkipTavroAdv();
        }
    }
}

bool MainCameraScript::ApplyPendingAdvert() {
    // The kind is read before the flag. The handler sets the flag at Finished and the kind at a
    // later result, so a kind seen here comes with its flag.
    const TypeOfCalledAdv kind = currentAdv.load();
    if (kind == TypeOfCalledAdv::Nothing) return false;
    const bool finished = bAdvFinished.load();
    // Both fields are cleared before the result is acted on, so each result is applied once and
    // the mailbox is empty for the next advert.
    currentAdv.store(TypeOfCalledAdv::Nothing);
    bAdvFinished.store(false);
    if (finished) {
        if (IsBonus(kind)) {
            Reward(kind);
            ShowReward(kind);
        } else if (kind == TypeOfCalledAdv::RestartLevel) {
            ProcessRestartLevel(true);
        } else if (kind == TypeOfCalledAdv::Plus7Years) {
            GameMoney::GetInstance().bonusAdditionalTime += 1;
            SpendBonusAdditionalTime();
        }
    } else if (kind == TypeOfCalledAdv::RestartLevel) {
        OnAdsRestartLevelFail();
    }
    // Two cases do not resume here. A finished Plus7Years has already done so in
    // SpendBonusAdditionalTime, while an unfinished one and a failed restart leave time as it
    // stands. An unfinished bonus advert, by contrast, resumes play without a reward.
    const bool resume = kind != TypeOfCalledAdv::Plus7Years &&
                        !(kind == TypeOfCalledAdv::RestartLevel && !finished);
    if (resume) CancelPauseAfterAdv();
    return true;
}

void MainCameraScript::ShowPanelSkipTavroAdv() {
    const bool ready = AdManager::IsReady();
    if (engine::ui::RectTransform* cancel = panelSkipTavroAdCancelButton.get()) {
        // With another advert ready, the cancel button moves to the right edge and the reshow
        // button appears; without one, cancel is anchored at the bottom middle as the only choice.
        const engine::Vector2 at = ready ? engine::Vector2(1, 0) : engine::Vector2(0.5f, 0);
        cancel->anchorMin = cancel->anchorMax = at;
        cancel->anchoredPosition = ready ? engine::Vector2(-40, 205) : engine::Vector2(145, 205);
    }
    SetShown(panelSkipTavroAdReshowButton, ready);
    SetShown(panelSkipTavroAd, true);
    // Over everything but the fader.
    if (panelSkipTavroAd) panelSkipTavroAd->transform()->SetAsLastSibling();
    if (ScreenFader* f = screenFader.get()) f->transform()->SetAsLastSibling();
}

void MainCameraScript::AfterSkipTavroAdReshow() {
    SetShown(panelSkipTavroAd, false);
    AdManager::ReShow();
}

void MainCameraScript::AfterSkipTavroAdCancel() {
    SetShown(panelSkipTavroAd, false);
    // The pause and game-over panels keep the game stopped themselves, so cancelling resumes play
    // only when neither is up.
    if (!Shown(pausePanel) && !Shown(gameoverPanel)) CancelPauseAfterAdv();
}

// The restart does not take place, so the advert marks are brought up to date and the fader is
// lightened to show the level again.
void MainCameraScript::OnAdsRestartLevelFail() {
    SetAdvertMarks();
    if (ScreenFader* f = screenFader.get()) f->SimplyLight();
}

void MainCameraScript::OnClickAdsBonusPlus7Years() {
    if (!AdManager::IsReady()) return;
    Analytics::StoreItemClick("Plus7Years", GameMoney::GetInstance().level);
    // Unlike StartBonusAdvert, this does not touch the time scale or currentTimeScale, so the
    // speed remembered earlier is the one SpendBonusAdditionalTime returns to.
    AdManager::Show(HandlersA(TypeOfCalledAdv::Plus7Years), HandlersB(TypeOfCalledAdv::Plus7Years));
}

void MainCameraScript::SpendBonusAdditionalTime() {
    SetShown(restartLevelPanel, false);
    SetShown(pausePanel, false);
    SetShown(gameoverPanel, false);
    GameMoney& g = GameMoney::GetInstance();
    // With no extension in stock the call turns into a restart of the level. The panels are
    // already hidden by then, so both ways start from a clear screen.
    if (g.bonusAdditionalTime <= 0) {
        ButtonRestartGameover();
        return;
    }
    g.bonusAdditionalTime -= 1;
    g.BonusIncreaseOverYear();
    // Saved once both changes are made, so the file does not hold a spent extension without its
    // added years.
    GameMoney::SaveFile();
    if (engine::GameObject* goal = scene()->Find("TextGoal")) {
        if (auto* view = goal->GetComponent<GameGoalView>()) view->UpdateGoalText();
    }
    // Back to the speed play had: double speed stays on when it was running.
    CancelPauseAfterAdv();
}

}  // namespace game
