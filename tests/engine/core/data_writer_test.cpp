// Saving on the writer thread: only the newest record per file reaches the disk, removals and
// writes keep their order, a read sees what was just saved, a failed write is told to the next
// save, a file that a save supersedes goes only after it, and neither a kill nor an exit leaves a
// file torn, missing or unsaved.

#include "engine/core/data_writer.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/core/data_file.h"
#include "support/letter_file.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::kLetterFileSize;
using testing_support::LetterPayload;
using testing_support::TempDir;

// The kill test's children start a writer thread after the fork, which ThreadSanitizer refuses
// by default.
extern "C" const char* __tsan_default_options() {
    return "die_after_fork=0";
}

namespace {

// The letter a whole file is made of; 0 for a missing file, '?' for a torn one.
char Letter(const std::string& path) {
    auto bytes = ReadFileBytes(path);
    if (!bytes) return 0;
    if (bytes->size() != kLetterFileSize) return '?';
    for (uint8_t b : *bytes)
        if (b != (*bytes)[0]) return '?';
    return static_cast<char>((*bytes)[0]);
}

class DataWriter : public testing::Test {
  protected:
    void SetUp() override { ResetDataFilesForTests(); }
    void TearDown() override {
        HoldDataWriterForTests(false);
        SetAtomicWriteFailAfterForTests(-1);
        FlushDataFiles();
        ResetDataFilesForTests();
    }
    TempDir dir;
};

TEST_F(DataWriter, OnlyTheNewestQueuedRecordOrRemovalOfAFileIsCarriedOut) {
    struct Case {
        const char* name;
        std::vector<char> queued;  // letters saved, '-' a removal
        char file;                 // what the file holds afterwards (0: missing)
        char backup;
    };
    // Every file starts as 'X' with no backup; the writer is held while the steps queue.
    const Case cases[] = {
        {"three saves", {'A', 'B', 'C'}, 'C', 'X'},  // A and B never became a generation
        {"save then removal", {'A', '-'}, 0, 0},
        {"removal then save", {'-', 'B'}, 'B', 'X'},
        {"a single save", {'D'}, 'D', 'X'},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File(std::string(c.name) + ".dat");
        ASSERT_TRUE(WriteDataFile(path, LetterPayload('X')).ok);
        HoldDataWriterForTests(true);
        for (char step : c.queued) {
            if (step == '-')
                RemoveDataFileLater(path);
            else
                EXPECT_TRUE(SaveDataFile(path, LetterPayload(step)));
        }
        EXPECT_EQ(Letter(path), 'X') << c.name << ": saving returns before the disk is touched";
        HoldDataWriterForTests(false);
        FlushDataFiles();
        EXPECT_EQ(Letter(path), c.file) << c.name;
        EXPECT_EQ(Letter(BackupPath(path)), c.backup) << c.name;
    }
}

TEST_F(DataWriter, FilesAreWrittenInTheOrderTheyWereFirstSaved) {
    // A new file first, then the removal of the old one it replaces: the old one may only go
    // once the new one is there, even when the new one's record is replaced while it waits.
    const std::string fresh = dir.File("quest_progress.dat");
    const std::string old = dir.File("old.dat");
    ASSERT_TRUE(WriteDataFile(old, LetterPayload('O')).ok);
    HoldDataWriterForTests(true);
    SaveDataFile(fresh, LetterPayload('N'));
    RemoveDataFileLater(old);
    SaveDataFile(fresh, LetterPayload('M'));
    HoldDataWriterForTests(false);
    // Watch the disk while the writer works: never the old one gone with the new one missing.
    for (int i = 0; i < 20000 && Letter(fresh) != 'M'; ++i)
        ASSERT_FALSE(Letter(old) == 0 && Letter(fresh) == 0);
    FlushDataFiles();
    EXPECT_EQ(Letter(fresh), 'M');
    EXPECT_EQ(Letter(old), 0);
}

TEST_F(DataWriter, AReadSeesWhatWasJustSaved) {
    const std::string path = dir.File("save.dat");
    ASSERT_TRUE(WriteDataFile(path, LetterPayload('A')).ok);
    for (char c : {'B', 'C', 'D'}) {
        SaveDataFile(path, LetterPayload(c));
        char seen = 0;
        DataFileRead r = ReadDataFile(path, [&](std::span<const uint8_t> bytes) {
            seen = static_cast<char>(bytes[0]);
            return std::string();
        });
        EXPECT_EQ(r.state, DataFileState::Ok);
        EXPECT_EQ(seen, c);
    }
}

TEST_F(DataWriter, AFailedWriteIsToldToTheNextSaveUntilOneSucceeds) {
    const std::string path = dir.File("prefs.json");
    SetAtomicWriteFailAfterForTests(0);  // the disk is full
    EXPECT_TRUE(SaveDataFile(path, LetterPayload('A'))) << "nothing has failed yet";
    EXPECT_FALSE(FlushDataFile(path));
    EXPECT_EQ(Letter(path), 0);
    EXPECT_FALSE(SaveDataFile(path, LetterPayload('B')));
    FlushDataFiles();
    SetAtomicWriteFailAfterForTests(-1);
    EXPECT_FALSE(SaveDataFile(path, LetterPayload('C'))) << "the last finished write still failed";
    EXPECT_TRUE(FlushDataFile(path));
    EXPECT_EQ(Letter(path), 'C');
    EXPECT_TRUE(SaveDataFile(path, LetterPayload('D')));
}

TEST_F(DataWriter, AFileASaveSupersedesGoesOnlyOnceThatSaveIsOnDisk) {
    const std::string path = dir.File("save_level.dat"), older = path + ".resumed";
    ASSERT_TRUE(WriteDataFile(older, LetterPayload('O')).ok);
    SetAtomicWriteFailAfterForTests(0);  // the disk is full
    SaveDataFile(path, LetterPayload('A'), older);
    EXPECT_FALSE(FlushDataFile(path));
    SetAtomicWriteFailAfterForTests(-1);
    EXPECT_EQ(Letter(path), 0);
    EXPECT_EQ(Letter(older), 'O') << "kept when the save that supersedes it failed";

    HoldDataWriterForTests(true);
    SaveDataFile(path, LetterPayload('B'), older);
    EXPECT_EQ(Letter(older), 'O') << "kept while the save waits";
    HoldDataWriterForTests(false);
    EXPECT_TRUE(FlushDataFile(path));
    EXPECT_EQ(Letter(path), 'B');
    EXPECT_FALSE(FileExists(older));
}

TEST_F(DataWriter, ManyThreadsSavingLeaveEachFileWithItsLastRecord) {
    constexpr int kThreads = 4;
    std::vector<std::thread> savers;
    for (int t = 0; t < kThreads; ++t)
        savers.emplace_back([&, t] {
            const std::string path = dir.File("file" + std::to_string(t));
            for (char c = 'A'; c <= 'Z'; ++c) {
                SaveDataFile(path, LetterPayload(c));
                if (c % 7 == 0) FlushDataFiles();
            }
        });
    for (auto& s : savers)
        s.join();
    FlushDataFiles();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(Letter(dir.File("file" + std::to_string(t))), 'Z');
}

TEST_F(DataWriter, AKillDuringSavesLeavesTheFileAndBackupWholeAndAnExitWritesTheLastRecord) {
    const std::string path = dir.File("save.dat");
    ASSERT_TRUE(WriteDataFile(path, LetterPayload('A')).ok);
    ASSERT_TRUE(WriteDataFile(path, LetterPayload('A')).ok);
    std::mt19937 rng(11);
    for (int round = 0; round < 15; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A game saving every frame, the writer thread behind it.
            for (char c = 'B';; c = c == 'Z' ? 'B' : static_cast<char>(c + 1)) {
                SaveDataFile(path, LetterPayload(c));
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + rng() % 20000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const char file = Letter(path), backup = Letter(BackupPath(path));
        ASSERT_TRUE(file >= 'A' && file <= 'Z') << "round " << round << ": " << int(file);
        ASSERT_TRUE(backup >= 'A' && backup <= 'Z') << "round " << round << ": " << int(backup);
    }
    // A process that ends normally right after saving has the record on disk.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SaveDataFile(path, LetterPayload('B'));
        SaveDataFile(path, LetterPayload('Q'));
        std::exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Letter(path), 'Q');
}

}  // namespace
