/*
 * Checks how preferences travel between memory and prefs.json, and what the player keeps when the
 * file is missing, damaged or can't be written. Set values live in memory until Save hands them to
 * the writer thread; Reload forgets them, and the next getter reads the file again. A test that
 * writes the file by hand therefore flushes first and reloads after. The data path and the
 * injected disk failure are process-wide, so the fixture sets or clears them around each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/core/application.h"
#include "engine/core/atomic_file.h"
#include "engine/core/data_file.h"
#include "engine/core/data_writer.h"
#include "engine/prefs/player_prefs.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::TempDir;

namespace {

class PrefsTest : public ::testing::Test {
  protected:
    // The path must point at this test's own folder before the next getter reads, or it would load
    // another folder's preferences.
    void SetUp() override {
        ResetDataFilesForTests();
        Application::InitDataPath(dir.path());
        PlayerPrefs::Reload();
    }
    // The failure switch is turned off here because it would otherwise go on failing the writes of
    // later tests.
    void TearDown() override {
        SetAtomicWriteFailAfterForTests(-1);
        ResetDataFilesForTests();
        PlayerPrefs::Reload();
    }
    // Flushes first, or a save still queued could land on top of the raw text. The stream is a
    // temporary that closes at the end of its statement, so the text is in the file before Reload.
    void WriteRaw(const std::string& text) {
        FlushDataFiles();
        std::ofstream(dir.File("prefs.json")) << text;
        PlayerPrefs::Reload();
    }
    TempDir dir;
};

TEST_F(PrefsTest, MissingFileGivesDefaults) {
    EXPECT_EQ(PlayerPrefs::GetInt("Rate2Time", 1800), 1800);
    EXPECT_FALSE(PlayerPrefs::HasKey("Sound"));
    EXPECT_EQ(PlayerPrefs::GetString("lang", "en"), "en");
}

TEST_F(PrefsTest, ValuesSurviveSaveAndReloadAndDeleteWorks) {
    PlayerPrefs::SetInt("Sound", 0);
    PlayerPrefs::SetString("name", "Поезд");
    PlayerPrefs::SetFloat("volume", 0.25f);
    PlayerPrefs::SetInt("gone", 3);
    PlayerPrefs::DeleteKey("gone");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", 1), 0);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Поезд");
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    EXPECT_EQ(PlayerPrefs::GetString("Sound", "x"), "x") << "an int key is not a string";
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("Sound"));
}

TEST_F(PrefsTest, DamagedFilesGiveDefaultsAndAreKeptAside) {
    // Well formed and with all three sections, so only its size can get it refused: 5u << 20 is
    // 5,242,880 letters.
    const std::string huge =
        "{\"int\": {}, \"float\": {}, \"string\": {\"a\": \"" + std::string(5u << 20, 'x') + "\"}}";
    // Completes the records below, so that their one int value is all that is wrong with them.
    const char* sections = R"("float": {}, "string": {})";
    // 2147483648 is one above the int32 maximum and -2147483649 one below the minimum;
    // 18446744073709551615 is the largest uint64, which cut to 32 bits would read as -1. 1e300 is
    // past the largest float, about 3.4e38. Near the end, one record has a section too many and
    // the next lacks one.
    const std::vector<std::string> damaged = {
        "{not json",
        "[1,2]",
        "{\"int\": {\"a\": \"x\"}}",
        std::string(R"({"int": {"Rate2Time": 1e30}, )") + sections + "}",  // a float as an int
        std::string(R"({"int": {"Rate2Time": 2147483648}, )") + sections + "}",
        std::string(R"({"int": {"Rate2Time": -2147483649}, )") + sections + "}",
        std::string(R"({"int": {"Rate2Time": 18446744073709551615}, )") + sections + "}",
        std::string(R"({"int": {"Sound": true}, )") + sections + "}",
        R"({"int": {}, "float": {"v": 1e300}, "string": {}})",
        R"({"int": {}, "float": {"v": "0.5"}, "string": {}})",
        R"({"int": {}, "float": {}, "string": {"lang": 5}})",
        R"({"int": {}, "float": {}, "string": {}, "extra": {}})",
        R"({"int": {}, "float": {}})",
        huge,
    };
    for (const std::string& bad : damaged) {
        ResetDataFilesForTests();
        // Clears the copy of the round before, so that the one found below is this round's.
        std::filesystem::remove(dir.File("prefs.json.bad"));
        WriteRaw(bad);
        testing::internal::CaptureStderr();
        // This call reads the file, not the Reload in WriteRaw, so the message falls inside the
        // capture.
        EXPECT_EQ(PlayerPrefs::GetInt("Rate2Time", 1800), 1800) << bad.substr(0, 80);
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("kept it as " + dir.File("prefs.json.bad")), std::string::npos) << said;
        // The limit of 8 MiB leaves room for the huge case, a little over 5 MiB.
        EXPECT_EQ(ReadFileText(dir.File("prefs.json.bad"), 8u << 20), bad) << bad.substr(0, 80);
        EXPECT_FALSE(FileExists(dir.File("prefs.json")));
    }
    // Extreme values of the right types are the player's own: kept exactly.
    WriteRaw(R"({"int": {"Rate2Time": -2147483648, "MinMoneyValue": 2147483647},
                 "float": {"v": -3.4e38}, "string": {"lang": "ru"}})");
    EXPECT_EQ(PlayerPrefs::GetInt("Rate2Time"), INT32_MIN);
    EXPECT_EQ(PlayerPrefs::GetInt("MinMoneyValue"), INT32_MAX);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("v"), -3.4e38f);
    // An empty file is a game that never saved its preferences.
    WriteRaw("");
    // Still there from the last damaged case. It has to go before the getter reads the empty file,
    // or the last check would find the old copy.
    std::filesystem::remove(dir.File("prefs.json.bad"));
    EXPECT_EQ(PlayerPrefs::GetInt("Rate2", 0), 0);
    EXPECT_FALSE(FileExists(dir.File("prefs.json.bad")));
}

TEST_F(PrefsTest, ADamagedFileFallsBackOnTheBackup) {
    PlayerPrefs::SetInt("Music", 0);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Without this wait the second save could replace the first in the queue, and the record with
    // 0 would never become the backup.
    FlushDataFiles();  // two saves at different times: two generations
    PlayerPrefs::SetInt("Music", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_NE(ReadFileText(dir.File("prefs.json.bak"))->find("\"Music\": 0"), std::string::npos);
    WriteRaw("{\"int\": {\"Music\"");
    testing::internal::CaptureStderr();
    // The 0 can only come from the backup: the newer record held 1, and finding nothing would give
    // 5.
    EXPECT_EQ(PlayerPrefs::GetInt("Music", 5), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("loaded the backup"), std::string::npos);
}

TEST_F(PrefsTest, AFailedWriteLeavesTheOldFileWholeAndIsSaidOnce) {
    PlayerPrefs::SetInt("Music", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    auto before = ReadFileText(dir.File("prefs.json"));
    PlayerPrefs::SetInt("Music", 0);
    // Makes the record far longer than the 10 bytes let through below, so that each write breaks
    // off partway.
    for (int i = 0; i < 40; ++i)
        PlayerPrefs::SetString("filler" + std::to_string(i), "x");
    SetAtomicWriteFailAfterForTests(10);  // the disk fills up after 10 bytes
    testing::internal::CaptureStderr();
    // The flush finishes each write before the next Save asks. Round 0 hears of no failure yet;
    // rounds 1 to 4 each hear of the one before.
    for (int i = 0; i < 5; ++i) {
        // The writer thread tells a failure to the saves after it.
        const bool told = !PlayerPrefs::Save();
        FlushDataFiles();
        EXPECT_EQ(told, i > 0) << i;
    }
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "railwright: not saved: cannot write " + dir.File("prefs.json") +
                        ": No space left on device (said once; saving it goes on being tried)\n");
    SetAtomicWriteFailAfterForTests(-1);
    EXPECT_EQ(ReadFileText(dir.File("prefs.json")), before);
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_FALSE(IsTempFileName(e.path().filename().string())) << e.path();
    // Memory still holds the unsaved 0; after this the 1 must come from the file.
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("Music", 5), 1);
}

TEST(DataFolder, UnwritableFolderIsReported) {
    TempDir dir;
    std::string file = dir.File("plainfile");
    std::ofstream(file) << "x";
    // No folder can be made below a plain file, whatever rights the user has, so this fails for
    // root too.
    std::string err = Application::InitDataPath(file + "/sub");
    EXPECT_NE(err.find(file), std::string::npos) << err;
}

}  // namespace
