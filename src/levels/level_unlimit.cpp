/*
 * Plays the endless level: OnLevelStart sets up cities, year and goal, then AppendCity keeps
 * calling itself to add cities, announcing them and shortening the departure times.
 */
#include "levels/level_unlimit.h"

#include "level/list_of_cities.h"
#include "level/startup.h"
#include "progress/game_money.h"

namespace game {

namespace {
constexpr int32_t kCityBound = 5;
}  // namespace

void LevelUnlimit::OnLevelStart(startup& s) {
    GameMoney& gm = GameMoney::GetInstance();
    // A restored level skips this block and so keeps its saved departure clock; goal and timing
    // are set on both paths.
    if (!s.bHasSave) {
        s.AppendNewCity();
        s.AppendNewCity();
        gm.SetInitYear(1800);
        WindDepartureClock(s);
    }
    gm.SetGoal(-1, -1, 2020, 0, 2025);
    FasterWhenManyCities();
    s.UpdateGoalAndYearView();
    if (ListOfCities::maxExistingCity <= kCityBound)
        ScheduleAppendCity(static_cast<float>(GameMoney::seconds_by_year));
}

void LevelUnlimit::FasterWhenManyCities() {
    if (ListOfCities::maxExistingCity > 2) {
        minTime = 20;
        maxTime = 40;
    }
}

void LevelUnlimit::AppendCity() {
    // Rescheduling comes first, so the early return below does not end the chain.
    if (ListOfCities::maxExistingCity <= kCityBound) ScheduleAppendCity(10);
    startup* s = st.get();
    if (!s || !s->ShouldBuildCity()) return;
    const int32_t before = ListOfCities::maxExistingCity;
    s->AppendNewCity();
    // Announces a city only if the count really rose.
    if (ListOfCities::maxExistingCity > before)
        AnnounceCity("Father", ListOfCities::maxExistingCity,
                     ListOfCities::GetPlaceOfMaxExistingCity());
    FasterWhenManyCities();
}

}  // namespace game
