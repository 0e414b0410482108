#pragma once
// The game's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

struct Options {
    std::string dataDir;           // empty: the default data folder
    std::optional<uint64_t> seed;  // empty: a fresh seed (recorded when recording)
    int width = 1280, height = 720;
    bool windowGiven = false;  // --window: that size, windowed, not the remembered placement
    bool headless = false;
    int64_t frames = -1;  // -1: until the player quits
    std::string record, replay, screenshot, dumpSave;
    // --screenshot-at N:FILE: the picture after frame N, in one run; frames in rising order.
    std::vector<std::pair<int64_t, std::string>> screenshotsAt;
    bool gallery = false;
    std::string scene;             // a registered scene to open instead of the first one
    std::optional<int32_t> level;  // start this level fresh
    // Which rewarded-break providers exist: "both", "a", "b", "none"; empty: the setting.
    std::string adverts;
    bool printDigest = false;
    bool stats = false;           // frame figures on stdout (engine::FrameStats)
    bool captureOnly = false;     // with screenshots: draw only the captured frames
    bool noGameServices = false;  // the game services are off
    bool signInFails = false;     // the desktop game service refuses sign-ins
    bool help = false;
    bool version = false;  // print the version and exit
    // The autoplay player and the soak's checks (autoplay/autoplay_run.h); game seconds.
    bool autoplay = false;
    double autoplayTime = 3600, autoplayLevelTime = 120;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
};

ParseResult ParseCommandLine(int argc, const char* const* argv);
std::string Usage();

}  // namespace game
