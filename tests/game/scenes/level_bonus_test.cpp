// The bonus buttons and the rewarded adverts on the real level scene, pressed through the event
// system, with scripted advert providers (and the desktop one where the break itself matters).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/button_bonus.h"
#include "flow/level_panels.h"
#include "flow/main_camera_script.h"
#include "flow/screen_fader.h"
#include "platform/adverts/desktop_providers.h"
#include "platform/adverts/rewarded_break.h"
#include "progress/game_goal_view.h"
#include "progress/game_money.h"
#include "scenes/level_scene.h"
#include "support/level_fixture.h"
#include "support/scripted_adverts.h"
#include "track/rail_destroyer.h"
#include "trains/list_of_trains.h"
#include "trains/locomotive_script.h"
#include "trains/speed_up_button.h"

namespace {

using engine::GameObject;
using engine::Time;
using game::AdResult;
using game::GameMoney;

GameMoney& money() {
    return GameMoney::GetInstance();
}

// The record as the file on disk has it.
GameMoney OnDisk() {
    // Writes the record as it stands, drops the one in memory so that the next access reads the
    // file, and then puts the kept copy back. The result is the current record after a round trip
    // through the file, and the running game carries on with its own values.
    GameMoney::SaveFile();
    GameMoney kept = money();
    GameMoney::Clear();
    GameMoney disk = money();
    money() = kept;
    return disk;
}

// Builds the chosen level with scripted advert providers in place. Level 3, the default, starts
// with all three bonuses empty, so tests set the counters they need. The level number is stored in
// the record before the scene is built from it.
class LevelBonus : public ::testing::Test {
  protected:
    explicit LevelBonus(int level = 3)
        : app(
              [this, level](engine::Scene& s) {
                  game::RegisterLevelScenePrefabs();
                  money().level = level;
                  scene = game::BuildLevelScene(s, {.terrain = false});
              },
              1280, 720) {
        engine::ui::EventSystem::InstallInputHook();
        app.Frames(80);  // past the fade-in, which takes taps
    }

    game::MainCameraScript& main() { return *scene.controller; }
    GameObject* Find(const char* name) { return app.scene().Find(name); }
    // Through the controller: a level may hide a button (level 2 hides the speed-up one).
    game::ButtonBonus& Bonus(const std::string& name) {
        game::MainCameraScript& c = main();
        if (name == "ButtonCallTrain") return *c.btnCallTrain;
        if (name == "ButtonIncreaseSpeed") return *c.btnIncreaseSpeed;
        // Any name other than the two above ends here, a misspelled one included.
        return *c.btnSpeedUp;
    }
    std::string Count(const char* name) { return Bonus(name).text->text(); }
    bool Covered(const char* name) { return Bonus(name).topPanel->activeSelf(); }
    bool Hinted(const char* name) { return Bonus(name).textForAddBonus->activeSelf(); }
    // A null reference counts as not shown, so a panel that does not exist passes the same check
    // as a hidden one.
    bool Shown(const engine::Ref<GameObject>& g) { return g && g->activeSelf(); }
    // The buttons look at readiness again, as the 30-second check does.
    void Ready(bool a, bool b = false) {
        adverts.a->ready = a;
        // Provider B can only be made ready here: passing false for b leaves it in whatever state
        // it has, while a is set both ways.
        if (b) adverts.b->FinishLoading();
        main().PeriodicCheckAdvertisingAvailable();
        main().PeriodicCheckAdvertisingAvailable();
    }
    // Gives 0 while no train list exists yet, so a test may take its starting count before the
    // first train.
    int Trains() {
        auto* list = game::ListOfTrains::GetInstance();
        return list ? static_cast<int>(list->listOfTrains.size()) : 0;
    }

    level_testing::LevelStatics statics;
    // Like scene, this must be declared before app, whose constructor builds the level: the
    // buttons look for a ready advert from the start.
    testing_support::ScriptedAdverts adverts;
    game::LevelScene scene;
    testing_support::TestApp app;
};

class LevelTwoFresh : public LevelBonus {
  protected:
    LevelTwoFresh() : LevelBonus(2) {}
};

TEST_F(LevelTwoFresh, StartsWithTheGiftOnTheButtonsAndOnDisk) {
    EXPECT_EQ(Count("ButtonCallTrain"), "x5");
    EXPECT_EQ(Count("ButtonIncreaseSpeed"), ":60");
    // The gift holds six speed-ups, one more than the five an advert pays for the same button.
    EXPECT_EQ(Count("ButtonSpeedUp"), "x6");
    // Refreshed while empty and no advert was ready, before the gift came: usable all the same.
    for (const char* b : {"ButtonCallTrain", "ButtonIncreaseSpeed", "ButtonSpeedUp"}) {
        EXPECT_FALSE(Covered(b)) << b;
        EXPECT_TRUE(Bonus(b).thisAsButton->interactable) << b;
    }
    const GameMoney disk = OnDisk();
    EXPECT_EQ(disk.countAdditionalTrains, 5);
    EXPECT_EQ(disk.countSpeedUp, 6);
    EXPECT_EQ(disk.secondsIncreasedSpeed, 60);
}

class LevelOne : public LevelBonus {
  protected:
    LevelOne() : LevelBonus(1) {}
};

TEST_F(LevelOne, HasNoBonusButtons) {
    // Bonus goes through the controller's references, so the buttons are expected to exist and be
    // inactive, not to be missing.
    for (const char* b : {"ButtonCallTrain", "ButtonIncreaseSpeed", "ButtonSpeedUp"})
        EXPECT_FALSE(Bonus(b).gameObject()->activeSelf()) << b;
}

TEST_F(LevelBonus, EmptyButtonsAreCoveredWithoutAdvertsAndHintedWithOne) {
    for (const char* b : {"ButtonCallTrain", "ButtonIncreaseSpeed", "ButtonSpeedUp"}) {
        EXPECT_EQ(Count(b), "") << b;
        EXPECT_TRUE(Covered(b)) << b;
        EXPECT_FALSE(Bonus(b).thisAsButton->interactable) << b;
    }
    // The check every 30 s of game time notices an advert.
    adverts.a->ready = true;
    // One second past the 30-second check. The game runs at normal speed here, so game time and
    // real time agree.
    app.Seconds(31);
    for (const char* b : {"ButtonCallTrain", "ButtonIncreaseSpeed", "ButtonSpeedUp"}) {
        EXPECT_FALSE(Covered(b)) << b;
        EXPECT_TRUE(Hinted(b)) << b;
    }
}

TEST_F(LevelBonus, CallTrainSendsOneMoreTrainFromACity) {
    money().countAdditionalTrains = 2;
    // Writing the counter does not touch the button, so the refresh is called by hand to bring the
    // button in line with the record before it is pressed.
    main().SetTextCallTrain();
    const int before = Trains();
    app.Press("ButtonCallTrain");
    EXPECT_EQ(money().countAdditionalTrains, 1);
    EXPECT_EQ(Count("ButtonCallTrain"), "x1");
    // Through the city's departure countdown.
    EXPECT_TRUE(app.RunUntil([&] { return Trains() > before; }, 10));
}

TEST_F(LevelBonus, DoubleSpeedCountsRealSecondsAndEndsByItself) {
    money().secondsIncreasedSpeed = 3;
    main().SetTextIncreaseSpeed();
    app.Press("ButtonIncreaseSpeed");
    EXPECT_EQ(Time::timeScale, 2);
    EXPECT_TRUE(Bonus("ButtonIncreaseSpeed").Pressed());
    const double start = Time::unscaledTime;
    ASSERT_TRUE(app.RunUntil([] { return money().secondsIncreasedSpeed == 0; }, 20));
    // Three counted seconds are three real ones (at double speed).
    EXPECT_NEAR(Time::unscaledTime - start, 3, 0.1);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(Bonus("ButtonIncreaseSpeed").Pressed());
    EXPECT_EQ(OnDisk().secondsIncreasedSpeed, 0);
    // Spent down, so the next press asks for an advert (none is ready: nothing happens).
    EXPECT_TRUE(Covered("ButtonIncreaseSpeed"));
}

TEST_F(LevelBonus, DoubleSpeedSwitchedOffKeepsTheRestAndStopsCounting) {
    money().secondsIncreasedSpeed = 10;
    main().SetTextIncreaseSpeed();
    app.Press("ButtonIncreaseSpeed");
    app.Seconds(1.5);  // real seconds: one tick, after the first real second
    app.Press("ButtonIncreaseSpeed");
    EXPECT_EQ(Time::timeScale, 1);
    // One tick has taken 10 down to 9. The ten further seconds below would use up all the rest if
    // the second press had not stopped the tick.
    EXPECT_EQ(money().secondsIncreasedSpeed, 9);
    app.Seconds(10);
    EXPECT_EQ(money().secondsIncreasedSpeed, 9);
    EXPECT_EQ(Count("ButtonIncreaseSpeed"), ":9");
}

TEST_F(LevelBonus, GameOverEndsDoubleSpeed) {
    money().secondsIncreasedSpeed = 10;
    app.Press("ButtonIncreaseSpeed");
    main().ToGameOver("GameOverMoney", false);
    EXPECT_EQ(main().currentTimeScale, 1);
    EXPECT_FALSE(Bonus("ButtonIncreaseSpeed").Pressed());
    EXPECT_FALSE(main().IsInvoking("TickIncreaseSpeed"));
}

TEST_F(LevelBonus, SpeedUpSignsOnEveryTrainAndTheLastTapEndsTheMode) {
    // Two calls are needed: one for a train that is there before the mode starts and one for a
    // train that arrives during it. The single speed-up makes the tap on the sign the last one.
    money().countAdditionalTrains = 2;
    money().countSpeedUp = 1;
    main().SetTextCallTrain();
    main().SetTextSpeedUp();
    app.Press("ButtonCallTrain");
    ASSERT_TRUE(app.RunUntil([&] { return Trains() >= 1; }, 10));
    app.Press("ButtonSpeedUp");
    EXPECT_TRUE(main().bSpeedUpState);
    EXPECT_TRUE(Bonus("ButtonSpeedUp").Pressed());
    // A reference to the live list, so its size and last element follow the trains that arrive
    // later in the test.
    auto& trains = game::ListOfTrains::GetInstance()->listOfTrains;
    for (auto& t : trains)
        EXPECT_TRUE(t->sb) << "every train shows its sign";
    // A train that comes while the mode is on shows it too.
    const size_t before = trains.size();
    app.Press("ButtonCallTrain");
    ASSERT_TRUE(app.RunUntil([&] { return trains.size() > before; }, 10));
    EXPECT_TRUE(trains.back()->sb);

    // A real tap on the first train's sign, once it is out in the field (not under a strip),
    // held still for it (the game paused a moment). The sign floats over the locomotive: aim at
    // where it is drawn.
    game::LocomotiveScript* loco = trains.front().get();
    // Worked out afresh on each call because the sign moves with its train.
    auto signOnScreen = [&] {
        const engine::Transform* sign = loco->sb->transform()->Find("Sign");
        return scene.camera->WorldToScreenPoint(sign->position());
    };
    // The screen is 1280 wide, so the sign has to be at least 200 pixels in from either side
    // before it is tapped.
    ASSERT_TRUE(
        app.RunUntil([&] { return signOnScreen().x > 200 && signOnScreen().x < 1080; }, 30));
    Time::timeScale = 0;
    app.Frames(1);
    // Taken after a frame with the clock stopped, so the sign is still at this point when the tap
    // is handled in the next frames.
    const engine::Vector3 p = signOnScreen();
    app.backend->Tap(engine::Vector2(p.x, p.y));
    app.Frames(3);
    Time::timeScale = 1;
    // Spending the last speed-up ends the mode by itself: the button is released and every train
    // loses its sign, not only the tapped one.
    EXPECT_EQ(money().countSpeedUp, 0);
    EXPECT_GT(loco->fPrevForce, 0) << "the tapped train sped up";
    EXPECT_FALSE(main().bSpeedUpState);
    EXPECT_FALSE(Bonus("ButtonSpeedUp").Pressed());
    for (auto& t : trains)
        EXPECT_FALSE(t->sb);
    EXPECT_EQ(adverts.a->shows + adverts.b->shows, 0) << "the last speed-up starts no advert";
}

TEST_F(LevelBonus, TheRemovalToolEndsTheSpeedUpMode) {
    money().countSpeedUp = 2;
    main().SetTextSpeedUp();
    app.Press("ButtonSpeedUp");
    ASSERT_TRUE(main().bSpeedUpState);
    main().railDestroyer->InvertDestroyerState();
    EXPECT_FALSE(main().bSpeedUpState);
    EXPECT_FALSE(Bonus("ButtonSpeedUp").Pressed());
    // Entering the mode costs nothing. A speed-up is spent only when it is used on a train, so
    // both are still there after the mode is broken off.
    EXPECT_EQ(money().countSpeedUp, 2);
    // Switching it off again leaves the mode off.
    main().railDestroyer->InvertDestroyerState();
    EXPECT_FALSE(main().bSpeedUpState);
}

TEST_F(LevelBonus, SetSpeedUpWithTheModeOffStartsNoAdvert) {
    // With an advert ready, the zero shows below mean that none was asked for, and not that none
    // could be had.
    Ready(true);
    money().countSpeedUp = 1;
    main().SetSpeedUp();
    EXPECT_EQ(money().countSpeedUp, 0);
    EXPECT_FALSE(main().bSpeedUpState);
    EXPECT_EQ(adverts.a->shows, 0);
    EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(LevelBonus, AnEmptyBonusWhoseAdvertWentAwayLeavesTheGameRunning) {
    Ready(true);
    // The button still believes in the advert from the last check, so the press gets through and
    // has to find out for itself. It then covers the button again and leaves the clock running.
    ASSERT_FALSE(Covered("ButtonCallTrain"));
    adverts.a->ready = false;  // gone since the last check
    app.Press("ButtonCallTrain");
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_TRUE(Covered("ButtonCallTrain"));
    EXPECT_FALSE(Shown(main().panelSkipTavroAd));
}

// A bonus refilled by an advert of either provider, for every result.
struct RefillCase {
    const char* button;
    bool providerA;     // else B
    AdResult result;    // for B: Finished = watched, otherwise closed early
    int32_t expected;   // the counter afterwards
    bool skippedPanel;  // shown, with the game still paused
};

class Refill : public LevelBonus, public ::testing::WithParamInterface<RefillCase> {
  protected:
    // Picks the record field that belongs to the button under test. CounterOnDisk makes the same
    // choice on the record read back from the file.
    int32_t Counter() {
        const std::string b = GetParam().button;
        if (b == "ButtonCallTrain") return money().countAdditionalTrains;
        if (b == "ButtonIncreaseSpeed") return money().secondsIncreasedSpeed;
        return money().countSpeedUp;
    }
    int32_t CounterOnDisk() {
        const std::string b = GetParam().button;
        const GameMoney d = OnDisk();
        if (b == "ButtonCallTrain") return d.countAdditionalTrains;
        if (b == "ButtonIncreaseSpeed") return d.secondsIncreasedSpeed;
        return d.countSpeedUp;
    }
};

// Provider A answers from its queue of results during the press, while provider B leaves the game
// paused until the test ends its advert. From there both paths share the checks. The counters
// start at 0 on this level, so the expected amount is exactly what the advert paid.
TEST_P(Refill, RewardsExactlyAndResumesOrOffersAnotherGo) {
    const RefillCase& k = GetParam();
    if (k.providerA) {
        adverts.a->results = {k.result};
        Ready(true);
    } else {
        Ready(false, true);
    }
    const int adsBefore = money().countAd;
    app.Press(k.button);
    // The advert is counted when it is started, whatever comes of it: the skipped and failed cases
    // expect the same rise of one.
    EXPECT_EQ(money().countAd, adsBefore + 1);
    if (!k.providerA) {
        ASSERT_EQ(adverts.b->shows, 1);
        EXPECT_EQ(Time::timeScale, 0);
        adverts.b->End(k.result == AdResult::Finished);
        // Provider B may send its events from another thread, so the reward waits for the main
        // thread's next frame. A counter already changed here would mean it was applied inside the
        // event.
        EXPECT_EQ(Counter(), 0) << "applied on the next frame, not in the event";
        app.Frames(1);
    }
    EXPECT_EQ(Counter(), k.expected);
    EXPECT_EQ(CounterOnDisk(), k.expected);
    EXPECT_EQ(Shown(main().panelSkipTavroAd), k.skippedPanel);
    // The game stays paused only under the skipped panel. A failed advert, or one closed early at
    // provider B, pays nothing and simply resumes play.
    EXPECT_EQ(Time::timeScale, k.skippedPanel ? 0 : 1);
    if (k.expected > 0) {
        const game::ButtonBonus& b = Bonus(k.button);
        EXPECT_NE(b.text->text(), "");
        ASSERT_TRUE(b.sublightRotation);
        EXPECT_TRUE(b.sublightRotation->Playing());
    }
}

// Being paid gives 5 trains, 60 seconds or 5 speed-ups, the same from either provider. Of the
// unpaid cases, only a skip at provider A brings up the panel that offers another go.
INSTANTIATE_TEST_SUITE_P(
    , Refill,
    ::testing::Values(RefillCase{"ButtonCallTrain", true, AdResult::Finished, 5, false},
                      RefillCase{"ButtonIncreaseSpeed", true, AdResult::Finished, 60, false},
                      RefillCase{"ButtonSpeedUp", true, AdResult::Finished, 5, false},
                      RefillCase{"ButtonCallTrain", true, AdResult::Skipped, 0, true},
                      RefillCase{"ButtonSpeedUp", true, AdResult::Failed, 0, false},
                      RefillCase{"ButtonCallTrain", false, AdResult::Finished, 5, false},
                      RefillCase{"ButtonIncreaseSpeed", false, AdResult::Finished, 60, false},
                      RefillCase{"ButtonSpeedUp", false, AdResult::Finished, 5, false},
                      RefillCase{"ButtonSpeedUp", false, AdResult::Skipped, 0, false}));

TEST_F(LevelBonus, RefillAdvertsReportTheirStoreItems) {
    // One failure for each press. A failed advert leaves the counter at 0 and the game running, so
    // the next button can be pressed and asks for an advert too.
    adverts.a->results = {AdResult::Failed, AdResult::Failed, AdResult::Failed};
    Ready(true);
    for (const char* b : {"ButtonCallTrain", "ButtonIncreaseSpeed", "ButtonSpeedUp"})
        app.Press(b);
    // Collects the reports in the order they were sent, so the order is compared as well. The
    // speed button reports under an event name of its own, while the other two send a store click
    // with an item name.
    std::vector<std::string> seen;
    for (const auto& e : statics.analytics->events) {
        if (e.name == "store_item_click")
            for (const auto& p : e.params)
                if (p.name == "item_id") seen.push_back(p.text);
        if (e.name == "bns_incspd") seen.push_back("bns_incspd");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"CallTrain", "bns_incspd", "SpeedUp"}));
}

TEST_F(LevelBonus, SkippedPanelOffersWatchingAgainOnlyWhileAnAdvertIsReady) {
    // Each show takes the next result from the queue: the first press is skipped, and watching
    // again is the show that pays.
    adverts.a->results = {AdResult::Skipped, AdResult::Finished};
    Ready(true);
    app.Press("ButtonSpeedUp");
    ASSERT_TRUE(Shown(main().panelSkipTavroAd));
    EXPECT_TRUE(Shown(main().panelSkipTavroAdReshowButton));
    // Beside the button for watching again, the cancel button hangs on the right edge. Its offset
    // is measured from the anchor, so both values have to change together when it stands alone, as
    // checked further down.
    EXPECT_EQ(main().panelSkipTavroAdCancelButton->anchorMin, engine::Vector2(1, 0));
    EXPECT_EQ(main().panelSkipTavroAdCancelButton->anchoredPosition, engine::Vector2(-40, 205));
    app.Press("ButtonWatchAgain");
    EXPECT_EQ(money().countSpeedUp, 5);
    EXPECT_FALSE(Shown(main().panelSkipTavroAd));
    EXPECT_EQ(Time::timeScale, 1);

    // Skipped again, and nothing is ready after it: the cancel button alone, in the middle.
    money().countSpeedUp = 0;
    adverts.a->results = {AdResult::Skipped};
    // Provider A stops being ready once this advert has been shown, so the panel opens with
    // nothing more to offer.
    adverts.a->readyAfterShow = false;
    app.Press("ButtonSpeedUp");
    ASSERT_TRUE(Shown(main().panelSkipTavroAd));
    EXPECT_FALSE(Shown(main().panelSkipTavroAdReshowButton));
    EXPECT_EQ(main().panelSkipTavroAdCancelButton->anchorMin, engine::Vector2(0.5f, 0));
    EXPECT_EQ(main().panelSkipTavroAdCancelButton->anchoredPosition, engine::Vector2(145, 205));
    app.Press("ButtonSkipCancel");
    EXPECT_FALSE(Shown(main().panelSkipTavroAd));
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(money().countSpeedUp, 0);
}

TEST_F(LevelBonus, EscapeCancelsTheSkippedPanelButNotUnderThePauseMenu) {
    adverts.a->results = {AdResult::Skipped, AdResult::Skipped};
    Ready(true);
    app.Press("ButtonCallTrain");
    ASSERT_TRUE(Shown(main().panelSkipTavroAd));
    app.backend->Key(engine::KeyCode::Escape);
    app.Frames(3);
    EXPECT_FALSE(Shown(main().panelSkipTavroAd));
    // A running clock also shows that the Escape was used up by the panel and did not open the
    // pause menu as well.
    EXPECT_EQ(Time::timeScale, 1);

    // Skipped while the pause menu is open (the restart flow): giving up keeps the menu paused.
    main().ToSettings();
    // Called straight on the controller, with provider A still ready, so the restart asks for an
    // advert and uses up the second skip.
    main().ButtonRestartLevel();
    ASSERT_TRUE(Shown(main().panelSkipTavroAd));
    app.backend->Key(engine::KeyCode::Escape);
    app.Frames(3);
    EXPECT_FALSE(Shown(main().panelSkipTavroAd));
    EXPECT_TRUE(Shown(main().pausePanel));
    EXPECT_EQ(Time::timeScale, 0);
}

TEST_F(LevelBonus, TheBreakIsAboveEverythingCountsRealTimeAndTakesEscape) {
    game::AdManager::Install(std::make_shared<game::DesktopProviderA>(), nullptr);
    app.Seconds(4);
    // Ready is called here for its two checks, which let the buttons notice the desktop provider.
    // The flag it sets belongs to the scripted provider, which is no longer installed.
    Ready(true);
    adverts.a->ready = false;  // the scripted A is gone; the desktop one answers
    app.Press("ButtonCallTrain");
    ASSERT_TRUE(game::RewardedBreak::Showing());
    GameObject* overlay = Find("RewardedBreak");
    ASSERT_NE(overlay, nullptr);
    // Later siblings are drawn over earlier ones, so the overlay has to be the last child of its
    // parent.
    EXPECT_EQ(overlay->transform()->GetSiblingIndex(),
              overlay->transform()->parent()->childCount() - 1)
        << "over the fader";
    EXPECT_EQ(Time::timeScale, 0);
    app.backend->Key(engine::KeyCode::Escape);
    app.Frames(3);
    EXPECT_FALSE(Shown(main().pausePanel));
    EXPECT_TRUE(game::RewardedBreak::Showing());
    // Runs out on the real clock while the game is frozen, and pays.
    app.Frames(static_cast<int>(game::RewardedBreak::kSeconds * 60));
    EXPECT_FALSE(game::RewardedBreak::Showing());
    EXPECT_EQ(money().countAdditionalTrains, 5);
    EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(LevelBonus, ClosingTheBreakEarlyIsASkip) {
    game::AdManager::Install(std::make_shared<game::DesktopProviderA>(), nullptr);
    app.Seconds(4);
    Ready(true);
    app.Press("ButtonCallTrain");
    ASSERT_TRUE(game::RewardedBreak::Showing());
    app.Press("ButtonCloseBreak");
    EXPECT_FALSE(game::RewardedBreak::Showing());
    // Closing early pays nothing and counts as a skip at provider A, so the panel with the offer
    // opens and the game stays paused.
    EXPECT_EQ(money().countAdditionalTrains, 0);
    EXPECT_TRUE(Shown(main().panelSkipTavroAd));
    EXPECT_EQ(Time::timeScale, 0);
}

// Lost by time with an advert ready: the offer of seven more years on the game-over panel.
class SevenYears : public LevelTwoFresh {
  protected:
    // The repeat fields and a ready advert are in place before ToGameOver, because the button with
    // the offer is expected at once, with no frame in between. Like the panel helpers, a failed
    // ASSERT here ends only this method.
    void LoseByTime() {
        money().levelRepeatStatus = 1;
        money().count_restart_level = 1;
        Ready(true);
        main().ToGameOver("GameOverTime", true);
        ASSERT_TRUE(Find("ButtonSeeAds")->activeInHierarchy());
    }
};

TEST_F(SevenYears, AWatchedAdvertExtendsTheLevelAndPlayGoesOn) {
    const int32_t year = money().over_year;
    const int adsBefore = money().countAd;
    LoseByTime();
    // No result has been queued, and the scripted provider then answers as if the advert had been
    // watched to the end.
    app.Press("ButtonSeeAds");
    EXPECT_EQ(money().over_year, year + 7);
    EXPECT_EQ(OnDisk().over_year, year + 7);
    EXPECT_EQ(money().bonusAdditionalTime, 0) << "earned and spent at once";
    EXPECT_FALSE(Shown(main().gameoverPanel));
    EXPECT_EQ(Time::timeScale, 1);
    // Looks for the new year anywhere in the goal's text, so the wording around it may change
    // without breaking the test.
    EXPECT_NE(scene.goal->GetComponent<engine::ui::Text>()->text().find(std::to_string(year + 7)),
              std::string::npos);
    EXPECT_EQ(money().countAd, adsBefore) << "the extension is not counted as a bonus advert";
}

TEST_F(SevenYears, FailedOrSkippedLeavesTheGameOverPanelFrozen) {
    const int32_t year = money().over_year;
    // The failed advert leaves the panel and its button in place, so the same button can be
    // pressed again and meets the skip.
    adverts.a->results = {AdResult::Failed, AdResult::Skipped};
    LoseByTime();
    app.Press("ButtonSeeAds");
    EXPECT_TRUE(Shown(main().gameoverPanel));
    EXPECT_EQ(Time::timeScale, 0);
    app.Press("ButtonSeeAds");
    ASSERT_TRUE(Shown(main().panelSkipTavroAd));
    app.Press("ButtonSkipCancel");
    // Cancelling the offer goes back to what lay beneath it, here the lost game, so the clock must
    // not start again.
    EXPECT_TRUE(Shown(main().gameoverPanel));
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_EQ(money().over_year, year);
}

TEST_F(SevenYears, ProviderBsRewardIsSpentOnTheNextFrame) {
    const int32_t year = money().over_year;
    LoseByTime();
    // Provider A goes away after the offer has opened, so the provider must be chosen at the press
    // and not when the panel appeared.
    adverts.a->ready = false;
    adverts.b->FinishLoading();
    app.Press("ButtonSeeAds");
    ASSERT_EQ(adverts.b->shows, 1);
    adverts.b->End(true);
    app.Frames(1);
    EXPECT_EQ(money().over_year, year + 7);
    EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(LevelBonus, SpendingStoredYearsDuringDoubleSpeedGoesBackToDoubleSpeed) {
    money().secondsIncreasedSpeed = 30;
    money().bonusAdditionalTime = 1;
    main().SetTextIncreaseSpeed();
    app.Press("ButtonIncreaseSpeed");
    ASSERT_EQ(Time::timeScale, 2);
    // The pause stops the clock over a running double speed. Spending the stored years has to
    // bring back the speed from before the pause, 2 and not 1, with the button still pressed and
    // the tick still counting.
    app.Press("ButtonPause");
    app.Press("ButtonRestart");
    app.Press("ButtonSpendBonus");
    EXPECT_EQ(money().bonusAdditionalTime, 0);
    EXPECT_EQ(Time::timeScale, 2);
    EXPECT_TRUE(Bonus("ButtonIncreaseSpeed").Pressed());
    EXPECT_TRUE(main().IsInvoking("TickIncreaseSpeed"));
}

// The restart from the pause menu, paid with an advert because one was ready as it opened.
struct RestartCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* name;
    bool providerA;
    AdResult result;
    bool restarted, skippedPanel;
};

class RestartWithAdvert : public LevelBonus, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(RestartWithAdvert, RestartsOnlyWhenWatched) {
    const RestartCase& k = GetParam();
    // Makes just the provider under test ready, so the restart has no other one to turn to.
    Ready(k.providerA, !k.providerA);
    if (k.providerA) adverts.a->results = {k.result};
    app.Press("ButtonPause");
    ASSERT_TRUE(Shown(main().AdImage2));
    app.Press("ButtonRestart");
    app.Press("ButtonRestartYes");
    if (!k.providerA) {
        // Only provider B holds its advert open until the test ends it. For provider A the answer
        // has already come during the press.
        ASSERT_EQ(adverts.b->shows, 1);
        EXPECT_EQ(scene.fader->alpha(), 1) << "the advert plays on a black screen";
        adverts.b->End(k.result == AdResult::Finished);
        app.Frames(1);
    }
    // The restart is recognised by the event it reports. The panels and the fader are looked at
    // only when the level was not restarted.
    bool skipped = false;
    for (const auto& e : statics.analytics->events)
        skipped = skipped || e.name == "level_skip";
    EXPECT_EQ(skipped, k.restarted);
    if (!k.restarted) {
        EXPECT_EQ(scene.fader->alpha(), 0) << "back on the pause menu, in the light";
        EXPECT_TRUE(Shown(main().pausePanel));
        EXPECT_EQ(Time::timeScale, 0);
        EXPECT_EQ(Shown(main().panelSkipTavroAd), k.skippedPanel);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , RestartWithAdvert,
    ::testing::Values(RestartCase{"AFinished", true, AdResult::Finished, true, false},
                      RestartCase{"ASkipped", true, AdResult::Skipped, false, true},
                      RestartCase{"AFailed", true, AdResult::Failed, false, false},
                      RestartCase{"BWatched", false, AdResult::Finished, true, false},
                      RestartCase{"BClosedEarly", false, AdResult::Skipped, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Provider B's events from its own thread while the main thread plays and saves: the reward
// lands once, on the main thread, and the file stays whole.
TEST_F(LevelBonus, ProviderBEventsFromAnotherThreadWhileTheGameSaves) {
    // Repeated because the threads meet at a different moment each time. The counter goes back to
    // 0 in every round, since a button with trains left would send one instead of asking for an
    // advert.
    for (int round = 0; round < 20; ++round) {
        money().countAdditionalTrains = 0;
        Ready(false, true);
        app.Press("ButtonCallTrain");
        ASSERT_EQ(adverts.b->shows, round + 1);
        std::atomic<bool> done{false};
        std::thread provider([&] {
            adverts.b->End(true);
            done = true;
        });
        // Saves and runs frames for as long as the provider's thread is still sending, so the
        // reward can arrive in the middle of either.
        while (!done) {
            GameMoney::SaveFile();
            app.Frames(1);
        }
        provider.join();
        // The event may come after the last frame of the loop, so one more frame is run to apply
        // it. The exact 5 below would be 10 if the reward were applied twice.
        app.Frames(1);
        ASSERT_EQ(money().countAdditionalTrains, 5) << "round " << round;
        ASSERT_EQ(Time::timeScale, 1);
        ASSERT_EQ(OnDisk().countAdditionalTrains, 5) << "round " << round;
    }
}

TEST_F(LevelBonus, ABreakTornDownWithoutAnAnswerLeavesProviderAUsable) {
    // The test keeps its own pointer, so it can ask the provider directly whether it is ready
    // during and after the break.
    auto a = std::make_shared<game::DesktopProviderA>();
    game::AdManager::Install(a, nullptr);
    app.Seconds(4);
    Ready(true);
    app.Press("ButtonCallTrain");
    ASSERT_TRUE(game::RewardedBreak::Showing());
    EXPECT_FALSE(a->IsReady(game::AdManager::kPlacement)) << "one break at a time";
    // Removes the overlay without closing it or letting it run out, so no result is reported. The
    // provider must still become ready again, or no further advert could be shown.
    app.scene().Destroy(Find("RewardedBreak"));
    app.Frames(1);
    EXPECT_FALSE(game::RewardedBreak::Showing());
    EXPECT_TRUE(a->IsReady(game::AdManager::kPlacement));
}

// The desktop provider B: it loads for a moment on its own thread, shows the break, and sends
// its rewarded and closed events from that thread; the reward still lands on the main thread.
TEST_F(LevelBonus, DesktopProviderBLoadsShowsAndPaysFromItsThread) {
    game::AdManager::Reset();
    game::AdManager::Install(std::make_shared<game::InitialisedOnlyProvider>(),
                             std::make_shared<game::DesktopProviderB>());
    EXPECT_FALSE(game::AdManager::IsReady()) << "still loading";
    // The provider's thread runs on the real clock, which simulated frames do not move, so each
    // try sleeps 10 ms and then runs a frame for the main thread's share. 400 tries give up after
    // about 4 s.
    auto waitFor = [&](const std::function<bool()>& pred) {
        for (int i = 0; i < 400 && !pred(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            app.Frames(1);
        }
        return pred();
    };
    ASSERT_TRUE(waitFor([] { return game::AdManager::IsReady(); }));
    // The button was covered while the provider was loading, so a check has to run before it can
    // be pressed.
    main().PeriodicCheckAdvertisingAvailable();
    app.Press("ButtonCallTrain");
    ASSERT_TRUE(game::RewardedBreak::Showing());
    app.Frames(static_cast<int>(game::RewardedBreak::kSeconds * 60) + 2);
    EXPECT_FALSE(game::RewardedBreak::Showing());
    // The events come from the provider's thread after the break has closed, so the reward is
    // waited for and not expected at once.
    ASSERT_TRUE(waitFor([] { return money().countAdditionalTrains == 5; }));
    EXPECT_EQ(OnDisk().countAdditionalTrains, 5);
    app.Frames(1);
    EXPECT_EQ(Time::timeScale, 1);
    // Lets go of the provider with its own thread while the scene and the app still stand.
    game::AdManager::Reset();
}

}  // namespace
