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

}  // namespace
