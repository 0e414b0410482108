#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/png_codec.h"
#include "engine/render/texture2d.h"
#include "engine/resources/resources.h"
#include "support/test_app.h"

using namespace engine;

TEST(Texture2D, WritablePixelsRoundTripAndApplyBumpsTheVersion) {
    Texture2D t(3, 2, Color(0, 0, 1, 1));
    EXPECT_EQ(t.GetPixel(2, 1), Color(0, 0, 1, 1));
    std::vector<Color> px(6);
    for (int i = 0; i < 6; ++i)
        px[static_cast<size_t>(i)] =
            Color(static_cast<float>(i) / 5.0f, 0, 1.0f - static_cast<float>(i) / 5.0f, 1);
    ASSERT_TRUE(t.SetPixels(px));
    // Row-major from the bottom row: index 4 is x=1 on the top row.
    Color c = t.GetPixel(1, 1);
    EXPECT_NEAR(c.r, 0.8f, 1.0f / 255);
    EXPECT_NEAR(c.b, 0.2f, 1.0f / 255);
    EXPECT_EQ(t.rgba()[4 * 4 + 0], 204);
    // A wrong-sized array changes nothing.
    EXPECT_FALSE(t.SetPixels(std::vector<Color>(5)));
    EXPECT_NEAR(t.GetPixel(1, 1).r, 0.8f, 1.0f / 255);
    const uint64_t v = t.version();
    t.SetPixel(0, 0, Color::White());
    t.SetPixel(7, 7, Color::Black());  // outside: ignored
    EXPECT_EQ(t.version(), v);         // nothing reaches the device before Apply
    t.Apply();
    EXPECT_GT(t.version(), v);
    EXPECT_EQ(t.GetPixel(-3, -3), Color::White());  // clamped reads
}

// A black mask kept as its alpha only: one byte a pixel, every write keeps the alpha and drops
// the colour, every read gives black with that alpha, through each way in and out.
TEST(Texture2D, AnAlpha8MaskKeepsOnlyItsAlphaAndReadsBackBlack) {
    Texture2D t(4, 3, Color(1, 1, 1, 0.8f), TextureFormat::Alpha8);
    EXPECT_EQ(t.format(), TextureFormat::Alpha8);
    ASSERT_EQ(t.rgba().size(), 12u);
    EXPECT_EQ(t.rgba()[11], 204);
    EXPECT_EQ(t.GetPixel(3, 2), Color(0, 0, 0, t.rgba()[11] / 255.0f));
    t.SetPixel(1, 2, Color(1, 0.5f, 0.2f, 0));
    t.SetPixel(4, 0, Color::Clear());  // outside: ignored
    EXPECT_EQ(t.rgba()[2 * 4 + 1], 0);
    EXPECT_EQ(t.GetPixel(1, 2), Color(0, 0, 0, 0));
    EXPECT_EQ(t.GetPixel(0, 0).a, t.rgba()[0] / 255.0f);

    std::vector<Color> px = t.GetPixels();
    ASSERT_EQ(px.size(), 12u);
    EXPECT_EQ(px[9], Color(0, 0, 0, 0));
    px[0] = Color(1, 1, 1, 1);
    ASSERT_TRUE(t.SetPixels(px));
    EXPECT_EQ(t.GetPixel(0, 0), Color(0, 0, 0, 1));

    std::vector<uint8_t> rgba(12 * 4, 255);
    rgba[5 * 4 + 3] = 51;
    t.SetPixels32(rgba);
    EXPECT_EQ(t.rgba()[5], 51);
    EXPECT_EQ(t.rgba()[4], 255);
    t.SetPixels32(std::vector<uint8_t>(12, 0));  // one byte a pixel is not the RGBA form
    EXPECT_EQ(t.rgba()[5], 51);

    t.Resize(2, 5);
    EXPECT_EQ(t.format(), TextureFormat::Alpha8);
    EXPECT_EQ(t.rgba().size(), 10u);
    EXPECT_EQ(t.GetPixel(1, 4), Color::Clear());
}

// A font atlas's form: one byte a pixel like Alpha8, read back white with that alpha.
TEST(Texture2D, AWhiteAlpha8TextureReadsBackWhite) {
    Texture2D t(3, 2, Color(0.2f, 0.4f, 0.6f, 0), TextureFormat::WhiteAlpha8);
    ASSERT_EQ(t.rgba().size(), 6u);
    EXPECT_EQ(t.GetPixel(0, 0), Color(1, 1, 1, 0));
    t.SetPixel(2, 1, Color(0, 0, 0, 0.6f));
    EXPECT_EQ(t.rgba()[5], 153);
    EXPECT_EQ(t.GetPixel(2, 1), Color(1, 1, 1, 153 / 255.0f));
    t.Resize(4, 4);
    EXPECT_EQ(t.rgba().size(), 16u);
    EXPECT_EQ(t.GetPixel(3, 3), Color(1, 1, 1, 0));
}

// A loaded picture lets the device drop its CPU copy, and gives it back from its file on any
// later read or write, the version untouched (the device's copy is still right). A picture made
// in code, or one written to since, keeps its pixels. A file that changed size since it was
// loaded gives the magenta stand-in at the texture's size, reported, and keeps it.
TEST(Texture2D, ALoadedPictureDropsItsPixelsForTheDeviceAndReadsThemAgain) {
    testing_support::TempDir dir;
    Texture2D src(3, 2, Color(0, 0, 1, 1));
    src.SetPixel(2, 1, Color(1, 0, 0, 0.5f));
    std::string err;
    ASSERT_TRUE(EncodePngFile(dir.File("p.png"), 3, 2, src.rgba(), err)) << err;

    Texture2D made(2, 2, Color::White());
    EXPECT_FALSE(made.ReleasePixels());
    EXPECT_TRUE(made.pixelsOnCpu());

    auto t = Texture2D::LoadPng(dir.File("p.png"));
    ASSERT_TRUE(t->hasPixelSource());
    const uint64_t v = t->version();
    ASSERT_TRUE(t->ReleasePixels());
    EXPECT_FALSE(t->pixelsOnCpu());
    EXPECT_FALSE(t->ReleasePixels()) << "nothing left to drop";
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->GetPixel(2, 1), src.GetPixel(2, 1));
    EXPECT_TRUE(t->pixelsOnCpu());
    EXPECT_EQ(t->rgba(), src.rgba());
    EXPECT_EQ(t->version(), v);

    // Written to: the file no longer gives its pixels, so they stay.
    ASSERT_TRUE(t->ReleasePixels());
    t->SetPixel(0, 0, Color(0, 1, 0, 1));
    EXPECT_EQ(t->GetPixel(2, 1), src.GetPixel(2, 1)) << "the write came after the file's pixels";
    EXPECT_FALSE(t->hasPixelSource());
    EXPECT_FALSE(t->ReleasePixels());
    EXPECT_EQ(t->GetPixel(0, 0), Color(0, 1, 0, 1));

    auto changed = Texture2D::LoadPng(dir.File("p.png"));
    ASSERT_TRUE(changed->ReleasePixels());
    ASSERT_TRUE(EncodePngFile(dir.File("p.png"), 2, 2, made.rgba(), err)) << err;
    EXPECT_EQ(changed->GetPixel(1, 1), Color(1, 0, 1, 1));
    EXPECT_EQ(changed->rgba().size(), 3u * 2 * 4);
    EXPECT_FALSE(changed->ReleasePixels());
}

TEST(Texture2D, PngRoundTripKeepsRowsTheRightWayUp) {
    testing_support::TempDir dir;
    Texture2D t(4, 3, Color::Clear());
    t.SetPixel(0, 0, Color(1, 0, 0, 1));     // bottom left
    t.SetPixel(3, 2, Color(0, 1, 0, 0.5f));  // top right
    std::string err;
    ASSERT_TRUE(EncodePngFile(dir.File("t.png"), 4, 3, t.rgba(), err)) << err;
    auto back = Texture2D::LoadPng(dir.File("t.png"));
    ASSERT_FALSE(back->isMissing());
    EXPECT_EQ(back->width(), 4);
    EXPECT_EQ(back->height(), 3);
    EXPECT_EQ(back->rgba(), t.rgba());
}

TEST(Texture2D, MissingOrDamagedFilesGiveTheMagentaStandIn) {
    testing_support::TempDir dir;
    {
        std::ofstream f(dir.File("bad.png"), std::ios::binary);
        f << "\x89PNG\r\n\x1a\n not really";
    }
    for (const std::string& path : {dir.File("bad.png"), dir.File("none.png")}) {
        auto t = Texture2D::LoadPng(path);
        ASSERT_TRUE(t);
        EXPECT_TRUE(t->isMissing());
        EXPECT_EQ(t->GetPixel(0, 0), Color(1, 0, 1, 1));
    }
}

TEST(Texture2D, ResourcesLoadPngsAndShareThem) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.File("pics"));
    Texture2D t(2, 2, Color(0, 1, 0, 1));
    std::string err;
    ASSERT_TRUE(EncodePngFile(dir.File("pics/green.png"), 2, 2, t.rgba(), err));
    const std::string oldRoot = Resources::AssetRoot();
    Resources::SetAssetRoot(dir.path());
    Resources::ClearCache();
    auto a = Resources::Load<Texture2D>("pics/green");
    auto b = Resources::Load<Texture2D>("pics/green");
    auto sprite = Resources::Load<Sprite>("pics/green");
    auto none = Resources::Load<Texture2D>("pics/none");
    Resources::SetAssetRoot(oldRoot);
    Resources::ClearCache();
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a->isMissing());
    EXPECT_EQ(a->GetPixel(1, 1), Color(0, 1, 0, 1));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture, a);
    EXPECT_EQ(sprite->w, 2.0f);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isMissing());
}
