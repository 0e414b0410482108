/*
 * Drives the static sign-in, score and achievement calls of GooglePlayManager against a local
 * service that records reports, and checks status, flags and the stored preference AuthG. Auth
 * leaves the sign-in in progress until the answer comes, one real second later with the local
 * service; the answer then sets the status and stores 1 or 0. FirstInit reads that value, or the
 * level when there is none, to decide whether a run signs in by itself. Reports go out only after
 * a sign-in, so tests that expect them sign in first.
 */
#include "progress/google_play_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

#include "engine/prefs/player_prefs.h"
#include "hangar/quest_train_info.h"
#include "progress/game_money.h"
#include "support/game_services_fixture.h"
#include "support/test_app.h"

namespace {

using game::GooglePlayManager;
using Status = GooglePlayManager::StatusOfAuthentification;
using Report = game::LocalGameServices::Report;
using State = game::LocalGameServices::AchievementState;
using engine::PlayerPrefs;
using testing_support::GameServicesRun;

class GooglePlay : public ::testing::Test {
  protected:
    // The members app and run are already built when this body runs. Money and quest progress are
    // static, so values left by an earlier test would otherwise decide the sign-in or be sent as
    // reports.
    GooglePlay() {
        engine::Time::Reset();
        game::GameMoney::Clear();
        game::QuestTrainInfo::questProgress.reset();
    }
    ~GooglePlay() override {
        game::GameMoney::Clear();
        game::QuestTrainInfo::questProgress.reset();
    }
    game::LocalGameServices& S() { return *run.service; }
    // Steps the clock by the full second the local service takes to answer. A failed ASSERT leaves
    // only this helper, so the calling test would go on.
    void SignIn() {
        GooglePlayManager::Auth();
        GameServicesRun::RealSeconds(1);
        ASSERT_EQ(GooglePlayManager::GetStatus(), Status::Authentificated);
    }
    static const game::GPGSIds& Ids() { return GameServicesRun::Ids(); }

    testing_support::TestApp app;  // the data folder
    GameServicesRun run;
};

TEST_F(GooglePlay, SignInFromFirstStartToSignOut) {
    struct Case {
        const char* name;
        int32_t level;
        std::optional<int32_t> authG;  // none: never stored
        bool fails;
        bool autoSignIn;
        std::optional<int32_t> authGAfter;
        Status statusAfter;
    };
    // A stored value beats the level: 1 signs in even at level 1, 0 does not even at level 9. With
    // none stored, level 1 waits and leaves the key absent, while level 2 signs in. A failed
    // attempt stores 0, so the run after it is like the last row and does not try again by itself.
    const Case cases[] = {
        {"first start at level 1", 1, {}, false, false, {}, Status::notAuthentificated},
        {"first start past level 1", 2, {}, false, true, 1, Status::Authentificated},
        {"past level 1, sign-in fails", 5, {}, true, true, 0, Status::notAuthentificated},
        {"signed in last run", 1, 1, false, true, 1, Status::Authentificated},
        {"signed in last run, fails now", 3, 1, true, true, 0, Status::notAuthentificated},
        {"signed out or failed last run", 9, 0, false, false, 0, Status::notAuthentificated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        if (c.authG) PlayerPrefs::SetInt("AuthG", *c.authG);
        // Written out before Restart, because the new run reads the stored preferences.
        PlayerPrefs::Save();
        run.Restart({.signInFails = c.fails});
        game::GameMoney::GetInstance().level = c.level;

        GooglePlayManager::FirstInit();
        EXPECT_EQ(GooglePlayManager::inProgress, c.autoSignIn);
        EXPECT_EQ(GooglePlayManager::GetStatus(),
                  c.autoSignIn ? Status::inProgressOfSign : Status::notAuthentificated);
        GameServicesRun::RealSeconds(0.5);
        EXPECT_EQ(GooglePlayManager::inProgress, c.autoSignIn);
        GameServicesRun::RealSeconds(0.5);
        EXPECT_FALSE(GooglePlayManager::inProgress);
        EXPECT_EQ(GooglePlayManager::GetStatus(), c.statusAfter);
        if (c.authGAfter) {
            // The default of -1 tells a missing key from a stored 0.
            EXPECT_EQ(PlayerPrefs::GetInt("AuthG", -1), *c.authGAfter);
        } else {
            EXPECT_FALSE(PlayerPrefs::HasKey("AuthG"));
        }
    }
}

TEST_F(GooglePlay, SigningOutIsRememberedAcrossARestartAndSigningInByHandStillWorks) {
    SignIn();
    EXPECT_EQ(PlayerPrefs::GetInt("AuthG", -1), 1);
    GooglePlayManager::UnAuth();
    EXPECT_EQ(GooglePlayManager::GetStatus(), Status::notAuthentificated);
    EXPECT_EQ(PlayerPrefs::GetInt("AuthG", -1), 0);

    run.Restart();  // a new run reads the stored preference
    // Level 12 without a stored value would sign in by itself, so staying signed out here comes
    // from the stored 0.
    game::GameMoney::GetInstance().level = 12;
    GooglePlayManager::FirstInit();
    EXPECT_EQ(GooglePlayManager::GetStatus(), Status::notAuthentificated);
    SignIn();
    EXPECT_EQ(PlayerPrefs::GetInt("AuthG", -1), 1);
}

TEST_F(GooglePlay, AnAnswerFromAnotherThreadReachesTheGameOnlyOnTheMainThread) {
    // Calls the answer from its own thread, which lets the test look at the state between the
    // answer and the main thread's work.
    struct Threaded : game::IGameServices {
        std::thread worker;
        std::atomic<bool> answered = false;
        bool signedIn = false;
        void Authenticate(Answer done) override {
            worker = std::thread([this, done] {
                signedIn = true;
                done(true);
                answered = true;
            });
        }
        bool IsAuthenticated() const override { return signedIn; }
        void SignOut() override {}
        void ReportScore(int64_t, const std::string&, Answer) override {}
        void ReportProgress(const std::string&, double, Answer) override {}
        void ShowAchievementsUI() override {}
        void ShowLeaderboardUI() override {}
    };
    auto service = std::make_shared<Threaded>();
    game::GameServices::Install(service);
    GooglePlayManager::Auth();
    // Waits until the answer has been given, so the checks below do not depend on timing. A
    // std::thread destroyed while still joinable ends the program.
    service->worker.join();
    ASSERT_TRUE(service->answered);
    // Answered, but nothing of the game touched until the main thread runs its work.
    EXPECT_TRUE(GooglePlayManager::inProgress);
    EXPECT_FALSE(PlayerPrefs::HasKey("AuthG"));
    game::GameServices::RunMainThreadWork();
    EXPECT_FALSE(GooglePlayManager::inProgress);
    EXPECT_EQ(PlayerPrefs::GetInt("AuthG", -1), 1);
}

TEST_F(GooglePlay, ALevelScoreGoesToTheLevelBoardFirstThenTheCumulativeTrains) {
    GooglePlayManager::PostLevelScore(2, 20);  // signed out: dropped, not queued
    SignIn();
    game::GameMoney& g = game::GameMoney::GetInstance();
    g.level = 3;
    g.count = 37;  // 30 before this level, 7 in it
    g.train_in_beg_level = 30;
    g.SendAnalitycLevelComplete();
    // The trains board gets the running total 37, not the 7 of this level. Comparing the whole
    // list also shows that the 20 posted while signed out was not sent later.
    EXPECT_EQ(S().reports(), (std::vector<Report>{{Ids().leaderboard_level_rating, 3},
                                                  {Ids().leaderboard_trains_rating, 37}}));
    EXPECT_EQ(S().BestScore(Ids().leaderboard_level_rating), 3);
}

TEST_F(GooglePlay, EachRestoredLocomotiveUnlocksItsAchievementAndRevealsTheNext) {
    const auto& ids = Ids();
    const std::string a2 = ids.achievement_mountain_locomotive_0640t_stegi_500_steyerdorf;
    const std::string a3 = ids.achievement_the_narrow_gauge_dieselhydraulic_locomotive_l45h_by_faur;
    const std::string a4 = ids.achievement_diesel_mechanical_shunter_class_95_with_carriage;
    const std::string a5 = ids.achievement_the_narrow_gauge_steam_locomotive_mav_399;
    struct Case {
        const char* group;
        std::vector<Report> reports;
    };
    // Progress 100 unlocks and 0 only reveals. Quest2 to Quest4 unlock their own locomotive and
    // reveal the next; Quest5 has no next one, and Quest1 and an empty name send nothing.
    const Case cases[] = {
        {"Quest2", {{a2, 100}, {a3, 0}}},
        {"Quest3", {{a3, 100}, {a4, 0}}},
        {"Quest4", {{a4, 100}, {a5, 0}}},
        {"Quest5", {{a5, 100}}},
        {"Quest1", {}},
        {"", {}},
    };
    SignIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        // The service keeps the reports of the earlier rows, so only the part past this size
        // belongs to the current one.
        const size_t before = S().reports().size();
        GooglePlayManager::PostAchievements(c.group);
        std::vector<Report> got(S().reports().begin() + static_cast<ptrdiff_t>(before),
                                S().reports().end());
        EXPECT_EQ(got, c.reports);
    }
    for (const std::string& id : {a2, a3, a4, a5})
        EXPECT_EQ(S().StateOf(id), State::Unlocked) << id;
}

TEST_F(GooglePlay, AchievementsAreReSentOncePerRunOnlyWhileSignedInAndOnceTheProgressExists) {
    const std::string a2 = Ids().achievement_mountain_locomotive_0640t_stegi_500_steyerdorf;
    const std::string a3 =
        Ids().achievement_the_narrow_gauge_dieselhydraulic_locomotive_l45h_by_faur;
    auto& progress = game::QuestTrainInfo::questProgress;
    // Quest2 is finished and Quest3 has only one detail, so a sync owes 100 for a2 and 0 for a3,
    // and nothing for Quest3 itself.
    auto finished = [] {
        game::QuestProgress p;
        p.currentProgress["Quest2"].isFinished = true;
        p.currentProgress["Quest3"].listOfDetail = {"Q3_Cab"};
        return p;
    };

    // "Quest2" was finished while signed out.
    progress = finished();
    GooglePlayManager::SyncronizeAchievements();
    EXPECT_FALSE(GooglePlayManager::bAchievementSyncronized);
    // Revealed is the state a2 has before any report, so this shows that nothing was sent.
    EXPECT_EQ(S().StateOf(a2), State::Revealed);

    SignIn();
    progress.reset();  // the hangar progress not loaded yet
    GooglePlayManager::SyncronizeAchievements();
    // The flag stays false when there is no progress to send, which leaves the next call free to
    // try again.
    EXPECT_FALSE(GooglePlayManager::bAchievementSyncronized);
    EXPECT_TRUE(S().reports().empty());

    progress = finished();
    GooglePlayManager::SyncronizeAchievements();
    EXPECT_TRUE(GooglePlayManager::bAchievementSyncronized);
    EXPECT_EQ(S().StateOf(a2), State::Unlocked);
    EXPECT_EQ(S().StateOf(a3), State::Revealed);
    // The flag is now set, so this call adds nothing to the two reports of Quest2.
    GooglePlayManager::SyncronizeAchievements();
    EXPECT_EQ(S().reports().size(), 2u);
}

TEST_F(GooglePlay, TheLeaderboardIsReSentOncePerRunEvenWhenTheSignInComesLate) {
    game::GameMoney& g = game::GameMoney::GetInstance();
    g.level = 4;
    g.count = 25;
    GooglePlayManager::SyncronizeLeaderboard();  // the first level start, not signed in yet
    EXPECT_FALSE(GooglePlayManager::bLeaderboardSyncronized);
    SignIn();
    GooglePlayManager::SyncronizeLeaderboard();  // the next level start
    g.level = 5;
    GooglePlayManager::SyncronizeLeaderboard();
    EXPECT_EQ(S().reports(), (std::vector<Report>{{Ids().leaderboard_level_rating, 4},
                                                  {Ids().leaderboard_trains_rating, 25}}));
}

TEST_F(GooglePlay, WithTheServiceOffEverythingIsDroppedAndNothingWaits) {
    ASSERT_EQ(run.Restart({.enabled = false}), nullptr);
    EXPECT_EQ(game::GameServices::Get(), nullptr);
    // Level 7 with no stored value and a finished Quest2 would lead to a sign-in and reports if
    // the service were on.
    game::GameMoney::GetInstance().level = 7;
    game::QuestTrainInfo::questProgress.emplace().currentProgress["Quest2"].isFinished = true;
    GooglePlayManager::FirstInit();
    GooglePlayManager::Auth();
    EXPECT_FALSE(GooglePlayManager::inProgress);
    EXPECT_EQ(GooglePlayManager::GetStatus(), Status::notAuthentificated);
    GooglePlayManager::PostLevelScore(7, 70);
    GooglePlayManager::PostAchievements("Quest2");
    GooglePlayManager::SyncronizeAchievements();
    GooglePlayManager::SyncronizeLeaderboard();
    GooglePlayManager::ShowAchievements();
    GooglePlayManager::ShowLeaderboard();
    EXPECT_FALSE(GooglePlayManager::bAchievementSyncronized);
    EXPECT_FALSE(GooglePlayManager::bLeaderboardSyncronized);
    // No 0 is stored either, so a later run with the service on still decides by the level.
    EXPECT_FALSE(PlayerPrefs::HasKey("AuthG"));
}

}  // namespace
