/*
 * Runs a four-delivery lesson whose steps are counted in startup's stageNextTrain.
 * OnTrainArchieved drives it: a delivery raises the stage, most often handing out trains, pieces
 * or a city for the next one, and the fourth wins. GetColorOfDestination, getNumCarriage and
 * GoalNumFor derive their answers from that stage, while a crash loses the level.
 */
#include "levels/level27.h"

#include "level/startup.h"

namespace game {

namespace {

using namespace catalogue;

constexpr Piece kCurves[] = {Track(Q, 225, 8, 5), Track(Q, 45, 6, 3)};
constexpr Piece kPlacement[] = {City(T, Q, 45, 2, 7), City(F, Q, 225, 8, 1), kCurves[0],
                                kCurves[1]};
constexpr CitySpot kGreen = {F, Q, 45, 6, 1};
constexpr int32_t kFirstModels = 2;  // model-0 carriages at the start of stage 1

LevelSetup Setup() {
    LevelSetup s;
    s.level = 27;
    s.intro = "Henry";
    s.placement = kPlacement;
    s.goal = {Goal::Kind::Trains, 4, 2020};
    s.firstFromRed = true;
    s.expresses = false;
    s.refill = false;
    s.allowances = std::array<int32_t, 6>{0, 0, 1, 1, 0, 0};
    s.blocked = kCurves;
    return s;
}

}  // namespace

Level27::Level27() : GiveBackLevel(Setup(), 30, 60) {}

// Stages 1 and 2 share variant 1, because the two trains sent on entering stage 1 serve one goal;
// stage 3 maps to 2 and the rest to 0.
int32_t Level27::GoalNumFor(int32_t stage) {
    if (stage == 1 || stage == 2) return 1;
    return stage == 3 ? 2 : 0;
}

void Level27::OnFresh(startup& s) {
    s.stageNextTrain = 0;
}

void Level27::OnEveryStart(startup& s) {
    ShowGoalVariant(GoalNumFor(s.stageNextTrain));
}

void Level27::OnTrainArchieved(ColorOfTrain /*clr*/,
                               const std::vector<int32_t>* listOfTypeCarriages,
                               ColorOfTrain /*clr_station*/) {
    startup* s = st.get();
    if (!s || !listOfTypeCarriages) return;
    int32_t& stage = s->stageNextTrain;
    switch (stage) {
        case 0:
            LevelDialog(1, "Henry", "1");
            stage = 1;
            // Two Red trains are ordered for this goal, so two deliveries are due: the first takes
            // stage 1 to 2 without a dialog, the second opens stage 3.
            s->AddTaskToSpawnTrain(ColorOfTrain::Red);
            s->AddTaskToSpawnTrainImmidiate(ColorOfTrain::Red);
            GivePieces(Q, 315, 1);
            ShowGoalVariant(GoalNumFor(stage));
            break;
        case 1:
            stage = 2;
            break;
        case 2:
            LevelDialog(1, "Henry", "2");
            stage = 3;
            AddCity(*s, kGreen);
            s->AddTaskToSpawnTrain(ColorOfTrain::Red);
            GivePieces(S, 45, 1);
            GivePieces(S, 315, 1);
            ShowGoalVariant(GoalNumFor(stage));
            break;
        case 3:
            Win();
            break;
        default:
            break;
    }
}

void Level27::OnTrainCrashed() {
    Lose("Level27.GameOver");
}

ColorOfTrain Level27::GetColorOfDestination(ColorOfTrain /*colorOfCity*/) {
    return st && st->stageNextTrain == 3 ? ColorOfTrain::Green : ColorOfTrain::Yellow;
}

int32_t Level27::getNumCarriage() {
    const int32_t stage = st ? st->stageNextTrain : 0;
    if (stage == 0) return 3;
    if (stage == 1) {
        // A call here changes state: tmp1 goes from 0 to 2 while two calls return model 0, and
        // later calls in this stage return 2. An extra call would use up one of those two.
        if (tmp1 < kFirstModels) {
            ++tmp1;
            return 0;
        }
        return 2;
    }
    return 1;
}

}  // namespace game
