/*
 * Runs a level in stages of four deliveries, kept in startup's stageNextTrain, with GameMoney's
 * parameter1 as the count within a stage. Update sends trains from Red, GetColorOfDestination
 * gives them the stage's target, and OnTrainArchieved counts the deliveries that fit it. When a
 * stage is full it raises the stage, resets the count and changes the goal text; the last stage is
 * left to reach the Counter goal.
 */
#include "levels/level23.h"

#include <string>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "level/startup.h"
#include "progress/game_money.h"
#include "track/list_of_rails.h"
#include "trains/list_of_trains.h"

namespace game {

namespace {

using namespace catalogue;

constexpr Piece kPlacement[] = {City(T, S, 315, 1, 8), City(F, Q, 45, 2, 1)};
constexpr CitySpot kGreen = {T, S, 315, 9, 8};
constexpr int32_t kLastStage = 3;
constexpr int32_t kPerStage = 4;

LevelSetup Setup() {
    LevelSetup s;
    s.level = 23;
    s.intro = "Rosa";
    s.placement = kPlacement;
    s.goal = {Goal::Kind::Counter, kPerStage, 2020};
    s.expresses = false;
    s.refill = false;
    return s;
}

bool FieldIsEmpty() {
    return ListOfTrains::GetInstance()->IsEmptyField() == 0 && startup::iCountBisyTrains == 0 &&
           startup::bitmaskCurrentTimeSpawnTrain == 0;
}

}  // namespace

Level23::Level23() : CampaignLevel(Setup(), 30, 60) {}

int32_t Level23::GoalNumFor(int32_t stage) {
    return stage >= 1 && stage <= kLastStage ? stage : 0;
}

void Level23::OnFresh(startup& s) {
    s.stageNextTrain = 0;
}

void Level23::OnEveryStart(startup& s) {
    // A saved clock is a time of the run that saved it; this run's clock starts again from 0.
    if (s.bHasSave && s.stageNextTrain != 0) WindDepartureClock(s);
    // Shown on a resumed game as well, so the goal text matches the saved stage rather than
    // variant 0.
    ShowGoalVariant(GoalNumFor(s.stageNextTrain));
}

void Level23::Update() {
    startup* s = st.get();
    if (!s) return;
    if (!(engine::Time::time > s->whenNextTrain || FieldIsEmpty())) return;
    WindDepartureClock(*s);
    s->AddTaskToSpawnTrain(ColorOfTrain::Red);
}

void Level23::OnTrainArchieved(ColorOfTrain clr, const std::vector<int32_t>* /*list*/,
                               ColorOfTrain clr_station) {
    startup* s = st.get();
    if (!s) return;
    int32_t& stage = s->stageNextTrain;
    bool counted = false;
    switch (stage) {
        case 0:
            counted = clr == ColorOfTrain::Yellow;
            break;
        case 1:
            // A multicolor train's own colour doesn't tell where it arrived, so the station is
            // checked too; a plain Yellow train left over from stage 0 isn't counted.
            counted = clr == ColorOfTrain::multicolor && clr_station == ColorOfTrain::Yellow;
            break;
        case 2:
            counted = clr == ColorOfTrain::Green;
            break;
        case 3:
            counted = clr == ColorOfTrain::multicolor && clr_station == ColorOfTrain::Green;
            break;
        default:
            break;
    }
    if (!counted) return;
    GameMoney& gm = GameMoney::GetInstance();
    // With kPerStage 4, counts 0, 1 and 2 go up by one; the fourth delivery finds 3 and moves the
    // stage on instead. In the last stage the fourth raises the count to 4, which is the goal's
    // number.
    if (stage == kLastStage || gm.parameter1 < kPerStage - 1) {
        gm.IncrementParameter1(1);
        return;
    }
    stage += 1;
    LevelDialog(1.5f, "Rosa", std::to_string(stage).c_str());
    // A new stage starts its count from nothing; no goal check, which would see 0 of 4.
    gm.parameter1 = 0;
    if (stage == 2) AddCity(*s, kGreen);
    ShowGoalVariant(GoalNumFor(stage));
}

void Level23::OnRailFinishBuild(int32_t ceilx, int32_t ceilz, int32_t /*rotation*/,
                                bool /*isQuarter*/) {
    const startup* s = st.get();
    if (!s || s->stageNextTrain != 0 || ceilx != 2 || ceilz != 3) return;
    // This is a warning and no more: nothing here takes back the piece at 2, 3, and the dialog is
    // skipped when quarter piece 225 already lies at 11, 4.
    if (!ListOfRails::GetInstance()->GetRail(11, 4, 225, true))
        LevelDialog(1.5f, "Rosa", "caution");
}

ColorOfTrain Level23::GetColorOfDestination(ColorOfTrain /*colorOfCity*/) {
    const int32_t stage = st ? st->stageNextTrain : 0;
    switch (stage) {
        case 0:
            return ColorOfTrain::Yellow;
        case 1:
        case 3:
            return ColorOfTrain::multicolor;
        case 2:
            return ColorOfTrain::Green;
        default:
            return ColorOfTrain::unknown;
    }
}

int32_t Level23::getTrainType() {
    return engine::Random::Range(4, 5);
}

}  // namespace game
