/*
 * Writes small settings files into a temporary asset folder and checks what the game settings make
 * of them. The settings are shared by the whole program, so the fixture points the asset root at
 * its folder, reloads after each write, and puts the old root back at the end.
 */
#include "platform/settings/game_settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/resources/resources.h"
#include "support/test_app.h"

namespace {

// The settings of a build whose asset folder holds only the given settings.json.
class SettingsFile : public ::testing::Test {
  protected:
    SettingsFile() : saved(engine::Resources::AssetRoot()) {
        engine::Resources::SetAssetRoot(dir.path());
    }
    ~SettingsFile() override {
        // The root goes back before the reload; in the other order the shared settings would keep
        // this test's values for the tests that follow.
        engine::Resources::SetAssetRoot(saved);
        game::GameSettings::Reload();
    }
    const game::GameSettings& Read(const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the whole text is
        // on disk before Reload reads it.
        std::ofstream(dir.File("settings.json")) << text;
        game::GameSettings::Reload();
        return game::GameSettings::Get();
    }
    testing_support::TempDir dir;
    std::string saved;
};

TEST_F(SettingsFile, TheGameServicesTakeTheirIdsAndSwitchesFromTheFile) {
    const game::GameSettings& s = Read(R"({"gameServices": {
        "enabled": false, "signInFails": true, "signInSeconds": 2.5,
        "leaderboard_level_rating": "L", "achievement_the_narrow_gauge_steam_locomotive_mav_399": "A"}})");
    EXPECT_FALSE(s.gameServicesEnabled);
    EXPECT_TRUE(s.gameServicesSignInFails);
    EXPECT_EQ(s.gameServicesSignInSeconds, 2.5);
    EXPECT_EQ(s.gpgsIds.leaderboard_level_rating, "L");
    EXPECT_EQ(s.gpgsIds.achievement_the_narrow_gauge_steam_locomotive_mav_399, "A");
    // An id that the file does not name keeps its built-in value.
    EXPECT_EQ(s.gpgsIds.leaderboard_trains_rating, game::GPGSIds{}.leaderboard_trains_rating);
}

TEST_F(SettingsFile, ValuesOfTheWrongKindOrRangeKeepTheirDefaults) {
    const game::GameSettings& s = Read(R"({"gameServices": {
        "enabled": "no", "signInSeconds": -1, "leaderboard_level_rating": "",
        "leaderboard_trains_rating": 7}})");
    const game::GameSettings defaults;
    EXPECT_TRUE(s.gameServicesEnabled);
    EXPECT_EQ(s.gameServicesSignInSeconds, defaults.gameServicesSignInSeconds);
    EXPECT_EQ(s.gpgsIds.leaderboard_level_rating, defaults.gpgsIds.leaderboard_level_rating);
    EXPECT_EQ(s.gpgsIds.leaderboard_trains_rating, defaults.gpgsIds.leaderboard_trains_rating);
    // The sign-in time has an upper limit as well as a lower one: 61 is refused just as -1 was.
    EXPECT_EQ(Read(R"({"gameServices": {"signInSeconds": 61}})").gameServicesSignInSeconds,
              defaults.gameServicesSignInSeconds);
}

}  // namespace
