/*
 * Carries out the rule tables that level scripts pass in: random carriage models and train
 * lengths, counting of special deliveries, and city growth by year or by trains delivered. The
 * growth helpers test a rule, add its cities, and ask for the dialog only once the adding
 * succeeded.
 */
#include "levels/level_rules.h"

#include "engine/core/random.h"
#include "level/startup.h"
#include "progress/game_money.h"

namespace game {

// With {1, 3, 5, 6}, one draw in three picks 5 or 6. The other two pick from 0 to 13, which can
// also give 5 or 6, so their true share is 3/7, not 1/3.
int32_t CountedCarriages::getNumCarriage() {
    if (engine::Random::Range(1, mix.den) <= mix.num) return engine::Random::Range(mix.lo, mix.hi);
    return engine::Random::Range(0, 13);
}

void CountedCarriages::OnTrainArchieved(ColorOfTrain /*clr*/,
                                        const std::vector<int32_t>* listOfTypeCarriages,
                                        ColorOfTrain /*clr_station*/) {
    if (!listOfTypeCarriages) return;
    for (int32_t m : *listOfTypeCarriages)
        if (m >= mix.lo && m <= mix.hi) GameMoney::GetInstance().IncrementParameter1(1);
}

int32_t CarriageCount::GetCountOfCarriages() {
    return engine::Random::Range(lo, hi);
}

bool RuleLevel::GrowPairsByYear(startup& s, std::span<const YearPair> rules, const char* character,
                                float timeout) {
    for (const YearPair& r : rules) {
        if (CityCount() > r.maxCities || Year() <= r.after) continue;
        // A failed add ends the search, so later rules are not tried in this call.
        if (!AddPair(s, r.a, r.b)) return false;
        LevelDialog(timeout, character, r.prefix);
        return true;
    }
    return false;
}

void RuleLevel::GrowByTrains(startup& s, std::span<const TrainsCities> rules, const char* character,
                             float timeout) {
    for (const TrainsCities& r : rules) {
        // Both counts are read afresh for each rule, so cities added by one rule can rule out the
        // next.
        if (Delivered() <= r.trains || CityCount() > r.maxCities) continue;
        const bool added = r.b ? AddPair(s, r.a, *r.b) : AddCity(s, r.a);
        // A failed add also leaves the dialog and the timing untouched.
        if (!added) continue;
        LevelDialog(timeout, character, r.prefix);
        if (r.timing) {
            minTime = r.timing->first;
            maxTime = r.timing->second;
        }
    }
}

void GiveBackLevel::OnRailDestroy(int32_t /*ceilx*/, int32_t /*ceilz*/, int32_t rotation,
                                  bool isQuarter, int32_t /*bType*/) {
    GiveBackPiece(isQuarter, rotation);
}

}  // namespace game
