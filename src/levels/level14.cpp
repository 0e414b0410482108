/*
 * Replaces the steady departure clock with waves of trains, driven by Update from the startup's
 * saved fields. OnFresh sets the first wave's time, and OnEveryStart repairs the one timer that a
 * restored level lacks.
 */
#include "levels/level14.h"

#include "engine/core/time.h"
#include "level/startup.h"

namespace game {

namespace {

using namespace catalogue;

constexpr Piece kPlacement[] = {
    City(F, Q, 45, 4, 1),
    City(F, S, 45, 10, 1),
    City(T, Q, 225, 10, 7),
    City(T, S, 315, 1, 8),
};
constexpr float kFirstWave = 20;
constexpr float kWithinWave = 10;
constexpr float kMoreInWave = 2;

LevelSetup Setup() {
    LevelSetup s;
    s.level = 14;
    s.intro = "Unkle";
    s.placement = kPlacement;
    s.goal = {Goal::Kind::Trains, 50, 1940};
    s.refill = false;
    return s;
}

float Now() {
    return static_cast<float>(engine::Time::time);
}

}  // namespace

Level14::Level14() : CampaignLevel(Setup(), 80, 100), CarriageCount(0, 1) {}

// Runs at the end of a fresh start, after the departure clock was wound, so this time replaces the
// wound one.
void Level14::OnFresh(startup& s) {
    // 20 s from this start: the game clock runs from the application's start, not the level's.
    s.whenNextTrain = Now() + kFirstWave;
    s.stageNextTrain = 0;
}

// A level restored in mid-wave sends its next train 10 s after loading; without this fastNextTrain
// would still be 0 and the train would leave at once.
void Level14::OnEveryStart(startup& s) {
    if (s.stageNextTrain != 0) fastNextTrain = Now() + kWithinWave;
}

void Level14::Update() {
    startup* s = st.get();
    if (!s) return;
    const float now = Now();
    if (s->stageNextTrain == 0) {
        if (now > s->whenNextTrain) {
            s->AddTaskToSpawnTrain();
            s->stageNextTrain = 1;
            // From here the field is a count, not a time: the second train lowers it to 1, the
            // third to 0, which ends the wave.
            s->whenNextTrain = kMoreInWave;
            fastNextTrain = now + kWithinWave;
        }
        return;
    }
    if (now > fastNextTrain) {
        s->AddTaskToSpawnTrain();
        fastNextTrain = now + kWithinWave;
        s->whenNextTrain -= 1;
        if (s->whenNextTrain <= 0) {
            s->stageNextTrain = 0;
            // The count has reached 0, so the clock must be wound again; read as a time, 0 would
            // start the next wave at once.
            WindDepartureClock(*s);
        }
    }
}

bool Level14::CanRailBuild(int32_t /*ceilx*/, int32_t /*ceilz*/, int32_t /*rotation*/,
                           bool isQuarter, ListOfRails::TypeOfRails type) {
    return !(isQuarter && type == ListOfRails::TypeOfRails::bridge);
}

}  // namespace game
