// The campaign's own rules played through the runtime's calls: the staged levels 14, 21, 23 and
// 27, the puzzles' give-back, counting special carriages, city growth by year, by trains and in
// pairs (and a city the runtime refuses), timing that follows the level, and level 2's hints.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/backend.h"
#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/render/texture2d.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "levels/campaign_level.h"
#include "levels/level14.h"
#include "levels/level2.h"
#include "levels/level23.h"
#include "levels/level25.h"
#include "levels/level26.h"
#include "levels/level27.h"
#include "levels/level4.h"
#include "platform/localization/localization.h"
#include "prefabs/person_dialog_prefab.h"
#include "progress/localized_text_quarnel.h"
#include "scenes/tutorial_panel.h"
#include "support/campaign_fixture.h"
#include "trains/list_of_trains.h"
#include "trains/locomotive_script.h"
#include "tutorials/tutorial_overlay.h"

namespace {

using game::LevelDialogRequest;
using game::ListOfTrains;
using level_testing::CampaignTest;
using level_testing::ColorOfTrain;
using level_testing::ListOfCities;
using level_testing::ListOfRails;

// Selects a campaign level, feeds it deliveries, crashes, years and train counts directly, and
// checks how its script answers with stages, cities, piece limits, timings, goal texts, dialogs
// and wins. Select takes the level and whether it is a restored start; the stage, clock and cities
// that a restored level finds must be in place before that call. Growth rules are looked at every
// 10 seconds of game time, so a test changes a value and runs 10.1 seconds to get one check. Loops
// over several levels call DropLevel before they select the next. Level2Hints adds the canvas and
// panel that the hints draw on.
const std::vector<int32_t> kTwoPlain = {0, 0};

// Reports an arrival without running a train. The list holds one model number per carriage; a
// delivery with no list at all is a different case, for which tests call OnTrainArchieved with
// nullptr.
void Deliver(ColorOfTrain clr, const std::vector<int32_t>& carriages, ColorOfTrain station) {
    ListOfTrains::GetInstance()->OnTrainArchieved(clr, &carriages, station);
}

// Countdowns running at the stations: one per requested departure that has not left yet.
int Countdowns() {
    int n = 0;
    // City colours are numbered from 1, and maxExistingCity is the highest in use. A city shows at
    // most one countdown, so requests queued behind it have to be counted separately.
    for (int c = 1; c <= ListOfCities::maxExistingCity; ++c) {
        auto* ci = ListOfCities::GetInstance()->GetCity(static_cast<ColorOfTrain>(c));
        n += ci && ci->isShowingTime ? 1 : 0;
    }
    return n;
}

using CampaignRules = CampaignTest;

TEST_F(CampaignRules, Level23EndsAStageOnTheFourthCountedTrainAndRenumbersTheGoal) {
    Select(23, false);
    EXPECT_EQ(goalView->goalNum, 0);
    // Wrong colour or a repair train: not counted.
    Deliver(ColorOfTrain::Red, kTwoPlain, ColorOfTrain::Red);
    // A repair train arrives with a null carriage list, so the counting rule has to cope with null
    // as well as reject the colour.
    ListOfTrains::GetInstance()->OnTrainArchieved(ColorOfTrain::repair, nullptr, ColorOfTrain::Red);
    EXPECT_EQ(money().parameter1, 0);
    for (int i = 1; i <= 3; ++i) {
        Deliver(ColorOfTrain::Yellow, kTwoPlain, ColorOfTrain::Yellow);
        EXPECT_EQ(money().parameter1, i);
    }
    // The fourth counted train moves the stage on and resets the counter to 0. Reaching 4 must not
    // be taken for a win here.
    Deliver(ColorOfTrain::Yellow, kTwoPlain, ColorOfTrain::Yellow);
    EXPECT_EQ(st->stageNextTrain, 1);
    EXPECT_EQ(money().parameter1, 0);
    EXPECT_EQ(outcome->wins, 0);
    EXPECT_EQ(goalView->goalNum, 1);
    const std::string phrase = game::Localization::GetInstance().Get("Goal23.1");
    // Without the {p} placeholder, Fill would have nothing to put in and the comparison below
    // would prove little.
    ASSERT_NE(phrase.find("{p}"), std::string::npos);
    EXPECT_NE(goalView->thisText->text().find(game::LocalizedTextQuarnel::Fill(phrase)),
              std::string::npos)
        << goalView->thisText->text();
    EXPECT_NE(goalView->thisText->text().find('4'), std::string::npos);
    ASSERT_FALSE(Dialogs().empty());
    EXPECT_EQ(Dialogs().back(), (LevelDialogRequest{1.5f, "Rosa", 23, "1", 0, 0}));
    // Now expresses count, and only at Yellow.
    EXPECT_EQ(st->trainColorSetupper->GetColorOfDestination(ColorOfTrain::Red),
              ColorOfTrain::multicolor);
    Deliver(ColorOfTrain::Yellow, kTwoPlain, ColorOfTrain::Yellow);
    Deliver(ColorOfTrain::multicolor, kTwoPlain, ColorOfTrain::Green);
    EXPECT_EQ(money().parameter1, 0);
    for (int i = 0; i < 4; ++i)
        Deliver(ColorOfTrain::multicolor, kTwoPlain, ColorOfTrain::Yellow);
    // Stage 2 brings Green.
    EXPECT_EQ(st->stageNextTrain, 2);
    // The third city comes with the stage itself, in the same call as the fourth express, with no
    // wait for a periodic check.
    ASSERT_EQ(ListOfCities::maxExistingCity, 3);
    EXPECT_EQ(City(ColorOfTrain::Green)->ceilx, 9);
    EXPECT_EQ(City(ColorOfTrain::Green)->ceilz, 8);
    for (int i = 0; i < 4; ++i)
        Deliver(ColorOfTrain::Green, kTwoPlain, ColorOfTrain::Green);
    EXPECT_EQ(st->stageNextTrain, 3);
    EXPECT_EQ(goalView->goalNum, 3);
    // The last stage's fourth express wins through the goal check.
    for (int i = 0; i < 4; ++i)
        Deliver(ColorOfTrain::multicolor, kTwoPlain, ColorOfTrain::Green);
    // In the last stage the counter stays at 4 and the stage at 3. A reset as in the earlier
    // stages would leave the goal check nothing to see.
    EXPECT_EQ(money().parameter1, 4);
    EXPECT_EQ(st->stageNextTrain, 3);
}

TEST_F(CampaignRules, Level23WarnsOfACrossingLaidBeforeItsCurve) {
    Select(23, false);
    // Drops the opening line that Select has logged, so that the checks below see the hook's
    // dialogs alone.
    game::LevelDialogs::ClearLog();
    auto* hook = ListOfRails::GetInstance()->railDragNotification.get();
    ASSERT_NE(hook, nullptr);
    // The hook reacts to one particular piece: this one at (3,3) brings no warning, while the one
    // at (2,3) turned by 315 does.
    hook->OnRailFinishBuild(3, 3, 45, false);
    EXPECT_TRUE(Dialogs().empty());
    hook->OnRailFinishBuild(2, 3, 315, false);
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs().back().prefix, "caution");
    // With the curve at (11,4) in place, the same report as before must add no second warning.
    st->AppendRail(11, 4, 225, true, ListOfRails::TypeOfRails::rail);
    hook->OnRailFinishBuild(2, 3, 315, false);
    EXPECT_EQ(Dialogs().size(), 1u);
}

TEST_F(CampaignRules, Level27IsLostAtTheFirstCrash) {
    Select(27, false);
    // The null arguments stand for the trains: the crash counts even with none attached to it.
    st->AppendCrash(engine::Vector3(50, 0, 50), false, nullptr, nullptr);
    ASSERT_EQ(outcome->losses.size(), 1u);
    EXPECT_EQ(outcome->losses[0], "Level27.GameOver");
    EXPECT_FALSE(outcome->lostByTime);
}

TEST_F(CampaignRules, Level27HandsOutPiecesAndTrainsByStage) {
    Select(27, false);
    auto* script = Script<game::Level27>();
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->getNumCarriage(), 3);
    Deliver(ColorOfTrain::Yellow, kTwoPlain, ColorOfTrain::Yellow);
    EXPECT_EQ(st->stageNextTrain, 1);
    // The limit is kept twice, on the button and in the stored list, and both have to agree. Slot
    // 3 of the list belongs to the quarter piece at 315.
    EXPECT_EQ(Button(true, 315)->virtualRestrictions, 2);
    EXPECT_EQ((*money().rails_build_restrictions)[3], 2);
    EXPECT_EQ(goalView->goalNum, 1);
    // Stage 1: the train sent at once took the two model-0 carriages; later ones get model 2.
    EXPECT_EQ(script->tmp1, 2);
    EXPECT_EQ(script->getNumCarriage(), 2);
    Deliver(ColorOfTrain::Yellow, kTwoPlain, ColorOfTrain::Yellow);
    EXPECT_EQ(st->stageNextTrain, 2);
    // The second delivery moved the stage without handing anything out; this third one brings the
    // Green city, a straight piece of each direction and the next goal text.
    Deliver(ColorOfTrain::Yellow, kTwoPlain, ColorOfTrain::Yellow);
    EXPECT_EQ(st->stageNextTrain, 3);
    EXPECT_EQ(ListOfCities::maxExistingCity, 3);
    EXPECT_EQ(Button(false, 45)->virtualRestrictions, 1);
    EXPECT_EQ(Button(false, 315)->virtualRestrictions, 1);
    EXPECT_EQ(goalView->goalNum, 2);
    EXPECT_EQ(st->trainColorSetupper->GetColorOfDestination(ColorOfTrain::Red),
              ColorOfTrain::Green);
    EXPECT_EQ(script->getNumCarriage(), 1);
    Deliver(ColorOfTrain::Green, kTwoPlain, ColorOfTrain::Green);
    // At least one, not exactly one, since the win may be reported more than once.
    EXPECT_GE(outcome->wins, 1);
    // The story lines: "1" after the first delivery, "2" after the third.
    std::vector<std::string> prefixes;
    for (const LevelDialogRequest& d : Dialogs())
        prefixes.push_back(d.prefix);
    EXPECT_EQ(prefixes, (std::vector<std::string>{"", "1", "2"}));
}

TEST_F(CampaignRules, Level21GrowsByStageAndWinsAtStageSix) {
    Select(21, false);
    EXPECT_EQ(st->trainColorSetupper->GetColorOfDestination(ColorOfTrain::Red),
              ColorOfTrain::Yellow);
    EXPECT_EQ(st->carriagegetter->getNumCarriage(), 8);
    // A delivery without a carriage list changes nothing.
    ListOfTrains::GetInstance()->OnTrainArchieved(ColorOfTrain::Yellow, nullptr,
                                                  ColorOfTrain::Yellow);
    EXPECT_EQ(st->stageNextTrain, 0);
    EXPECT_EQ(ListOfCities::maxExistingCity, 2);
    Deliver(ColorOfTrain::Yellow, {8, 8}, ColorOfTrain::Yellow);
    EXPECT_EQ(st->stageNextTrain, 1);
    ASSERT_EQ(ListOfCities::maxExistingCity, 3);
    EXPECT_EQ(City(ColorOfTrain::Green)->ceilx, 12);
    // The new city starts a countdown at once, so its first train is already on the way.
    EXPECT_TRUE(City(ColorOfTrain::Green)->isShowingTime);
    EXPECT_EQ(st->carriagegetter->getNumCarriage(), 7);
    // Stage 1 waits for a model-7 carriage.
    Deliver(ColorOfTrain::Yellow, {8}, ColorOfTrain::Yellow);
    // Another model-8 carriage no longer helps. The next delivery, {3, 7}, shows that one matching
    // carriage among others is enough.
    EXPECT_EQ(st->stageNextTrain, 1);
    Deliver(ColorOfTrain::Yellow, {3, 7}, ColorOfTrain::Yellow);
    EXPECT_EQ(st->stageNextTrain, 2);
    ASSERT_EQ(ListOfCities::maxExistingCity, 4);
    EXPECT_EQ(City(ColorOfTrain::Blue)->ceilx, 4);
    Deliver(ColorOfTrain::Yellow, {6}, ColorOfTrain::Yellow);
    EXPECT_EQ(st->stageNextTrain, 3);
    EXPECT_EQ(st->carriagegetter->getNumCarriage(), 2);
    // Two matching carriages in one train still move the stage by one. The wins are checked before
    // each delivery, so the win can't come earlier than stage 6.
    for (int stage = 4; stage <= 6; ++stage) {
        EXPECT_EQ(outcome->wins, 0);
        Deliver(ColorOfTrain::Yellow, {2, 2}, ColorOfTrain::Yellow);
        EXPECT_EQ(st->stageNextTrain, stage);
    }
    EXPECT_EQ(outcome->wins, 1);
    // Crashes are told by LadyM.
    st->AppendCrash(engine::Vector3(50, 0, 50), false, nullptr, nullptr);
    EXPECT_EQ(Dialogs().back(), (LevelDialogRequest{1, "LadyM", 21, "4", 0, 0}));
    std::vector<std::string> prefixes;
    for (const LevelDialogRequest& d : Dialogs())
        prefixes.push_back(d.prefix);
    EXPECT_EQ(prefixes, (std::vector<std::string>{"", "1", "2", "3", "4"}));
}

TEST_F(CampaignRules, Level21And23RewindASavedClockOnARestoredStart) {
    for (int level : {21, 23}) {
        // Set again for each level, because the level selected in the previous pass has changed
        // both values.
        st->stageNextTrain = 2;
        st->whenNextTrain = 5000;  // a time of the run that saved the level
        AddCities(2);
        Select(level, true);
        // The clock of this run is far below 5000. If the saved time were kept, no train would
        // leave until the game had caught up with it.
        EXPECT_LE(st->whenNextTrain, engine::Time::time + 60) << level;
        DropLevel();
    }
}

// The parameter is the reading of the game clock when the level starts.
class Level14Waves : public CampaignTest, public ::testing::WithParamInterface<double> {};

TEST_P(Level14Waves, TheFirstWaveLeaves20SecondsAfterThisStartThreeTrains10SecondsApart) {
    // The clock is moved before Select, so a wave timed from zero instead of from the level's
    // start would fail for 500.
    engine::Time::time = GetParam();
    const double start = engine::Time::time;
    Select(14, false);
    // Every departure asked for starts a countdown (or queues behind one); note when.
    std::vector<double> asked;
    // Countdowns and waiting trains are summed, so a request that turns from one into the other is
    // not noted twice. A rise from one frame to the next is a new request; a fall is a departure.
    int before = 0;
    // Eighty seconds cover the three departures at 20, 30 and 40 and end before the next wave can
    // begin.
    while (engine::Time::time < start + 80) {
        app.Frames(1);
        const int now = Countdowns() + level_testing::startup::iCountBisyTrains;
        if (now > before) asked.push_back(engine::Time::time - start);
        before = now;
    }
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_NEAR(asked[0], 20, 0.1);
    EXPECT_NEAR(asked[1], 30, 0.1);
    EXPECT_NEAR(asked[2], 40, 0.1);
    EXPECT_EQ(st->stageNextTrain, 0);
    // The next wave is set 80 to 100 seconds after the last departure: between 120 and 140 for a
    // start at 0, between 620 and 640 for a start at 500.
    EXPECT_GE(st->whenNextTrain, start + 40 + 80 - 0.1);
    EXPECT_LE(st->whenNextTrain, start + 40 + 100 + 0.1);
}

INSTANTIATE_TEST_SUITE_P(StartTimes, Level14Waves, ::testing::Values(0.0, 500.0));

TEST_F(CampaignRules, Level14ContinuesASavedWave10SecondsAfterTheStart) {
    AddCities(4);
    // The stage holds the departures still to come in the wave, so it has to drop from 1 to 0 when
    // the last one is asked for.
    st->stageNextTrain = 1;
    st->whenNextTrain = 1;  // one departure left in the wave
    Select(14, true);
    // Runs to 9.5 seconds and then to 10.2, which brackets the departure at 10. The saved time of
    // 1 is long past by then and must not make it leave earlier.
    RunGame(9.5);
    EXPECT_EQ(Countdowns(), 0);
    RunGame(0.7);
    EXPECT_EQ(Countdowns(), 1);
    EXPECT_EQ(st->stageNextTrain, 0);
}

TEST_F(CampaignRules, PuzzlesGiveRemovedPiecesBack) {
    for (int level : {22, 26}) {
        Select(level, false);
        game::ButtonScript* q135 = Button(true, 135);
        // The button has to start empty, so that the 1 found after the removal can come from the
        // removed piece alone.
        ASSERT_EQ(q135->virtualRestrictions, 0) << level;
        // The first fixed quarter-135 piece of the level, taken away by the removal tool.
        game::Rail* r = nullptr;
        // The loop doesn't stop at a match, so r ends as the last matching piece in the list; any
        // of them serves the test.
        for (game::Rail* f : FixedRails())
            if (f->b_isQuarter && static_cast<int>(f->rotateAngle) == 135) r = f;
        ASSERT_NE(r, nullptr) << level;
        ListOfRails::GetInstance()->RemoveRail(r);
        EXPECT_EQ(q135->virtualRestrictions, 1) << level;
        // Slot 2 is the quarter piece at 135. The stored list must follow the button, and the
        // button's blocking panel must go, or the piece couldn't be laid again.
        EXPECT_EQ((*money().rails_build_restrictions)[2], 1) << level;
        EXPECT_FALSE(q135->panelNotAvailable->activeSelf()) << level;
        // The piece goes back to its own button; a quarter piece of another angle gains nothing.
        EXPECT_EQ(Button(true, 45)->virtualRestrictions, 0) << level;
        DropLevel();
    }
}

TEST_F(CampaignRules, Level22HandsOutTheSecondBatchWithItsPairOnlyOnce) {
    Select(22, false);
    // The year alone triggers this batch, and it takes effect at the next periodic check, not at
    // once.
    money().year = 1841;
    RunGame(10.1);
    ASSERT_EQ(ListOfCities::maxExistingCity, 5);
    EXPECT_EQ(City(ColorOfTrain::Blue)->ceilx, 4);
    EXPECT_EQ(City(ColorOfTrain::Brown)->ceilx, 8);
    const int expected[] = {2, 1, 1, 1, 0, 5};  // slots: Q225, Q45, Q135, Q315, S315, S45
    // Looked up by each button's own slot, since the order of the buttons need not be that of the
    // limits.
    for (game::ButtonScript* b : buttons)
        EXPECT_EQ(b->virtualRestrictions, expected[b->GetPosRestriction()]) << b->rotation;
    EXPECT_EQ(Dialogs().back(), (LevelDialogRequest{1, "Father", 22, "1", 0, 0}));
    // Three more checks with the year still reached: handing out the batch again would raise the
    // 5.
    RunGame(30);
    EXPECT_EQ(Button(false, 45)->virtualRestrictions, 5);
}

TEST_F(CampaignRules, ARefusedCityIsNotAnnounced) {
    // Level 9's third city goes to (4,1); the piece lying there while a train holds it keeps the
    // city out, and the rule asks again every 10 s.
    Select(9, false);
    game::LevelDialogs::ClearLog();
    game::Rail* inTheWay = st->AppendRail(4, 1, 315, false, ListOfRails::TypeOfRails::rail);
    ASSERT_NE(inTheWay, nullptr);
    inTheWay->BlockRailRemove();  // as a train standing on it does
    money().year = 1811;
    // Time for three attempts, all refused. The dialog must depend on the city having been placed,
    // or it would be told three times for nothing.
    RunGame(30.5);
    EXPECT_EQ(ListOfCities::maxExistingCity, 2);
    EXPECT_TRUE(Dialogs().empty());
    inTheWay->UnlockRailRemove();
    // The next attempt succeeds, and the city is announced once in spite of the earlier refusals.
    RunGame(10.1);
    ASSERT_EQ(ListOfCities::maxExistingCity, 3);
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs().back(), (LevelDialogRequest{1.5f, "Rosa", 0, "", 3, 5}));
}

TEST_F(CampaignRules, Level6GrowsInPairsByTheYear) {
    Select(6, false);
    money().year = 1830;
    // A single check adds both cities of the pair, going from 2 to 4 with one dialog for the two.
    RunGame(10.1);
    ASSERT_EQ(ListOfCities::maxExistingCity, 4);
    EXPECT_EQ(City(ColorOfTrain::Green)->ceilx, 10);
    EXPECT_EQ(City(ColorOfTrain::Blue)->ceilx, 3);
    EXPECT_EQ(Dialogs().back(), (LevelDialogRequest{1.5f, "Unkle", 6, "town1", 0, 0}));
    // The year still satisfies the first rule during these three checks, so each pair has to be
    // tied to the number of cities as well.
    RunGame(30);
    EXPECT_EQ(ListOfCities::maxExistingCity, 4);
    money().year = 1861;
    RunGame(10.1);
    EXPECT_EQ(ListOfCities::maxExistingCity, 6);
    EXPECT_EQ(Dialogs().back().prefix, "town2");
}

TEST_F(CampaignRules, Level13sFifthCityWaitsFor1961) {
    Select(13, false);
    // Each of these years adds one city at its own check, which brings the level from two cities
    // to four.
    for (int year : {1811, 1831}) {
        money().year = year;
        RunGame(10.1);
    }
    ASSERT_EQ(ListOfCities::maxExistingCity, 4);
    money().year = 1960;
    // Two checks in the last year before the rule applies, to show that the limit is 1961 itself.
    RunGame(20);
    EXPECT_EQ(ListOfCities::maxExistingCity, 4);
    money().year = 1961;
    RunGame(10.1);
    ASSERT_EQ(ListOfCities::maxExistingCity, 5);
    EXPECT_EQ(City(ColorOfTrain::Brown)->ceilx, 4);
}

// Shows which carriage models each level counts, and that a train with several adds them all:
// level 13 gets 3 from {7, 7, 7}, while level 10 gets 1 from {10, 11}.
TEST_F(CampaignRules, CountedCarriagesRaiseTheCounterOneEach) {
    struct Case {
        int level;
        ColorOfTrain clr;
        std::vector<int32_t> carriages;
        // The expected rise of parameter1. For level 16 it is the train that counts and not its
        // carriages: an express with {1, 2} gives 1, the same carriages on a Red train give 0.
        int counted;
    };
    const Case cases[] = {
        {4, ColorOfTrain::Red, {1, 5, 6}, 2},      {5, ColorOfTrain::Red, {9, 10, 0}, 2},
        {7, ColorOfTrain::Red, {6, 6}, 2},         {8, ColorOfTrain::Red, {0, 3}, 1},
        {10, ColorOfTrain::Red, {10, 11}, 1},      {13, ColorOfTrain::Red, {7, 7, 7}, 3},
        {17, ColorOfTrain::Red, {9, 8, 10}, 2},    {24, ColorOfTrain::Red, {6, 5, 6}, 2},
        {16, ColorOfTrain::multicolor, {1, 2}, 1}, {16, ColorOfTrain::Red, {1, 2}, 0},
    };
    for (const Case& c : cases) {
        Select(c.level, false);
        Deliver(c.clr, c.carriages, ColorOfTrain::Red);
        EXPECT_EQ(money().parameter1, c.counted) << c.level;
        DropLevel();
    }
}

// "Level 16 sends plain trains until 1815 and only expresses from then on, from every city."
TEST_F(CampaignRules, Level16SendsOnlyExpressesFrom1815) {
    Select(16, false);
    ASSERT_EQ(ListOfCities::maxExistingCity, 4);
    // The first two rows stand on either side of the change in 1815. Each row uses a different
    // city, so a train still on its city's pieces can't hold back the next one.
    const struct {
        int year;
        ColorOfTrain from;
        bool express;
    } departures[] = {
        {1814, ColorOfTrain::Red, false},
        {1815, ColorOfTrain::Yellow, true},
        {1816, ColorOfTrain::Green, true},
        {1850, ColorOfTrain::Blue, true},
    };
    for (const auto& d : departures) {
        money().year = d.year;
        // Sends the train without a countdown, so it can be looked at right away as the last in
        // the list.
        st->AddTaskToSpawnTrainImmidiate(d.from);
        ASSERT_FALSE(ListOfTrains::GetInstance()->listOfTrains.empty());
        const auto* loco = ListOfTrains::GetInstance()->listOfTrains.back().get();
        // curRailColor tells the city the train left from, m_curColor where it is bound; an
        // express differs in the second.
        EXPECT_EQ(loco->curRailColor, d.from) << d.year;
        EXPECT_EQ(loco->m_curColor == ColorOfTrain::multicolor, d.express) << d.year;
    }
}

TEST_F(CampaignRules, TimingFollowsTheLevel) {
    // Level 25 restored with four cities departs every 30 to 60 s.
    AddCities(4);
    Select(25, true);
    auto* l25 = Script<game::Level25>();
    ASSERT_NE(l25, nullptr);
    EXPECT_FLOAT_EQ(l25->minTime, 30);
    EXPECT_FLOAT_EQ(l25->maxTime, 60);
}

TEST_F(CampaignRules, Level25And26QuickenWithTheirDeliveries) {
    Select(26, false);
    auto* l26 = Script<game::Level26>();
    ASSERT_NE(l26, nullptr);
    // The rule counts deliveries since the level began, so the target is set relative to
    // train_in_beg_level and not as a plain number.
    money().count = money().train_in_beg_level + 6;
    RunGame(10.1);
    EXPECT_FLOAT_EQ(l26->minTime, 20);
    EXPECT_FLOAT_EQ(l26->maxTime, 30);
    EXPECT_EQ(Dialogs().back(), (LevelDialogRequest{1, "Unkle", 26, "1", 0, 0}));
    // Six deliveries change the timing but add no city; the two new cities need the sixteen set
    // below.
    EXPECT_EQ(ListOfCities::maxExistingCity, 2);
    money().count = money().train_in_beg_level + 16;
    RunGame(10.1);
    EXPECT_EQ(ListOfCities::maxExistingCity, 4);
    EXPECT_EQ(Dialogs().back().prefix, "2");
    // The speed-up is told once.
    int told = 0;
    for (const LevelDialogRequest& d : Dialogs())
        told += d.prefix == "1" ? 1 : 0;
    EXPECT_EQ(told, 1);
}

TEST_F(CampaignRules, Level4QuickensAfterTwoDeliveries) {
    Select(4, false);
    auto* l4 = Script<game::Level4>();
    ASSERT_NE(l4, nullptr);
    // A time of 0 makes the next departure due at once, so the level picks its timing again in the
    // following frame.
    st->whenNextTrain = 0;
    app.Frames(1);
    EXPECT_FLOAT_EQ(l4->minTime, 45);
    // Three deliveries is the first count beyond two. The new range then has to bound the next
    // departure as well, at most 70 seconds ahead.
    money().count = money().train_in_beg_level + 3;
    st->whenNextTrain = 0;
    app.Frames(1);
    EXPECT_FLOAT_EQ(l4->minTime, 35);
    EXPECT_FLOAT_EQ(l4->maxTime, 70);
    EXPECT_LE(st->whenNextTrain, engine::Time::time + 70 + 0.1);
}

}  // namespace

namespace {

// Puts the two bonus buttons at known pixels and builds the tutorial panel before level 2 is
// selected, because the hints look all of them up by name. Steps are advanced with Press, and the
// mask is read pixel by pixel.
class Level2Hints : public CampaignTest {
  protected:
    Level2Hints() {
        game::RegisterPersonDialogPrefab();
        engine::Scene& s = app.scene();
        // The real buttons, on the canvas, in place of the fixture's bare one.
        s.Destroy(s.Find("ButtonCallTrain"));
        // Drops the last entry of the fixture's list together with the button just destroyed, so
        // that nothing goes on using it.
        tools.erase(tools.end() - 1);
        engine::ui::Canvas* canvas = engine::ui::CreateCanvas(s, "Canvas");
        for (auto [name, x] :
             {std::pair{"ButtonCallTrain", 300.0f}, std::pair{"ButtonIncreaseSpeed", 600.0f}}) {
            engine::ui::Image* b =
                engine::ui::CreateImage(s, name, canvas->transform(), engine::Vector2(100), {});
            engine::ui::RectTransform* rt = b->rectTransform();
            // With anchors and pivot at the lower left, the position is the button's corner: for x
            // = 300 it covers 250 to 350 across and 150 to 250 up, which gives the centre (300,
            // 200).
            rt->anchorMin = rt->anchorMax = rt->pivot = engine::Vector2(0, 0);
            rt->anchoredPosition = engine::Vector2(x - 50, 150);  // centre (x, 200)
        }
        panel = game::BuildTutorialPanel(s, canvas->transform());
        app.Frames(1);
    }
    // Valid while level 2 is selected; it returns null once the hints are over and the overlay is
    // gone.
    game::TutorialOverlay* Overlay() { return Script<game::Level2>()->overlay.get(); }
    // The mask at a screen pixel, as the panel shows it (black with the mask's alpha).
    engine::Color Pixel(int x, int y) { return {0, 0, 0, Overlay()->MaskAlphaAt(x, y)}; }
    // Invokes the click listeners directly, so no pointer position matters; the frame afterwards
    // lets the step take effect.
    void Press() {
        panel->GetComponent<engine::ui::Button>()->onClick.Invoke();
        app.Frames(1);
    }
    // Reads the key of the phrase and not the shown text, so the checks don't depend on the
    // language.
    std::string Phrase() {
        return panel->transform()
            ->Find("PanelTutorialDialog/TextTutorial")
            ->gameObject()
            ->GetComponent<game::LocalizedTextQuarnel>()
            ->phraseName;
    }
    // Game seconds until the first hint stops the game (it stops the game clock with it).
    void UntilTheFirstHint() {
        // Counts frames and not game seconds, since the hint stops the game clock and a wait on
        // that clock would never end.
        for (int i = 0; i < 600 && !panel->activeSelf(); ++i)
            app.Frames(1);
        // In a helper, a failed ASSERT returns from the helper alone; the calling test still goes
        // on.
        ASSERT_TRUE(panel->activeSelf());
    }
    engine::GameObject* panel = nullptr;
};

TEST_F(Level2Hints, DimTheScreenWithHolesOverTheBonusButtons) {
    Select(2, false);
    auto* l2 = Script<game::Level2>();
    ASSERT_NE(l2, nullptr);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(Overlay()->diameter, engine::Screen::width / 10);
    EXPECT_FALSE(panel->activeSelf());
    // Just short of the moment when the first hint appears, to show that the level really runs
    // before it is stopped.
    RunGame(2.9);
    EXPECT_FALSE(panel->activeSelf());
    UntilTheFirstHint();
    // Step 0: the game stops, the panel shows, a hole over the call-a-train button, 34 below.
    EXPECT_EQ(engine::Time::timeScale, 0);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(Phrase(), "Level2.tut0");
    // The hole's centre is at height 166. The next point, at 240, is 74 above it and already
    // dimmed, as is the other button, whose turn comes in step 2.
    EXPECT_FLOAT_EQ(Pixel(300, 200 - 34).a, 0);
    EXPECT_NEAR(Pixel(300, 200 + 40).a, 0.8f, 0.01f);
    EXPECT_NEAR(Pixel(600, 200 - 34).a, 0.8f, 0.01f);
    EXPECT_NEAR(Pixel(20, 700).a, 0.8f, 0.01f);
    ASSERT_NE(l2->imgHenry.get(), nullptr);
    // The picture slides in on real time, although the game is stopped.
    app.Frames(90);
    EXPECT_NEAR(l2->imgHenry->GetComponent<engine::ui::RectTransform>()->anchoredPosition.x,
                game::kPersonSpeakingX, 0.5f);
    Press();
    EXPECT_EQ(Phrase(), "Level2.tut1");
    Press();
    EXPECT_EQ(Phrase(), "Level2.tut2");
    // The hole must move and not add up: the first button is dimmed again when the second is
    // shown.
    EXPECT_NEAR(Pixel(300, 200 - 34).a, 0.8f, 0.01f);
    EXPECT_FLOAT_EQ(Pixel(600, 200 - 34).a, 0);
    Press();
    EXPECT_EQ(engine::Time::timeScale, 1);
    EXPECT_FALSE(panel->activeSelf());
    // The picture is removed with a delay, so it is looked at one frame after the game has
    // resumed.
    app.Frames(1);
    EXPECT_EQ(l2->imgHenry.get(), nullptr);
    // The panel given back plain for its next user, and the hints' overlay gone with its mask.
    EXPECT_EQ(l2->overlay.get(), nullptr);
    // A mask texture, colour or listener left on the shared panel would show up, or react to
    // clicks, in the next tutorial that uses it.
    EXPECT_EQ(panel->GetComponent<engine::ui::RawImage>()->texture, nullptr);
    EXPECT_EQ(panel->GetComponent<engine::ui::RawImage>()->color, game::TutorialOverlay::kDim);
    EXPECT_EQ(panel->GetComponent<engine::ui::Button>()->onClick.listenerCount(), 0u);
}

TEST_F(Level2Hints, AHoleNearTheEdgeStaysOnTheTextureAndAMissingButtonGetsNone) {
    app.scene().Find("Canvas/ButtonIncreaseSpeed")->SetActive(false);
    app.scene().Destroy(app.scene().Find("Canvas/ButtonCallTrain"));
    // Lets the destruction finish before another object of the same name is created, so that the
    // lookup by name finds the new one.
    app.Frames(1);
    engine::ui::Image* corner =
        engine::ui::CreateImage(app.scene(), "ButtonCallTrain",
                                app.scene().Find("Canvas")->transform(), engine::Vector2(40), {});
    // Puts the 40-pixel button into the lower left corner with its centre at (20, 20). The hole,
    // 34 lower, would be centred at -14, off the texture.
    corner->rectTransform()->anchorMin = corner->rectTransform()->anchorMax =
        corner->rectTransform()->pivot = engine::Vector2(0, 0);
    Select(2, false);
    UntilTheFirstHint();
    game::TutorialOverlay* o = Overlay();
    ASSERT_EQ(o->drawedPoint.size(), 1u);
    // The point is the lower left corner of the hole, held at 0; its centre is then half a
    // diameter in from each edge.
    EXPECT_EQ(o->drawedPoint[0], engine::Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(Pixel(o->diameter / 2, o->diameter / 2).a, 0);
    // Two presses lead to step 2, whose button was switched off above. The old hole has to be
    // filled again even though no new one replaces it.
    Press();
    Press();
    // No button to hole in step 2.
    EXPECT_TRUE(o->drawedPoint.empty());
    EXPECT_NEAR(Pixel(o->diameter / 2, o->diameter / 2).a, 0.8f, 0.01f);
}

// The window changes size during a hint: the mask follows the screen and the hole stays on its
// button (34 below its centre), where the hints' own mask used to keep the old size.
TEST_F(Level2Hints, AResizeKeepsTheHoleOnItsButton) {
    Select(2, false);
    UntilTheFirstHint();
    // The size changes while the hint is open and the game clock is stopped, so the overlay has to
    // follow it without game time passing.
    app.backend->SendApp({engine::AppEvent::Type::Resize, 1920, 1080});
    app.Frames(2);
    // The mask spans the new screen at one texel a pixel.
    ASSERT_FLOAT_EQ(
        Overlay()->tutorialMask->uvRect.width * static_cast<float>(Overlay()->texture->width()),
        1920);
    ASSERT_EQ(Overlay()->drawedPoint.size(), 1u);
    // Taken after the resize, because the canvas may have moved the button; the hole is compared
    // with where the button is now.
    const engine::Vector2 c = app.scene()
                                  .Find("Canvas/ButtonCallTrain")
                                  ->GetComponent<engine::ui::RectTransform>()
                                  ->worldRect()
                                  .center();
    EXPECT_NEAR(Overlay()->HoleCentre(0).x, c.x, 1);
    EXPECT_NEAR(Overlay()->HoleCentre(0).y, c.y - 34, 1);
    EXPECT_FLOAT_EQ(Pixel(static_cast<int>(c.x), static_cast<int>(c.y) - 34).a, 0);
}

TEST_F(Level2Hints, ARestoredLevelShowsNoHints) {
    AddCities(2);
    Select(2, true);
    // Well beyond the time at which a fresh start would have shown its first hint and stopped the
    // clock.
    RunGame(5);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale, 1);
    // Two models are possible here, so either is accepted.
    const int32_t loco = st->trainTypeGetter->getTrainType();
    EXPECT_TRUE(loco == 3 || loco == 4) << loco;
}

}  // namespace

namespace {

using level_testing::CampaignTest;
using level_testing::ListOfCities;
using CityGrowth = CampaignTest;

TEST_F(CityGrowth, Levels19And20CheckTheirRulesEvery10Seconds) {
    // Rules that only a single call at the start would never see: the year comes later.
    struct Case {
        int level, year, cities;
    };
    for (Case c : {Case{19, 1851, 5}, Case{20, 1841, 6}}) {
        Select(c.level, false);
        // Two checks pass while the year is still too early, and both must leave the four cities
        // alone.
        RunGame(20.1);
        EXPECT_EQ(ListOfCities::maxExistingCity, 4) << c.level;
        money().year = c.year;
        // One more check after the year has changed: level 19 gains one city and level 20 two.
        RunGame(10.1);
        EXPECT_EQ(ListOfCities::maxExistingCity, c.cities) << c.level;
        DropLevel();
    }
}

TEST_F(CityGrowth, Level29sRulesMayAllActInOneCall) {
    Select(29, false);
    // Fetched through the base type, which is enough to read the timing shared by the campaign
    // levels.
    auto* l29 = Script<game::CampaignLevel>();
    ASSERT_NE(l29, nullptr);
    // Sixteen deliveries at once satisfy several rules, and the single check that follows must
    // apply them all: the faster timing, the growth to six cities and both dialogs, in order.
    money().count = money().train_in_beg_level + 16;
    RunGame(10.1);
    EXPECT_FLOAT_EQ(l29->minTime, 20);
    EXPECT_FLOAT_EQ(l29->maxTime, 40);
    ASSERT_EQ(ListOfCities::maxExistingCity, 6);
    std::vector<std::string> prefixes;
    for (const game::LevelDialogRequest& d : Dialogs())
        prefixes.push_back(d.prefix);
    EXPECT_EQ(prefixes, (std::vector<std::string>{"", "1", "2"}));
}

}  // namespace
