/*
 * Runs Localization's text functions on fixed inputs and its singleton on small tables. Format,
 * PluralForm and ApplyPlural are static, so their tests need no tables; the fixture's tests
 * install an English and a Russian table and switch between them. The singleton is shared by the
 * whole program, so the fixture clears it before and after each test, and the last test clears it
 * to get the shipped tables instead of the fixture's.
 */
#include "platform/localization/localization.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/test_app.h"

using game::Localization;
using testing_support::TestApp;

namespace {

struct FormatCase {
    const char* text;
    std::vector<std::string> args;
    const char* expected;
};

class LocalizationFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(LocalizationFormat, FillsPlaceholders) {
    const auto& c = GetParam();
    EXPECT_EQ(Localization::Format(c.text, c.args), c.expected);
}

// The dollar sign is plain text, so only {0} is replaced in "-${0}.000". A bare {} takes the next
// argument in turn, and a placeholder with no matching argument or no closing brace stays as
// written.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalizationFormat,
    ::testing::Values(
        FormatCase{"-${0}.000", {"15"}, "-$15.000"}, FormatCase{"{1} of {0}", {"a", "b"}, "b of a"},
        FormatCase{"Earn {} in {} years", {"$50,000", "7"}, "Earn $50,000 in 7 years"},
        FormatCase{"{2} stays", {"x"}, "{2} stays"},
        FormatCase{"{name} and {", {"x"}, "{name} and {"},
        FormatCase{"Поезда: {0}", {"3"}, "Поезда: 3"},
        // Plural selectors agree with integer arguments
        // (English here); others stay as written.
        FormatCase{"{0} {0|car|cars}, {1} {1|car|cars}", {"1", "-3"}, "1 car, -3 cars"},
        FormatCase{"{0|a|b} {1|a|b} {2|a|b}", {"many", "11"}, "{0|a|b} b {2|a|b}"}));

// The forms of the two languages, and a selector shorter than its language's list.
TEST(LocalizationPlural, FormsFollowEachLanguagesRules) {
    struct Case {
        int64_t n;
        size_t english, russian;
    };
    // English uses form 0 for 1 and -1 only. Russian goes by the last digits without the sign: 21
    // and 101 give form 0, 22 and 1004 form 1, while 11 to 14 and 111 give form 2 in spite of
    // their last digit.
    const Case cases[] = {
        {0, 1, 2},   {1, 0, 0},   {2, 1, 1},    {4, 1, 1},  {5, 1, 2},   {11, 1, 2},
        {12, 1, 2},  {14, 1, 2},  {21, 1, 0},   {22, 1, 1}, {25, 1, 2},  {101, 1, 0},
        {111, 1, 2}, {112, 1, 2}, {1004, 1, 1}, {-1, 0, 0}, {-22, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Localization::PluralForm("English", c.n), c.english) << c.n;
        EXPECT_EQ(Localization::PluralForm("Russian", c.n), c.russian) << c.n;
    }
    const std::string ru = "{n|поезд|поезда|поездов} {n|раз}";
    // For 5 Russian wants form 2. The second selector has a single form, so its last one, "раз",
    // is used.
    EXPECT_EQ(Localization::ApplyPlural(ru, "n", 5, "Russian"), "поездов раз");
    EXPECT_EQ(Localization::ApplyPlural("{n|one|other}", "n", 7, "Russian"), "other");
    // A selector for another name and one without a closing brace are both left alone.
    EXPECT_EQ(Localization::ApplyPlural("{m|x|y} {n|x|y", "n", 1, "English"), "{m|x|y} {n|x|y");
}

// Counts calls as well as keeping the text, so a test can tell no update from an update that
// brought the same text.
struct Shown : game::LocalizedBehaviour {
    std::string text = "(none)";
    int updates = 0;
    void UpdateTranslation(const std::optional<std::string>& t) override {
        text = t.value_or("(none)");
        ++updates;
    }
};

class LocalizationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Localization::Clear();
        Localization::GetInstance().SetTables(
            {{"English", {{"Year", "Year"}, {"Only", "English only"}}},
             {"Russian", {{"Year", "Год"}}}});
        Localization::GetInstance().SetLanguage("English");
    }
    void TearDown() override { Localization::Clear(); }
    TestApp t;
};

TEST_F(LocalizationTest, MissingPhrasesAreAbsentAndSwitchingTellsEnabledComponents) {
    auto& loc = Localization::GetInstance();
    EXPECT_FALSE(loc.GetTranslation("NoSuchPhrase"));
    EXPECT_EQ(loc.Get("NoSuchPhrase"), "NoSuchPhrase");

    auto* year = t.scene().CreateObject("year")->AddComponent<Shown>();
    year->phraseName = "Year";
    year->RefreshTranslation();
    auto* only = t.scene().CreateObject("only")->AddComponent<Shown>();
    only->phraseName = "Only";
    only->RefreshTranslation();
    auto* hidden = t.scene().CreateObject("hidden")->AddComponent<Shown>();
    hidden->phraseName = "Year";
    // Disabled before the count is taken, so updates from the setup don't blur the comparison
    // after the switch.
    hidden->SetEnabled(false);
    int hiddenUpdates = hidden->updates;

    EXPECT_TRUE(loc.SetLanguage("Russian"));
    EXPECT_EQ(year->text, "Год");
    EXPECT_EQ(only->text, "(none)") << "absent in Russian";
    EXPECT_EQ(hidden->updates, hiddenUpdates);
    // Nothing calls RefreshTranslation here: enabling alone has to fetch the Russian text.
    hidden->SetEnabled(true);
    EXPECT_EQ(hidden->text, "Год") << "caught up when enabled";
    EXPECT_FALSE(loc.SetLanguage("Klingon"));
    EXPECT_EQ(loc.GetLanguage(), "Russian");
}

TEST_F(LocalizationTest, TheChoiceIsRememberedAcrossRuns) {
    Localization::GetInstance().SetLanguage("Russian");
    // Prefs are read again and the singleton is cleared, so Russian must come from what
    // SetLanguage stored.
    engine::PlayerPrefs::Reload();
    Localization::Clear();
    EXPECT_EQ(Localization::GetInstance().GetLanguage(), "Russian");
}

TEST(LocalizationTables, ShippedTablesHaveTheSamePhrasesInBothLanguages) {
    Localization::Clear();
    auto& loc = Localization::GetInstance();
    loc.SetLanguage("English");
    ASSERT_TRUE(loc.Has("Year"));
    std::vector<std::string> names = {"Level", "Year", "Trains"};
    for (const auto& n : names) {
        loc.SetLanguage("English");
        auto en = loc.GetTranslation(n);
        loc.SetLanguage("Russian");
        auto ru = loc.GetTranslation(n);
        EXPECT_TRUE(en && ru) << n;
        // Also fails when the Russian table merely repeats the English text.
        EXPECT_NE(en, ru) << n;
    }
    Localization::Clear();
}

}  // namespace
