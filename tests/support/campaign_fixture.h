#pragma once
// The level fixture with what the campaign's scripts reach in the level scene: the six rail
// buttons (tag "RailButton", each with its "not available" cover), the tool buttons a level
// may hide, the goal text "TextGoal", the level templates (tunnels, the old bridge) and, on
// "Main Camera", a recorder of the level's outcome in place of the level scene controller.
// Select attaches the level's script through the selector, fresh or restored, and starts it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/text.h"
#include "level/list_of_cities.h"
#include "levels/level_dialog_request.h"
#include "levels/level_manager_version0.h"
#include "prefabs/level_feature_prefabs.h"
#include "progress/game_goal_view.h"
#include "progress/game_money.h"
#include "support/level_fixture.h"
#include "track/button_script.h"
#include "trains/list_of_trains.h"

namespace level_testing {

// What the level asked of the level scene controller.
class OutcomeRecorder : public engine::Component, public game::ILevelOutcome {
  public:
    void ToNextLevel(bool) override { ++wins; }
    void ToGameOver(const std::string& phrase, bool byTime) override {
        losses.push_back(phrase);
        lostByTime = byTime;
    }
    int wins = 0;
    std::vector<std::string> losses;
    bool lostByTime = false;
};

class CampaignTest : public LevelTest {
  protected:
    CampaignTest() {
        game::RegisterLevelFeaturePrefabs();
        game::LevelDialogs::ClearLog();
        engine::Scene& s = app.scene();
        hangar = s.CreateObject("ButtonHangar");
        for (const char* name : {"ButtonDestroyRails", "ButtonSpeedUp", "ButtonCallTrain"})
            tools.push_back(s.CreateObject(name));
        struct Kind {
            bool quarter;
            int rotation;
        };
        for (Kind k : {Kind{true, 45}, Kind{true, 135}, Kind{true, 225}, Kind{true, 315},
                       Kind{false, 45}, Kind{false, 315}}) {
            engine::GameObject* g = s.CreateObject("RailButton");
            g->tag = "RailButton";
            auto* b = g->AddComponent<game::ButtonScript>();
            b->isQuarter = k.quarter;
            b->rotation = k.rotation;
            engine::GameObject* cover = s.CreateObject("notAvailable", g->transform());
            cover->SetActive(false);
            b->panelNotAvailable = cover;
            buttons.push_back(b);
        }
        engine::GameObject* goal = s.CreateObject("TextGoal");
        goalView = goal->AddComponent<game::GameGoalView>();
        goalView->thisText = goal->AddComponent<engine::ui::Text>();
        outcome = s.Find("Main Camera")->AddComponent<OutcomeRecorder>();
        app.Frames(1);
    }

    // The level's script, attached by the selector as the level scene does it, and started.
    game::ILevel* Select(int level, bool bHasSave) {
        money().level = level;
        st->bHasSave = bHasSave;
        auto* selector = st->gameObject()->AddComponent<game::LevelManagerVersion0>();
        game::ILevel* l = selector->Init(hangar, nullptr, bHasSave);
        st->level = l;
        app.Frames(2);
        return l;
    }
    // Tears the level down (script, registries) so that the next Select starts afresh.
    void DropLevel() {
        st->level->DisableLevel();
        app.scene().Destroy(dynamic_cast<engine::Component*>(st->level.get()));
        ListOfCities::Clear();
        ListOfRails::Clear();
        game::ListOfTrains::Clear();
        app.Frames(1);
    }
    template <class T>
    T* Script() {
        return dynamic_cast<T*>(st->level.get());
    }

    game::ButtonScript* Button(bool quarter, int rotation) {
        for (game::ButtonScript* b : buttons)
            if (b->isQuarter == quarter && b->rotation == rotation) return b;
        return nullptr;
    }
    bool Shown(const char* name) {
        for (engine::GameObject* g : tools)
            if (g->name == name) return g->activeSelf();
        return true;
    }
    static const std::deque<game::LevelDialogRequest>& Dialogs() {
        return game::LevelDialogs::Log();
    }
    // Rails of the registry that are not a city's own pieces.
    static std::vector<Rail*> FixedRails() {
        std::vector<Rail*> out;
        ListOfRails* r = ListOfRails::GetInstance();
        for (const auto* map : {&r->railsQuarter, &r->railsStraight}) {
            for (const auto& [key, ref] : *map) {
                Rail* rail = dynamic_cast<Rail*>(ref.get());
                if (!rail || IsCityPiece(rail)) continue;
                out.push_back(rail);
            }
        }
        return out;
    }
    static bool IsCityPiece(const Rail* rail) {
        for (int c = 1; c <= ListOfCities::maxExistingCity; ++c) {
            auto* ci = ListOfCities::GetInstance()->GetCity(static_cast<ColorOfTrain>(c));
            if (ci && (ci->outputRail.get() == rail || ci->cityRail.get() == rail)) return true;
        }
        return false;
    }

    engine::GameObject* hangar = nullptr;
    std::vector<engine::GameObject*> tools;
    std::vector<game::ButtonScript*> buttons;
    game::GameGoalView* goalView = nullptr;
    OutcomeRecorder* outcome = nullptr;
};

}  // namespace level_testing
