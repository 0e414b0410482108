// The HUD views: the goal text with its figures and box, the running money and trains counters,
// the level and year texts and the year timer.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/localization/localization.h"
#include "progress/game_goal_view.h"
#include "progress/game_level_view.h"
#include "progress/game_money.h"
#include "progress/game_money_view.h"
#include "progress/game_time_view.h"
#include "support/test_app.h"

namespace {

using game::GameMoney;
using game::Localization;

// The views on a canvas, with phrase tables of the test's own.
class HudTest : public ::testing::Test {
  protected:
    // Clears the shared money and phrase state, then fills it, before app exists, because the
    // views take their first texts from it. The level picks the goal phrase: level 3 shows Goal3,
    // and level 23 at stage 2 shows Goal23.2.
    struct Tables {
        Tables() {
            GameMoney::Clear();
            Localization::Clear();
            Localization::GetInstance().SetTables({{"English",
                                                    {{"GoalLevel", "Goal: "},
                                                     {"Goal3", "c={c} m={m} y={y} p={p} oy={oy}"},
                                                     {"Goal23.2", "stage two, {p} to go"},
                                                     {"GoalDefault", "default {c}"},
                                                     {"Level", "Level"},
                                                     {"Year", "Year"},
                                                     {"Trains", "Trains: "}}},
                                                   {"Russian",
                                                    {{"GoalLevel", "Цель: "},
                                                     {"GoalDefault", "всё {c}"},
                                                     {"Level", "Уровень"},
                                                     {"Year", "Год"},
                                                     {"Trains", "Поезда: "}}}});
            Localization::GetInstance().SetLanguage("English");
            GameMoney& gm = GameMoney::GetInstance();
            gm.level = 3;
            gm.money = 100;
            gm.count = 0;
        }
        ~Tables() {
            Localization::Clear();
            GameMoney::Clear();
        }
    };

    HudTest()
        : app([this](engine::Scene& s) {
              auto* canvas = engine::ui::CreateCanvas(s, "Canvas");
              auto* t = canvas->transform();
              box = engine::ui::CreateRect(s, "GoalBox", t, engine::Vector2(600, 40));
              box->anchoredPosition = engine::Vector2(10, 10);
              goalText = engine::ui::CreateText(s, "TextGoal", box->transform(), {600, 40}, "");
              goal = goalText->gameObject()->AddComponent<game::GameGoalView>();
              goal->parent = box;
              goal->thisText = goalText;
              auto text = [&](const char* name) {
                  return engine::ui::CreateText(s, name, t, {200, 40}, "");
              };
              levelText = text("TextLevel");
              level = levelText->gameObject()->AddComponent<game::GameLevelView>();
              yearText = text("TextYear");
              year = yearText->gameObject()->AddComponent<game::GameTimeView>();
              moneyText = text("TextMoney");
              money = moneyText->gameObject()->AddComponent<game::GameMoneyView>();
              trainsText = text("TextTrains");
              trains = trainsText->gameObject()->AddComponent<game::GameMoneyView>();
              trains->isMoney = false;
          }) {
        // One frame lets the views start and write their first texts, which some tests check
        // before they step the clock.
        app.Frames(1);
    }

    static GameMoney& gm() { return GameMoney::GetInstance(); }

    Tables tables;
    // These pointers stand before app because the builder given to app fills them. Declared after
    // it, their null initialisers would run later and could wipe what it stored.
    engine::ui::RectTransform* box = nullptr;
    engine::ui::Text *goalText = nullptr, *levelText = nullptr, *yearText = nullptr,
                     *moneyText = nullptr, *trainsText = nullptr;
    game::GameGoalView* goal = nullptr;
    game::GameLevelView* level = nullptr;
    game::GameTimeView* year = nullptr;
    game::GameMoneyView *money = nullptr, *trains = nullptr;
    // The last member, so it is built after the tables and the pointers and destroyed before
    // Tables clears the money and the phrases.
    testing_support::TestApp app;
};

TEST_F(HudTest, GoalTextFillsTheFiguresOfTheGoalsThatAreSet) {
    // count is 0 at this point, so the train goal is 10. The figures are what is left to do: c =
    // 10 - 3 = 7 and p = 5 - 2 = 3. A goal of -1 is unset.
    gm().SetGoal(-1, 10, -1, 0, 2020);  // trains +10
    gm().goal_parameter1 = 5;
    gm().parameter1 = 2;
    gm().count = 3;
    goal->UpdateGoalText();
    // Money and year goals are not set: their placeholders stay.
    EXPECT_EQ(goalText->text(), "Goal: c=7 m={m} y={y} p=3 oy=2020");

    // What is left of the money goal is 150 - 100 = 50, but y shows the goal year itself.
    gm().goal_money = 150;
    gm().goal_year = 1900;
    goal->UpdateGoalText();
    EXPECT_EQ(goalText->text(), "Goal: c=7 m=50 y=1900 p=3 oy=2020");

    // A stage of its own, and the default for a level or stage without a phrase.
    gm().level = 23;
    goal->goalNum = 2;
    goal->UpdateGoalText();
    EXPECT_EQ(goalText->text(), "Goal: stage two, 3 to go");
    goal->goalNum = 0;
    goal->UpdateGoalText();
    EXPECT_EQ(goalText->text(), "Goal: default 7");

    // The view refreshes itself every 2 s of game time.
    gm().count = 5;
    // Just past the 2 s period and with no call to UpdateGoalText, so the new 10 - 5 = 5 comes
    // from the view's own refresh.
    app.Seconds(2.1);
    EXPECT_EQ(goalText->text(), "Goal: default 5");
}

// A long goal keeps one line at the top middle: a taller box would cover field cells on wide
// screens.
TEST_F(HudTest, GoalBoxFitsTheTextByItsLength) {
    struct Case {
        const char* language;
        int length;
        float width, height;
        bool moved;
    };
    // The limit lies at 36 letters. Up to there the box stays in place and widens: English takes
    // 20 units a letter, 35 * 20 = 700 and 36 * 20 = 720, while Russian already gets 720 at 35. At
    // 37 the width is 700 and the box moves to (0, -1). The height is 40 in every case.
    const Case cases[] = {
        {"English", 35, 700, 40, false}, {"English", 36, 720, 40, false},
        {"English", 37, 700, 40, true},  {"Russian", 35, 720, 40, false},
        {"Russian", 36, 720, 40, false}, {"Russian", 37, 700, 40, true},
    };
    for (const Case& c : cases) {
        Localization::Clear();
        // Cyrillic takes two bytes a letter in UTF-8 but one unit in UTF-16, as counted.
        std::string body;
        for (int i = 0; i < c.length; ++i)
            body += std::string(c.language) == "Russian" ? "ж" : "x";
        // GoalLevel is empty so that the prefix adds no length, and there is no Goal3, so the
        // shown text is exactly the body.
        Localization::GetInstance().SetTables(
            {{"English", {{"GoalLevel", ""}, {"GoalDefault", body}}},
             {"Russian", {{"GoalLevel", ""}, {"GoalDefault", body}}}});
        Localization::GetInstance().SetLanguage(c.language);
        // The view changes the box in place, so without this the position left by the 37-letter
        // English case would carry over into the Russian ones.
        box->sizeDelta = engine::Vector2(600, 40);
        box->anchoredPosition = engine::Vector2(10, 10);
        goal->UpdateGoalText();
        EXPECT_EQ(box->sizeDelta, engine::Vector2(c.width, c.height)) << c.language << c.length;
        EXPECT_EQ(box->anchoredPosition, c.moved ? engine::Vector2(0, -1) : engine::Vector2(10, 10))
            << c.language << c.length;
        EXPECT_EQ(goalText->fontSize, 30);
    }
    // The font stays at 30 in all the cases above, up to 37 letters; 51 letters bring it down to
    // 26.
    Localization::GetInstance().SetTables({{"English", {{"GoalDefault", std::string(51, 'y')}}}});
    Localization::GetInstance().SetLanguage("English");
    goal->UpdateGoalText();
    EXPECT_EQ(goalText->fontSize, 26);
}

TEST(MoneyText, ThousandsWithGroupsAndNoDigitForZero) {
    struct Case {
        int32_t value;
        const char* text;
    };
    // The value counts thousands, and the text is its grouped digits with ,000 behind them; zero
    // gives no digit of its own. The largest int32 keeps every digit, though the amount shown, a
    // thousand times larger, is beyond 32 bits.
    const Case cases[] = {
        {0, "$,000"},
        {-5, "$-5,000"},
        {7, "$7,000"},
        {999, "$999,000"},
        {1000, "$1,000,000"},
        {1234, "$1,234,000"},
        {-1234, "$-1,234,000"},
        {1234567, "$1,234,567,000"},
        {2147483647, "$2,147,483,647,000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::GameMoneyView::FormatMoney(c.value), c.text) << c.value;
}

TEST_F(HudTest, CountersRunOneUnitAFrame) {
    // The counters start at the current value: after one frame the text is already at 100, not
    // counting up from 0.
    EXPECT_EQ(moneyText->text(), "$100,000");
    EXPECT_EQ(trainsText->text(), "Trains: 0");
    gm().money = 200;
    app.Frames(50);
    EXPECT_EQ(money->CurValue, 150);
    EXPECT_EQ(moneyText->text(), "$150,000");
    // A new change redirects the run at once.
    gm().money = 120;
    // One step down from 150, with no need to reach 200 first. The 29 frames after it cover 149 -
    // 29 = 120.
    app.Frames(1);
    EXPECT_EQ(money->CurValue, 149);
    app.Frames(29);
    EXPECT_EQ(money->CurValue, 120);
    app.Frames(5);
    EXPECT_EQ(moneyText->text(), "$120,000");

    gm().count = 3;
    app.Frames(2);
    EXPECT_EQ(trainsText->text(), "Trains: 2");
    app.Frames(1);
    EXPECT_EQ(trainsText->text(), "Trains: 3");
}

TEST_F(HudTest, AYearLastsTenSecondsAndLongerAfterRepeats) {
    struct Case {
        int32_t repeat;
        double seconds;
    };
    // The first repeat adds nothing; each one after it adds a second, so 3 gives 10 + (3 - 1) =
    // 12.
    const Case cases[] = {{0, 10}, {1, 10}, {2, 11}, {3, 12}};
    for (const Case& c : cases) {
        gm().levelRepeatStatus = c.repeat;
        EXPECT_FLOAT_EQ(game::GameTimeView::SecondsOfYear(), static_cast<float>(c.seconds));
    }
    // The running timer, with levelRepeatStatus 3 from the start of the next year on.
    gm().levelRepeatStatus = 0;
    EXPECT_EQ(yearText->text(), "Year 1800");
    const double start = engine::Time::time;
    app.RunUntil([&] { return gm().year == 1801; }, 11);
    EXPECT_NEAR(engine::Time::time - start, 10, 0.05);
    EXPECT_EQ(yearText->text(), "Year 1801");
    gm().levelRepeatStatus = 3;
    const double second = engine::Time::time;
    app.RunUntil([&] { return gm().year == 1802; }, 13);
    // The next step was scheduled at 1801 with the old length; the one after takes 12 s.
    EXPECT_NEAR(engine::Time::time - second, 10, 0.05);
    const double third = engine::Time::time;
    app.RunUntil([&] { return gm().year == 1803; }, 13);
    EXPECT_NEAR(engine::Time::time - third, 12, 0.05);

    // Paused, the year stands still.
    engine::Time::timeScale = 0;
    // 15 s is longer than the 12 s year now in force, so a timer that ignored timeScale would have
    // moved on.
    app.Seconds(15);
    EXPECT_EQ(gm().year, 1803);
    engine::Time::timeScale = 1;
}

TEST_F(HudTest, ALanguageChangeRewritesTheWords) {
    EXPECT_EQ(levelText->text(), "Level 3");
    // No frame runs between this call and the checks: the views must rewrite their texts within
    // the change of language itself.
    Localization::GetInstance().SetLanguage("Russian");
    EXPECT_EQ(levelText->text(), "Уровень 3");
    EXPECT_EQ(yearText->text(), "Год 1800");
    EXPECT_EQ(trainsText->text(), "Поезда: 0");
    EXPECT_EQ(moneyText->text(), "$100,000");
    // The goal box too, at once (the game may be paused behind the settings), and its copy.
    EXPECT_EQ(goalText->text().rfind("Цель: ", 0), 0u) << goalText->text();
    const std::string russian = goalText->text();
    auto* copy = engine::ui::CreateText(app.scene(), "copy", nullptr, {100, 40}, "");
    // The copy starts empty and gets its text when the goal is next rewritten, here by the switch
    // to English.
    goal->additionalGoal = copy;
    Localization::GetInstance().SetLanguage("English");
    EXPECT_NE(goalText->text(), russian);
    EXPECT_EQ(copy->text(), goalText->text());
}

}  // namespace
