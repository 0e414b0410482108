/*
 * Arranges the buttons of the level scene's panels and carries out the answers to the rate prompt.
 * The layouts follow GameMoney's stock and the advert readiness at the moment of the call, so
 * ShowPanel has to be called again to reflect a change. RatePanel also hands the stopped game back
 * to the scene controller when it closes.
 */
#include "flow/level_panels.h"

#include <string>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/main_camera_script.h"
#include "platform/adverts/ad_manager.h"
#include "platform/settings/game_settings.h"
#include "progress/game_money.h"

namespace game {

namespace {

void SetActive(const engine::Ref<engine::GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}

void Layout(const engine::Ref<engine::ui::RectTransform>& rt, engine::Vector2 pos,
            engine::Vector2 size) {
    if (!rt) return;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
}

// Shows the stock of 7-year extensions on a spend button, or hides the button when there is none.
void ShowExtensionStock(const engine::Ref<engine::GameObject>& button,
                        const engine::Ref<engine::ui::Text>& count) {
    const int32_t stock = GameMoney::GetInstance().bonusAdditionalTime;
    if (stock >= 1) {
        if (count) count->SetText("x" + std::to_string(stock));
        SetActive(button, true);
    } else {
        SetActive(button, false);
    }
}

}  // namespace

void GameOverPanel::Start() {
    SetEnabled(false);
}

void GameOverPanel::ShowPanel(bool byTime) {
    const GameMoney& g = GameMoney::GetInstance();
    const bool advert = AdManager::IsReady();
    engine::GameObject* seeAds = buttonSeeAds ? buttonSeeAds->gameObject() : nullptr;
    // All three conditions gate the extension layout: a loss by money, no ready advert or a
    // levelRepeatStatus of 0 each lead to the plain restart below.
    if (byTime && advert && g.levelRepeatStatus > 0) {
        // The extension layout: a smaller restart on the left, the offer of 7 more years beside.
        Layout(buttonRestart, engine::Vector2(-450, 55), engine::Vector2(320, 297));
        // A stored extension takes the place of the advert offer, so the two do not show together:
        // with a stock of 2 the spend button reads x2 and the advert button is hidden.
        if (g.bonusAdditionalTime >= 1) {
            ShowExtensionStock(buttonSpendBonus, textCountBonus);
            if (seeAds) seeAds->SetActive(false);
        } else {
            SetActive(buttonSpendBonus, false);
            if (buttonSeeAds) buttonSeeAds->anchoredPosition = engine::Vector2(380, 55);
            if (seeAds) seeAds->SetActive(advert && g.count_restart_level > 0);
        }
        return;
    }
    // Sets position and size again because an earlier extension layout may have moved and shrunk
    // the restart button.
    Layout(buttonRestart, engine::Vector2(0, 55), engine::Vector2(403, 195));
    if (seeAds) seeAds->SetActive(false);
    // The spend button belongs to the extension layout only.
    SetActive(buttonSpendBonus, false);
}

void RestartLevelConfirmPanel::Start() {
    SetEnabled(false);
}

void RestartLevelConfirmPanel::ShowPanel() {
    gameObject()->SetActive(true);
    ShowExtensionStock(buttonSpendBonus, textCountBonus);
}

void RatePanel::Start() {
    SetEnabled(false);
}

void RatePanel::Close() {
    gameObject()->SetActive(false);
    engine::Destroy(gameObject());
    MainCameraScript* main = m_mainScript.get();
    if (!main) {
        engine::Time::timeScale = 1;
        return;
    }
    // With the next-level panel up, closing goes on through ButtonNextLevel and leaves the time
    // scale to it. Otherwise play resumes at currentTimeScale, which is 2 while double speed runs,
    // unless the pause menu still has to hold the game.
    if (main->nextLevelPanel && main->nextLevelPanel->activeSelf())
        main->ButtonNextLevel(true);
    else if (!main->PausingPanelShown())  // Escape may have opened the pause menu under it
        engine::Time::timeScale = main->currentTimeScale;
}

void RatePanel::OnResume() {
    engine::PlayerPrefs::SetInt("Rate2Time", 1800);
    Close();
}

void RatePanel::OnRate() {
    // Stored before the store page opens, because GamePause reads this flag when the application
    // goes to the background and stops writing Rate2Time once it is not 0.
    engine::PlayerPrefs::SetInt("Rate2", 1);
    Close();
    engine::Application::OpenURL(GameSettings::Get().storePageUri);
}

}  // namespace game
