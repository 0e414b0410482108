/*
 * Feeds argument lists to the command line parser and checks the options it fills or the reason it
 * gives for refusing them. Parse builds the argument array for every test. Good lines must leave
 * the error empty before their options are read, while the table of bad lines needs only a telling
 * part of the message. Together they fix which options need, allow or exclude each other.
 */
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

game::ParseResult Parse(std::vector<const char*> args) {
    // The first argument of a program is its own name, so one is put in front; the options start
    // at index 1.
    args.insert(args.begin(), "railwright");
    return game::ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, GoodOptions) {
    auto r = Parse({"--data-dir", "/tmp/x", "--seed", "42", "--window", "1920x1080", "--headless",
                    "--frames", "10", "--stats"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_EQ(r.options.width, 1920);
    EXPECT_EQ(r.options.height, 1080);
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 10);
    EXPECT_TRUE(r.options.stats);
}

TEST(CommandLine, TheGameServicesSwitches) {
    auto none = Parse({});
    EXPECT_FALSE(none.options.noGameServices);
    EXPECT_FALSE(none.options.signInFails);
    auto both = Parse({"--no-game-services", "--sign-in-fails"});
    ASSERT_EQ(both.error, "");
    EXPECT_TRUE(both.options.noGameServices);
    EXPECT_TRUE(both.options.signInFails);
}

// A headless run must otherwise be given --frames, as the bad cases show; --autoplay lifts that
// rule.
TEST(CommandLine, AutoplayNeedsNoFrameCount) {
    auto r = Parse(
        {"--headless", "--autoplay", "--autoplay-time", "36000", "--autoplay-level-time", "90.5"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.autoplay);
    EXPECT_EQ(r.options.autoplayTime, 36000);
    EXPECT_EQ(r.options.autoplayLevelTime, 90.5);
}

// Several pictures of one run, each after its own frame; the file name may hold a colon.
TEST(CommandLine, ScreenshotsAtFramesOfOneRun) {
    // Only the first colon divides frame from file, so "90:shots/b:c.png" gives frame 90 and
    // "shots/b:c.png". Frame 90 is also the last of the run, which is still allowed. The pictures
    // satisfy --capture-only, which is refused without any.
    auto r = Parse({"--screenshot-at", "30:a.png", "--screenshot-at", "90:shots/b:c.png",
                    "--capture-only", "--frames", "90"});
    ASSERT_EQ(r.error, "");
    using Shots = std::vector<std::pair<int64_t, std::string>>;
    EXPECT_EQ(r.options.screenshotsAt, (Shots{{30, "a.png"}, {90, "shots/b:c.png"}}));
    EXPECT_TRUE(r.options.captureOnly);
}

// A refused command line and a part of the message it must produce. The part is searched for
// anywhere in the error, so the rest of the wording may change.
struct BadCase {
    std::vector<const char*> args;
    const char* mentions;
};

class CommandLineErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(CommandLineErrors, AreRefusedWithAClearReason) {
    auto r = Parse(GetParam().args);
    EXPECT_NE(r.error.find(GetParam().mentions), std::string::npos) << r.error;
}

// The limits lie close to good values: frames of a run count from 1, so "0:a.png" is refused, and
// picture frames must rise, so a second 20 after 20 is refused too. A picture at frame 9 cannot
// come from a run of 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineErrors,
    ::testing::Values(
        BadCase{{"--fly"}, "unknown option '--fly'"}, BadCase{{"--seed"}, "--seed needs a value"},
        BadCase{{"--seed", "12abc"}, "whole number"}, BadCase{{"--seed", "-3"}, "whole number"},
        BadCase{{"--frames", "0"}, "positive"}, BadCase{{"--window", "1280"}, "WIDTHxHEIGHT"},
        BadCase{{"--window", "10x10"}, "WIDTHxHEIGHT"},
        BadCase{{"--window", "99999x720"}, "WIDTHxHEIGHT"}, BadCase{{"--headless"}, "--frames"},
        BadCase{{"--screenshot", "a.png"}, "--frames"},
        BadCase{{"--capture-only", "--frames", "3"}, "--screenshot"},
        BadCase{{"--record", "a", "--replay", "b"}, "do not go together"},
        BadCase{{"--screenshot-at", "a.png"}, "FRAME:FILE"},
        BadCase{{"--screenshot-at", "0:a.png"}, "FRAME:FILE"},
        BadCase{{"--screenshot-at", "12:"}, "FRAME:FILE"},
        BadCase{{"--screenshot-at", "20:a", "--screenshot-at", "20:b"}, "20 follows 20"},
        BadCase{{"--headless", "--frames", "5", "--screenshot-at", "3:a"}, "needs a window"},
        BadCase{{"--frames", "5", "--screenshot-at", "9:a"}, "frame 9 of a run of --frames 5"},
        BadCase{{"--data-dir", ""}, "needs a value"},
        BadCase{{"--autoplay", "--frames", "3"}, "--autoplay needs --headless"},
        BadCase{{"--headless", "--autoplay", "--autoplay-time", "0"}, "above 0"},
        BadCase{{"--headless", "--autoplay", "--autoplay-level-time", "soon"}, "above 0"}));

}  // namespace
