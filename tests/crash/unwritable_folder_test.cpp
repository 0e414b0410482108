// A full disk and a read-only data folder: the game plays on, every save file it had stays as it
// was, and each file that cannot be saved is said once, not at every attempt. The folder is a
// small tmpfs of the test's own, filled up or mounted read-only, in a mount namespace of its own
// (unshare), so that nothing outside the test sees it and it goes when the test's shell ends;
// that needs root (as in CI). Without it the test is skipped: data_file_test covers the layer
// with its full-disk hook.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "crash/crash_support.h"
#include "engine/core/atomic_file.h"
#include "platform/game_services/game_services_file.h"

namespace {

namespace fs = std::filesystem;
using crash_testing::GameBinary;
using crash_testing::RunGame;

// Mounts a tmpfs on $D, copies $OLD into it, makes it unwritable ($MODE full or readonly), runs
// the game on it and copies what is left to $OUT. The mount goes with the namespace.
constexpr const char* kScript = R"(set -eu
mount -t tmpfs -o size=512k tmpfs "$D"
cp -a "$OLD"/. "$D"/
if [ "$MODE" = full ]; then
  # Second links, so that the files the game deletes free no space.
  mkdir "$D/.hold" && ln "$D"/* "$D/.hold"/
  dd if=/dev/zero of="$D/filler" bs=4k status=none 2>/dev/null || true
else
  mount -o remount,ro "$D"
fi
rc=0
"$GAME" "$@" --data-dir "$D" 2>"$ERR" || rc=$?
cp -a "$D"/. "$OUT"/
rm -rf "$OUT/filler" "$OUT/.hold"
exit $rc
)";

bool PrivateMountsWork() {
    return std::system("unshare --mount --propagation private true >/dev/null 2>&1") == 0 &&
           std::system(
               "unshare --mount --propagation private sh -c "
               "'mount -t tmpfs tmpfs /mnt' >/dev/null 2>&1") == 0;
}

std::map<std::string, std::string> Files(const std::string& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name == ".lock" || name == "analytics.jsonl" || engine::IsTempFileName(name)) continue;
        out[name] = engine::ReadFileText(e.path().string()).value_or("<unreadable>");
    }
    return out;
}

class UnwritableFolder : public ::testing::TestWithParam<const char*> {};

TEST_P(UnwritableFolder, KeepsEveryOldFileAndSaysEachFailureOnce) {
    if (!PrivateMountsWork()) GTEST_SKIP() << "no private mounts here (needs root)";
    const std::string mode = GetParam();
    const std::string game = GameBinary();
    crash_testing::ScratchFolder root;
    const std::string old = root.path + "/old", data = root.path + "/data",
                      out = root.path + "/out", rec = root.path + "/play.rec",
                      err = root.path + "/err";
    for (const auto& d : {old, data, out})
        fs::create_directory(d);
    // Ten seconds: saves at every trip to the background, a sign-in, a restart (the hangar
    // progress, and the restarted level posts its score).
    std::ofstream(rec) << crash_testing::SavingRecording(crash_testing::PauseMenuLayout(), 600, 60);
    // The unwritable run resumes the level the old run left (a fresh start with --level would
    // not resume it).
    const std::vector<std::string> args = {"--headless", "--replay",  rec,   "--scene",
                                           "scene2",     "--adverts", "none"};

    // The old files: a whole run of the same play on an ordinary folder, level 3 afresh; then a
    // game-services record with no scores yet, so that the next run has one to save.
    const std::vector<std::string> oldArgs = {
        "--headless", "--replay", rec, "--level", "3", "--adverts", "none", "--data-dir", old};
    ASSERT_EQ(RunGame(game, oldArgs, -1), 0);
    {
        std::ofstream s(old + "/game_services.json");
        s << game::GameServicesFileText({});
    }
    const auto before = Files(old);
    for (const char* name :
         {"save.dat", "save_level.dat", "quest_progress.dat", "prefs.json", "game_services.json"})
        ASSERT_TRUE(before.count(name)) << name;

    std::vector<std::string> run = {"unshare", "--mount", "--propagation", "private",
                                    "bash",    "-c",      kScript,         "unwritable"};
    run.insert(run.end(), args.begin(), args.end());
    const std::string env = "D=" + data + " OLD=" + old + " OUT=" + out + " ERR=" + err +
                            " MODE=" + mode + " GAME=" + game;
    std::string command = env;
    for (const auto& a : run)
        command += " '" + a + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << engine::ReadFileText(err).value_or("");

    const std::string said = engine::ReadFileText(err).value_or("");
    // The level's own save is moved aside when it resumes and deleted with its copy on a restart,
    // which a full disk allows; a read-only folder keeps it where it was (and says once that it
    // cannot delete it).
    auto after = Files(out);
    for (const auto& [name, bytes] : before) {
        if (mode == "full" && name.starts_with("save_level.dat") && !after.count(name)) continue;
        ASSERT_TRUE(after.count(name)) << name << " is gone\n" << said;
        EXPECT_EQ(after[name], bytes) << name << " changed\n" << said;
    }
    for (const auto& [name, bytes] : after)
        EXPECT_TRUE(before.count(name)) << name << " is new\n" << said;
    // One line per file that could not be saved, for every save file.
    std::istringstream lines(said);
    std::map<std::string, int> notSaved;
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count)
        for (const char* name : {"save.dat", "save_level.dat", "quest_progress.dat", "prefs.json",
                                 "game_services.json"})
            if (line.find("not saved") != std::string::npos &&
                line.find("/" + std::string(name) + ":") != std::string::npos)
                ++notSaved[name];
    for (const char* name :
         {"save.dat", "save_level.dat", "quest_progress.dat", "prefs.json", "game_services.json"})
        EXPECT_EQ(notSaved[name], 1) << name << "\n" << said;
    EXPECT_LE(count, 8) << said;
}

INSTANTIATE_TEST_SUITE_P(Crash, UnwritableFolder, ::testing::Values("full", "readonly"));

}  // namespace
