// The hangar's progress model: the file and its repairs on loading, fitting details, the
// between-levels snapshot and the restart rule, the cheapest-detail preference, the next card,
// and showing fitted details on a model.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/atomic_file.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/prefs/player_prefs.h"
#include "engine/resources/resources.h"
#include "flow/main_camera_script.h"
#include "hangar/quest_progress_file.h"
#include "hangar/quest_train_info.h"
#include "platform/nrbf/file.h"
#include "support/game_services_fixture.h"
#include "support/hangar_fixture.h"
#include "support/test_app.h"

namespace {

using game::GameMoney;
using game::oneGroupProgress;
using game::QuestProgress;
using game::QuestTrainInfo;

// Runs the progress model against real files in the app's data folder and checks both sides: the
// progress held in memory and the file it is written to. A test usually prepares a file or calls
// Deserialize, buys details through AppendDetailAndSerialize, then looks at the current progress
// and the previous one, the snapshot a restart goes back to. The state is static, so tests that
// load several times reset it by hand. Deserialize has to come before Current or Previous, which
// read the loaded progress. Whether save_level.dat exists decides if a purchase also reaches the
// snapshot.
class QuestTrainInfoTest : public ::testing::Test {
  protected:
    QuestTrainInfoTest() {
        QuestTrainInfo::s_catalogue = hangar_testing::TestCatalogue("prices.json");
    }

    static std::string File(const std::string& name) { return engine::Application::DataFile(name); }
    // A failed ASSERT leaves only this helper, not the test that called it, so the test runs on
    // with whatever file is there. ASSERT also needs a void return type, which is why ReadProgress
    // uses EXPECT instead.
    static void WriteProgress(const QuestProgress& p) {
        ASSERT_TRUE(
            nrbf::SaveFile(QuestTrainInfo::destination_new(), game::QuestProgressToDocument(p))
                .ok());
    }
    // Reads the file afresh and leaves QuestTrainInfo's own progress alone, so a test can tell
    // what was saved from what is only in memory. If the file cannot be read, the test fails and
    // an empty progress is returned.
    static QuestProgress ReadProgress() {
        auto doc = nrbf::LoadFile(QuestTrainInfo::destination_new());
        QuestProgress p;
        EXPECT_TRUE(doc.ok()) << doc.error();
        if (doc) {
            EXPECT_TRUE(game::QuestProgressFromDocument(*doc, p).ok());
        }
        return p;
    }
    // The text is no real level; these tests need only the file's presence, which makes purchases
    // provisional until ForgetLevel removes it.
    static void SaveLevel() { std::ofstream(File("save_level.dat")) << "level"; }
    static void ForgetLevel() { std::filesystem::remove(File("save_level.dat")); }
    // Returns a reference into the live progress, so tests can also change a group through it, as
    // the cheapest-detail test does with isFinished. An unknown group makes at() throw instead of
    // quietly adding an empty one.
    static oneGroupProgress& Current(const std::string& g) {
        return QuestTrainInfo::questProgress->currentProgress.at(g);
    }
    static oneGroupProgress& Previous(const std::string& g) {
        return QuestTrainInfo::questProgress->prevProgress.at(g);
    }

    // Declared before app, so it is built first and destroyed last, after the app has gone.
    hangar_testing::HangarStatics statics;
    testing_support::TestApp app;
};

TEST_F(QuestTrainInfoTest, FileRoundTripKeepsRepeatsFinishedGroupsAndMedals) {
    QuestProgress p;
    p.currentProgress["Quest2"].isFinished = true;
    p.currentProgress["Quest2"].mainMedal = "Gold2";
    // The same detail twice: the list must come back with its repeat and not as a set.
    p.currentProgress["Quest3"].listOfDetail = {"Q3_B", "Q3_B"};
    p.prevProgress["Quest3"].listOfDetail = {"Q3_B"};
    // Loading adds the groups a file lacks, so p needs them too or the comparison below would
    // fail. try_emplace leaves the groups filled in above as they are.
    for (const auto& g : game::QuestGroups()) {
        p.currentProgress.try_emplace(g);
        p.prevProgress.try_emplace(g);
    }
    WriteProgress(p);
    QuestTrainInfo::Deserialize();
    EXPECT_EQ(*QuestTrainInfo::questProgress, p);
    // Quest2 is finished, so the first unfinished group is Quest3.
    EXPECT_EQ(QuestTrainInfo::GetCurrentNameOfTrain(), "Quest3");
    EXPECT_EQ(QuestTrainInfo::questTrainsInfo->size(), 4u);
}

TEST_F(QuestTrainInfoTest, MissingEmptyOrPartialFilesStartWithEveryGroup) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"missing", [] {}},
        {"empty", [] { std::ofstream(QuestTrainInfo::destination_new()); }},
        {"without Quest2 and Quest4",
         [] {
             QuestProgress p;
             p.currentProgress["Quest3"].listOfDetail = {"Q3_B"};
             WriteProgress(p);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both the file and the loaded progress go before each case, so nothing from the case
        // before can pass for the result of this one.
        std::filesystem::remove(QuestTrainInfo::destination_new());
        QuestTrainInfo::questProgress.reset();
        c.prepare();
        QuestTrainInfo::Deserialize();
        for (const auto& g : game::QuestGroups()) {
            EXPECT_EQ(QuestTrainInfo::questProgress->currentProgress.count(g), 1u) << g;
            EXPECT_EQ(QuestTrainInfo::questProgress->prevProgress.count(g), 1u) << g;
        }
        // Holds for the partial file as well: Quest3 already has a detail there, but the added
        // Quest2 is unfinished and comes earlier.
        EXPECT_EQ(QuestTrainInfo::GetCurrentNameOfTrain(), "Quest2");
    }
}

TEST_F(QuestTrainInfoTest, DamagedFileIsKeptAsideAndTheRestorationStartsAnew) {
    // Not a stream at all; a stream header cut short.
    for (const std::string& bytes :
         {std::string("not a save"), std::string("\x00\x01\x00\x00\x00\xff\xff\xff\xff", 9)}) {
        QuestTrainInfo::questProgress.reset();
        std::ofstream(QuestTrainInfo::destination_new(), std::ios::binary) << bytes;
        testing::internal::CaptureStderr();
        QuestTrainInfo::Deserialize();
        const std::string err = testing::internal::GetCapturedStderr();
        // Exactly one newline means the damage is reported in a single line, which must also name
        // the file the bytes were moved to.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("quest_progress.dat.bad"), std::string::npos) << err;
        EXPECT_TRUE(engine::FileExists(QuestTrainInfo::destination_new() + ".bad"));
        EXPECT_FALSE(engine::FileExists(QuestTrainInfo::destination_new()));
        EXPECT_TRUE(Current("Quest2").listOfDetail.empty());
    }
}

// A member name the game does not write is a changed byte, not an older file: refused.
TEST_F(QuestTrainInfoTest, ARecordWithAnUnknownMemberIsRefused) {
    // The extra member goes into one record class at a time, so the check is proved for the outer
    // progress record and for the group record separately.
    for (const char* cls : {game::kQuestProgressClass, game::kGroupProgressClass}) {
        QuestProgress p;
        p.currentProgress["Quest2"].listOfDetail = {"Q2_A"};
        nrbf::Document doc = game::QuestProgressToDocument(p);
        for (auto& [id, node] : doc.nodes()) {
            // The document's nodes are of several kinds; get_if gives null for those that are not
            // objects, and the class name is compared only after that test.
            if (auto* o = std::get_if<nrbf::Object>(&node); o && o->className == cls)
                o->Add("isFinishd", true);
        }
        QuestProgress out;
        // A marker entry: if it is still there after the refusal, the failed conversion has not
        // cleared or replaced the caller's progress.
        out.currentProgress["kept"];
        EXPECT_FALSE(game::QuestProgressFromDocument(doc, out).ok()) << cls;
        EXPECT_EQ(out.currentProgress.count("kept"), 1u) << "changed on an error";
    }
}

TEST_F(QuestTrainInfoTest, AGroupWhoseDetailsCoverItsTrainLoadsFinishedWithoutSaving) {
    QuestProgress p;
    // Five entries but four distinct names, which are all the parts of Quest2 in the test
    // catalogue. The repeat and the order do not matter for being complete.
    p.currentProgress["Quest2"].listOfDetail = {"Q2_A", "Q2_B", "Q2_C", "Q2_B", "Q2_D"};
    WriteProgress(p);
    QuestTrainInfo::Deserialize();
    EXPECT_TRUE(Current("Quest2").isFinished);
    EXPECT_TRUE(Current("Quest2").listOfDetail.empty());
    EXPECT_EQ(Current("Quest2").mainMedal, "Gold2");
    EXPECT_EQ(QuestTrainInfo::GetCurrentNameOfTrain(), "Quest3");
    // Finishing the group on loading changes memory only; the file keeps the unfinished record
    // until something serializes.
    EXPECT_FALSE(ReadProgress().currentProgress.at("Quest2").isFinished);
}

TEST_F(QuestTrainInfoTest, ADetailBoughtTwiceCountsOnceAndTheLastDistinctOneFinishesTheGroup) {
    // Signed in, so that the finished locomotive's achievement is posted.
    testing_support::GameServicesRun services;
    // Signing in comes first and gets a second of real time before any purchase, as the reports
    // checked below depend on it.
    game::GooglePlayManager::Auth();
    testing_support::GameServicesRun::RealSeconds(1);
    const auto& ids = testing_support::GameServicesRun::Ids();
    using Report = game::LocalGameServices::Report;
    QuestTrainInfo::Deserialize();
    for (const char* d : {"Q2_A", "Q2_A", "Q2_B", "Q2_C"})
        QuestTrainInfo::AppendDetailAndSerialize("Quest2", d);
    // Four entries for a train of four parts, yet only three distinct ones. Judging by the length
    // of the list would finish the group here, one part too early.
    EXPECT_EQ(Current("Quest2").listOfDetail,
              (std::vector<std::string>{"Q2_A", "Q2_A", "Q2_B", "Q2_C"}));
    EXPECT_FALSE(Current("Quest2").isFinished);
    EXPECT_TRUE(services.service->reports().empty());

    QuestTrainInfo::AppendDetailAndSerialize("Quest2", "Q2_D");
    EXPECT_TRUE(Current("Quest2").isFinished);
    EXPECT_TRUE(Current("Quest2").listOfDetail.empty());
    EXPECT_EQ(Current("Quest2").mainMedal, "Gold2");
    QuestTrainInfo::AppendDetailAndSerialize("Quest2", "Q2_A");  // ignored
    EXPECT_TRUE(Current("Quest2").listOfDetail.empty());
    // The last distinct part posts two reports in this order, one at 100 and one at 0. The ignored
    // purchase after it adds none.
    EXPECT_EQ(services.service->reports(),
              (std::vector<Report>{
                  {ids.achievement_mountain_locomotive_0640t_stegi_500_steyerdorf, 100},
                  {ids.achievement_the_narrow_gauge_dieselhydraulic_locomotive_l45h_by_faur, 0}}));
    EXPECT_EQ(ReadProgress(), *QuestTrainInfo::questProgress);
}

TEST_F(QuestTrainInfoTest, PurchasesBetweenLevelsAreFinalAndDuringASavedLevelProvisional) {
    GameMoney& g = GameMoney::GetInstance();
    g.money = 900;
    // The test sets the money by hand before each purchase, standing for what is left once the
    // price is paid; 400 is thus the balance after buying Q2_A.
    QuestTrainInfo::Deserialize();
    // Between levels: the snapshot and the next level's start money follow the purchase.
    g.money = 400;
    QuestTrainInfo::AppendDetailAndSerialize("Quest2", "Q2_A");
    EXPECT_EQ(Previous("Quest2").listOfDetail, std::vector<std::string>{"Q2_A"});
    EXPECT_EQ(g.money_in_beg_level, 400);

    // With a level saved: a restart takes the detail and its price back.
    SaveLevel();
    g.money = 100;
    QuestTrainInfo::AppendDetailAndSerialize("Quest2", "Q2_B");
    EXPECT_EQ(Previous("Quest2").listOfDetail, std::vector<std::string>{"Q2_A"});
    // A deliberately wrong locomotive, to show that the restart also sets the shown one back to
    // the current group, Quest2.
    game::QuestManager::s_szObjectName = "Quest5";
    // Goes back to the last final state: money from 100 to 400, and the details from Q2_A and Q2_B
    // to Q2_A alone, in memory and in the file.
    g.RestoreMoneyOnBegLevelResetGoalAndSaveFile();
    EXPECT_EQ(g.money, 400);
    EXPECT_EQ(Current("Quest2").listOfDetail, std::vector<std::string>{"Q2_A"});
    EXPECT_EQ(ReadProgress().currentProgress.at("Quest2").listOfDetail,
              std::vector<std::string>{"Q2_A"});
    EXPECT_EQ(game::QuestManager::s_szObjectName, "Quest2");
}

TEST_F(QuestTrainInfoTest, ADetailBoughtDuringASavedLevelThatIsThenWonSurvivesTheNextRestart) {
    GameMoney& g = GameMoney::GetInstance();
    g.money = 700;
    QuestTrainInfo::Deserialize();
    // Saved while no level exists, so the state before the purchase, 700 and no details, is the
    // one a restart would return to.
    QuestTrainInfo::Serialize();
    SaveLevel();
    g.money = 200;
    QuestTrainInfo::AppendDetailAndSerialize("Quest2", "Q2_B");
    // The level resumes (its save is read and deleted) and is won.
    ForgetLevel();
    engine::GameObject* cam = app.scene().CreateObject("Main Camera");
    // Winning makes the provisional purchase final: the start money becomes 200 and Q2_B enters
    // the snapshot. Without this the restart below would take the detail away again.
    cam->AddComponent<game::MainCameraScript>()->ToNextLevel(true);
    EXPECT_EQ(g.money_in_beg_level, 200);
    // The next level is restarted before anything else is bought.
    g.money = 50;
    g.RestoreMoneyOnBegLevelResetGoalAndSaveFile();
    EXPECT_EQ(g.money, 200);
    EXPECT_EQ(Current("Quest2").listOfDetail, std::vector<std::string>{"Q2_B"});
}

TEST_F(QuestTrainInfoTest, CheapestDetailLooksAtTheFirstThreeUnfittedParts) {
    QuestTrainInfo::Deserialize();
    // The test catalogue lists Q2_A to Q2_D at 500, 300, 800 and 100. Q2_D is fourth and is left
    // out until fitting Q2_B moves it into the first three.
    QuestTrainInfo::updateMinMoneyValue();
    EXPECT_EQ(QuestTrainInfo::GetminMoneyValue(), 300);  // 500, 300, 800; not 100
    QuestTrainInfo::AppendDetailAndSerialize("Quest2", "Q2_B");
    QuestTrainInfo::updateMinMoneyValue();
    EXPECT_EQ(QuestTrainInfo::GetminMoneyValue(), 100);  // 500, 800, 100

    // Quest3's free detail never lowers it.
    Current("Quest2").isFinished = true;
    QuestTrainInfo::updateMinMoneyValue();
    // A price of zero is passed over when looking for the minimum; otherwise the result here would
    // be 0 and not 400.
    EXPECT_EQ(QuestTrainInfo::GetminMoneyValue(), 400);

    for (const char* g : {"Quest3", "Quest4", "Quest5"})
        Current(g).isFinished = true;
    QuestTrainInfo::updateMinMoneyValue();
    EXPECT_EQ(QuestTrainInfo::GetCurrentNameOfTrain(), "Quest5");
    // 999999 stands for no detail to buy. With every group finished the current name stays at the
    // last one, Quest5, so callers still get a valid group.
    EXPECT_EQ(QuestTrainInfo::GetminMoneyValue(), 999999);
}

TEST_F(QuestTrainInfoTest, CheapestDetailIsClearedOnlyBelowMoneyLessAHundred) {
    struct Case {
        int32_t money, value, after;
    };
    // The comparison is strict: with 450 the bound is 350, so 350 stays and 349 is reset to
    // 999999. With 100 the bound is 0, and the value that means nothing to buy stays as it is.
    for (const Case c : {Case{450, 350, 350}, Case{450, 349, 999999}, Case{100, 999999, 999999}}) {
        GameMoney::GetInstance().money = c.money;
        engine::PlayerPrefs::SetInt("MinMoneyValue", c.value);
        QuestTrainInfo::ClearminMoneyValue();
        EXPECT_EQ(QuestTrainInfo::GetminMoneyValue(), c.after) << c.money << " " << c.value;
    }
}

TEST_F(QuestTrainInfoTest, NextDetailSkipsFittedPartsAndCardsOnScreen) {
    QuestTrainInfo::Deserialize();
    const QuestTrainInfo::Train& t = *QuestTrainInfo::FindTrain("Quest2");
    QuestTrainInfo::AppendDetailAndSerialize("Quest2", "Q2_A");
    // The second argument lists the cards already shown, as name and price. Q2_A is fitted and
    // Q2_B is on screen, which leaves Q2_C; with the other three all on screen the result is
    // empty.
    auto next = QuestTrainInfo::GetNextDetailPart(t, {{"Q2_B", 300}});
    ASSERT_TRUE(next);
    EXPECT_EQ(next->Name, "Q2_C");
    EXPECT_FALSE(
        QuestTrainInfo::GetNextDetailPart(t, {{"Q2_B", 300}, {"Q2_C", 800}, {"Q2_D", 100}}));
}

TEST_F(QuestTrainInfoTest, FittedDetailsShowRestoredOnTheModel) {
    // The game's own catalogue replaces the test one, because the details fitted here must carry
    // the names of the parts in the real model.
    QuestTrainInfo::s_catalogue = "questSettings/settings";
    QuestTrainInfo::Deserialize();
    engine::GameObject* angar = app.scene().CreateObject("Angar");
    engine::GameObject* model = app.scene().Instantiate(
        engine::Resources::LoadPrefab("questModels/Quest2"), angar->transform());
    ASSERT_NE(model, nullptr);
    // Covers three kinds of detail: one with a bad and a good look, one with a hidden Add part,
    // and one the model does not have, which InitTrains has to pass over.
    for (const char* d : {"Q2_Boiler", "Q2_Buffers", "Q2_NotInTheModel"})
        QuestTrainInfo::AppendDetailAndSerialize("Quest2", d);
    game::QuestManager::s_szObjectName = "Quest2";
    QuestTrainInfo::InitTrains(angar->transform());
    // A wrong path fails the test and counts as inactive, so the null pointer is not followed.
    auto active = [&](const std::string& path) {
        engine::Transform* t = model->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t && t->gameObject()->activeSelf();
    };
    EXPECT_TRUE(active("Q2_Boiler/good"));
    EXPECT_FALSE(active("Q2_Boiler/bad"));
    EXPECT_TRUE(active("Q2_Buffers/Add"));
    EXPECT_FALSE(active("Q2_Cab/good"));
    EXPECT_TRUE(active("Q2_Cab/bad"));

    // Restores every part whatever the progress says: Q2_Cab was not bought and still changes its
    // look.
    QuestTrainInfo::InitAllGoodTrain(model->transform());
    EXPECT_TRUE(active("Q2_Cab/good"));
    EXPECT_FALSE(active("Q2_Cab/bad"));
}

TEST_F(QuestTrainInfoTest, InitDefaultForgetsEverythingAndDeletesTheFile) {
    QuestTrainInfo::Deserialize();
    QuestTrainInfo::AppendDetailAndSerialize("Quest2", "Q2_A");
    // Makes sure there is a file to delete, so that its absence at the end proves something.
    ASSERT_TRUE(engine::FileExists(QuestTrainInfo::destination_new()));
    QuestTrainInfo::InitDefault();
    EXPECT_FALSE(QuestTrainInfo::questProgress);
    EXPECT_FALSE(QuestTrainInfo::questTrainsInfo);
    EXPECT_FALSE(engine::FileExists(QuestTrainInfo::destination_new()));
}

// The game's own catalogue: every detail has its model part and its card text, in both
// languages, and the level-6 lesson's boiler comes first and free.
TEST_F(QuestTrainInfoTest, TheGamesCatalogueMatchesItsModelsAndTexts) {
    QuestTrainInfo::s_catalogue = "questSettings/settings";
    QuestTrainInfo::Deserialize();
    ASSERT_EQ(QuestTrainInfo::questTrainsInfo->size(), 4u);
    const QuestTrainInfo::Train& q2 = QuestTrainInfo::questTrainsInfo->front();
    EXPECT_EQ(q2.Rails, "Quest2Rails");
    EXPECT_EQ(q2.parts.front().Name, "Q2_Boiler");
    EXPECT_TRUE(q2.parts.front().IsFree());
    for (const auto& lang : {"English", "Russian"}) {
        game::Localization::GetInstance().SetLanguage(lang);
        for (const QuestTrainInfo::Train& t : *QuestTrainInfo::questTrainsInfo) {
            engine::GameObject* model =
                app.scene().Instantiate(engine::Resources::LoadPrefab("questModels/" + t.Name));
            ASSERT_NE(model, nullptr) << t.Name;
            EXPECT_TRUE(engine::Resources::HasPrefab("questModels/" + t.Rails));
            for (const auto& part : t.parts) {
                // Takes the digit at index 5 of the train's name, so Quest2 requires parts that
                // start with Q2. This works as long as group numbers have one digit.
                EXPECT_EQ(part.Name.substr(0, 2), "Q" + t.Name.substr(5, 1));
                EXPECT_NE(model->transform()->Find(part.Name), nullptr) << part.Name;
                EXPECT_TRUE(game::Localization::GetInstance().Has(part.Name)) << part.Name << lang;
            }
        }
    }
}

// The progress files the hangar's screenshots start from (tests/data/quest/): progress_questN.dat
// with every locomotive before N finished and N untouched, and progress_quest2_boiler.dat with
// Quest2's boiler, tanks and dome fitted. RW_WRITE_QUEST_FIXTURES=1 writes them anew.
TEST_F(QuestTrainInfoTest, ScreenshotFixturesShowTheirLocomotive) {
    QuestTrainInfo::s_catalogue = "questSettings/settings";
    struct Fixture {
        std::string file;
        // The number of the current locomotive as well: with 3, Quest2 is finished and Quest3 is
        // the one being restored.
        int finishedBefore;
        std::vector<std::string> fitted;
    };
    const Fixture fixtures[] = {
        {"progress_quest3.dat", 3, {}},
        {"progress_quest4.dat", 4, {}},
        {"progress_quest5.dat", 5, {}},
        {"progress_quest2_boiler.dat", 2, {"Q2_Boiler", "Q2_Tanks", "Q2_Dome"}}};
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.file);
        const std::string path = hangar_testing::TestCatalogue(f.file);
        const std::string current = "Quest" + std::to_string(f.finishedBefore);
        // Only the variable's presence is tested, so even a value of 0 rewrites the fixtures. The
        // new files are then checked by the same run.
        if (std::getenv("RW_WRITE_QUEST_FIXTURES")) {
            QuestProgress p;
            for (int g = 2; g <= 5; ++g) {
                const std::string name = "Quest" + std::to_string(g);
                p.currentProgress[name].isFinished = g < f.finishedBefore;
                if (g < f.finishedBefore) p.currentProgress[name].mainMedal = "Medal" + name;
            }
            p.currentProgress[current].listOfDetail = f.fitted;
            // The snapshot equals the progress, as it does between levels, so a restart from a
            // fixture changes no details.
            p.prevProgress = p.currentProgress;
            ASSERT_TRUE(nrbf::SaveFile(path, game::QuestProgressToDocument(p)).ok());
        }
        // Loads a copy, so the fixture itself is never touched. Overwriting is needed because the
        // copy from the round before is still there, and copy_file would throw.
        std::filesystem::copy_file(path, QuestTrainInfo::destination_new(),
                                   std::filesystem::copy_options::overwrite_existing);
        QuestTrainInfo::Deserialize();
        EXPECT_EQ(QuestTrainInfo::GetCurrentNameOfTrain(), current);
        EXPECT_EQ(Current(current).listOfDetail, f.fitted);
    }
}

}  // namespace

// Needs no fixture, since ParseCatalogue works on text alone.
TEST(QuestCatalogue, MembersOfTheWrongTypeAreTakenAsMissingNotThrown) {
    // The first from a fuzzer: a medal that is a list of parts.
    const char* const cases[] = {
        R"({"Trains": [{"Name": "Quest5", "Medal": [{"Name": "Q5_Bogies", "Price": 20}]}]})",
        R"({"Trains": [{"Name": 5, "Rails": {}, "parts": [{"Name": "A", "Price": "x"}]}]})",
        R"({"Trains": [{"Name": "Q", "parts": {"Name": "A"}}, 7, null]})",
    };
    for (const char* text : cases) {
        std::string error;
        std::optional<std::vector<QuestTrainInfo::Train>> trains;
        ASSERT_NO_THROW(trains = QuestTrainInfo::ParseCatalogue(text, error)) << text;
        ASSERT_TRUE(trains) << text;
        // One train is left in each case; in the last, the 7 and the null beside it are not
        // objects and are skipped.
        ASSERT_EQ(trains->size(), 1u) << text;
        EXPECT_TRUE((*trains)[0].Medal.empty());
        EXPECT_TRUE((*trains)[0].Rails.empty());
    }
    std::string error;
    const auto trains = QuestTrainInfo::ParseCatalogue(cases[1], error);
    EXPECT_EQ((*trains)[0].Name, "");
    ASSERT_EQ((*trains)[0].parts.size(), 1u);
    // The part survives its unreadable price but then counts as free, the same as one with no
    // price.
    EXPECT_TRUE((*trains)[0].parts[0].IsFree());
}
