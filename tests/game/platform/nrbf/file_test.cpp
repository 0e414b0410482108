// Save files on disk: a failed save must leave the previous save loadable.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/core/atomic_file.h"
#include "engine/core/data_writer.h"
#include "nrbf_test_util.h"
#include "platform/nrbf/file.h"

namespace {

using nrbf_test::kLib;

// Each test works in a directory of its own, named from the process id and the test name, so that
// test runs in parallel processes do not touch each other's files.
class NrbfFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("nrbf_file_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // A failed ASSERT leaves the test body before its own reset, so the write limit is lifted
        // here too; otherwise later tests in this process would inherit it.
        engine::SetAtomicWriteFailAfterForTests(-1);
        std::filesystem::remove_all(dir_);
    }
    std::string Path(const char* name) const { return (dir_ / name).string(); }

    static nrbf::Document Progress(int32_t money) {
        nrbf::Document doc;
        nrbf::Object o("Railwright.Check.Progress", kLib);
        o.Add("money", money).Add("name", "Ada");
        doc.SetRoot(doc.Add(std::move(o)));
        return doc;
    }
    // Every step is dereferenced unchecked, so the root must be a reference to an object with an
    // int32 "money" member, as Progress makes it.
    static int32_t MoneyIn(const nrbf::Document& doc) {
        return *doc.FindObject(doc.root.AsRef()->id)->Find("money")->value.Get<int32_t>();
    }

    std::filesystem::path dir_;
};

TEST_F(NrbfFile, SavedFileLoadsBack) {
    // There is no flush between the save and the load: the load has to give the new data even when
    // the write is still queued.
    ASSERT_TRUE(nrbf::SaveFile(Path("progress.dat"), Progress(250)).ok());
    auto doc = nrbf::LoadFile(Path("progress.dat"));
    ASSERT_TRUE(doc.ok()) << doc.error();
    EXPECT_EQ(MoneyIn(*doc), 250);
}

TEST_F(NrbfFile, LoadErrorsNameTheFile) {
    EXPECT_EQ(nrbf::LoadFile(Path("none.dat")).error(), "cannot read " + Path("none.dat"));
    ASSERT_TRUE(engine::WriteFileAtomic(Path("junk.dat"), std::string("not a save")).ok);
    const std::string error = nrbf::LoadFile(Path("junk.dat")).error();
    EXPECT_NE(error.find("not a save stream"), std::string::npos) << error;
    EXPECT_NE(error.find(Path("junk.dat")), std::string::npos) << error;
}

TEST_F(NrbfFile, FailedSaveKeepsThePreviousSave) {
    ASSERT_TRUE(nrbf::SaveFile(Path("progress.dat"), Progress(100)).ok());
    // The save of 100 must be on disk before the limit is set, or its own queued write could be
    // the one that fails.
    ASSERT_TRUE(engine::FlushDataFile(Path("progress.dat")));

    engine::SetAtomicWriteFailAfterForTests(10);  // the disk fills up mid-write
    // A queued save reports success before any bytes are written, so the failure first shows in
    // the flush below.
    EXPECT_TRUE(nrbf::SaveFile(Path("progress.dat"), Progress(999)).ok()) << "queued";
    EXPECT_FALSE(engine::FlushDataFile(Path("progress.dat")));
    EXPECT_FALSE(nrbf::SaveFile(Path("progress.dat"), Progress(999)).ok())
        << "the next save hears of the failure";
    EXPECT_FALSE(engine::FlushDataFile(Path("progress.dat")));
    engine::SetAtomicWriteFailAfterForTests(-1);

    // The write limit is off again by now, so this refusal can only come from the document itself.
    nrbf::Document bad;
    bad.root = 7;  // not an object: refused before anything is written
    EXPECT_FALSE(nrbf::SaveFile(Path("progress.dat"), bad).ok());

    // Neither the two failed writes of 999 nor the refused document may have replaced the 100
    // flushed at the start.
    auto doc = nrbf::LoadFile(Path("progress.dat"));
    ASSERT_TRUE(doc.ok()) << doc.error();
    EXPECT_EQ(MoneyIn(*doc), 100);
}

}  // namespace
