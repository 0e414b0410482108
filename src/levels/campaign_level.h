#pragma once
// What the campaign's scripted levels (2 and 4 to 30) share, driven by each level's table:
//
// - a fresh start places the level's cities and fixed rails in the table's order, starts the
//   year at 1800, sets the goal and the game-over year, creates the level's rail allowances,
//   winds the departure clock (and sends the first train from Red where the level says so) and
//   asks for the level's intro dialog;
// - every start, fresh or restored, installs the hooks the script implements (train events,
//   carriages, colours, locomotives, building checks, building events), sets the express and
//   refill flags, hides the level's missing tools, refreshes the rail buttons from the
//   allowances, remakes the fixed features that the level save does not keep (locked pieces,
//   tunnels), refreshes the goal and year texts and starts the city growth.
//
// City growth (AppendCity) reschedules itself every 10 s while at most cityBound cities stand,
// tested before a city is added; a script's rules then add cities and announce them. A city is
// announced (and a rule's reward handed out) only when the runtime really added it: it refuses a
// city while trains stand on the pieces in its way, and the rule holds again 10 s later.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "levels/level_script.h"
#include "track/color_of_train.h"

namespace game {

// The catalogue's shorthand: T/F for a city's bLeft, Q/S for a quarter or straight piece.
namespace catalogue {
inline constexpr bool T = true;
inline constexpr bool F = false;
inline constexpr bool Q = true;
inline constexpr bool S = false;
}  // namespace catalogue

// Where a city joins the field: AppendNewCity(bLeft, bIsQuarter, rotation, x, z).
struct CitySpot {
    bool bLeft = false, bIsQuarter = false;
    int32_t rotation = 45, x = 0, z = 0;
};

// One call of a fresh level's placement: a city, a fixed rail or a fixed bridge.
struct Piece {
    enum class Kind : uint8_t { City, Rail, Bridge };
    Kind kind = Kind::Rail;
    CitySpot at;  // for a rail, bLeft is unused
};
constexpr Piece City(bool bLeft, bool quarter, int32_t rotation, int32_t x, int32_t z) {
    return {Piece::Kind::City, {bLeft, quarter, rotation, x, z}};
}
constexpr Piece Track(bool quarter, int32_t rotation, int32_t x, int32_t z) {
    return {Piece::Kind::Rail, {false, quarter, rotation, x, z}};
}
constexpr Piece Bridge(bool quarter, int32_t rotation, int32_t x, int32_t z) {
    return {Piece::Kind::Bridge, {false, quarter, rotation, x, z}};
}

struct Goal {
    enum class Kind : uint8_t { Money, Trains, Counter };
    Kind kind = Kind::Trains;
    int32_t amount = 0;       // more money, deliveries or counted carriages to reach
    int32_t overYear = 2020;  // the level is lost in this year
};

// A city of the year rules: year > after and at most maxCities cities; announced as colour
// `colour` at place `place`.
struct YearCity {
    int32_t after, maxCities;
    CitySpot city;
    int32_t colour, place;
};

// A tunnel mouth over the track: world x and z (at height 3.18) and its yaw in degrees.
struct Tunnel {
    float x, z, yaw;
};

struct LevelSetup {
    int32_t level = 0;
    const char* intro = nullptr;  // the intro dialog's character; null: no intro
    std::span<const Piece> placement;
    Goal goal;
    int32_t initMoney = -1;          // the money a fresh level starts with; -1 keeps it
    bool firstFromRed = false;       // a fresh level sends its first train from Red at once
    bool expresses = true;           // regular multicolour expresses (bAllowMulticolorTrains)
    bool refill = true;              // the runtime's refill of an empty field
    int32_t cityBound = -1;          // AppendCity reschedules while at most this many; -1: none
    bool growWhateverCount = false;  // the first AppendCity is scheduled with any city count
    std::optional<std::array<int32_t, 6>> allowances;  // rails_build_restrictions, slots 0..5
    std::span<const Piece> blocked;                    // fixed pieces the removal tool leaves
    std::span<const Tunnel> tunnels;
    std::span<const char* const> hidden;  // scene objects (tool buttons) the level does not offer
};

class CampaignLevel : public LevelScript {
  public:
    CampaignLevel(const LevelSetup& setup, float min, float max)
        : LevelScript(min, max), setup(setup) {}

    const LevelSetup& Catalogue() const { return setup; }
    // AppendCity: reschedules itself while the bound allows, then the script's rules.
    void AppendCity() final;

    static constexpr float kTunnelY = 3.18f;

  protected:
    void OnLevelStart(startup& s) final;
    // Extra work at the end of a fresh start, before the intro dialog.
    virtual void OnFresh(startup& /*s*/) {}
    // Extra work on every start, after the common refresh and before the goal text refresh.
    virtual void OnEveryStart(startup& /*s*/) {}
    // The level's city rules, run by AppendCity after the reschedule.
    virtual void GrowCities(startup& /*s*/) {}

    // Helpers of the rules.
    static int32_t Year();
    static int32_t CityCount();
    static int32_t Delivered();  // trains delivered in this level
    // Adds a city; true when the runtime really added it.
    static bool AddCity(startup& s, const CitySpot& c);
    // Adds two cities; true when at least one was added.
    static bool AddPair(startup& s, const CitySpot& a, const CitySpot& b);
    // The first rule that holds: adds its city and, when added, announces it by `character`.
    bool GrowByYear(startup& s, std::span<const YearCity> rules, const char* character);
    // A dialog of this level: its intro (prefix ""), a story line or a pair of new cities.
    void LevelDialog(float timeout, const char* character, const char* prefix);
    // Gives `count` pieces to every rail button of that kind (shown and stored).
    void GivePieces(bool isQuarter, int32_t rotation, int32_t count);
    // Gives a removed piece back to the first rail button of its kind.
    void GiveBackPiece(bool isQuarter, int32_t rotation);
    // Redraws "TextGoal" with goal variant goalNum.
    void ShowGoalVariant(int32_t goalNum);
    // Carriages of listOfTypeCarriages whose model is in models.
    static int32_t CountModels(const std::vector<int32_t>* listOfTypeCarriages,
                               std::span<const int32_t> models);
    // The level scene controller's outcome (win or loss), when it exists.
    static void Win();
    static void Lose(const char* phrase);

  private:
    void FreshStart(startup& s);
    void InstallHooks(startup& s);
    void RemakeFixedFeatures(startup& s);

    LevelSetup setup;
};

}  // namespace game
