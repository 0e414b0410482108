/*
 * Builds a new game's map from a table and two cities, then grows it by a check that schedules its
 * own next run. A loaded game skips the building and gets only the later steps of OnLevelStart,
 * which both kinds of start need.
 */
#include "levels/level3.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "level/list_of_cities.h"
#include "level/startup.h"
#include "progress/game_money.h"

namespace game {

namespace {

using Type = ListOfRails::TypeOfRails;

struct FixedRail {
    int32_t x, z, rotation;
    bool quarter;
};
constexpr FixedRail kRails[] = {
    {1, 6, 315, false}, {2, 5, 315, false}, {4, 3, 315, false}, {5, 6, 315, false},
    {6, 5, 315, false}, {8, 3, 315, false}, {4, 5, 135, true},  {8, 1, 135, true},
    {2, 7, 315, true},  {6, 3, 315, true},  {3, 6, 315, true},  {5, 4, 135, true},
};

// A new city of the year rules: while at most maxCities exist and the year is past `after`;
// announced with its colour and place.
struct CityRule {
    int32_t maxCities, after;
    bool bLeft, bIsQuarter;
    int32_t rotation, x, z;
    int32_t colour, place;
};
constexpr CityRule kCityRules[] = {
    {2, 1840, false, false, 45, 6, 1, 3, 5},
    {3, 1880, true, false, 45, 5, 8, 4, 2},
    {4, 1920, true, false, 45, 9, 8, 5, 2},
    {5, 1960, false, false, 45, 2, 1, 6, 6},
};

// Equals the last rule's maxCities: with 5 cities the check must still run to add the sixth, and
// with 6 it stops.
constexpr int32_t kCityBound = 5;

}  // namespace

void Level3::OnLevelStart(startup& s) {
    GameMoney& gm = GameMoney::GetInstance();
    if (!s.bHasSave) {
        s.AppendNewCity(true, true, 45, 2, 7);
        s.AppendNewCity(false, true, 225, 8, 1);
        for (const FixedRail& r : kRails)
            s.AppendRail(r.x, r.z, r.rotation, r.quarter, Type::rail);
        gm.SetInitYear(1800);
        gm.SetGoal(-1, 7, -1, 0, 2020);
        WindDepartureClock(s);
        s.AddTaskToSpawnTrain(ColorOfTrain::Red);
    }
    if (engine::GameObject* b = scene()->Find("ButtonDestroyRails")) b->SetActive(false);
    s.UpdateGoalAndYearView();
    if (ListOfCities::maxExistingCity <= kCityBound)
        ScheduleAppendCity(static_cast<float>(GameMoney::seconds_by_year));
}

void Level3::AppendCity() {
    const int32_t n = ListOfCities::maxExistingCity;
    // Scheduled before the early returns below, so a missing runtime or a refused city only delays
    // the next try by 10 seconds.
    if (n <= kCityBound) ScheduleAppendCity(10);
    startup* s = st.get();
    if (!s) return;
    const int32_t year = GameMoney::GetInstance().year;
    // The first match ends the pass, so a call adds one city at most. In 1890 with 2 cities the
    // first row matches (2 <= 2, 1890 > 1840); with 3 it fails and the second row matches (3 <= 3,
    // 1890 > 1880).
    for (const CityRule& r : kCityRules) {
        if (n <= r.maxCities && year > r.after) {
            s->AppendNewCity(r.bLeft, r.bIsQuarter, r.rotation, r.x, r.z);
            // Told only when it stands: the runtime refuses a city while trains are in its way.
            if (ListOfCities::maxExistingCity > n) AnnounceCity("Father", r.colour, r.place);
            return;
        }
    }
}

}  // namespace game
