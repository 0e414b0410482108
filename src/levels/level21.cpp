/*
 * Runs a level whose progress is one number, startup's stageNextTrain, which picks the departures,
 * the goods and what a delivery unlocks. Update sends trains when the departure clock runs out or
 * the field is empty, while OnTrainArchieved moves the stage on and opens cities. getNumCarriage
 * reads the same number, so the goods it gives and the goods a delivery is tested for have to stay
 * in step.
 */
#include "levels/level21.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "level/startup.h"
#include "track/list_of_rails.h"
#include "trains/list_of_trains.h"

namespace game {

namespace {

using namespace catalogue;

constexpr Piece kPlacement[] = {City(T, S, 45, 3, 8), City(T, S, 315, 11, 8)};
constexpr const char* kHidden[] = {"ButtonCallTrain"};
constexpr CitySpot kGreen = {F, S, 45, 12, 1};
constexpr CitySpot kBlue = {F, S, 45, 4, 1};
constexpr int32_t kStageModels[] = {8, 7, 6, 2};

LevelSetup Setup() {
    LevelSetup s;
    s.level = 21;
    s.intro = "LadyM";
    s.placement = kPlacement;
    s.goal = {Goal::Kind::Trains, 50, 2020};
    s.expresses = false;
    s.refill = false;
    s.allowances = std::array<int32_t, 6>{3, 3, 2, 3, 0, 0};
    s.hidden = kHidden;
    return s;
}

bool Carries(const std::vector<int32_t>& list, int32_t model) {
    return std::find(list.begin(), list.end(), model) != list.end();
}

// No train, no crash site, no train waiting or counting down at a city.
bool FieldIsEmpty() {
    return ListOfTrains::GetInstance()->IsEmptyField() == 0 && startup::iCountBisyTrains == 0 &&
           startup::bitmaskCurrentTimeSpawnTrain == 0;
}

}  // namespace

Level21::Level21() : GiveBackLevel(Setup(), 20, 40) {}

void Level21::OnFresh(startup& s) {
    s.stageNextTrain = 0;
}

void Level21::OnEveryStart(startup& s) {
    // A saved clock is a time of the run that saved it; this run's clock starts again from 0.
    if (s.bHasSave && s.stageNextTrain != 0) WindDepartureClock(s);
}

void Level21::Update() {
    startup* s = st.get();
    if (!s) return;
    const bool empty = FieldIsEmpty();
    if (!(engine::Time::time > s->whenNextTrain || empty)) return;
    // The clock is wound before the switch, so it also moves on when stages 3 to 5 find trains on
    // the field and send none; otherwise the expired clock would bring the next Update straight
    // back here.
    WindDepartureClock(*s);
    switch (s->stageNextTrain) {
        case 0:
            s->AddTaskToSpawnTrain(ColorOfTrain::Red);
            break;
        case 1:
            s->AddTaskToSpawnTrain(ColorOfTrain::Green);
            break;
        case 2:
            s->AddTaskToSpawnTrain(ColorOfTrain::Blue);
            break;
        case 3:
        case 4:
        case 5:
            if (empty) {
                s->AddTaskToSpawnTrain(ColorOfTrain::Blue);
                s->AddTaskToSpawnTrain(ColorOfTrain::Red);
            }
            break;
        default:
            break;
    }
}

void Level21::OpenCity(startup& s, const CitySpot& city, ColorOfTrain colour) {
    // A piece already lying there ends the call, so neither the first train nor a new clock
    // follows; the caller has raised the stage by then.
    if (ListOfRails::GetInstance()->GetRail(city.x, city.z, city.rotation, city.bIsQuarter)) return;
    s.AppendNewCity(city.bLeft, city.bIsQuarter, city.rotation, city.x, city.z);
    s.AddTaskToSpawnTrain(colour);
    WindDepartureClock(s);
}

void Level21::OnTrainArchieved(ColorOfTrain /*clr*/,
                               const std::vector<int32_t>* listOfTypeCarriages,
                               ColorOfTrain /*clr_station*/) {
    startup* s = st.get();
    if (!s || !listOfTypeCarriages) return;
    const std::vector<int32_t>& list = *listOfTypeCarriages;
    int32_t& stage = s->stageNextTrain;
    // Stage 0 accepts a delivery whatever it carries; later stages look for their own model, so a
    // leftover train with model 8 alone doesn't advance stage 1.
    if (stage == 0) {
        LevelDialog(1, "LadyM", "1");
        stage = 1;
        OpenCity(*s, kGreen, ColorOfTrain::Green);
    } else if (stage == 1 && Carries(list, 7)) {
        LevelDialog(1, "LadyM", "2");
        stage = 2;
        OpenCity(*s, kBlue, ColorOfTrain::Blue);
    } else if (stage == 2 && Carries(list, 6)) {
        LevelDialog(1, "LadyM", "3");
        stage = 3;
        s->AddTaskToSpawnTrain(ColorOfTrain::Blue);
        s->AddTaskToSpawnTrain(ColorOfTrain::Red);
        s->AddTaskToSpawnTrain(ColorOfTrain::Green);
    } else if (stage >= 3 && Carries(list, 2)) {
        // From stage 3, three matching deliveries count 4, 5, 6, and 6 is kWinningStage.
        stage += 1;
        if (stage == kWinningStage) Win();
    }
}

void Level21::OnTrainCrashed() {
    LevelDialog(1, "LadyM", "4");
}

ColorOfTrain Level21::GetColorOfDestination(ColorOfTrain /*colorOfCity*/) {
    return ColorOfTrain::Yellow;
}

int32_t Level21::getTrainType() {
    return engine::Random::Range(4, 5);
}

int32_t Level21::getNumCarriage() {
    const int32_t stage = st ? st->stageNextTrain : 0;
    // Stages above 3 share the last entry: stage 5 is clamped to index 3 and gives model 2.
    // Without a startup the stage counts as 0, giving model 8.
    return kStageModels[std::clamp(stage, 0, 3)];
}

}  // namespace game
