/*
 * Runs the departure clock and the delayed city calls common to level scripts. Start finds the
 * runtime and passes it to the script's OnLevelStart; from then on Update compares game time with
 * the clock.
 */
#include "levels/level_script.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "level/startup.h"
#include "levels/level_dialog_request.h"

namespace game {

void LevelScript::Start() {
    st = GetComponent<startup>();
    if (startup* s = st.get()) OnLevelStart(*s);
}

void LevelScript::Update() {
    startup* s = st.get();
    // Without a runtime, the script stays idle.
    if (!s) return;
    if (engine::Time::time > s->whenNextTrain) {
        // The new time counts from now, not from the missed moment, so a long overdue clock yields
        // one train, not a backlog.
        WindDepartureClock(*s);
        s->AddTaskToSpawnTrain();
    }
}

void LevelScript::DisableLevel() {
    SetEnabled(false);
    // A delayed AppendCity would otherwise still add a city to a level being cleared.
    CancelInvoke();
}

void LevelScript::AnnounceCity(const char* character, int32_t colour, int32_t place) {
    LevelDialogRequest r;
    // The level field stays 0, which marks the request as a city announcement.
    r.character = character;
    r.cityColour = colour;
    r.cityPlace = place;
    LevelDialogs::Request(gameObject(), r);
}

void LevelScript::ScheduleAppendCity(float seconds) {
    Invoke(
        "AppendCity", [this] { AppendCity(); }, seconds);
}

void LevelScript::WindDepartureClock(startup& s) {
    s.whenNextTrain = static_cast<float>(engine::Time::time) + NextDepartureDelay();
}

float LevelScript::NextDepartureDelay() {
    return engine::Random::Range(minTime, maxTime);
}

}  // namespace game
