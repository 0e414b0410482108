// The game is killed (SIGKILL) at random moments while it saves, and after each kill every file of
// its data folder is the old or a new whole file, read by the game's own readers. The game is the
// real binary next to the tests folder, run headless on a recording that sends it to the
// background and back every few frames (a phone's save of the level, the progress and the
// preferences) and restarts the level from the pause menu now and then (the hangar progress).
//
// RW_KILLS sets the number of kills (default 30), RW_KILL_SECONDS the most wall time they may
// take (default 45, 20 under ASan; a slow build kills fewer times, at least 12, 6 under ASan),
// RW_KILL_SEED the moments.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "crash/crash_support.h"

namespace {

namespace fs = std::filesystem;
using crash_testing::GameBinary;
using crash_testing::Problems;
using crash_testing::RunGame;

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

TEST(KillWhileSaving, EveryFileIsTheOldOrANewWholeFile) {
    const std::string game = GameBinary();
    ASSERT_TRUE(fs::exists(game)) << game;
    const crash_testing::Layout at = crash_testing::PauseMenuLayout();
    crash_testing::ScratchFolder dir, work;
    const std::string rec = work.path + "/kill.rec";
    // Twenty seconds of play; the restarts from the second second on.
    std::ofstream(rec) << crash_testing::SavingRecording(at, 1200, 120);
    std::vector<std::string> args = {"--headless", "--replay", rec,         "--data-dir", dir.path,
                                     "--level",    "3",        "--adverts", "none"};

    // A whole run first: every file is there before the kills begin, and the recording really
    // writes them (a restart writes the hangar progress). How long it takes (the shortest run
    // seen later, as the machine's load changes) is where the kills fall.
    auto seconds = [](auto from) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    };
    auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(RunGame(game, args, -1), 0);
    double runSeconds = seconds(t0);
    for (const char* name : {"save.dat", "quest_progress.dat", "prefs.json", "game_services.json",
                             "save.dat.bak", "quest_progress.dat.bak", "prefs.json.bak"})
        ASSERT_TRUE(fs::exists(dir.path + "/" + name)) << name;

    const int kills = EnvInt("RW_KILLS", 30);
    std::mt19937 rng(static_cast<uint32_t>(EnvInt("RW_KILL_SEED", 1)));
#ifdef __SANITIZE_ADDRESS__
    // The sanitized game runs a few times slower; the plain build has the kills to show.
    const double budget = EnvInt("RW_KILL_SECONDS", 20);
    const int least = 6;
#else
    const double budget = EnvInt("RW_KILL_SECONDS", 45);
    const int least = 12;
#endif
    const auto start = std::chrono::steady_clock::now();
    int killed = 0, runs = 0;
    // At least `least` kills, however long they take: under load the first run's pace is slow, and
    // the runs that end before their moment while it catches up kill nothing.
    for (int k = 0; k < kills && (killed < least || seconds(start) < budget); ++k, ++runs) {
        const double after = std::uniform_real_distribution<double>(0.0, runSeconds)(rng);
        t0 = std::chrono::steady_clock::now();
        const int status = RunGame(game, args, after);
        if (status == -SIGKILL)
            ++killed;
        else
            runSeconds = std::min(runSeconds, seconds(t0));
        const std::string problems = Problems(
            dir.path, {"save.dat", "quest_progress.dat", "prefs.json", "game_services.json"});
        ASSERT_TRUE(problems.empty()) << "kill " << k << " after " << after << " s:\n" << problems;
    }
    // Most runs die mid-way (a kill after the run's end finds it gone).
    EXPECT_GT(killed, runs / 2) << "of " << runs << " runs of " << runSeconds << " s";
    std::printf("%d kills in %d runs of %.2f s, every file whole\n", killed, runs, runSeconds);
}

}  // namespace
