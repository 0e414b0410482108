/*
 * Fills and manages the leaderboard and achievement screens of the local game service. Open closes
 * the current screen, instantiates the wanted prefab under the canvas, fills its rows through
 * Refresh and records it in current_. Current reads that shared reference, and the Escape hook
 * uses it to find the screen to close. The rows are filled once on opening, so a later change in
 * the service shows only after another Refresh.
 */
#include "progress/game_services_screen.h"

#include <memory>

#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/resources/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "platform/localization/localized_text.h"
#include "prefabs/game_services_prefabs.h"
#include "prefabs/panel_kit.h"

namespace game {

namespace {

using State = LocalGameServices::AchievementState;

// Achievements not yet earned show their medal faded; an earned one says so in green.
constexpr engine::Color kFaded(1, 1, 1, 0.35f);

}  // namespace

void GameServicesScreen::Start() {
    // The component has no work per frame. Current tests the game object and not this flag, so a
    // disabled component still counts as open.
    SetEnabled(false);
}

void GameServicesScreen::Refresh(const LocalGameServices& service) {
    const Localization& loc = Localization::GetInstance();
    for (LeaderboardRow& r : leaderboards) {
        if (!r.value) continue;
        std::optional<int64_t> best = service.BestScore(r.id);
        // A missing score shows a phrase, while a stored score of 0 shows "0".
        r.value->SetText(best ? std::to_string(*best) : loc.Get("GameServicesNoScore"));
    }
    for (AchievementRow& r : achievements) {
        const State s = service.StateOf(r.id);
        // Hidden replaces the title, the description and the medal, but the row still reads as
        // locked and keeps its lock mark.
        const bool hidden = s == State::Hidden;
        if (r.title) r.title->SetPhrase(hidden ? "AchievementHidden" : r.phrase);
        if (r.text) r.text->SetPhrase(hidden ? "AchievementHiddenText" : r.phrase + "Text");
        if (LocalizedText* st = r.state.get()) {
            st->SetPhrase(s == State::Unlocked ? "AchievementUnlocked" : "AchievementLocked");
            if (auto* t = st->GetComponent<engine::ui::Text>())
                t->color = s == State::Unlocked ? panel_kit::kPrimary : panel_kit::kInk;
        }
        if (engine::ui::Image* m = r.medal.get()) {
            m->sprite = hidden ? HiddenMedalSprite() : MedalSprite(r.group);
            m->color = s == State::Unlocked ? engine::Color::White() : kFaded;
        }
        if (r.lockMark) r.lockMark->gameObject()->SetActive(s != State::Unlocked);
    }
}

void GameServicesScreen::Close() {
    // Deactivating first makes Current return null at once, whenever the destruction takes effect.
    gameObject()->SetActive(false);
    engine::Destroy(gameObject());
    // Cleared only by the registered screen, so closing another instance does not forget the open
    // one.
    if (current_.get() == this) current_ = {};
}

GameServicesScreen* GameServicesScreen::Open(const LocalGameServices& service, Screen which) {
    engine::Scene* scene = engine::Scene::Active();
    engine::GameObject* canvas = scene ? scene->Find("Canvas") : nullptr;
    // Checked before anything is closed: without a canvas, a screen that is already open stays.
    if (!canvas) return nullptr;
    if (GameServicesScreen* open = Current()) open->Close();
    const char* prefab = which == Screen::Leaderboards ? kLeaderboardsPrefab : kAchievementsPrefab;
    engine::GameObject* g =
        scene->Instantiate(engine::Resources::LoadPrefab(prefab), canvas->transform());
    auto* screen = g ? g->GetComponent<GameServicesScreen>() : nullptr;
    if (!screen) return nullptr;
    screen->Refresh(service);
    current_ = screen;
    return screen;
}

GameServicesScreen* GameServicesScreen::Current() {
    GameServicesScreen* s = current_.get();
    return s && s->gameObject()->activeInHierarchy() ? s : nullptr;
}

void GameServicesScreen::InstallEscapeHook() {
    // Static, so that repeated installs hand over the same token.
    static std::weak_ptr<int> installed;
    // In the input phase, before any Update reads the key.
    engine::App::AddInputHookOnce(installed, [](engine::Scene&) {
        GameServicesScreen* s = Current();
        // With no screen open the key is left unconsumed for the scene.
        if (!s || !engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
        engine::Input::ConsumeKey(engine::KeyCode::Escape);
        s->Close();
    });
}

}  // namespace game
