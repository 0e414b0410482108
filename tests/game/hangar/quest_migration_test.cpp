// Converting the older progress files "quest_save.dat" and "quest_save2.dat" (JSON) into
// "quest_progress.dat": what is taken from them, and that nothing is lost on the way.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/atomic_file.h"
#include "hangar/quest_progress_file.h"
#include "hangar/quest_train_info.h"
#include "platform/nrbf/file.h"
#include "support/hangar_fixture.h"
#include "support/test_app.h"

namespace {

using game::QuestTrainInfo;
using Names = std::vector<std::string>;

// An old file: one train in the game with these parts repaired, one not in the game.
std::string OldFile(const Names& repaired) {
    std::string parts;
    for (const auto& n : repaired) {
        if (!parts.empty()) parts += ",";
        parts += R"({"NameView":")" + n + R"(","NameInternal":"x","MinLevel":3,"Price":10})";
    }
    return R"({"in_game":[{"Name":"Loco","parts_repaired":[)" + parts +
           R"(],"parts_unrepaired":[]}],"not_ingame":[{"Name":"Other","parts_repaired":[{"NameView":"Q9_No","NameInternal":"y","MinLevel":1,"Price":1}],"parts_unrepaired":[]}]})";
}

class QuestMigration : public ::testing::Test {
  protected:
    static std::string File(const std::string& n) { return engine::Application::DataFile(n); }
    static void Put(const std::string& name, const std::string& text) {
        std::ofstream(File(name), std::ios::binary) << text;
    }
    static bool Exists(const std::string& name) { return engine::FileExists(File(name)); }
    static const Names& Current() {
        return QuestTrainInfo::questProgress->currentProgress.at("Quest2").listOfDetail;
    }
    static const Names& Previous() {
        return QuestTrainInfo::questProgress->prevProgress.at("Quest2").listOfDetail;
    }

    hangar_testing::HangarStatics statics;
    testing_support::TestApp app;
};

TEST_F(QuestMigration, OldFilesBecomeTheCurrentAndPreviousDetailsAndAreDeleted) {
    // A level is saved, so the snapshot from the second file is kept.
    Put("save_level.dat", "level");
    Put("quest_save.dat", OldFile({"Q2_Boiler", "Q2_Cab"}));
    Put("quest_save2.dat", OldFile({"Q2_Boiler"}));
    QuestTrainInfo::Deserialize();
    EXPECT_EQ(Current(), (Names{"Q2_Boiler", "Q2_Cab"}));
    EXPECT_EQ(Previous(), Names{"Q2_Boiler"});
    EXPECT_FALSE(Exists("quest_save.dat"));
    EXPECT_FALSE(Exists("quest_save2.dat"));
    ASSERT_TRUE(Exists("quest_progress.dat"));

    // The file holds the same, and every group once read back.
    QuestTrainInfo::questProgress.reset();
    QuestTrainInfo::Deserialize();
    EXPECT_EQ(Current(), (Names{"Q2_Boiler", "Q2_Cab"}));
    EXPECT_EQ(QuestTrainInfo::questProgress->currentProgress.size(), 4u);
}

TEST_F(QuestMigration, BetweenLevelsTheSnapshotIsTheConvertedProgress) {
    Put("quest_save.dat", OldFile({"Q2_Wheels"}));
    QuestTrainInfo::Deserialize();
    EXPECT_EQ(Current(), Names{"Q2_Wheels"});
    EXPECT_EQ(Previous(), Names{"Q2_Wheels"});
}

TEST_F(QuestMigration, OnlyANonEmptyFirstFileIsConverted) {
    for (const char* first : {static_cast<const char*>(""), static_cast<const char*>(nullptr)}) {
        std::filesystem::remove(File("quest_progress.dat"));
        if (first) Put("quest_save.dat", first);
        Put("quest_save2.dat", OldFile({"Q2_Cab"}));
        QuestTrainInfo::questProgress.reset();
        QuestTrainInfo::Deserialize();
        EXPECT_TRUE(Current().empty());
        EXPECT_TRUE(Previous().empty());
        EXPECT_TRUE(Exists("quest_save2.dat"));
        EXPECT_FALSE(Exists("quest_progress.dat"));
    }
}

TEST_F(QuestMigration, ADamagedOldFileIsKeptAsideAndNotConverted) {
    Put("quest_save.dat", "{\"in_game\": [");
    testing::internal::CaptureStderr();
    QuestTrainInfo::Deserialize();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(Exists("quest_save.dat.bad"));
    EXPECT_FALSE(Exists("quest_save.dat"));
    EXPECT_TRUE(Current().empty());
}

TEST_F(QuestMigration, AnExistingNewFileIsNeverReplaced) {
    game::QuestProgress p;
    p.currentProgress["Quest2"].listOfDetail = {"Q2_Dome"};
    ASSERT_TRUE(nrbf::SaveFile(File("quest_progress.dat"), game::QuestProgressToDocument(p)).ok());
    Put("quest_save.dat", OldFile({"Q2_Boiler"}));
    Put("quest_save2.dat", OldFile({}));
    QuestTrainInfo::Deserialize();
    EXPECT_EQ(Current(), Names{"Q2_Dome"});
    // The leftovers of an earlier conversion go, so they cannot come back at the next start.
    EXPECT_FALSE(Exists("quest_save.dat"));
    EXPECT_FALSE(Exists("quest_save2.dat"));
}

TEST_F(QuestMigration, AFailedWriteKeepsTheOldFiles) {
    Put("quest_save.dat", OldFile({"Q2_Boiler"}));
    Put("quest_save2.dat", OldFile({}));
    engine::SetAtomicWriteFailAfterForTests(0);
    testing::internal::CaptureStderr();
    QuestTrainInfo::Deserialize();
    testing::internal::GetCapturedStderr();
    engine::SetAtomicWriteFailAfterForTests(-1);
    EXPECT_TRUE(Exists("quest_save.dat"));
    EXPECT_TRUE(Exists("quest_save2.dat"));
    EXPECT_FALSE(Exists("quest_progress.dat"));
    // This run still plays with the converted progress; the next start converts again.
    EXPECT_EQ(Current(), Names{"Q2_Boiler"});
}

}  // namespace
