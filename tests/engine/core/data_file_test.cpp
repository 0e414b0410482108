// Writing the player's files: a kill at any moment of a write leaves the file whole, two copies of
// the game never share a data folder, and what is left behind is cleaned at the next start.

#include "engine/core/data_file.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "engine/core/data_writer.h"
#include "support/letter_file.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::kLetterFileSize;
using testing_support::LetterPayload;
using testing_support::TempDir;

namespace {

bool Whole(const std::optional<std::vector<uint8_t>>& bytes) {
    return bytes && bytes->size() == kLetterFileSize &&
           std::all_of(bytes->begin(), bytes->end(), [&](uint8_t b) { return b == (*bytes)[0]; });
}
std::vector<std::string> TempFiles(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (IsTempFileName(e.path().filename().string())) out.push_back(e.path().string());
    return out;
}

TEST(DataFile, AKillDuringAWriteNeverLeavesTheFileMissingOrTornAndItsLeftoversAreCleaned) {
    TempDir dir;
    const std::string path = dir.File("save.dat");
    // Two generations before the first kill, so that the backup exists from the start.
    ASSERT_TRUE(WriteDataFile(path, LetterPayload('A')).ok);
    ASSERT_TRUE(WriteDataFile(path, LetterPayload('A')).ok);
    std::mt19937 rng(7);
    int leftovers = 0;
    for (int round = 0; round < 25; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (char c = 'B';; c = c == 'Z' ? 'B' : static_cast<char>(c + 1))
                WriteDataFile(path, LetterPayload(c));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500 + rng() % 20000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ASSERT_TRUE(Whole(ReadFileBytes(path))) << "round " << round;
        ASSERT_TRUE(Whole(ReadFileBytes(BackupPath(path)))) << "round " << round;
        leftovers += static_cast<int>(TempFiles(dir.path()).size());
        ASSERT_EQ(LockDataFolder(dir.path()), "");
        EXPECT_TRUE(TempFiles(dir.path()).empty()) << "the next start removes what was left";
        UnlockDataFolder();
    }
    // Not a requirement of the game, but without it the rounds above proved little.
    EXPECT_GT(leftovers, 0) << "no kill landed inside a write";
}

TEST(DataFile, TwoWritersNeverShareATemporaryFile) {
    TempDir dir;
    const std::string path = dir.File("save.dat");
    std::vector<std::thread> writers;
    for (char c : {'P', 'Q'})
        writers.emplace_back([&, c] {
            for (int i = 0; i < 30; ++i)
                EXPECT_TRUE(WriteFileAtomic(path, LetterPayload(c)).ok);
        });
    for (auto& w : writers)
        w.join();
    EXPECT_TRUE(Whole(ReadFileBytes(path)));
    EXPECT_TRUE(TempFiles(dir.path()).empty());
    EXPECT_NE(UniqueTempName(path), UniqueTempName(path));
}

TEST(DataFile, OnlyOneCopyOfTheGameUsesADataFolder) {
    TempDir dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        // The other copy: takes the folder and keeps it until it is killed.
        char ok = LockDataFolder(dir.path()).empty() ? 'y' : 'n';
        (void)!::write(ready[1], &ok, 1);
        for (;;)
            ::pause();
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    std::string refused = LockDataFolder(dir.path());
    EXPECT_NE(refused.find("another copy of the game is using the data folder " + dir.path()),
              std::string::npos)
        << refused;
    // The lock dies with the process that held it, however it ended.
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    EXPECT_EQ(LockDataFolder(dir.path()), "");
    UnlockDataFolder();
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(DataFile, ARemovedFileTakesItsBackupWithIt) {
    TempDir dir;
    const std::string path = dir.File("save_level.dat");
    ASSERT_TRUE(WriteDataFile(path, LetterPayload('A')).ok);
    ASSERT_TRUE(WriteDataFile(path, LetterPayload('B')).ok);
    ASSERT_TRUE(FileExists(BackupPath(path)));
    EXPECT_TRUE(RemoveDataFile(path).ok);
    EXPECT_FALSE(FileExists(path));
    EXPECT_FALSE(FileExists(BackupPath(path)));
    EXPECT_TRUE(RemoveDataFile(path).ok) << "removing what is not there is no error";
    ASSERT_TRUE(WriteDataFile(path, LetterPayload('C')).ok);
    std::string said;
    // Damaged right after it was made again: no older generation comes back.
    std::ofstream(path) << "x";
    testing::internal::CaptureStderr();
    DataFileRead r = ReadDataFile(path, [](std::span<const uint8_t> b) {
        return b.size() == kLetterFileSize ? std::string() : std::string("too short");
    });
    said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(r.state, DataFileState::Damaged) << said;
}

TEST(DataFile, AFailedRemovalIsSaidOnceAndOnceMoreWhenItWorks) {
    ResetDataFilesForTests();
    TempDir dir;
    const std::string path = dir.File("save_level.dat");
    // A folder in the file's place cannot be unlinked, not even by root.
    std::filesystem::create_directory(path);
    ASSERT_TRUE(WriteDataFile(BackupPath(path), LetterPayload('A')).ok);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(RemoveDataFile(path).ok);
    for (int i = 0; i < 3; ++i) {
        RemoveDataFileLater(path);
        FlushDataFiles();  // each one tried on the writer thread, not merged into one
    }
    EXPECT_FALSE(RemoveDataFile(path).ok);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said,
              "railwright: not deleted: cannot remove " + path + ": Is a directory (said once)\n");
    EXPECT_FALSE(FileExists(BackupPath(path))) << "the backup goes even when the file stays";

    std::filesystem::remove(path);
    testing::internal::CaptureStderr();
    RemoveDataFileLater(path);
    FlushDataFiles();
    EXPECT_TRUE(RemoveDataFile(path).ok);
    said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "railwright: deleted " + path + " after all\n");
    ResetDataFilesForTests();
}

TEST(DataFile, StaleTemporaryFilesAreRecognisedByName) {
    for (const char* name : {"save.dat.tmp", "save.dat.tmp-123-4", "prefs.json.tmp-9-10"})
        EXPECT_TRUE(IsTempFileName(name)) << name;
    for (const char* name : {"save.dat", "save.dat.bak", "save_level.dat.resumed", "tmp", "x.tmp-",
                             "x.tmp-12", "x.tmp-1-a", ".tmp-1-2", "my.tmp-notes"})
        EXPECT_FALSE(IsTempFileName(name)) << name;
}

}  // namespace
