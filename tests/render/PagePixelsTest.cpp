#include <gtest/gtest.h>

#include "base/PlatformLog.h"
#include "engine/RenderResources.h"
#include "engine/SpriteCollections.h"
#include "engine/headless/HeadlessRenderDevice.h"
#include "engine/headless/HeadlessTextRasterizer.h"

namespace {

using engine::Image;

// A registry with one page that can be made again (counting how often) and one that cannot,
// behind the textures of a headless device.
class PagePixelsTest : public ::testing::Test {
  protected:
    PagePixelsTest() : resources(device, text, registry) {
        remade = registry.RegisterPage("cached", Picture(), [this] {
            ++madeAgain;
            return Picture();
        });
        kept = registry.RegisterPage("drawn in code", Picture());
    }
    static Image Picture() {
        Image image(64, 32, {10, 20, 30, 255});
        image.rgba[0] = 99;  // a pixel that tells this picture from a blank one
        return image;
    }

    engine::HeadlessRenderDevice device;
    engine::HeadlessTextRasterizer text;
    engine::SpriteCollections registry;
    engine::RenderResources resources;
    int remade = -1, kept = -1;
    int madeAgain = 0;
};

TEST_F(PagePixelsTest, AnUploadedPageLetsGoOfItsPixelsAndMakesThemAgainWhenAsked) {
    ASSERT_TRUE(resources.PageTexture(remade));
    ASSERT_TRUE(resources.PageTexture(kept));
    // A half-size copy asked for in the upload's frame still finds the pixels.
    ASSERT_TRUE(resources.PageHalf(resources.PageTexture(remade)).texture);
    EXPECT_EQ(madeAgain, 0);
    resources.EndFrame();
    EXPECT_FALSE(registry.HoldsPixels(remade)) << "the texture holds them";
    EXPECT_TRUE(registry.HoldsPixels(kept)) << "nothing could make them again";
    // Sizes (texture coordinates, frame checks) do not need the pixels.
    EXPECT_EQ(registry.PageSize(remade), (engine::PixelSize{64, 32}));
    engine::SpriteFrame whole;
    whole.id = 1;
    whole.page = remade;
    whole.source = {0, 0, 64, 32};
    registry.RegisterCollection("c", {whole});
    EXPECT_TRUE(registry.FindFrame("c", 1));
    EXPECT_EQ(madeAgain, 0);
    // Drawing again uses the texture, not the pixels.
    EXPECT_TRUE(resources.PageTexture(remade));
    EXPECT_EQ(madeAgain, 0);

    // Someone who needs the pixels (a derived picture) gets them made again, once, and they
    // stay while asked for, then go.
    ASSERT_NE(registry.Page(remade), nullptr);
    EXPECT_EQ(registry.Page(remade)->rgba, Picture().rgba);
    EXPECT_EQ(madeAgain, 1);
    EXPECT_EQ(registry.ReleaseUnusedPixels(), 0) << "asked for since the last call";
    EXPECT_EQ(registry.ReleaseUnusedPixels(), 1);
    EXPECT_FALSE(registry.HoldsPixels(remade));
    EXPECT_TRUE(registry.HoldsPixels(kept));
}

TEST_F(PagePixelsTest, APageThatCannotBeMadeAgainIsReportedAndDrawsNothing) {
    engine::ScopedLogCapture log;
    const int broken = registry.RegisterPage("gone", Picture(), [] { return Image(); });
    const int resized = registry.RegisterPage("other size", Picture(), [] { return Image(8, 8); });
    for (const int page : {broken, resized}) {
        registry.ReleasePixels(page);
        EXPECT_TRUE(registry.Page(page)->Empty());
        EXPECT_FALSE(resources.PageTexture(page));
    }
    EXPECT_TRUE(log.Contains("\"gone\""));
    EXPECT_TRUE(log.Contains("\"other size\""));
}

// A lost and restored context keeps the handles but not the pixels: the pages are filled
// again from the registry (made again where the registry let go), and text and derived
// pictures are made anew.
TEST_F(PagePixelsTest, TexturesAreFilledAgainAfterTheDeviceLostTheirPixels) {
    const engine::TextureHandle page = resources.PageTexture(remade);
    const engine::TextureHandle half = resources.PageHalf(page).texture;
    const engine::TextureHandle derived = resources.Derived("made", [] {
        return Image(4, 4, {200, 100, 50, 255});
    });
    ASSERT_TRUE(page && half && derived);
    resources.EndFrame();
    ASSERT_FALSE(registry.HoldsPixels(remade));

    device.LoseContents();
    resources.FollowDevice();
    EXPECT_EQ(resources.PageTexture(remade), page) << "the same handle";
    EXPECT_EQ(device.Texture(page)->pixels.rgba, Picture().rgba);
    EXPECT_EQ(madeAgain, 1) << "the released pixels were made again for the upload";
    const engine::TextureHandle halfAgain = resources.PageHalf(page).texture;
    ASSERT_TRUE(halfAgain);
    EXPECT_EQ(device.Texture(halfAgain)->pixels.rgba, engine::HalfSize(Picture()).rgba)
        << "the half copy shows the page again";
    const engine::TextureHandle derivedAgain = resources.Derived("made", [] {
        return Image(4, 4, {200, 100, 50, 255});
    });
    ASSERT_TRUE(derivedAgain);
    EXPECT_EQ(device.Texture(derivedAgain)->pixels.rgba[0], 200) << "made anew";
    EXPECT_EQ(device.Texture(derived), nullptr) << "the blank one went";

    // Nothing more while the device keeps its pixels.
    resources.FollowDevice();
    EXPECT_EQ(resources.Derived("made", [] { return Image(); }), derivedAgain);
}

}  // namespace
