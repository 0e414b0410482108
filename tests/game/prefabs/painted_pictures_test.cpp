// Pictures painted in code leave their pixels to the device once it holds them: read again, they
// are painted again, byte for byte.

#include <gtest/gtest.h>

#include "engine/render/texture2d.h"
#include "prefabs/panel_kit.h"
#include "prefabs/rail_button_icons.h"
#include "prefabs/rescue_icons.h"

namespace {

TEST(PaintedPictures, AreDroppedForTheDeviceAndPaintedAgainAlike) {
    // A disc of radius 12 (144 is 12 squared) around (20, 15). It covers about 450 of the 1200
    // pixels, far above the 20 asked for below.
    auto disc = [](float x, float y) {
        const float dx = x - 20, dy = y - 15;
        return dx * dx + dy * dy < 144 ? engine::Color(1, 0.5f, 0, 1) : engine::Color::Clear();
    };
    struct Case {
        const char* name;
        std::shared_ptr<engine::Sprite> sprite;
    } cases[] = {
        {"a painted disc", game::panel_kit::PaintedSprite(40, 30, disc)},
        {"a rail button's quarter", game::RailButtonIcon(true, 90)},
        {"a city's symbol", game::CitySymbolSprite(game::ColorOfTrain::Red)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.sprite && c.sprite->texture) << c.name;
        engine::Texture2D& t = *c.sprite->texture;
        // A copy taken before the release, so that the later comparison is not made against the
        // texture's own repainted pixels.
        const std::vector<uint8_t> painted = t.rgba();
        size_t opaque = 0;
        // Starts at byte 3 and steps by 4, which visits the alpha of each RGBA pixel.
        for (size_t i = 3; i < painted.size(); i += 4)
            opaque += painted[i] > 128 ? 1 : 0;
        EXPECT_GT(opaque, 20u) << c.name << ": something is painted";
        const uint64_t v = t.version();
        ASSERT_TRUE(t.ReleasePixels()) << c.name;
        // Checked before the next rgba() call, because that call is what paints the picture again.
        EXPECT_FALSE(t.pixelsOnCpu()) << c.name;
        EXPECT_TRUE(t.rgba() == painted) << c.name;
        // Painting the same pixels again must not count as a change to the picture.
        EXPECT_EQ(t.version(), v) << c.name;
    }
}

}  // namespace
