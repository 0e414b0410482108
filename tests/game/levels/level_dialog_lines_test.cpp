// The shipped lines of every dialog a level can open: each level's intro and story points and the
// city announcements, in English and Russian, each line fitting the dialog's box with the real
// font at 1280 x 720 and 1920 x 1080.

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "scenes/tutorial_panel.h"
#include "support/phrase_tables.h"

namespace {

using testing_support::LinesTaken;
using testing_support::PhraseTable;
using testing_support::ReadShippedTable;

struct Dialog {
    int level;
    const char* prefix;  // "begin" for the intro
    char goal;           // 't' trains ({c}), 'p' the level's counter ({p})
};

// Every level with an intro character (4 to 30), and every story point and pair of new cities.
std::vector<Dialog> Dialogs() {
    const std::set<int> counterGoal = {4, 5, 7, 8, 10, 13, 16, 17, 23, 24};
    std::vector<Dialog> d;
    for (int n = 4; n <= 30; ++n)
        d.push_back({n, "begin", counterGoal.count(n) ? 'p' : 't'});
    const std::vector<std::pair<int, const char*>> story = {
        {6, "town1"},    {6, "town2"}, {7, "town1"}, {20, "town1"}, {21, "1"}, {21, "2"},
        {21, "3"},       {21, "4"},    {22, "1"},    {23, "1"},     {23, "2"}, {23, "3"},
        {23, "caution"}, {25, "1"},    {25, "2"},    {26, "1"},     {26, "2"}, {27, "1"},
        {27, "2"},       {28, "1"},    {29, "1"},    {29, "2"},     {30, "1"}, {30, "2"},
    };
    for (auto [n, prefix] : story)
        d.push_back({n, prefix, counterGoal.count(n) ? 'p' : 't'});
    return d;
}

std::string Line(const Dialog& d, int k) {
    return "Level" + std::to_string(d.level) + "." + d.prefix + "." + std::to_string(k);
}

// The line as the player sees it: the goal figures that the level fills, at their widest. A
// placeholder of another goal would stay in the text as written.
std::string AsShown(std::string text, char goal) {
    const std::vector<std::string> filled = {goal == 'p' ? "{p}" : "{c}", "{oy}"};
    for (const std::string& ph : filled)
        for (size_t at = text.find(ph); at != std::string::npos; at = text.find(ph))
            text.replace(at, ph.size(), "2027");
    return text;
}

// The room of a line in the dialog's box at both screens (the canvas scales with the width).
void ExpectFits(const std::string& name, const std::string& shown) {
    for (float scale : {1.0f, 1.5f}) {
        const size_t lines = LinesTaken(shown, static_cast<int>(game::kDialogFontSize * scale),
                                        game::kDialogTextWidth * scale);
        EXPECT_LE(lines, static_cast<size_t>(game::kDialogMaxLines))
            << name << " at scale " << scale << ": " << shown;
    }
}

class DialogLines : public ::testing::TestWithParam<const char*> {
  protected:
    PhraseTable table = ReadShippedTable(GetParam());
};

TEST_P(DialogLines, EveryLevelDialogSaysTwoToFourLinesThatFitTheBox) {
    for (const Dialog& d : Dialogs()) {
        int count = 0;
        while (table.count(Line(d, count)) && !table.at(Line(d, count)).empty())
            ++count;
        EXPECT_GE(count, 2) << Line(d, 0) << " and on: a dialog has at least two lines";
        EXPECT_LE(count, 4) << Line(d, 0) << " and on: a dialog has at most four lines";
        // The dialog ends at its first missing line: a later one would never be seen.
        for (int k = count + 1; k < count + 6; ++k)
            EXPECT_EQ(table.count(Line(d, k)), 0u) << Line(d, k) << " comes after a gap";
        for (int k = 0; k < count; ++k) {
            const std::string shown = AsShown(table.at(Line(d, k)), d.goal);
            EXPECT_EQ(shown.find('{'), std::string::npos)
                << Line(d, k) << " names a figure its level does not fill: " << shown;
            ExpectFits(Line(d, k), shown);
        }
    }
}

TEST_P(DialogLines, EveryLevelDialogLineInTheTableBelongsToADialogALevelOpens) {
    std::set<std::string> dialogs;
    for (const Dialog& d : Dialogs())
        dialogs.insert("Level" + std::to_string(d.level) + "." + d.prefix);
    const std::regex line(R"((Level\d+\.[^.]+)\.\d+)");
    for (const auto& [name, text] : table) {
        std::smatch m;
        if (std::regex_match(name, m, line)) {
            EXPECT_TRUE(dialogs.count(m[1].str())) << name << " is never shown";
        }
    }
}

// The first level's lesson: one line a step, "Tutorial1" to "Tutorial9", none more.
TEST_P(DialogLines, TheFirstLevelLessonSaysOneFittingLineForEachOfItsNineSteps) {
    for (int k = 1; k <= 9; ++k) {
        const std::string name = "Tutorial" + std::to_string(k);
        auto it = table.find(name);
        ASSERT_TRUE(it != table.end() && !it->second.empty()) << name;
        EXPECT_EQ(it->second.find('{'), std::string::npos) << name;
        ExpectFits(name, it->second);
    }
    EXPECT_EQ(table.count("Tutorial10"), 0u);
}

TEST_P(DialogLines, EveryCityIsAnnouncedByItsColourAndItsPlace) {
    std::vector<std::string> lines;
    for (int c = 3; c <= 6; ++c)
        lines.push_back("NewCity." + std::to_string(c));
    for (int p = 1; p <= 6; ++p)
        lines.push_back("NewCityPos." + std::to_string(p));
    for (const std::string& name : lines) {
        auto it = table.find(name);
        ASSERT_TRUE(it != table.end() && !it->second.empty()) << name;
        EXPECT_EQ(it->second.find('{'), std::string::npos) << name;
        ExpectFits(name, it->second);
    }
    // A city dialog ends on its third line, and place 7 means no city at all.
    EXPECT_EQ(table.count("Empty111"), 0u);
    EXPECT_EQ(table.count("NewCityPos.7"), 0u);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, DialogLines, ::testing::Values("lang/en", "lang/ru"),
                         [](const auto& info) { return std::string(info.param).substr(5); });

TEST(DialogTranslations, RussianLinesAreWrittenNotCopied) {
    const PhraseTable en = ReadShippedTable("lang/en");
    const PhraseTable ru = ReadShippedTable("lang/ru");
    for (const Dialog& d : Dialogs())
        for (int k = 0; en.count(Line(d, k)); ++k)
            if (ru.count(Line(d, k))) {
                EXPECT_NE(en.at(Line(d, k)), ru.at(Line(d, k))) << Line(d, k);
            }
}

}  // namespace
