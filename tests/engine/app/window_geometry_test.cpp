// Where the window opens again: the remembered size, position and full screen, checked against
// the displays of this start, and stale or damaged values falling back to the defaults.

#include "engine/app/window_geometry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/prefs/player_prefs.h"
#include "support/test_app.h"

namespace {

using engine::PixelRect;
using engine::PlayerPrefs;
using engine::RestoreWindowPlacement;

class WindowGeometry : public ::testing::Test {
  protected:
    WindowGeometry() {
        engine::Application::InitDataPath(dir.path());
        PlayerPrefs::Reload();
    }
    ~WindowGeometry() override { PlayerPrefs::Reload(); }
    testing_support::TempDir dir;
};

// One 1920 x 1080 display at the origin and a 1280 x 1024 one to its right.
const std::vector<PixelRect> kTwoDisplays = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};

TEST_F(WindowGeometry, RestoresWhatFitsAndFallsBackForWhatDoesNot) {
    struct Case {
        const char* name;
        int x, y, w, h;
        int expectW, expectH;
        bool expectPosition;
    };
    const Case cases[] = {
        {"on the first display", 100, 80, 1000, 600, 1000, 600, true},
        {"on the second display", 2000, 100, 1200, 900, 1200, 900, true},
        {"straddling both", 1800, 500, 800, 500, 800, 500, true},
        {"left of every display", -5000, 100, 1000, 600, 1000, 600, false},
        {"below every display", 100, 1070, 1000, 600, 1000, 600, false},
        {"only a sliver in view", 1890, 1050, 900, 600, 900, 600, false},
        {"in the gap under the smaller display", 2000, 1030, 800, 600, 800, 600, false},
        {"too small a size", 100, 80, 200, 100, 1280, 720, true},
        {"a negative size", 100, 80, -1, -1, 1280, 720, true},
        {"larger than any display", 0, 0, 4000, 3000, 1280, 720, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PlayerPrefs::DeleteAll();
        engine::RememberWindowRect({k.x, k.y, 1280, 720});
        PlayerPrefs::SetInt("WindowWidth", k.w);
        PlayerPrefs::SetInt("WindowHeight", k.h);
        const engine::WindowPlacement p = RestoreWindowPlacement(kTwoDisplays, 1280, 720);
        EXPECT_EQ(p.width, k.expectW);
        EXPECT_EQ(p.height, k.expectH);
        EXPECT_EQ(p.x.has_value(), k.expectPosition);
        if (k.expectPosition) {
            EXPECT_EQ(*p.x, k.x);
            EXPECT_EQ(*p.y, k.y);
        }
        EXPECT_FALSE(p.fullscreen);
    }
}

TEST_F(WindowGeometry, NothingRememberedOpensTheDefaultCentredAndShrunkToTheDisplay) {
    engine::WindowPlacement p = RestoreWindowPlacement(kTwoDisplays, 1280, 720);
    EXPECT_EQ(p.width, 1280);
    EXPECT_EQ(p.height, 720);
    EXPECT_FALSE(p.x || p.y);
    EXPECT_FALSE(p.fullscreen);
    // A small laptop screen: the default window fits it.
    p = RestoreWindowPlacement({{0, 0, 1024, 600}}, 1280, 720);
    EXPECT_EQ(p.width, 1024);
    EXPECT_EQ(p.height, 600);
}

TEST_F(WindowGeometry, FullScreenIsRememberedApartFromTheWindowedSize) {
    engine::RememberWindowRect({40, 30, 1100, 640});
    engine::RememberFullscreen(true);
    engine::WindowPlacement p = RestoreWindowPlacement(kTwoDisplays, 1280, 720);
    EXPECT_TRUE(p.fullscreen);
    EXPECT_EQ(p.width, 1100);
    EXPECT_EQ(p.x.value_or(-1), 40);
    engine::RememberFullscreen(false);
    EXPECT_FALSE(RestoreWindowPlacement(kTwoDisplays, 1280, 720).fullscreen);
    // A window too small to be the player's is not remembered over the last good one.
    engine::RememberWindowRect({0, 0, 100, 50});
    EXPECT_EQ(RestoreWindowPlacement(kTwoDisplays, 1280, 720).width, 1100);
}

// Values of the wrong kind, a half-remembered pair or a preferences file that is not one: the
// start goes on with the defaults for what cannot be read.
TEST_F(WindowGeometry, DamagedValuesNeverStopTheStart) {
    PlayerPrefs::SetString("WindowWidth", "wide");
    PlayerPrefs::SetInt("WindowHeight", 700);
    PlayerPrefs::SetInt("WindowX", 50);  // no y
    PlayerPrefs::SetFloat("WindowFullscreen", 1.0f);
    engine::WindowPlacement p = RestoreWindowPlacement(kTwoDisplays, 1280, 720);
    EXPECT_EQ(p.width, 1280);
    EXPECT_EQ(p.height, 720);
    EXPECT_FALSE(p.x.has_value());
    EXPECT_FALSE(p.fullscreen);

    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::Save());
    std::ofstream(PlayerPrefs::FilePath(), std::ios::trunc) << "{\"int\": {\"WindowWidth\": [1";
    PlayerPrefs::Reload();
    p = RestoreWindowPlacement(kTwoDisplays, 1280, 720);
    EXPECT_EQ(p.width, 1280);
    EXPECT_FALSE(p.x.has_value());

    // No display known (a driver that lists none): the size is trusted, the position is not.
    PlayerPrefs::DeleteAll();
    engine::RememberWindowRect({10, 10, 900, 500});
    p = RestoreWindowPlacement({}, 1280, 720);
    EXPECT_EQ(p.width, 900);
    EXPECT_FALSE(p.x.has_value());
}

}  // namespace
