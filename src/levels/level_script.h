#pragma once
// What every level script shares: it sits on the level runtime's object (startup), prepares a
// fresh level when it starts (or only re-installs its rules on a restored one), asks for a train
// at a random city whenever the departure clock (startup::whenNextTrain) runs out, and grows the
// level's cities through AppendCity, a delayed call that reschedules itself every 10 s while the
// script's city bound allows.
//
// Scripts keep no state beyond the runtime's fields that the level save keeps (whenNextTrain,
// stageNextTrain), so a restored level goes on where it was.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "level/i_level.h"

namespace game {

class startup;

class LevelScript : public engine::Component, public ILevel {
  public:
    engine::Ref<startup> st;
    float minTime = 30;  // seconds of game time between two timed departures, at least
    float maxTime = 60;  // and at most

    LevelScript(float min, float max) : minTime(min), maxTime(max) {}

    // Finds the runtime, then OnLevelStart.
    void Start() override;
    // The departure clock: when it has run out, it is wound again by a random time between
    // minTime and maxTime and a train is asked for at a random city.
    void Update() override;
    // The level is being torn down: no more departures, no more cities.
    void DisableLevel() override;

    // City growth; the common rules are the script's own.
    virtual void AppendCity() {}

  protected:
    // The script's start, with st set.
    virtual void OnLevelStart(startup& s) = 0;
    // A new city told by `character`: its colour (3..6) and its place on the field (1..6).
    void AnnounceCity(const char* character, int32_t colour, int32_t place);
    // Calls AppendCity after `seconds` of game time.
    void ScheduleAppendCity(float seconds);
    // Winds the departure clock from now by NextDepartureDelay.
    void WindDepartureClock(startup& s);
    // Seconds to the next timed departure: a random time between minTime and maxTime. Scripts
    // whose timing changes as the level goes on adjust it here, when the clock is wound.
    virtual float NextDepartureDelay();
};

}  // namespace game
