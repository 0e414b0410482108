#include "platform/game_services/local_game_services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/data_file.h"
#include "engine/core/time.h"
#include "support/test_app.h"

namespace {

using game::LocalGameServices;
using State = LocalGameServices::AchievementState;
using testing_support::TempDir;

class LocalServices : public ::testing::Test {
  protected:
    // The clock and the data file records are global, so each test starts them anew and does not
    // depend on those before it.
    LocalServices() {
        engine::Time::Reset();
        engine::ResetDataFilesForTests();
    }
    LocalGameServices::Config Config() const {
        return {.path = dir.File("game_services.json"),
                .leaderboards = {"level", "trains"},
                .achievements = {{"first", State::Revealed}, {"second", State::Hidden}},
                .signInSeconds = 1.0};
    }
    // Signs s in, as a second of real time passes.
    static void SignIn(LocalGameServices& s) {
        // The answer needs all three steps in this order: the request notes the time, the clock
        // moves the full second of signInSeconds, and Pump notices that the wait is over.
        s.Authenticate({});
        engine::Time::unscaledTime += 1;
        s.Pump();
        ASSERT_TRUE(s.IsAuthenticated());
    }

    TempDir dir;
};

TEST_F(LocalServices, SignInAnswersAfterItsMomentOfRealTimeAndFailsOnDemand) {
    // The clock is not reset between the rounds, so the second starts at 1.0 and is answered at
    // 2.0: the wait runs from the request, not from zero.
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failing" : "working");
        LocalGameServices s(Config());
        s.signInFails = fails;
        std::vector<bool> answers;
        s.Authenticate([&](bool ok) { answers.push_back(ok); });
        // A second request while the first is under way gets the same answer at the same time.
        s.Authenticate([&](bool ok) { answers.push_back(ok); });
        engine::Time::unscaledTime += 0.9;
        s.Pump();
        EXPECT_TRUE(answers.empty());
        EXPECT_TRUE(s.signingIn());
        EXPECT_FALSE(s.IsAuthenticated());
        engine::Time::unscaledTime += 0.1;
        s.Pump();
        EXPECT_EQ(answers, std::vector<bool>(2, !fails));
        EXPECT_EQ(s.IsAuthenticated(), !fails);
        EXPECT_FALSE(s.signingIn());
        s.SignOut();
        EXPECT_FALSE(s.IsAuthenticated());
    }
}

TEST_F(LocalServices, ScoresKeepTheBestValueAndProgressOnlyMovesForward) {
    LocalGameServices s(Config());
    SignIn(s);
    // The best score comes neither first nor last, so keeping either the first or the latest value
    // would fail.
    for (int64_t v : {5, 9, 7})
        s.ReportScore(v, "level", {});
    s.ReportScore(30, "trains", {});
    EXPECT_EQ(s.BestScore("level"), 9);
    EXPECT_EQ(s.BestScore("trains"), 30);

    EXPECT_EQ(s.StateOf("second"), State::Hidden);
    // Progress of 0 only reveals a hidden achievement; 100 unlocks it.
    s.ReportProgress("second", 0, {});
    EXPECT_EQ(s.StateOf("second"), State::Revealed);
    s.ReportProgress("first", 100, {});
    s.ReportProgress("first", 0, {});  // an unlocked achievement is never taken back
    EXPECT_EQ(s.StateOf("first"), State::Unlocked);
    // Three scores for "level", one for "trains" and three progress reports make 7: a report is
    // listed even when it improves nothing.
    EXPECT_EQ(s.reports().size(), 7u);
}

TEST_F(LocalServices, ReportsWhileSignedOutOrForUnknownIdsAreRefusedAndChangeNothing) {
    LocalGameServices s(Config());
    std::vector<bool> answers;
    auto note = [&](bool ok) { answers.push_back(ok); };
    s.ReportScore(4, "level", note);
    s.ReportProgress("first", 100, note);
    SignIn(s);
    s.ReportScore(4, "elsewhere", note);
    s.ReportProgress("unknown", 100, note);
    // Two reports came before the sign-in and two named unknown ids. Each of the four is answered
    // with false, not left without an answer.
    EXPECT_EQ(answers, std::vector<bool>(4, false));
    EXPECT_FALSE(s.BestScore("level"));
    EXPECT_FALSE(s.BestScore("elsewhere"));
    EXPECT_EQ(s.StateOf("first"), State::Revealed);
    EXPECT_TRUE(s.reports().empty());
    // Signing in writes nothing either: the file appears only once there is something earned to
    // keep.
    EXPECT_FALSE(std::filesystem::exists(dir.File("game_services.json")));
}

TEST_F(LocalServices, ANewRunShowsWhatEarlierRunsEarnedButIsNotSignedIn) {
    {
        LocalGameServices s(Config());
        SignIn(s);
        s.ReportScore(12, "level", {});
        s.ReportProgress("first", 100, {});
        s.ReportProgress("second", 0, {});
    }
    // The first service is gone by now, so what this one knows can only come from the file. Scores
    // and achievement states are stored there, the sign-in is not.
    LocalGameServices again(Config());
    EXPECT_FALSE(again.IsAuthenticated());
    EXPECT_EQ(again.BestScore("level"), 12);
    EXPECT_FALSE(again.BestScore("trains"));
    EXPECT_EQ(again.StateOf("first"), State::Unlocked);
    EXPECT_EQ(again.StateOf("second"), State::Revealed);
}

TEST_F(LocalServices, ADamagedFileIsKeptAsideAndTheServiceStartsAfresh) {
    // Three kinds of damage: text that is not JSON, a score that is not a number, and an
    // achievement state with an unknown name.
    for (const char* bad : {"{not json", R"({"leaderboards": {"level": "high"}})",
                            R"({"achievements": {"first": "polished"}})"}) {
        SCOPED_TRACE(bad);
        engine::ResetDataFilesForTests();
        // The copy set aside in the last round is removed, so finding one below proves that this
        // round made it.
        std::filesystem::remove(dir.File("game_services.json.bad"));
        std::ofstream(dir.File("game_services.json")) << bad;
        LocalGameServices s(Config());
        EXPECT_FALSE(s.BestScore("level"));
        EXPECT_EQ(s.StateOf("first"), State::Revealed);
        EXPECT_TRUE(std::filesystem::exists(dir.File("game_services.json.bad")));
    }
}

}  // namespace
