#pragma once
// The level scripts' dialogs: a level intro, a staged level's story line, or the announcement of
// a new city. A script asks for one through LevelDialogs::Request; the level intro dialog
// (LevelBeginDialog) opens it on the script's object. Every request is also kept in a short
// log, which tells a test (or a bug report) what the level asked to be told.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace engine {
class GameObject;
}

namespace game {

struct LevelDialogRequest {
    float timeout = 1.5f;   // seconds of game time before it opens
    std::string character;  // "Father", "Unkle", "Henry", "LadyM", "Rosa"
    int32_t level = 0;      // 0 for a city announcement, else the level whose lines it reads
    std::string prefix;     // the story line of a staged level or of a pair of cities
    // A city announcement (InitForCity): the new city's colour (3..6) and place (1..6); 0 else.
    int32_t cityColour = 0;
    int32_t cityPlace = 0;

    bool operator==(const LevelDialogRequest&) const = default;
};

class LevelDialogs {
  public:
    // Records the request and hands it to the opener, when one is installed.
    static void Request(engine::GameObject* host, const LevelDialogRequest& request);
    // The latest requests, oldest first (at most kLogSize).
    static const std::deque<LevelDialogRequest>& Log() { return log; }
    static void ClearLog() { log.clear(); }

    // Opens the dialog; installed by the level intro dialog.
    static inline std::function<void(engine::GameObject*, const LevelDialogRequest&)> opener;

  private:
    static constexpr size_t kLogSize = 64;
    static inline std::deque<LevelDialogRequest> log;
};

}  // namespace game
