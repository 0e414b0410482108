#pragma once
// "game_services.json", the desktop game service's state: the best score of each leaderboard
// and the state of each achievement,
//   {"leaderboards": {"<id>": <whole number>, ...},
//    "achievements": {"<id>": "hidden" | "revealed" | "unlocked", ...}}
// A file is taken whole or not at all: every value of the right type and range.

#include <cstdint>
#include <map>
#include <span>
#include <string>

namespace game {

enum class AchievementState : uint8_t { Hidden, Revealed, Unlocked };

struct GameServicesRecord {
    std::map<std::string, int64_t> best;
    std::map<std::string, AchievementState> achievements;
    bool operator==(const GameServicesRecord&) const = default;
};

// Empty when bytes hold a record (then in out), else one line saying why not (out is then
// unspecified).
std::string ParseGameServicesFile(std::span<const uint8_t> bytes, GameServicesRecord& out);
std::string GameServicesFileText(const GameServicesRecord& record);

}  // namespace game
