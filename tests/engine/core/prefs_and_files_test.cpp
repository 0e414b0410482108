#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/application.h"
#include "engine/core/atomic_file.h"
#include "engine/prefs/player_prefs.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::TempDir;

namespace {

class PrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Application::InitDataPath(dir.path());
        PlayerPrefs::Reload();
    }
    void TearDown() override {
        SetAtomicWriteFailAfterForTests(-1);
        PlayerPrefs::Reload();
    }
    void WriteRaw(const std::string& text) {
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
    for (const char* bad : {"{not json", "[1,2]", "{\"int\": {\"a\": \"x\"}}", ""}) {
        WriteRaw(bad);
        EXPECT_EQ(PlayerPrefs::GetInt("Rate2", 0), 0) << bad;
        if (*bad) {
            EXPECT_TRUE(FileExists(dir.File("prefs.json.bad"))) << bad;
        }
    }
}

TEST_F(PrefsTest, AFailedWriteLeavesTheOldFileWhole) {
    PlayerPrefs::SetInt("Music", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    auto before = ReadFileText(dir.File("prefs.json"));
    PlayerPrefs::SetInt("Music", 0);
    for (int i = 0; i < 40; ++i)
        PlayerPrefs::SetString("filler" + std::to_string(i), "x");
    SetAtomicWriteFailAfterForTests(10);  // the disk fills up after 10 bytes
    EXPECT_FALSE(PlayerPrefs::Save());
    SetAtomicWriteFailAfterForTests(-1);
    EXPECT_EQ(ReadFileText(dir.File("prefs.json")), before);
    EXPECT_FALSE(FileExists(dir.File("prefs.json.tmp")));
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("Music", 5), 1);
}

TEST(DataFolder, UnwritableFolderIsReported) {
    TempDir dir;
    std::string file = dir.File("plainfile");
    std::ofstream(file) << "x";
    std::string err = Application::InitDataPath(file + "/sub");
    EXPECT_NE(err.find(file), std::string::npos) << err;
}

}  // namespace
