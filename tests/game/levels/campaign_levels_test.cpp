// Every campaign level from 2 to 30 on a fresh start and on a restored one, against the level
// catalogue: cities with their cells and colours, the fixed pieces by kind and type, the goal,
// the departure timing, the hooks, the allowances and the rail buttons, locked pieces, tunnels,
// hidden tools and the intro dialog.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "levels/campaign_level.h"
#include "support/campaign_fixture.h"
#include "trains/list_of_trains.h"

namespace {

using level_testing::CampaignTest;
using level_testing::ColorOfTrain;
using level_testing::ListOfCities;
using level_testing::ListOfRails;
using level_testing::Rail;

// A piece in the catalogue's notation: "Q225(7,6)" or, for a city, "T/S315/(3,8)".
struct Spot {
    // bLeft has a meaning for cities only; for a rail or bridge it keeps its default of false.
    bool bLeft = false, quarter = false;
    int rotation = 0, x = 0, z = 0;
};
// Splits the text at blanks and reads one piece per token, keeping their order, which matters for
// cities because position decides colour. An empty text gives an empty list. Each token must hold
// no blank inside and must contain an opening parenthesis.
std::vector<Spot> Parse(const std::string& text) {
    std::vector<Spot> out;
    std::istringstream in(text);
    std::string tok;
    while (in >> tok) {
        Spot s;
        size_t i = 0;
        // A slash in second place marks a city. In "T/S315/(3,8)" the T sets bLeft and the shape
        // letter is at index 2; in "Q225(7,6)" the second character is a digit and the shape
        // letter is at index 0.
        if (tok[1] == '/') {
            s.bLeft = tok[0] == 'T';
            i = 2;
        }
        s.quarter = tok[i] == 'Q';
        // Reading a number stops at the first character that is not a digit, so the same call
        // works whether the angle is followed by a slash or by the parenthesis.
        sscanf(tok.c_str() + i + 1, "%d", &s.rotation);
        const size_t open = tok.find('(');
        sscanf(tok.c_str() + open, "(%d,%d)", &s.x, &s.z);
        out.push_back(s);
    }
    return out;
}

struct Level {
    int level;
    // The first entry is colour 1, the next colour 2 and so on, so reordering the entries changes
    // which city is expected to have which colour.
    const char* cities;   // in colour order
    const char* rails;    // fixed pieces of type rail
    const char* bridges;  // fixed pieces of type bridge
    char goal;            // 'm' money, 't' trains, 'p' the level's counter
    // For money and trains the amount is added to what the player already has; for the level's
    // counter it is the target itself, since that counter starts at 0.
    int amount, overYear;
    float minTime, maxTime;
    const char* hooks;  // N train events, C carriages, S train length, K colours,
                        // T locomotives, B building check, D building events
    const char* intro;  // the intro dialog's character, or null
    // One entry per button slot: -1 is unlimited and 0 makes the button unavailable. An empty list
    // means the level sets no allowances and every button must read -1.
    std::vector<int> allowances;
    // How many fixed pieces carry at least one block, and how many tunnel objects stand in the
    // scene.
    int blocked, tunnels;
    // Names separated by blanks and searched as plain text; an empty string means all three
    // checked tools are shown.
    const char* hidden;  // tool buttons the level does not offer
    // Expected values of bAllowMulticolorTrains and bNeedAppendTrainWhenEmptyField.
    bool expresses, refill;
};

// GoogleTest finds this by argument lookup and uses it to name the parameter in its output, where
// it would otherwise dump the struct's bytes.
void PrintTo(const Level& l, std::ostream* os) {
    *os << "level " << l.level;
}

// The table is built once, on first use, and shared. In a new row the hook letters must follow the
// order in which Hooks appends them (N C S K T B D), because the two strings are compared whole.
const std::vector<Level>& Catalogue() {
    // clang-format off
    static const std::vector<Level> levels = {
        {2, "T/S315/(3,8) T/S315/(7,8)",
         "Q225(7,6) S315(4,7) S315(5,6) Q225(8,5) Q315(8,5) S315(6,5) S315(8,7) Q315(7,6) "
         "Q45(3,6) Q135(3,6) Q225(3,6) Q315(3,6) Q135(5,4)",
         "", 'm', 20, 2020, 30, 100, "T", nullptr, {}, 0, 0, "ButtonDestroyRails ButtonSpeedUp",
         true, true},
        {4, "T/S315/(7,8) F/S45/(6,1) T/Q225/(10,7)",
         "S45(8,3) S45(3,4) S45(7,2) Q315(5,2) Q45(5,2) Q135(5,2) Q225(5,2)", "", 'p', 25, 1890,
         45, 80, "NC", "Unkle", {}, 2, 2, "", true, true},
        {5, "T/S315/(11,8) F/S315/(10,1) T/Q45/(6,7) F/Q45/(8,1)", "", "S45(11,4) S315(6,5)", 'p',
         35, 1870, 30, 60, "NC", "Henry", {}, 2, 0, "", true, true},
        {6, "T/S45/(11,8) F/S45/(4,1)", "", "", 't', 35, 1900, 30, 50, "", "Unkle", {}, 0, 0, "",
         true, true},
        {7, "F/S315/(10,1) F/S45/(4,1) T/S45/(11,8)", "", "Q135(7,6) Q135(7,2)", 'p', 45, 1895, 30,
         60, "NC", "LadyM", {}, 2, 0, "", true, true},
        {8, "F/S315/(12,1) T/S315/(1,8) T/S45/(13,8) F/S45/(2,1)",
         "S315(10,7) S315(11,6) S315(2,3) S315(3,2) S45(12,3) S45(11,2) S45(4,7) S45(3,6)", "",
         'p', 50, 1880, 30, 60, "NC", "Henry", {}, 0, 0, "", true, true},
        {9, "T/S315/(7,8) F/S45/(12,1)", "S315(2,3) S315(9,6)", "", 't', 30, 1890, 30, 60, "",
         "Rosa", {}, 2, 0, "", true, true},
        {10, "T/S315/(7,8) F/S45/(6,1)", "S45(8,3) S45(2,5)", "", 'p', 40, 1915, 30, 60, "NC",
         "LadyM", {}, 2, 2, "", true, true},
        {11, "F/Q225/(8,1) F/Q45/(4,1) T/S45/(11,8)", "", "", 't', 40, 1920, 40, 70, "SB",
         "Unkle", {}, 0, 0, "", true, true},
        {12, "F/Q45/(4,1) F/S45/(10,1) T/Q225/(10,7) T/S315/(1,8)", "",
         "Q135(6,1) Q315(8,3) Q135(8,5) Q315(6,7)", 't', 40, 1920, 30, 60, "", "Father", {}, 4, 0,
         "", true, true},
        {13, "T/Q45/(2,7) F/S45/(2,1)", "", "S315(10,7)", 'p', 50, 1880, 50, 110, "NCS", "Henry",
         {}, 1, 0, "", true, true},
        {14, "F/Q45/(4,1) F/S45/(10,1) T/Q225/(10,7) T/S315/(1,8)", "", "", 't', 50, 1940, 80,
         100, "SB", "Unkle", {}, 0, 0, "", true, false},
        {15, "F/Q45/(2,1) F/S45/(12,1) T/Q225/(10,7) T/S315/(1,8)", "", "Q135(6,3) Q315(8,5)",
         't', 40, 1900, 30, 60, "", "Father", {}, 2, 0, "", true, true},
        {16, "T/Q45/(4,7) F/S315/(10,1) T/S45/(9,8) F/S45/(4,1)", "", "", 'p', 35, 1880, 40, 70,
         "NKB", "Father", {}, 0, 0, "", true, true},
        {17, "T/Q225/(4,7) T/Q45/(10,7) F/Q225/(4,1)", "", "", 'p', 55, 1875, 50, 110, "NCSB",
         "Father", {}, 0, 0, "", true, true},
        {18, "F/Q225/(10,1) T/S315/(11,8) T/S315/(1,8) F/S315/(4,1)", "",
         "Q45(8,5) Q135(8,5) Q225(6,3) Q315(6,3)", 't', 50, 1950, 40, 80, "", "LadyM", {}, 4, 0,
         "", false, true},
        {19, "F/S45/(4,1) F/S315/(12,1) T/Q225/(10,7) T/Q45/(2,7)", "", "", 't', 50, 1905, 40, 80,
         "B", "Unkle", {}, 0, 0, "", false, true},
        {20, "F/S45/(6,1) T/S315/(5,8) F/Q225/(0,1) T/Q45/(10,7)", "", "", 't', 50, 1910, 30, 60,
         "K", "Unkle", {-1, -1, -1, -1, 0, 0}, 0, 0, "", true, true},
        {21, "T/S45/(3,8) T/S315/(11,8)", "", "", 't', 50, 2020, 20, 40, "NCKTD", "LadyM",
         {3, 3, 2, 3, 0, 0}, 0, 0, "ButtonCallTrain", false, false},
        {22, "T/Q45/(6,7) T/S315/(1,8) T/Q45/(10,7)",
         "Q225(6,3) Q45(13,2) Q225(9,2) Q225(10,3) Q135(11,2) Q315(11,4) Q315(11,2) Q225(7,2) "
         "Q315(10,3) Q225(8,3) S315(9,2) S315(11,2) S45(10,3) S315(9,4) S315(11,4) S315(8,3) "
         "S315(7,2)",
         "", 't', 50, 1915, 30, 60, "D", "Father", {0, 0, 0, 0, 0, 0}, 0, 0, "", true, true},
        {23, "T/S315/(1,8) F/Q45/(2,1)", "", "", 'p', 4, 2020, 30, 60, "NKTD", "Rosa", {}, 0, 0,
         "", false, false},
        {24, "T/S45/(11,8) F/S45/(2,1)", "", "", 'p', 90, 1895, 30, 50, "NCS", "Unkle", {}, 0, 0,
         "", true, true},
        {25, "T/Q45/(6,7) F/Q225/(0,1)", "Q45(11,4) Q225(9,2)", "", 't', 60, 1955, 40, 70, "",
         "Father", {}, 2, 2, "", false, true},
        {26, "T/S315/(3,8) F/S45/(4,1)",
         "S315(9,2) S45(4,7) S45(3,6) S45(10,7) S315(3,2) S315(2,3) S45(10,3) S45(9,2) S315(9,6) "
         "S315(8,7) Q225(9,4) Q315(11,6) Q135(11,2) Q225(11,2) Q315(11,2) Q315(7,2) Q135(7,6) "
         "Q315(5,8) Q135(7,4) Q315(7,6) Q135(7,2) Q315(7,4) Q45(5,4) Q135(5,0) Q45(3,4) "
         "Q225(11,6) Q135(10,1) Q315(10,3) Q135(10,5) Q315(10,7) Q135(11,6) Q45(13,6) Q45(13,2)",
         "", 't', 80, 1910, 30, 60, "D", "Unkle", {0, 0, 0, 0, 0, 0}, 0, 0, "", false, true},
        {27, "T/Q45/(2,7) F/Q225/(8,1)", "Q225(8,5) Q45(6,3)", "", 't', 4, 2020, 30, 60, "NCSKTD",
         "Henry", {0, 0, 1, 1, 0, 0}, 2, 0, "", false, false},
        {28, "F/Q225/(10,1) T/S315/(1,8)", "", "S315(6,5) S315(7,4) S45(8,5) S45(7,4)", 't', 60,
         1950, 30, 60, "S", "Father", {}, 4, 0, "", true, true},
        {29, "F/Q225/(8,1) F/Q45/(4,1) T/S45/(11,8)", "", "", 't', 60, 1935, 30, 60, "SB", "Rosa",
         {}, 0, 0, "", true, true},
        {30, "T/Q45/(6,7) F/Q225/(0,1)", "Q45(11,4) Q225(9,2)", "", 't', 55, 1970, 40, 70, "",
         "Father", {}, 2, 2, "", false, true},
    };
    // clang-format on
    return levels;
}

// Declared ahead because the fixture below calls both before their definitions.
int Tunnels(engine::Scene& s);
std::string Hooks(const game::startup& st);

class CampaignFresh : public CampaignTest, public ::testing::WithParamInterface<Level> {
  protected:
    // What every start, fresh or restored, makes: hooks, flags, locked pieces, tunnels and
    // hidden tools.
    void ExpectEveryStartsWork(const Level& L) {
        EXPECT_EQ(Hooks(*st), L.hooks);
        EXPECT_EQ(st->bAllowMulticolorTrains, L.expresses);
        EXPECT_EQ(st->bNeedAppendTrainWhenEmptyField, L.refill);
        // Counts pieces and not blocks: a piece held twice still adds one.
        int blocked = 0;
        for (Rail* r : FixedRails())
            blocked += r->m_iCountBlockedTrains >= 1 ? 1 : 0;
        EXPECT_EQ(blocked, L.blocked);
        EXPECT_EQ(Tunnels(app.scene()), L.tunnels);
        // A tool must be visible exactly when its name is absent from the hidden text. Level 2
        // lists two of the three, so only ButtonCallTrain may be shown there.
        for (const char* tool : {"ButtonDestroyRails", "ButtonSpeedUp", "ButtonCallTrain"})
            EXPECT_EQ(Shown(tool), std::string(L.hidden).find(tool) == std::string::npos) << tool;
    }
};

// Turns the installed hooks into a string, gathered from the train list, the startup object and
// the rail list. Comparing the whole string catches a hook that should not be there as well as one
// that is missing.
std::string Hooks(const game::startup& st) {
    std::string h;
    if (game::ListOfTrains::GetInstance()->trainNotify) h += 'N';
    if (st.carriagegetter) h += 'C';
    if (st.trainSetupper) h += 'S';
    if (st.trainColorSetupper) h += 'K';
    if (st.trainTypeGetter) h += 'T';
    if (ListOfRails::GetInstance()->additionalCheckRailsBuildLevel) h += 'B';
    if (ListOfRails::GetInstance()->railDragNotification) h += 'D';
    return h;
}

// Finds tunnels by the name of the object that carries a mesh renderer, so a renderer on a
// differently named child does not count.
int Tunnels(engine::Scene& s) {
    int n = 0;
    for (engine::MeshRenderer* r : s.FindObjectsOfType<engine::MeshRenderer>())
        n += r->gameObject()->name == game::kTunnelPrefab ? 1 : 0;
    return n;
}

TEST_P(CampaignFresh, StartsAsTheCatalogueSays) {
    const Level& L = GetParam();
    // Starting from values other than zero shows whether a goal is measured from the current
    // state: level 6 asks for 35 trains, so its goal must be 12 + 35 = 47.
    money().count = 12;  // trains of earlier levels
    money().money = 333;
    // A stale allowance array from an earlier level.
    money().rails_build_restrictions = std::vector<int32_t>{5, 5, 5, 5, 5, 5};
    // Read before the level starts, because the departure time is checked as an offset from this
    // moment.
    const double now = engine::Time::time;
    game::ILevel* script = Select(L.level, false);
    ASSERT_NE(dynamic_cast<game::CampaignLevel*>(script), nullptr);

    // Cities, in colour order.
    const std::vector<Spot> cities = Parse(L.cities);
    // Stops the test on a wrong count, so the loop does not go on to compare cities that do not
    // match the table.
    ASSERT_EQ(ListOfCities::maxExistingCity, static_cast<int>(cities.size()));
    for (size_t i = 0; i < cities.size(); ++i) {
        // Colour numbers begin at 1, so entry 0 of the list is looked up as colour 1.
        auto* ci = City(static_cast<ColorOfTrain>(i + 1));
        ASSERT_NE(ci, nullptr) << i;
        EXPECT_EQ(ci->bLeft, cities[i].bLeft) << "city " << i + 1;
        EXPECT_EQ(ci->isQuarter, cities[i].quarter) << "city " << i + 1;
        EXPECT_EQ(ci->rotation, cities[i].rotation) << "city " << i + 1;
        EXPECT_EQ(ci->ceilx, cities[i].x) << "city " << i + 1;
        EXPECT_EQ(ci->ceilz, cities[i].z) << "city " << i + 1;
    }
    // The fixed pieces: each where the catalogue puts it, of its type, and no other.
    const std::vector<Spot> rails = Parse(L.rails), bridges = Parse(L.bridges);
    // Both lists share one loop, paired with the railType number expected of their pieces: 1 for
    // rails, 2 for bridges.
    for (const auto& [list, type] : {std::pair{&rails, 1}, std::pair{&bridges, 2}}) {
        for (const Spot& p : *list) {
            // Cell, angle and shape are all needed to find a piece, since a cell may hold several:
            // level 2 has four quarters in cell (3,6) that differ only in their angle.
            Rail* r = ListOfRails::GetInstance()->GetRail(p.x, p.z, p.rotation, p.quarter);
            ASSERT_NE(r, nullptr) << (p.quarter ? "Q" : "S") << p.rotation << " " << p.x << ","
                                  << p.z;
            EXPECT_EQ(r->railType, type) << p.x << "," << p.z;
        }
    }
    const std::vector<Rail*> fixed = FixedRails();
    // Every listed piece was found above, so an equal total means that no unlisted fixed piece was
    // added, provided the table names none twice.
    EXPECT_EQ(fixed.size(), rails.size() + bridges.size());
    int blocked = 0;
    for (Rail* r : fixed)
        blocked += r->m_iCountBlockedTrains >= 1 ? 1 : 0;
    EXPECT_EQ(blocked, L.blocked);
    EXPECT_EQ(Tunnels(app.scene()), L.tunnels);

    // Year, goal and game over.
    EXPECT_EQ(money().year, 1800);
    EXPECT_EQ(money().over_money, 0);
    EXPECT_EQ(money().over_year, L.overYear);
    EXPECT_EQ(money().goal_year, -1);
    // Level 2 first sets the money to 100, so its goal is 100 + 20 = 120 and not 333 + 20. A goal
    // that the level does not use must read -1.
    EXPECT_EQ(money().goal_money, L.goal == 'm' ? (L.level == 2 ? 100 : 333) + L.amount : -1);
    EXPECT_EQ(money().goal_count, L.goal == 't' ? 12 + L.amount : -1);
    EXPECT_EQ(money().goal_parameter1, L.goal == 'p' ? L.amount : -1);
    // The counter has to be cleared at the start because its goal is an absolute number; a value
    // left from before would count towards it.
    if (L.goal == 'p') {
        EXPECT_EQ(money().parameter1, 0);
    }
    if (L.level == 2) {
        EXPECT_EQ(money().money, 100);
    }

    // Timing and the first departure.
    auto* cl = dynamic_cast<game::CampaignLevel*>(script);
    EXPECT_FLOAT_EQ(cl->minTime, L.minTime);
    EXPECT_FLOAT_EQ(cl->maxTime, L.maxTime);
    // Level 14 has its own first departure, 20 after the start, although its regular range is 80
    // to 100.
    if (L.level == 14) {
        EXPECT_NEAR(st->whenNextTrain, now + 20, 0.1);
    } else if (L.level != 27) {
        // The exact moment may fall anywhere in the level's range, so only the bounds are checked,
        // with a little slack. For level 4 that is from 45 to 80 after the start.
        EXPECT_GE(st->whenNextTrain, now + L.minTime - 0.1);
        EXPECT_LE(st->whenNextTrain, now + L.maxTime + 0.1);
    }
    // Level 27 sends its first train from Red; 21 and 23 send theirs there at once, since
    // their field is empty.
    const bool redFirst = L.level == 21 || L.level == 23 || L.level == 27;
    EXPECT_EQ(City(ColorOfTrain::Red)->isShowingTime, redFirst);

    ExpectEveryStartsWork(L);

    // Allowances: created by the level, or the buttons stay unlimited whatever the record holds.
    for (game::ButtonScript* b : buttons) {
        const int slot = b->GetPosRestriction();
        // On levels without allowances the expected -1 also proves that the stale fives set above
        // do not reach the buttons.
        const int expected = L.allowances.empty() ? -1 : L.allowances[static_cast<size_t>(slot)];
        EXPECT_EQ(b->virtualRestrictions, expected) << "slot " << slot;
        // The panel belongs to an allowance of exactly 0. On level 20 the first four slots are -1
        // and stay open, while the last two are 0 and show it.
        EXPECT_EQ(b->panelNotAvailable->activeSelf(), expected == 0) << "slot " << slot;
    }
    // Only levels with allowances write the record, so only there is it compared; the buttons are
    // checked on every level.
    if (!L.allowances.empty()) {
        EXPECT_EQ(*money().rails_build_restrictions,
                  std::vector<int32_t>(L.allowances.begin(), L.allowances.end()));
    }

    // The hangar button on levels up to 4 only.
    EXPECT_EQ(hangar->activeSelf(), L.level > 4);

    // The intro dialog.
    if (L.intro) {
        // Has to stop the test when there is no dialog, since taking the front of an empty list is
        // undefined.
        ASSERT_EQ(Dialogs().size(), 1u);
        const game::LevelDialogRequest& d = Dialogs().front();
        EXPECT_EQ(d.character, L.intro);
        EXPECT_EQ(d.level, L.level);
        EXPECT_EQ(d.prefix, "");
        EXPECT_FLOAT_EQ(d.timeout, 1.5f);
        EXPECT_EQ(d.cityColour, 0);
    } else {
        EXPECT_TRUE(Dialogs().empty());
    }
}

// Prepares a state that differs from a fresh start, then starts the level as restored. What the
// save owns must stay as prepared, while hooks, blocks, tunnels, tool visibility and button
// numbers must be made again.
TEST_P(CampaignFresh, RestoredKeepsTheLevelButRemakesHooksButtonsAndFixedFeatures) {
    const Level& L = GetParam();
    // A level saved with its own pieces in place (the level save rebuilt them) and a goal.
    for (const auto& [list, type] : {std::pair{Parse(L.rails), ListOfRails::TypeOfRails::rail},
                                     std::pair{Parse(L.bridges), ListOfRails::TypeOfRails::bridge}})
        for (const Spot& p : list)
            st->AppendRail(p.x, p.z, p.rotation, p.quarter, type);
    // A fixed three cities whatever the level: where the table lists two or four, building them
    // again would change the number.
    AddCities(3);
    // Neither 1850 nor 1999 is a value a fresh start would give, so a restored start that reset
    // the year or the goal would be noticed.
    money().year = 1850;
    money().SetGoal(-1, 9, -1, 0, 1999);
    // Six twos match no row of the table, so buttons that read 2 must have taken it from the
    // record and not from the level's own allowances.
    if (!L.allowances.empty()) money().rails_build_restrictions = std::vector<int32_t>(6, 2);
    // Counted after the pieces are in place and before the start, so a level that placed its fixed
    // pieces a second time would raise the number.
    const size_t rails = FixedRails().size();
    Select(L.level, true);

    EXPECT_EQ(ListOfCities::maxExistingCity, 3);
    EXPECT_EQ(FixedRails().size(), rails);
    EXPECT_EQ(money().year, 1850);
    EXPECT_EQ(money().goal_count, 9);
    EXPECT_EQ(money().over_year, 1999);
    EXPECT_TRUE(Dialogs().empty());
    // The pieces above were only appended, so the blocks and tunnels expected here depend on the
    // restored start adding them to pieces that already exist.
    ExpectEveryStartsWork(L);
    // The buttons show what the saved record holds.
    for (game::ButtonScript* b : buttons)
        EXPECT_EQ(b->virtualRestrictions, L.allowances.empty() ? -1 : 2);
}

INSTANTIATE_TEST_SUITE_P(Levels, CampaignFresh, ::testing::ValuesIn(Catalogue()),
                         [](const ::testing::TestParamInfo<Level>& i) {
                             // Names each test by level number and not by row, as the two differ:
                             // the first row is level 2 and the second is level 4. Level numbers
                             // must stay unique, because GoogleTest rejects duplicate names.
                             return "Level" + std::to_string(i.param.level);
                         });

}  // namespace
