// The goal-aware localized text (placeholders, fallback, language changes, the enable-before-start
// order), the plain localized text, and the shipped texts of the level scene's panels.

#include "progress/localized_text_quarnel.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/atomic_file.h"
#include "engine/core/game_object.h"
#include "engine/resources/resources.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "platform/localization/localization.h"
#include "platform/localization/localized_text.h"
#include "progress/game_money.h"
#include "support/phrase_tables.h"
#include "support/test_app.h"

namespace {

using game::GameMoney;
using game::Localization;
using game::LocalizedTextQuarnel;

class QuarnelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameMoney::Clear();
        Localization::Clear();
        UseTables({{"English", {{"Msg", "Deliver {c} more trains by {oy}"}}},
                   {"Russian", {{"Msg", "Доставьте ещё {c} до {oy} года"}}}});
        Localization::GetInstance().SetLanguage("English");
        canvas = engine::ui::CreateCanvas(t.scene(), "Canvas")->transform();
    }
    void TearDown() override {
        Localization::Clear();
        GameMoney::Clear();
    }

    static void UseTables(std::map<std::string, std::map<std::string, std::string>> tables) {
        Localization::GetInstance().SetTables(std::move(tables));
    }
    static GameMoney& gm() { return GameMoney::GetInstance(); }

    // A text widget made with `initial`, then the component added outside any builder, as a
    // panel shown in play does it: OnEnable runs at once, Start only on the next frame.
    engine::ui::Text* MakeText(const std::string& initial) {
        return engine::ui::CreateText(t.scene(), "Text", canvas, {600, 100}, initial);
    }
    LocalizedTextQuarnel* AddQuarnel(engine::ui::Text* text, const std::string& phrase = "") {
        auto* q = text->gameObject()->AddComponent<LocalizedTextQuarnel>();
        if (!phrase.empty()) q->SetPhrase(phrase);
        return q;
    }

    testing_support::TestApp t;
    engine::Transform* canvas = nullptr;
};

// Goal figures of the progress record; -1 is "no such goal", as in the record.
struct Goals {
    int32_t money = 100, count = 0, parameter1 = 0;
    int32_t goal_money = -1, goal_count = -1, goal_year = -1, goal_parameter1 = -1;
    int32_t over_year = 2020;
};

struct FillCase {
    const char* name;
    Goals goals;
    const char* text;
    const char* expected;
};

class QuarnelPlaceholders : public QuarnelTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(QuarnelPlaceholders, FillsOnlyTheGoalsThatAreSet) {
    const FillCase& c = GetParam();
    GameMoney& g = gm();
    g.money = c.goals.money;
    g.count = c.goals.count;
    g.parameter1 = c.goals.parameter1;
    g.goal_money = c.goals.goal_money;
    g.goal_count = c.goals.goal_count;
    g.goal_year = c.goals.goal_year;
    g.goal_parameter1 = c.goals.goal_parameter1;
    g.over_year = c.goals.over_year;
    UseTables({{"English", {{"Goal", c.text}}}});

    engine::ui::Text* text = MakeText("");
    AddQuarnel(text, "Goal");
    EXPECT_EQ(text->text(), c.expected);
    EXPECT_EQ(LocalizedTextQuarnel::Fill(c.text), c.expected);
}

const char* kAll = "c={c} m={m} y={y} p={p} oy={oy}";

INSTANTIATE_TEST_SUITE_P(
    Cases, QuarnelPlaceholders,
    ::testing::Values(
        FillCase{"NoGoalStillFillsTheLosingYear", {}, kAll, "c={c} m={m} y={y} p={p} oy=2020"},
        FillCase{"TrainsOnly",
                 {.count = 3, .goal_count = 10, .over_year = 1890},
                 kAll,
                 "c=7 m={m} y={y} p={p} oy=1890"},
        FillCase{
            "MoneyOnly", {.money = 120, .goal_money = 150}, kAll, "c={c} m=30 y={y} p={p} oy=2020"},
        // Money earned past the goal shows as it stands, below zero.
        FillCase{"MoneyOvershot", {.money = 170, .goal_money = 150}, "{m}", "-20"},
        FillCase{"YearOnly",
                 {.goal_year = 2020, .over_year = 2025},
                 kAll,
                 "c={c} m={m} y=2020 p={p} oy=2025"},
        // 0 is a set year goal; only -1 means none.
        FillCase{"YearZeroIsAGoal", {.goal_year = 0}, "{y}", "0"},
        FillCase{"CounterOnly",
                 {.parameter1 = 4, .goal_parameter1 = 25},
                 kAll,
                 "c={c} m={m} y={y} p=21 oy=2020"},
        FillCase{"EverythingSet",
                 {.money = 90,
                  .count = 12,
                  .parameter1 = 1,
                  .goal_money = 140,
                  .goal_count = 20,
                  .goal_year = 1900,
                  .goal_parameter1 = 3,
                  .over_year = 1950},
                 kAll,
                 "c=8 m=50 y=1900 p=2 oy=1950"},
        FillCase{"EveryOccurrence",
                 {.count = 1, .goal_count = 8},
                 "{c}{c} {oy}/{oy} {c}",
                 "77 2020/2020 7"},
        FillCase{"RussianText",
                 {.count = 2, .goal_count = 9, .over_year = 1900},
                 "доставить поезда ({c}) до {oy} года",
                 "доставить поезда (7) до 1900 года"},
        // Plural selectors agree with their own figure and, like it, wait for its goal.
        FillCase{"PluralsOfSetGoalsOnly",
                 {.count = 4, .goal_count = 5, .goal_year = 1900},
                 "{c} {c|train|trains}, {p} {p|stage|stages}, by {y} {y|year|years}",
                 "1 train, {p} {p|stage|stages}, by 1900 years"},
        // Other braces are not ours: "{}" and "{0}" belong to the plain formatter.
        FillCase{
            "ForeignBracesStay", {.goal_count = 5}, "{} {0} {C} {o y} {c", "{} {0} {C} {o y} {c"}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST_F(QuarnelTest, APhraseWithoutTranslationShowsTheFallbackFilledIn) {
    gm().count = 5;
    gm().goal_count = 9;
    gm().over_year = 1880;
    engine::ui::Text* text = MakeText("");
    auto* q = text->gameObject()->AddComponent<LocalizedTextQuarnel>();
    q->FallbackText = "Still {c} to go, lost in {oy}";
    q->SetPhrase("NoSuchPhrase");
    EXPECT_EQ(text->text(), "Still 4 to go, lost in 1880");
    t.Frames(1);
    EXPECT_EQ(q->FallbackText, "Still {c} to go, lost in {oy}") << "a given fallback is kept";
    EXPECT_EQ(text->text(), "Still 4 to go, lost in 1880");
}

TEST_F(QuarnelTest, ALanguageChangeRefreshesTheTextWithTheFiguresOfNow) {
    gm().goal_count = 10;
    engine::ui::Text* text = MakeText("Original {c}");
    AddQuarnel(text, "Msg");
    t.Frames(1);
    EXPECT_EQ(text->text(), "Deliver 10 more trains by 2020");

    gm().count = 4;
    Localization::GetInstance().SetLanguage("Russian");
    EXPECT_EQ(text->text(), "Доставьте ещё 6 до 2020 года");

    // A language without the phrase shows the widget's own text, not the last translation.
    UseTables({{"English", {}}, {"Russian", {}}});
    EXPECT_EQ(text->text(), "Original 6");
}

TEST_F(QuarnelTest, TheWidgetsTextSurvivesTheCallBeforeStartAsTheFallback) {
    // OnEnable tells the component its (absent) translation before Start has run.
    gm().over_year = 1895;
    engine::ui::Text* text = MakeText("Lost in {oy}");
    auto* q = AddQuarnel(text);
    EXPECT_EQ(text->text(), "Lost in 1895") << "not wiped by the first call";
    t.Frames(1);
    EXPECT_EQ(q->FallbackText, "Lost in {oy}");

    q->SetPhrase("Msg");
    EXPECT_EQ(text->text(), "Deliver {c} more trains by 1895");
    q->SetPhrase("NoSuchPhrase");
    EXPECT_EQ(text->text(), "Lost in 1895");

    // A translated phrase at enable time: the fallback is still the widget's original text.
    engine::ui::Text* other = MakeText("Made with {oy}");
    auto* translated = AddQuarnel(other, "Msg");
    t.Frames(1);
    EXPECT_EQ(translated->FallbackText, "Made with {oy}");
    translated->SetPhrase("NoSuchPhrase");
    EXPECT_EQ(other->text(), "Made with 1895");
}

TEST_F(QuarnelTest, AWidgetTextSetAfterTheComponentStillBecomesTheFallbackAtStart) {
    gm().over_year = 1910;
    engine::ui::Text* text = MakeText("");
    auto* q = AddQuarnel(text);
    text->SetText("Time ran out in {oy}");
    t.Frames(1);
    EXPECT_EQ(q->FallbackText, "Time ran out in {oy}");
    EXPECT_EQ(text->text(), "Time ran out in 1910");
}

TEST_F(QuarnelTest, PlainLocalizedTextShowsTheTranslationOrThePhraseName) {
    engine::ui::Text* text = MakeText("label");
    auto* l = text->gameObject()->AddComponent<game::LocalizedText>();
    l->SetPhrase("Msg");
    EXPECT_EQ(text->text(), "Deliver {c} more trains by {oy}") << "no figures in a plain text";
    Localization::GetInstance().SetLanguage("Russian");
    EXPECT_EQ(text->text(), "Доставьте ещё {c} до {oy} года");
    l->SetPhrase("ToHangarWithDetail");
    EXPECT_EQ(text->text(), "ToHangarWithDetail") << "a missing text shows its name";
}

// ---- the shipped phrase tables ----

using Table = testing_support::PhraseTable;
using testing_support::ReadShippedTable;

// Where each text of the panels sits, and the room it has there (reference units). Panels are
// 700 x 420; a title and a row of buttons leave the message about four lines.
struct Room {
    int fontSize;
    float width;
    size_t maxLines;
};
const Room kTitle{40, 660, 2};
const Room kMessage{30, 640, 4};
const Room kButton{30, 320, 2};

const std::vector<std::pair<std::string, Room>>& PanelPhrases() {
    static const std::vector<std::pair<std::string, Room>> phrases = [] {
        std::vector<std::pair<std::string, Room>> p = {
            {"PauseTitle", kTitle},
            {"PauseResume", kButton},
            {"PauseRestart", kButton},
            {"ToHangar", kButton},
            {"ToHangarWithDetail", kButton},
            {"PauseExit", kButton},
            {"AdAttention", kMessage},
            {"RestartConfirmTitle", kTitle},
            {"RestartConfirmYes", kButton},
            {"RestartConfirmNo", kButton},
            {"SpendBonusAdditionalTime", kButton},
            {"LevelCompleteTitle", kTitle},
            {"NextLevel", kButton},
            {"LevelDefault.finish", kMessage},
            {"LevelMaxLevel.finish", kMessage},
            {"GameOverTitle", kTitle},
            {"GameOverTime", kMessage},
            {"GameOverMoney", kMessage},
            {"Level27.GameOver", kMessage},
            {"RestartGameover", kButton},
            {"Plus7YearsForAdvert", kButton},
            {"RateTitle", kTitle},
            {"RateText", kMessage},
            {"RateNow", kButton},
            {"RateLater", kButton},
        };
        for (int n = 1; n <= 30; ++n)
            p.emplace_back("Level" + std::to_string(n) + ".finish", kMessage);
        return p;
    }();
    return phrases;
}

// The text as a player sees it: the level number in, the goal figures at their widest.
std::string AsShown(const std::string& name, const std::string& text) {
    std::string shown = text;
    if (name.ends_with(".finish")) shown = Localization::Format(text, {"30"});
    for (const char* ph : {"{c}", "{m}", "{y}", "{p}", "{oy}"})
        for (size_t at = shown.find(ph); at != std::string::npos; at = shown.find(ph))
            shown.replace(at, std::string(ph).size(), "2027");
    return shown;
}

// The shipped goal of level 3 for every kind of count, in both languages.
TEST(GoalPlurals, TheShippedGoalAgreesWithItsCount) {
    struct Case {
        int32_t left;
        const char* english;
        const char* russian;
    };
    const Case cases[] = {
        {0, "deliver 0 trains", "доставить 0 поездов"},
        {1, "deliver 1 train", "доставить 1 поезд"},
        {2, "deliver 2 trains", "доставить 2 поезда"},
        {5, "deliver 5 trains", "доставить 5 поездов"},
        {11, "deliver 11 trains", "доставить 11 поездов"},
        {21, "deliver 21 trains", "доставить 21 поезд"},
        {22, "deliver 22 trains", "доставить 22 поезда"},
        {25, "deliver 25 trains", "доставить 25 поездов"},
        {101, "deliver 101 trains", "доставить 101 поезд"},
        {111, "deliver 111 trains", "доставить 111 поездов"},
    };
    testing_support::TestApp t;
    GameMoney::Clear();
    Localization::Clear();
    Localization& loc = Localization::GetInstance();  // the shipped tables
    GameMoney& g = GameMoney::GetInstance();
    g.count = 3;
    g.over_year = 2020;
    for (const Case& c : cases) {
        g.goal_count = g.count + c.left;
        loc.SetLanguage("English");
        EXPECT_EQ(LocalizedTextQuarnel::Fill(loc.Get("Goal3")),
                  std::string(c.english) + " before 2020");
        loc.SetLanguage("Russian");
        EXPECT_EQ(LocalizedTextQuarnel::Fill(loc.Get("Goal3")),
                  std::string(c.russian) + " до 2020 года");
    }
    Localization::Clear();
    GameMoney::Clear();
}

TEST(LevelPanelPhrases, BothTablesHoldEveryTextOfThePanels) {
    const Table en = ReadShippedTable("lang/en");
    const Table ru = ReadShippedTable("lang/ru");
    for (const auto& [name, room] : PanelPhrases()) {
        auto e = en.find(name);
        auto r = ru.find(name);
        const bool inEnglish = e != en.end() && !e->second.empty();
        const bool inRussian = r != ru.end() && !r->second.empty();
        EXPECT_TRUE(inEnglish) << "English lacks " << name;
        EXPECT_TRUE(inRussian) << "Russian lacks " << name;
        if (!inEnglish || !inRussian) continue;
        EXPECT_NE(e->second, r->second) << name << " is not translated";
        // Level-complete texts go into a plain text widget once the level number is put in;
        // the game-over messages fill the goal placeholders. Any other brace (a misspelt
        // placeholder) would reach the player as written.
        for (const std::string* text : {&e->second, &r->second}) {
            const std::string shown = name.ends_with(".finish") ? Localization::Format(*text, {"7"})
                                                                : AsShown(name, *text);
            EXPECT_EQ(shown.find('{'), std::string::npos) << name << ": " << *text;
            // The default stands for any level, so it must name the number.
            if (name == "LevelDefault.finish") {
                EXPECT_NE(text->find("{}"), std::string::npos) << *text;
            }
        }
    }
}

TEST(LevelPanelPhrases, EveryTextFitsItsPlaceOnThePanel) {
    const Table en = ReadShippedTable("lang/en");
    const Table ru = ReadShippedTable("lang/ru");
    for (const Table* table : {&en, &ru}) {
        for (const auto& [name, room] : PanelPhrases()) {
            auto it = table->find(name);
            if (it == table->end()) continue;  // reported by the test above
            const std::string shown = AsShown(name, it->second);
            const size_t lines = testing_support::LinesTaken(shown, room.fontSize, room.width);
            EXPECT_LE(lines, room.maxLines)
                << name << " takes " << lines << " lines at " << room.fontSize << " in "
                << room.width << ": " << shown;
        }
    }
}

}  // namespace
