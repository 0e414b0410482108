// "save.dat" as a player's disk may hold it: missing, empty, torn, changed, huge, unreadable, not a
// file at all, in a folder where it cannot be moved; and the backup generation behind it.

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/atomic_file.h"
#include "engine/core/data_file.h"
#include "engine/core/data_writer.h"
#include "engine/prefs/player_prefs.h"
#include "platform/nrbf/reader.h"
#include "platform/nrbf/view.h"
#include "platform/nrbf/writer.h"
#include "progress/game_money.h"
#include "progress/game_money_file.h"
#include "support/test_app.h"

using engine::FileExists;
using engine::ReadFileBytes;
using game::GameMoney;
using testing_support::TestApp;

namespace {

// Drops root's right to read and write anything, so that permissions mean what they say to
// the game (tests run as root in CI). Does nothing for an ordinary user.
class AsOrdinaryUser {
  public:
    AsOrdinaryUser() {
        if (::geteuid() == 0) dropped_ = ::seteuid(65534) == 0;
    }
    ~AsOrdinaryUser() {
        if (dropped_) (void)::seteuid(0);
    }

  private:
    bool dropped_ = false;
};

std::vector<uint8_t> SaveBytes(int32_t level, int32_t money) {
    GameMoney g;
    g.level = level;
    g.money = money;
    g.money_in_beg_level = 200;
    nrbf::Document doc = game::GameMoneyToDocument(g);
    auto bytes = nrbf::Write(doc);
    return *bytes;
}

void Put(const std::string& path, const std::vector<uint8_t>& bytes) {
    engine::FlushDataFiles();  // damage lands after the saves before it
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

// The first byte of a member's name in the file, changed.
std::vector<uint8_t> WithRenamedMember(std::vector<uint8_t> bytes, const std::string& name) {
    auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    EXPECT_NE(at, bytes.end());
    at[static_cast<long>(name.size()) - 1] ^= 0x02;
    return bytes;
}

class SaveFileTest : public ::testing::Test {
  public:
    void SetUp() override {
        GameMoney::Clear();
        engine::ResetDataFilesForTests();
    }
    void TearDown() override {
        GameMoney::Clear();
        engine::ResetDataFilesForTests();
        ::chmod(t.data.path().c_str(), 0700);
    }
    std::string Main() const { return t.data.File("save.dat"); }
    std::string Bak() const { return t.data.File("save.dat.bak"); }
    std::string Bad() const { return t.data.File("save.dat.bad"); }
    // Loads the record; returns what was said on stderr.
    std::string Load() {
        testing::internal::CaptureStderr();
        GameMoney::GetInstance();
        return testing::internal::GetCapturedStderr();
    }

    TestApp t;
};

enum class Outcome { NewGame, Loaded, BackupLoaded };

struct DamageCase {
    const char* name;
    std::function<void(SaveFileTest&)> prepare;  // makes save.dat (and save.dat.bak) so
    Outcome outcome;
    bool keptAsBad;       // the odd file is now save.dat.bad
    bool leftInPlace;     // it cannot be moved: still save.dat, and a save does not replace it
    const char* message;  // a part of the one line said, "" for silence
    bool unprivileged = false;
};

void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

const std::vector<uint8_t> kGood = SaveBytes(17, -37);
const std::vector<uint8_t> kBackup = SaveBytes(16, 60);

std::vector<uint8_t> Torn() {
    return {kGood.begin(), kGood.begin() + static_cast<long>(kGood.size() / 2)};
}

class SaveDamage : public SaveFileTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(SaveDamage, OnlyAMissingFileStartsANewGameAndNothingIsLostSilently) {
    const DamageCase& c = GetParam();
    c.prepare(*this);
    struct stat before {};
    const bool existed = ::lstat(Main().c_str(), &before) == 0;

    std::string said;
    int32_t level;
    {
        std::optional<AsOrdinaryUser> user;
        if (c.unprivileged) user.emplace();
        said = Load();
        level = GameMoney::GetInstance().level;
        if (c.outcome == Outcome::BackupLoaded) {
            EXPECT_EQ(ReadFileBytes(Main()), kBackup) << "the backup is put back in place at once";
        }
        GameMoney::GetInstance().money = 555;
        testing::internal::CaptureStderr();
        GameMoney::SaveFile();
        said += testing::internal::GetCapturedStderr();
    }

    switch (c.outcome) {
        case Outcome::NewGame:
            EXPECT_EQ(level, 1);
            break;
        case Outcome::Loaded:
            EXPECT_EQ(level, 17);
            break;
        case Outcome::BackupLoaded:
            EXPECT_EQ(level, 16);
            break;
    }
    if (*c.message) {
        EXPECT_NE(said.find(c.message), std::string::npos) << said;
        if (!c.leftInPlace) {
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        }
    } else {
        EXPECT_EQ(said, "");
    }
    struct stat bad {};
    const bool hasBad = ::lstat(Bad().c_str(), &bad) == 0;
    EXPECT_EQ(hasBad, c.keptAsBad);
    if (c.keptAsBad && hasBad && existed) {
        EXPECT_EQ(bad.st_ino, before.st_ino) << "the very file is kept";
    }
    EXPECT_EQ(said.find(".bad") != std::string::npos, c.keptAsBad)
        << "a .bad is named exactly when there is one: " << said;
    if (c.leftInPlace) {
        struct stat now {};
        ASSERT_EQ(::lstat(Main().c_str(), &now), 0);
        EXPECT_EQ(now.st_ino, before.st_ino) << "not overwritten";
        EXPECT_EQ(now.st_mtime, before.st_mtime);
    } else {
        GameMoney::Clear();
        EXPECT_EQ(GameMoney::GetInstance().money, 555) << "the next save is a whole file";
    }
    if (c.outcome == Outcome::BackupLoaded) {
        EXPECT_EQ(ReadFileBytes(Bak()), kBackup) << "the damaged file never becomes the backup";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveDamage,
    ::testing::Values(
        DamageCase{"Missing", [](SaveFileTest&) {}, Outcome::NewGame, false, false, ""},
        DamageCase{"Whole", [](SaveFileTest& f) { Put(f.Main(), kGood); }, Outcome::Loaded, false,
                   false, ""},
        DamageCase{"Empty", [](SaveFileTest& f) { Put(f.Main(), {}); }, Outcome::NewGame, false,
                   false, ""},
        DamageCase{"EmptyWithBackup",
                   [](SaveFileTest& f) {
                       Put(f.Main(), {});
                       Put(f.Bak(), kBackup);
                   },
                   Outcome::BackupLoaded, true, false, "loaded the backup"},
        // Only the game deletes a file, with its backup; a lone backup is nothing to load.
        DamageCase{"MissingWithBackup", [](SaveFileTest& f) { Put(f.Bak(), kBackup); },
                   Outcome::NewGame, false, false, ""},
        DamageCase{"Truncated", [](SaveFileTest& f) { Put(f.Main(), Torn()); }, Outcome::NewGame,
                   true, false, "starting afresh"},
        DamageCase{"TruncatedWithBackup",
                   [](SaveFileTest& f) {
                       Put(f.Main(), Torn());
                       Put(f.Bak(), kBackup);
                   },
                   Outcome::BackupLoaded, true, false, "loaded the backup"},
        DamageCase{"BackupDamagedToo",
                   [](SaveFileTest& f) {
                       Put(f.Main(), Torn());
                       Put(f.Bak(), Torn());
                   },
                   Outcome::NewGame, true, false, "is damaged too"},
        DamageCase{"UnknownMemberName",
                   [](SaveFileTest& f) { Put(f.Main(), WithRenamedMember(kGood, "level")); },
                   Outcome::NewGame, true, false, "no member named"},
        DamageCase{"TooLarge",
                   [](SaveFileTest& f) {
                       // A whole save and 100 MB of zeros after it (sparse, so it costs nothing).
                       Put(f.Main(), kGood);
                       ASSERT_EQ(::truncate(f.Main().c_str(),
                                            static_cast<off_t>(kGood.size() + (100u << 20))),
                                 0);
                   },
                   Outcome::NewGame, true, false, "larger than 64 MB"},
        DamageCase{"Unreadable",
                   [](SaveFileTest& f) {
                       Put(f.Main(), kGood);
                       ::chmod(f.Main().c_str(), 0);
                       ::chmod(f.t.data.path().c_str(), 0777);
                   },
                   Outcome::NewGame, true, false, "Permission denied", true},
        DamageCase{"NamedPipe",
                   [](SaveFileTest& f) { ASSERT_EQ(::mkfifo(f.Main().c_str(), 0644), 0); },
                   Outcome::NewGame, true, false, "is a named pipe"},
        DamageCase{"Folder", [](SaveFileTest& f) { std::filesystem::create_directory(f.Main()); },
                   Outcome::NewGame, true, false, "is a folder"},
        DamageCase{"CannotBeMovedAside",
                   [](SaveFileTest& f) {
                       Put(f.Main(), Torn());
                       ::chmod(f.t.data.path().c_str(), 0555);
                   },
                   Outcome::NewGame, false, true, "cannot move it aside", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFileTest, OneBackupGenerationSurvivesADamagedFile) {
    GameMoney& g = GameMoney::GetInstance();
    for (int32_t level : {5, 6, 7}) {
        g.level = level;
        ASSERT_TRUE(GameMoney::SaveFile());
        // Saves that wait together are one generation; these are saves at different times.
        engine::FlushDataFiles();
    }
    GameMoney::Clear();
    EXPECT_EQ(GameMoney::GetInstance().level, 7);
    auto current = ReadFileBytes(Main());
    ASSERT_TRUE(current);

    // The file is damaged: the previous generation (6) is loaded and the damage kept aside.
    std::vector<uint8_t> torn(current->begin(), current->begin() + 40);
    Put(Main(), torn);
    GameMoney::Clear();
    std::string said = Load();
    EXPECT_EQ(GameMoney::GetInstance().level, 6);
    EXPECT_NE(said.find("kept it as " + Bad()), std::string::npos) << said;
    EXPECT_NE(said.find("loaded the backup " + Bak()), std::string::npos) << said;
    EXPECT_EQ(ReadFileBytes(Bad()), torn);

    // Two more saves: the first makes the file again, the second makes that one the backup.
    GameMoney::GetInstance().level = 8;
    ASSERT_TRUE(GameMoney::SaveFile());
    engine::FlushDataFiles();
    GameMoney::Clear();
    EXPECT_EQ(GameMoney::GetInstance().level, 8);
    GameMoney::GetInstance().level = 9;
    ASSERT_TRUE(GameMoney::SaveFile());
    Put(Main(), torn);
    GameMoney::Clear();
    Load();
    EXPECT_EQ(GameMoney::GetInstance().level, 8);
}

TEST_F(SaveFileTest, ChangedMemberNamesAreDamageButMissingMembersAreAnOlderVersion) {
    // Every one-byte change inside a member's name: never a record that loads with a member at
    // its default.
    const auto whole = SaveBytes(17, -37);
    const auto doc = nrbf::Read(whole);
    ASSERT_TRUE(doc);
    int changes = 0;
    for (const nrbf::Member& m : nrbf::RootObject(*doc)->object().members) {
        auto at = std::search(whole.begin(), whole.end(), m.name.begin(), m.name.end());
        ASSERT_NE(at, whole.end()) << m.name;
        for (size_t i = 0; i < m.name.size(); ++i) {
            for (uint8_t flip : {0x01, 0x20, 0x80}) {
                auto bytes = whole;
                bytes[static_cast<size_t>(at - whole.begin()) + i] ^= flip;
                auto changed = nrbf::Read(bytes);
                if (!changed) continue;
                GameMoney g;
                ++changes;
                EXPECT_FALSE(game::GameMoneyFromDocument(*changed, g))
                    << m.name << " byte " << i << " ^ " << int{flip};
            }
        }
    }
    EXPECT_GT(changes, 200) << "the changes reached the record";

    // An older version's record lacks members: it loads, the rest at their defaults.
    nrbf::Document older = game::GameMoneyToDocument(GameMoney());
    auto& members = std::get<nrbf::Object>(*older.Find(older.root.AsRef()->id)).members;
    members.erase(std::remove_if(members.begin(), members.end(),
                                 [](const nrbf::Member& m) {
                                     return m.name == "bonusAdditionalTime" || m.name == "countAd";
                                 }),
                  members.end());
    for (auto& m : members)
        if (m.name == "level") m.value = nrbf::Value(int32_t{12});
    GameMoney g;
    g.countAd = 3;
    ASSERT_TRUE(game::GameMoneyFromDocument(older, g));
    EXPECT_EQ(g.level, 12);
    EXPECT_EQ(g.countAd, 3) << "a missing member keeps its value";
}

// A data folder on a tiny memory file system of its own, so that the disk can really be full
// and really read-only. Mounting needs root; elsewhere the tests skip.
class SmallDisk : public SaveFileTest {
  protected:
    void SetUp() override {
        SaveFileTest::SetUp();
        engine::FlushDataFiles();  // nothing of the set-up's renamed from under the mount
        if (::mount("railwright-test", t.data.path().c_str(), "tmpfs", 0, "size=256k") != 0)
            GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno)
                         << "); the full-disk and read-only folder tests need root";
        mounted = true;
    }
    void TearDown() override {
        if (mounted) ::umount2(t.data.path().c_str(), MNT_DETACH);
        SaveFileTest::TearDown();
    }
    // Fills the disk to the last byte.
    void Fill() {
        std::ofstream filler(t.data.File("filler"), std::ios::binary);
        std::vector<char> block(4096, 'x');
        while (filler.write(block.data(), static_cast<long>(block.size())))
            filler.flush();
    }
    void MakeReadOnly() {
        ASSERT_EQ(::mount(nullptr, t.data.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr),
                  0)
            << std::strerror(errno);
    }
    // Saves `times` times (the progress file, then the preferences); returns what was said.
    std::string SaveRepeatedly(int times) {
        testing::internal::CaptureStderr();
        for (int i = 0; i < times; ++i) {
            GameMoney::GetInstance().money = 100 + i;
            GameMoney::SaveFile();
            engine::PlayerPrefs::SetInt("Rate2Time", 1000 + i);
            engine::PlayerPrefs::Save();
        }
        engine::FlushDataFiles();  // the writer thread says what happened
        return testing::internal::GetCapturedStderr();
    }
    static long Count(const std::string& said, const std::string& what) {
        long n = 0;
        for (size_t at = said.find(what); at != std::string::npos; at = said.find(what, at + 1))
            ++n;
        return n;
    }
    bool mounted = false;
};

TEST_F(SmallDisk, AFullDiskIsSaidOnceAndAgainWhenSavingWorks) {
    ASSERT_TRUE(GameMoney::SaveFile());
    // The save is written on the writer thread: it must be on the disk before the disk fills,
    // or its temporary file and the rename race the filler for the last pages.
    engine::FlushDataFiles();
    Fill();
    std::string said = SaveRepeatedly(18);
    EXPECT_EQ(Count(said, "not saved"), 2) << "once for each file: " << said;
    EXPECT_EQ(Count(said, "save.dat"), 1) << said;
    EXPECT_EQ(Count(said, "prefs.json"), 1) << said;
    EXPECT_EQ(Count(said, "No space left on device"), 2) << said;
    GameMoney::Clear();
    EXPECT_EQ(GameMoney::GetInstance().money, 100) << "the last whole save is still there";

    std::filesystem::remove(t.data.File("filler"));
    said = SaveRepeatedly(3);
    EXPECT_EQ(Count(said, "saved " + Main() + " again"), 1) << said;
    EXPECT_EQ(Count(said, "saved " + t.data.File("prefs.json") + " again"), 1) << said;
    EXPECT_EQ(Count(said, "\n"), 2) << said;
}

TEST_F(SmallDisk, AReadOnlyFolderIsSaidOnceAndADamagedSaveIsReportedAsIs) {
    Put(Main(), Torn());
    MakeReadOnly();
    std::string said = Load();
    EXPECT_NE(said.find("cannot move it aside (Read-only file system)"), std::string::npos) << said;
    EXPECT_EQ(said.find(".bad"), std::string::npos) << "no .bad exists: " << said;
    EXPECT_FALSE(FileExists(Bad()));

    said = SaveRepeatedly(18);
    EXPECT_EQ(Count(said, "\n"), 2) << "one line for each file: " << said;
    EXPECT_EQ(Count(said, "not replacing " + Main()), 1) << said;
    EXPECT_EQ(Count(said, "Read-only file system"), 1) << said;
    EXPECT_EQ(ReadFileBytes(Main()), Torn());
}

}  // namespace
