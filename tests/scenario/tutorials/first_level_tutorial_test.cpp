// Level 1, the guided lesson, played headless through the real level scene and real pointer
// input, step by step: what each step shows (the overlay's holes over their targets, the finger,
// the text), that only the taught action works (a wrong tap or drag changes nothing, the right
// one goes on), and the end straight into level 2. Then a window resize during a step, and the
// lesson's objects gone before the steps that use them.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/app/backend.h"
#include "engine/core/application.h"
#include "engine/core/data_writer.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/main_camera_script.h"
#include "level/level_serializer.h"
#include "level/list_of_cities.h"
#include "level/repair_asker.h"
#include "level/startup.h"
#include "levels/level2.h"
#include "platform/localization/localization.h"
#include "prefabs/panel_kit.h"
#include "progress/game_money.h"
#include "progress/localized_text_quarnel.h"
#include "scenes/level_scene.h"
#include "support/level_fixture.h"
#include "support/rect_checks.h"
#include "track/button_script.h"
#include "track/drag2.h"
#include "track/list_of_rails.h"
#include "track/rail.h"
#include "track/rail_project.h"
#include "track/svetofor.h"
#include "trains/list_of_trains.h"
#include "trains/locomotive_script.h"
#include "tutorials/finger_tutorial.h"
#include "tutorials/level_tutorial_fast.h"
#include "tutorials/tutorial_overlay.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using game::ColorOfTrain;
using game::GameMoney;
using game::LevelTutorial_fast;
using game::ListOfRails;
using game::ListOfTrains;
using game::TutorialOverlay;

class FirstLevelTutorial : public ::testing::Test {
  protected:
    // The level scene loads as the game loads it, after the first (empty) frame, so that a
    // recording of the lesson (RW_TUTORIAL_RECORDING) replays in the game's own window.
    FirstLevelTutorial() : app({}, Size().first, Size().second, 5) {
        engine::ui::EventSystem::InstallInputHook();
        engine::SceneManager::Register(game::MainCameraScript::kLevelScene,
                                       [this](engine::Scene& s) {
                                           ++levelScenesLoaded;
                                           game::RegisterLevelScenePrefabs();
                                           scene = game::BuildLevelScene(s);
                                       });
        GameMoney::GetInstance().level = 1;
        // A level save left behind: the lesson starts afresh all the same.
        engine::SaveDataFile(game::LevelSerializer::destination(), "stale");
        engine::FlushDataFiles();
        if (const char* rec = std::getenv("RW_TUTORIAL_RECORDING")) {
            EXPECT_TRUE(app.app->StartRecording(rec)) << rec;
            startFrame = engine::Time::frameCount;
        }
        engine::SceneManager::LoadScene(game::MainCameraScript::kLevelScene);
        app.Frames(1);
        levelScenesLoaded = 0;
    }
    // 1280 x 720 unless RW_TUTORIAL_SIZE says WxH.
    static std::pair<int, int> Size() {
        int w = 1280, h = 720;
        if (const char* size = std::getenv("RW_TUTORIAL_SIZE")) std::sscanf(size, "%dx%d", &w, &h);
        return {w, h};
    }

    LevelTutorial_fast* tutorial() { return app.scene().FindObjectOfType<LevelTutorial_fast>(); }
    TutorialOverlay* overlay() {
        LevelTutorial_fast* t = tutorial();
        return t ? t->overlay.get() : nullptr;
    }
    game::FingerTutorial* finger() { return tutorial()->fingerImage2.get(); }
    bool StepShown(int step) {
        LevelTutorial_fast* t = tutorial();
        return t && t->step() == step && overlay() && overlay()->IsShown();
    }
    std::string Phrase() { return tutorial()->tutorialText->phraseName; }
    std::string State() {
        std::ostringstream s;
        LevelTutorial_fast* t = tutorial();
        s << "step " << (t ? t->step() : -1) << ", shown " << (overlay() && overlay()->IsShown())
          << ", time " << engine::Time::time << ", scale " << engine::Time::timeScale << ", trains "
          << ListOfTrains::GetInstance()->listOfTrains.size() << ", crashes "
          << ListOfTrains::GetInstance()->listOfCrashes.size() << ", delivered "
          << GameMoney::GetInstance().count;
        return s.str();
    }
    // Frames (real time runs even when the game is frozen) until pred, at most `seconds`.
    bool FramesUntil(const std::function<bool()>& pred, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (pred()) return true;
            app.Frames(1);
        }
        if (pred()) return true;
        ADD_FAILURE() << "gave up after " << seconds << " s: " << State();
        return false;
    }
    bool WaitStep(int step, double seconds) {
        return FramesUntil([&] { return StepShown(step); }, seconds);
    }
    static Vector2 ScreenOf(const Vector3& w) {
        const Vector3 p = engine::Camera::main()->WorldToScreenPoint(w);
        return {p.x, p.y};
    }
    static Vector2 CentreOf(const engine::Component* c) {
        return c->GetComponent<engine::ui::RectTransform>()->worldRect().center();
    }
    void Drag(Vector2 from, Vector2 to) {
        std::vector<Vector2> path;
        for (int i = 0; i <= 24; ++i)
            path.push_back(from + (to - from) * (static_cast<float>(i) / 24.0f));
        path.push_back(to);
        app.backend->Drag(path);
        app.Frames(static_cast<int>(path.size()) + 3);
    }
    void Tap(Vector2 p) {
        app.backend->Tap(p);
        app.Frames(3);
    }
    // The holes' centres lie on these screen points, in order: within a few pixels (the hole's
    // corner is a whole pixel, and a hole at the screen's edge is pushed inside it).
    void ExpectHolesAt(const std::vector<Vector2>& points) {
        std::vector<Vector2> holes = overlay()->HoleCentres();
        ASSERT_EQ(holes.size(), points.size()) << State();
        for (size_t i = 0; i < points.size(); ++i) {
            const float slack = static_cast<float>(overlay()->diameter) / 8;
            EXPECT_NEAR(holes[i].x, points[i].x, slack) << "hole " << i << " " << State();
            EXPECT_NEAR(holes[i].y, points[i].y, slack) << "hole " << i << " " << State();
        }
    }
    // Step 2's holes at the quarter button and the cell (7, 6), and the finger under way from
    // the first.
    void ExpectStep2Holes() {
        ExpectHolesAt(
            {CentreOf(QuarterButton()), ScreenOf(Vector3(game::Drag2::GetXFromCeilNum(7), 1,
                                                         game::Drag2::GetZFromCeilNum(6) - 18))});
        app.Frames(20);
        EXPECT_TRUE(finger()->IsRunning());
        EXPECT_NEAR(finger()->ScreenPoint().x, overlay()->HoleCentre(0).x, 2);
    }
    size_t Projects() { return ListOfRails::GetInstance()->railsProjectAll.size(); }
    game::Rail* RailAt(int x, int z, int rotation, bool quarter) {
        return ListOfRails::GetInstance()->GetRail(x, z, rotation, quarter);
    }
    game::ButtonScript* QuarterButton() { return scene.railButtons[3]; }
    game::ButtonScript* StraightButton() { return scene.railButtons[5]; }
    Vector3 ArrowCentre(engine::GameObject* g) {
        auto* sphere = g->GetComponent<engine::SphereCollider>();
        return g->transform()->TransformPoint(sphere->center);
    }

    // The middle of the screen, where a tap reads on.
    static Vector2 Anywhere() {
        return {static_cast<float>(Size().first) / 2, static_cast<float>(Size().second) / 2};
    }
    using AtStep = std::function<void(const std::string&)>;
    // (next step, seconds): the game runs between two steps.
    using Between = std::function<void(int, double)>;
    // Steps 1 to 4, played right: the tutorial stands at the opening of step 5. at(step), when
    // given, runs as each step shows; between(next, seconds), when given, as the game runs after
    // a step is left, before the wait of at most `seconds` for the next.
    void PlayToStep5(const AtStep& at = nullptr, const Between& between = nullptr);
    // The whole lesson played right, with at(step) called as each step shows ("1" to "9", and
    // "8-repair" once the repair panel is open); it ends with the last step's tap.
    void PlayTheLesson(const AtStep& at, const Between& between = nullptr);
    // While the game runs between steps, taps every light and arrow on the field (those of the
    // pieces the player built included) again and again until `step` shows, at most `seconds`
    // of game time: none may throw a switch or turn a light.
    void TapLightsAndArrowsUntilStep(int step, double seconds);

    level_testing::LevelStatics statics;
    game::LevelScene scene;
    int levelScenesLoaded = 0;
    int64_t startFrame = 0;
    testing_support::TestApp app;
};

void FirstLevelTutorial::PlayToStep5(const AtStep& at, const Between& between) {
    const auto shown = [&](const char* step) {
        if (at) at(step);
    };
    const auto left = [&](int next, double seconds) {
        if (between) between(next, seconds);
    };
    ASSERT_TRUE(WaitStep(1, 3));
    shown("1");
    Tap(Anywhere());
    left(2, 4);
    ASSERT_TRUE(WaitStep(2, 4));
    shown("2");
    Drag(overlay()->HoleCentre(0), overlay()->HoleCentre(1));
    left(3, 5);
    ASSERT_TRUE(WaitStep(3, 5));
    shown("3");
    Tap(Anywhere());
    left(4, 2);
    ASSERT_TRUE(WaitStep(4, 2));
    shown("4");
    Drag(overlay()->HoleCentre(0), overlay()->HoleCentre(1));
    Drag(overlay()->HoleCentre(0), overlay()->HoleCentre(2));
    left(5, 5);
    ASSERT_TRUE(WaitStep(5, 5));
    shown("5");
}

void FirstLevelTutorial::PlayTheLesson(const AtStep& at, const Between& between) {
    const auto shown = [&](const char* step) {
        if (at) at(step);
    };
    const auto left = [&](int next, double seconds) {
        if (between) between(next, seconds);
    };
    PlayToStep5(at, between);
    if (HasFatalFailure()) return;
    for (size_t i : {0u, 2u, 1u})
        Tap(overlay()->HoleCentre(i));
    left(6, 5.5);
    ASSERT_TRUE(WaitStep(6, 5.5));
    shown("6");
    Tap(overlay()->HoleCentre(0));
    left(7, 30);
    ASSERT_TRUE(app.RunUntil([&] { return StepShown(7); }, 30, [this] { return State(); }));
    shown("7");
    Tap(Anywhere());
    left(8, 30);
    ASSERT_TRUE(app.RunUntil([&] { return StepShown(8); }, 30, [this] { return State(); }));
    shown("8");
    Tap(overlay()->HoleCentre(0));
    shown("8-repair");
    Tap(overlay()->HoleCentre(1));
    left(9, 120);
    ASSERT_TRUE(app.RunUntil([&] { return StepShown(9); }, 120, [this] { return State(); }));
    shown("9");
    Tap(Anywhere());
}

void FirstLevelTutorial::TapLightsAndArrowsUntilStep(int step, double seconds) {
    // Each junction's selected branches and each light's colour, by object.
    using Way = std::map<const void*, std::pair<const void*, const void*>>;
    const auto ways = [&] {
        Way w;
        for (game::Rail* r : app.scene().FindObjectsOfType<game::Rail>())
            w[r] = {r->beg.get(), r->end.get()};
        for (game::Svetofor* l : app.scene().FindObjectsOfType<game::Svetofor>())
            w[l] = {l->isGreen ? l : nullptr, nullptr};
        return w;
    };
    const double end = engine::Time::time + seconds;
    int taps = 0;
    while (!StepShown(step)) {
        if (engine::Time::time > end) {
            ADD_FAILURE() << "step " << step << " did not open: " << State();
            return;
        }
        std::vector<std::pair<std::string, Vector2>> targets;
        for (const char* tag : {"Switch", "Svetofor"}) {
            for (engine::GameObject* g : app.scene().FindGameObjectsWithTag(tag)) {
                auto* c = g->GetComponent<engine::Collider>();
                if (!c || !g->activeInHierarchy()) continue;
                std::ostringstream name;
                name << tag << " " << g->name;
                if (auto* r = g->GetComponentInParent<game::Rail>())
                    name << " of (" << r->mceilx << ", " << r->mceilz << ") at " << r->rotateAngle
                         << (r->b_isQuarter ? " quarter" : " straight");
                targets.emplace_back(name.str(), ScreenOf(c->bounds().center));
            }
        }
        for (const auto& [name, at] : targets) {
            if (overlay()->IsShown()) break;  // a step has opened: its own taps are its own
            const Way before = ways();
            Tap(at);
            ++taps;
            const Way after = ways();
            // A piece built in between changes its neighbours' links by right, and a step that
            // opened during the tap may have taken it.
            if (before.size() != after.size() || overlay()->IsShown()) continue;
            for (const auto& [obj, way] : before) {
                auto it = after.find(obj);
                EXPECT_TRUE(it == after.end() || it->second == way)
                    << "a tap on the " << name << " before step " << step << " changed the way, "
                    << State();
            }
        }
        if (targets.empty()) app.Frames(1);
    }
    EXPECT_GT(taps, 0) << "before step " << step;
}

TEST_F(FirstLevelTutorial, TheWholeLessonByRealInputEndsInLevelTwo) {
    app.Frames(2);
    LevelTutorial_fast* t = tutorial();
    ASSERT_NE(t, nullptr) << "level 1 attaches the lesson";
    GameMoney& gm = GameMoney::GetInstance();
    // The set-up: the map, the first train, the money, the hidden features, the analytics event,
    // and the stale level save gone.
    EXPECT_EQ(game::ListOfCities::maxExistingCity, 2);
    for (auto [x, z, r, q] : {std::tuple{7, 6, 225, true},
                              {4, 7, 315, false},
                              {5, 6, 315, false},
                              {8, 5, 225, true},
                              {8, 5, 315, true}})
        EXPECT_NE(RailAt(x, z, r, q), nullptr) << x << "," << z << "@" << r;
    ASSERT_EQ(ListOfTrains::GetInstance()->listOfTrains.size(), 1u);
    game::LocomotiveScript* first = ListOfTrains::GetInstance()->listOfTrains[0].get();
    EXPECT_EQ(first->curRailColor, ColorOfTrain::Yellow);
    EXPECT_EQ(first->m_curColor, ColorOfTrain::Red);
    EXPECT_FLOAT_EQ(first->fMaxSpeed, 4);
    EXPECT_EQ(gm.money, 100);
    EXPECT_EQ(gm.year, 1800);
    for (const char* name :
         {"ButtonCallTrain", "ButtonIncreaseSpeed", "ButtonDestroyRails", "ButtonSpeedUp"})
        EXPECT_EQ(app.scene().Find(name), nullptr) << name << " is hidden";
    EXPECT_FALSE(scene.runtime->HangarButton->activeSelf());
    ASSERT_NE(scene.destroyRailsButton, nullptr);
    EXPECT_FALSE(scene.destroyRailsButton->gameObject()->activeSelf());
    for (game::ButtonScript* b : scene.railButtons)
        EXPECT_FALSE(b->enabled());
    EXPECT_FALSE(scene.repairButton->interactable);
    bool started = false;
    for (const auto& e : statics.analytics->events)
        started |= e.name == "tutorial_start" && !e.params.empty() && e.params[0].text == "main11";
    EXPECT_TRUE(started);
    engine::FlushDataFiles();
    EXPECT_FALSE(std::filesystem::exists(game::LevelSerializer::destination()));

    // Step 1, 2 s in: frozen, holes at the train and at Red's house; a drag from the quarter
    // button is taken by the overlay (no project); any tap goes on.
    EXPECT_FALSE(overlay()->IsShown());
    ASSERT_TRUE(WaitStep(1, 2.2));
    EXPECT_NEAR(engine::Time::time, 2, 0.1);
    EXPECT_EQ(engine::Time::timeScale, 0);
    EXPECT_EQ(scene.controller->currentTimeScale, 0);
    EXPECT_EQ(Phrase(), "Tutorial1");
    EXPECT_EQ(t->tutorialText->GetComponent<engine::ui::Text>()->text(),
              game::Localization::GetInstance().Get("Tutorial1"));
    EXPECT_TRUE(overlay()->TakesTaps());
    ExpectHolesAt(
        {ScreenOf(first->transform()->position()), ScreenOf(game::ListOfCities::GetInstance()
                                                                ->GetCity(ColorOfTrain::Red)
                                                                ->station->transform()
                                                                ->position())});
    const Vector3 firstAt = first->transform()->position();
    app.Frames(60);
    EXPECT_EQ(first->transform()->position(), firstAt) << "the world is frozen";
    // The overlay takes every press: one on the quarter button starts no drag but leaves the
    // step.
    Drag(CentreOf(QuarterButton()), Vector2(640, 300));
    EXPECT_EQ(Projects(), 0u);
    EXPECT_FALSE(overlay()->IsShown());
    EXPECT_EQ(engine::Time::timeScale, 1);

    // Step 2, 3 s later: holes at the quarter button and at the cell (7, 6); the finger drags
    // from one to the other; the overlay lets taps through. A straight cannot be dragged, a
    // quarter dropped elsewhere is refused; the quarter dropped into the hole is planned at
    // (7, 6) and cannot be cancelled.
    ASSERT_TRUE(WaitStep(2, 3.2));
    EXPECT_EQ(Phrase(), "Tutorial2");
    EXPECT_FALSE(overlay()->TakesTaps());
    ExpectStep2Holes();
    Drag(CentreOf(StraightButton()), overlay()->HoleCentre(1));
    EXPECT_EQ(Projects(), 0u) << "the straight button is off";
    Drag(CentreOf(QuarterButton()), ScreenOf(Vector3(game::Drag2::GetXFromCeilNum(3), 1,
                                                     game::Drag2::GetZFromCeilNum(3) - 18)));
    EXPECT_EQ(Projects(), 0u) << "a quarter elsewhere is refused";
    EXPECT_TRUE(StepShown(2));
    Drag(overlay()->HoleCentre(0), overlay()->HoleCentre(1));
    ASSERT_EQ(Projects(), 1u) << State();
    game::RailProject* project = ListOfRails::GetInstance()->GetFirstProjectRail();
    EXPECT_EQ(project->mceilx, 7);
    EXPECT_EQ(project->mceilz, 6);
    EXPECT_EQ(project->m_rotation, 315);
    EXPECT_FALSE(project->cancelButton->GetComponent<engine::Collider>()->enabled());
    EXPECT_FALSE(overlay()->IsShown());
    EXPECT_FALSE(QuarterButton()->enabled());
    EXPECT_FALSE(finger()->IsRunning());

    // Step 3 opens when the curve has been built (3 s after the drop), and sends a train from
    // Red to Yellow.
    ASSERT_TRUE(WaitStep(3, 5));
    EXPECT_NE(RailAt(7, 6, 315, true), nullptr);
    EXPECT_EQ(Phrase(), "Tutorial3");
    EXPECT_TRUE(overlay()->HoleCentres().empty());
    ASSERT_EQ(ListOfTrains::GetInstance()->listOfTrains.size(), 2u);
    EXPECT_EQ(ListOfTrains::GetInstance()->listOfTrains[1]->curRailColor, ColorOfTrain::Red);
    Tap(Vector2(640, 360));

    // Step 4, 1 s later: holes at the straight button and the two cells; the first straight
    // keeps the step open, the second closes it.
    ASSERT_TRUE(WaitStep(4, 1.2));
    EXPECT_EQ(Phrase(), "Tutorial4");
    ASSERT_EQ(overlay()->HoleCentres().size(), 3u);
    EXPECT_NEAR(overlay()->HoleCentre(0).x, CentreOf(StraightButton()).x, 6);
    Drag(CentreOf(QuarterButton()), overlay()->HoleCentre(1));
    EXPECT_EQ(Projects(), 0u) << "the quarter button is off again";
    Drag(overlay()->HoleCentre(0), overlay()->HoleCentre(2));
    ASSERT_EQ(Projects(), 1u) << State();
    EXPECT_EQ(ListOfRails::GetInstance()->GetFirstProjectRail()->mceilx, 6);
    EXPECT_TRUE(StepShown(4));
    Drag(overlay()->HoleCentre(0), overlay()->HoleCentre(1));
    ASSERT_EQ(Projects(), 2u) << State();
    EXPECT_FALSE(overlay()->IsShown());

    // Step 5 when both have been built: holes at the new light and at the junction's two arrows;
    // each tap counts once (a second tap on the light does nothing), the third goes on.
    ASSERT_TRUE(WaitStep(5, 5));
    EXPECT_NE(RailAt(8, 7, 315, false), nullptr);
    EXPECT_NE(RailAt(6, 5, 315, false), nullptr);
    EXPECT_EQ(Phrase(), "Tutorial5");
    game::Svetofor* light = RailAt(7, 6, 315, true)->begSvetofor.get();
    ASSERT_NE(light, nullptr);
    ExpectHolesAt({ScreenOf(light->transform()->Find("traffLite/green")->position()),
                   ScreenOf(ArrowCentre(t->switch_bottom.get())),
                   ScreenOf(ArrowCentre(t->switch_top.get()))});
    Tap(overlay()->HoleCentre(0));
    EXPECT_FALSE(light->isGreen) << "the tap works the light";
    EXPECT_EQ(t->cnt_rails, 1);
    Tap(overlay()->HoleCentre(0));
    EXPECT_FALSE(light->isGreen) << "its tap area is off now";
    EXPECT_EQ(t->cnt_rails, 1);
    Tap(overlay()->HoleCentre(2));
    EXPECT_EQ(t->cnt_rails, 2);
    EXPECT_TRUE(StepShown(5));
    Tap(overlay()->HoleCentre(1));
    EXPECT_FALSE(overlay()->IsShown()) << State();

    // Step 6, 5 s later: the second train has taken the bypass the switches opened, while the
    // first, slowed to 3, is shut in on the new curve between the red light and the thrown
    // lower switch. The lower arrow alone; a tap beside it does nothing, on it goes on.
    ASSERT_TRUE(WaitStep(6, 5.2));
    EXPECT_EQ(Phrase(), "Tutorial6");
    EXPECT_TRUE(ListOfTrains::GetInstance()->listOfCrashes.empty()) << State();
    ASSERT_EQ(ListOfTrains::GetInstance()->listOfTrains.size(), 2u);
    EXPECT_EQ(first->cur_rail.get(), RailAt(7, 6, 315, true));
    EXPECT_FLOAT_EQ(first->fMaxSpeed, 3);
    game::LocomotiveScript* second = ListOfTrains::GetInstance()->listOfTrains[1].get();
    EXPECT_TRUE(second->cur_rail.get() == RailAt(6, 5, 315, false) ||
                second->cur_rail.get() == RailAt(8, 5, 315, true))
        << "the second train is on the bypass";
    ExpectHolesAt({ScreenOf(ArrowCentre(t->switch_bottom.get()))});
    Tap(ScreenOf(ArrowCentre(t->switch_top.get())));
    EXPECT_TRUE(StepShown(6));
    Tap(overlay()->HoleCentre(0));
    EXPECT_FALSE(overlay()->IsShown()) << State();
    const auto moneyBeforeDelivery = gm.money;

    // Step 7 when the second train reaches Yellow: a hole at Yellow's house, and a third train
    // sent from Red to Yellow, towards the first train still on its way to Red.
    ASSERT_TRUE(app.RunUntil([&] { return StepShown(7); }, 30, [this] { return State(); }));
    EXPECT_EQ(Phrase(), "Tutorial7");
    EXPECT_EQ(gm.count, 1);
    EXPECT_EQ(gm.money, moneyBeforeDelivery + 1 + 4) << "the second train's one carriage paid";
    EXPECT_TRUE(ListOfTrains::GetInstance()->listOfCrashes.empty()) << State();
    EXPECT_TRUE(overlay()->TakesTaps());
    ExpectHolesAt({ScreenOf(game::ListOfCities::GetInstance()
                                ->GetCity(ColorOfTrain::Yellow)
                                ->station->transform()
                                ->position())});
    ASSERT_EQ(ListOfTrains::GetInstance()->listOfTrains.size(), 2u) << State();
    EXPECT_EQ(ListOfTrains::GetInstance()->listOfTrains[0].get(), first);
    game::LocomotiveScript* third = ListOfTrains::GetInstance()->listOfTrains[1].get();
    EXPECT_EQ(third->curRailColor, ColorOfTrain::Red);
    EXPECT_EQ(third->m_curColor, ColorOfTrain::Yellow);
    Tap(Vector2(640, 360));
    EXPECT_FALSE(overlay()->IsShown()) << State();

    // Step 8, 3 s after the third train meets the first: holes at the repair button and the
    // wreck; the button opens the repair panel with the wreck and Red's button in holes;
    // Yellow's button takes no tap; Red's calls the repair train.
    ASSERT_TRUE(app.RunUntil([&] { return StepShown(8); }, 30, [this] { return State(); }));
    EXPECT_EQ(Phrase(), "Tutorial8");
    EXPECT_TRUE(ListOfTrains::GetInstance()->listOfTrains.empty()) << State();
    engine::GameObject* wreck = app.scene().FindWithTag("Crash");
    ASSERT_NE(wreck, nullptr);
    ExpectHolesAt({CentreOf(scene.repairButton),
                   ScreenOf(wreck->transform()->position() + Vector3(0, 2, 0))});
    EXPECT_TRUE(scene.repairButton->interactable);
    Tap(overlay()->HoleCentre(0));
    ASSERT_TRUE(scene.repairAsker->BackgroundPanel->activeSelf());
    EXPECT_FALSE(scene.repairButton->interactable);
    game::ButtonOneCityRepair* red = scene.repairCityButtons[0];
    ExpectHolesAt({ScreenOf(wreck->transform()->position() + Vector3(0, 2, 0)), CentreOf(red)});
    Tap(CentreOf(scene.repairCityButtons[1]));
    EXPECT_TRUE(StepShown(8)) << "Yellow's button is off";
    Tap(overlay()->HoleCentre(1));
    EXPECT_FALSE(overlay()->IsShown()) << State();
    bool repairing = false;
    for (const auto& tr : ListOfTrains::GetInstance()->listOfTrains)
        repairing |= tr && tr->m_curColor == ColorOfTrain::repair;
    EXPECT_TRUE(repairing);
    // The arrows and lights take no taps now, so the repair train cannot be sent past the wreck.
    for (const char* tag : {"Switch", "Svetofor"}) {
        for (engine::GameObject* g : app.scene().FindGameObjectsWithTag(tag)) {
            if (auto* c = g->GetComponent<engine::Collider>()) {
                EXPECT_FALSE(c->enabled()) << tag << " " << g->name;
            }
        }
    }

    // Step 9, 2 s after the wreck is cleared; its tap wins, and the next level is level 2,
    // without the hangar.
    ASSERT_TRUE(app.RunUntil([&] { return StepShown(9); }, 120, [this] { return State(); }));
    EXPECT_EQ(Phrase(), "Tutorial9");
    EXPECT_TRUE(overlay()->HoleCentres().empty());
    Tap(Vector2(640, 360));
    ASSERT_TRUE(scene.controller->nextLevelPanel->activeSelf());
    EXPECT_EQ(gm.level, 2);
    app.Press("ButtonNextLevel");
    app.Seconds(1.5);
    ASSERT_EQ(levelScenesLoaded, 1);
    app.Frames(3);
    EXPECT_NE(app.scene().FindObjectOfType<game::Level2>(), nullptr);
    EXPECT_EQ(tutorial(), nullptr);
}

// The window changes shape while step 2 is open: the overlay follows the new screen, its holes
// stay on the button and the cell, the finger points at them again, and the drag into the
// holes still plants the curve at (7, 6). Then 4:3 and 21:9 in step 4.
TEST_F(FirstLevelTutorial, AResizeDuringAStepKeepsTheHolesOnTheirTargets) {
    ASSERT_TRUE(WaitStep(1, 3));
    Tap(Vector2(640, 360));
    ASSERT_TRUE(WaitStep(2, 4));
    app.backend->SendApp({engine::AppEvent::Type::Resize, 2400, 1080});
    app.Frames(3);
    // The mask spans the new screen at one texel a pixel.
    ASSERT_TRUE(overlay()->tutorialMask);
    EXPECT_FLOAT_EQ(
        overlay()->tutorialMask->uvRect.width * static_cast<float>(overlay()->texture->width()),
        2400);
    EXPECT_EQ(overlay()->diameter, 240);
    ExpectStep2Holes();
    Drag(overlay()->HoleCentre(0), overlay()->HoleCentre(1));
    ASSERT_EQ(Projects(), 1u) << State();
    EXPECT_EQ(ListOfRails::GetInstance()->GetFirstProjectRail()->mceilx, 7);
    EXPECT_EQ(ListOfRails::GetInstance()->GetFirstProjectRail()->mceilz, 6);

    ASSERT_TRUE(WaitStep(3, 5));
    Tap(Vector2(640, 360));
    ASSERT_TRUE(WaitStep(4, 2));
    app.backend->SendApp({engine::AppEvent::Type::Resize, 960, 720});
    app.Frames(3);
    const auto at = [](int x, int z) {
        return ScreenOf(Vector3(game::Drag2::GetXFromCeilNum(x) + 7.07f, 1,
                                game::Drag2::GetZFromCeilNum(z) - 7.07f));
    };
    ExpectHolesAt({CentreOf(StraightButton()), at(8, 7), at(6, 5)});
    // At 4:3 and at 21:9 the guide stands clear of the speech box and of the rail strip.
    for (auto [w, h] : {std::pair{960, 720}, std::pair{2520, 1080}}) {
        app.backend->SendApp({engine::AppEvent::Type::Resize, w, h});
        app.Frames(70);  // the guide's slide is long over
        ExpectHolesAt({CentreOf(StraightButton()), at(8, 7), at(6, 5)});
        const engine::ui::Rect guide =
            tutorial()->imgHenry->GetComponent<engine::ui::RectTransform>()->worldRect();
        const engine::ui::Rect box = tutorial()
                                         ->tutorialText->transform()
                                         ->parent()
                                         ->gameObject()
                                         ->GetComponent<engine::ui::RectTransform>()
                                         ->worldRect();
        EXPECT_GT(guide.xMin(), box.xMax()) << w << "x" << h;
        EXPECT_LT(guide.xMax(), scene.panelRight->worldRect().xMin()) << w << "x" << h;
        EXPECT_GE(guide.xMin(), 0) << w << "x" << h;
    }
    Drag(overlay()->HoleCentre(0), overlay()->HoleCentre(1));
    Drag(overlay()->HoleCentre(0), overlay()->HoleCentre(2));
    EXPECT_EQ(Projects(), 2u) << State();
    EXPECT_FALSE(overlay()->IsShown());
}

// The first train and the lower arrow are gone before step 6 (the player could never bring
// that about through the frozen steps, but a step must not rely on it): step 6 opens without
// them, with no hole and no finger. The player stuck there still has the pause menu: resuming
// keeps the lesson frozen, and a restart begins the lesson again.
TEST_F(FirstLevelTutorial, AStepWhoseObjectsAreGoneSkipsThemAndThePauseMenuStillRestarts) {
    PlayToStep5();
    if (HasFatalFailure()) return;
    LevelTutorial_fast* t = tutorial();
    for (int i : {0, 2, 1})
        Tap(overlay()->HoleCentre(static_cast<size_t>(i)));
    ASSERT_FALSE(overlay()->IsShown()) << State();
    game::LocomotiveScript* first = ListOfTrains::GetInstance()->listOfTrains[0].get();
    app.scene().Destroy(first->gameObject());
    app.scene().Destroy(t->switch_bottom.get());
    app.Frames(2);
    ASSERT_TRUE(WaitStep(6, 5.5));
    EXPECT_TRUE(overlay()->HoleCentres().empty());
    app.Frames(30);
    EXPECT_FALSE(finger()->IsRunning());
    EXPECT_EQ(engine::Time::timeScale, 0);

    app.backend->Key(engine::KeyCode::Escape);
    app.Frames(3);
    ASSERT_TRUE(scene.controller->pausePanel->activeSelf()) << "the pause menu is over the overlay";
    app.Press("ButtonResume");
    EXPECT_FALSE(scene.controller->pausePanel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale, 0) << "the lesson stays frozen";
    app.Press("ButtonPause");
    app.Press("ButtonRestart");
    app.Press("ButtonRestartYes");
    app.Seconds(1.5);
    ASSERT_EQ(levelScenesLoaded, 1);
    app.Frames(2);
    ASSERT_NE(tutorial(), nullptr);
    EXPECT_EQ(tutorial()->step(), 1);
    EXPECT_TRUE(WaitStep(1, 3));
}

// The speech box at each step of the lesson, with the window resized to each size while the
// step is open: it covers none of the step's holes, nor the repair panel's city buttons that
// step 8 asks the player to choose from, and it stands clear of the guide.
TEST_F(FirstLevelTutorial, TheSpeechBoxLeavesTheHolesAndTheButtonsToPressInSightAtEverySize) {
    const std::pair<int, int> sizes[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {960, 720}};
    int checked = 0;
    PlayTheLesson([&](const std::string& step) {
        if (step == "1") app.Frames(70);  // the guide has slid in
        for (auto [w, h] : sizes) {
            app.backend->SendApp({engine::AppEvent::Type::Resize, w, h});
            app.Frames(3);
            const engine::ui::RectTransform* boxRt =
                tutorial()
                    ->tutorialText->transform()
                    ->parent()
                    ->gameObject()
                    ->GetComponent<engine::ui::RectTransform>();
            const engine::ui::Rect box = boxRt->worldRect();
            // Its rounded corners, on the screen.
            const float corner = game::panel_kit::kCornerRadius * box.width / boxRt->sizeDelta.x;
            const float r = static_cast<float>(overlay()->diameter / 2);
            for (Vector2 c : overlay()->HoleCentres())
                EXPECT_FALSE(testing_support::CircleMeets(box, c, r, corner))
                    << "step " << step << " at " << w << "x" << h << ": the hole at " << c.x << ","
                    << c.y << ", the box at " << box.x << "," << box.y;
            EXPECT_FALSE(testing_support::Overlap(
                box, tutorial()->imgHenry->GetComponent<engine::ui::RectTransform>()->worldRect()))
                << "step " << step << " at " << w << "x" << h << ": the guide";
            if (step == "8-repair") {
                for (const auto& b : scene.repairAsker->Buttons) {
                    if (!b || !b->gameObject()->activeInHierarchy()) continue;
                    EXPECT_FALSE(testing_support::Overlap(box, b->worldRect()))
                        << "step 8 at " << w << "x" << h << ": " << b->gameObject()->name;
                }
            }
            ++checked;
        }
        app.backend->SendApp({engine::AppEvent::Type::Resize, 1280, 720});
        app.Frames(3);
    });
    EXPECT_EQ(checked, 10 * 4) << "every step at every size";
}

// While the game runs between steps nothing but the lesson steers the trains: no light or arrow
// takes a tap, those of the pieces built during the lesson included. Above all while the repair
// train runs to the wreck: a thrown arrow would send it past, a red light turn it back, and the
// last step, which waits for the wreck to be cleared, would never open.
TEST_F(FirstLevelTutorial, NoLightOrArrowTakesATapWhileTheGameRunsBetweenSteps) {
    PlayTheLesson(nullptr,
                  [this](int next, double seconds) { TapLightsAndArrowsUntilStep(next, seconds); });
    EXPECT_TRUE(ListOfTrains::GetInstance()->listOfCrashes.empty()) << State();
    EXPECT_TRUE(scene.controller->nextLevelPanel->activeSelf()) << State();
}

// Not a check of its own: with RW_TUTORIAL_RECORDING set, plays the lesson at RW_TUTORIAL_SIZE
// and writes its input as a recording, and beside it (".frames") a line for each step: its
// name, the frame at which it shows with its finger under way, the holes' diameter, the speech
// box (left, top, width, height) and the holes' centres (screen pixels, origin top left), for
// the window's screenshots (tests/visual/first_level_tutorial.sh).
TEST_F(FirstLevelTutorial, RecordsTheLessonForTheWindowsScreenshots) {
    const char* rec = std::getenv("RW_TUTORIAL_RECORDING");
    if (!rec) GTEST_SKIP() << "RW_TUTORIAL_RECORDING not set";
    std::ofstream frames(std::string(rec) + ".frames");
    // Frames of 0.05 s: the window replays the lesson three times as fast as at 60 Hz.
    app.backend->SetStep(0.05f);
    PlayTheLesson([&](const std::string& name) {
        app.Frames(16);
        frames << name << " " << engine::Time::frameCount - startFrame << " "
               << overlay()->diameter;
        const engine::ui::Rect box =
            overlay()->dialogBox->GetComponent<engine::ui::RectTransform>()->worldRect();
        frames << " " << static_cast<int>(box.x) << " "
               << Size().second - static_cast<int>(box.yMax()) << " " << static_cast<int>(box.width)
               << " " << static_cast<int>(box.height);
        for (Vector2 c : overlay()->HoleCentres())
            frames << " " << static_cast<int>(c.x) << " " << Size().second - static_cast<int>(c.y);
        frames << "\n";
    });
    app.Frames(5);
    ASSERT_TRUE(scene.controller->nextLevelPanel->activeSelf());
}

}  // namespace
