/*
 * Checks resampling by area: each destination pixel is the mean of the source pixels it covers,
 * weighted by how much of each it covers. The tests go from equal size through halving and
 * doubling to an uneven ratio, where the weights are worked out by hand, and end with palettised
 * sources and sizes that cannot be made. The helper wraps each result in an owning pointer, so a
 * failed call shows as null.
 */
#include "engine/core/image/ImageResample.h"

#include "tests/engine/core/support/EngineTestFixture.h"
#include "tests/engine/core/support/ImageSamples.h"

#include <gtest/gtest.h>

namespace enginetest {
namespace {

using namespace engine;

using ImageResampleTest = StartedEngineTest;

ImagePtr Resampled(const ImagePtr& source, std::int32_t width, std::int32_t height) {
    return ImagePtr(ImageCreateResampled(source.get(), width, height));
}

TEST_F(ImageResampleTest, TheSameSizeKeepsEveryPixel) {
    ImagePtr source = BlankImage(3, 2, 32);
    for (std::int32_t i = 0; i < 6; ++i) {
        Pixel32(source.get(), i % 3, i / 3) = {std::uint8_t(i * 40), std::uint8_t(255 - i), 7, std::uint8_t(i)};
    }
    ImagePtr same = Resampled(source, 3, 2);
    ASSERT_TRUE(same);
    for (std::int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(Pixel32(same.get(), i % 3, i / 3), Pixel32(source.get(), i % 3, i / 3)) << i;
    }
}

TEST_F(ImageResampleTest, HalvingBlackAndWhiteGives127BecauseTheLastUnitIsLeftOut) {
    ImagePtr source = BlankImage(2, 1, 32);
    Pixel32(source.get(), 0, 0) = {0, 0, 0, 255};
    Pixel32(source.get(), 1, 0) = {255, 255, 255, 255};
    ImagePtr half = Resampled(source, 1, 1);
    ASSERT_TRUE(half);
    // The white pixel weighs 65535 of 65536, which puts the mean just under 127.5. Adding a half
    // and cutting off gives 127, where full weight would give 128.
    EXPECT_EQ(Pixel32(half.get(), 0, 0), (Rgba{127, 127, 127, 255}));
}

TEST_F(ImageResampleTest, DoublingRepeatsEachPixelInBothDirections) {
    ImagePtr source = BlankImage(2, 2, 32);
    // One colour has alpha 0 and must still keep its blue, so colours are not scaled by alpha on
    // the way.
    const Rgba colours[4] = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {9, 9, 9, 9}};
    for (std::int32_t i = 0; i < 4; ++i) {
        Pixel32(source.get(), i % 2, i / 2) = colours[i];
    }
    ImagePtr doubled = Resampled(source, 4, 4);
    ASSERT_TRUE(doubled);
    for (std::int32_t y = 0; y < 4; ++y) {
        for (std::int32_t x = 0; x < 4; ++x) {
            EXPECT_EQ(Pixel32(doubled.get(), x, y), colours[(y / 2) * 2 + x / 2]) << x << "," << y;
        }
    }
}

TEST_F(ImageResampleTest, AreasAreWeightedByTheirFractionalCover) {
    // 100 x 60 onto 64 x 32: 1.5625 columns and 1.875 rows per pixel. Column c of the source is grey c: the
    // first destination pixel covers column 0 wholly and 0.5625 of column 1 less one unit.
    ImagePtr source = BlankImage(100, 60, 32);
    for (std::int32_t y = 0; y < 60; ++y) {
        for (std::int32_t x = 0; x < 100; ++x) {
            Pixel32(source.get(), x, y) = {std::uint8_t(x), std::uint8_t(y), 0, 255};
        }
    }
    ImagePtr small = Resampled(source, 64, 32);
    ASSERT_TRUE(small);
    // 0.5625 of 65536 is 36864, and one unit less is 36863.
    const double firstWeight = 36863.0 / 65536.0;
    // Column 0 is black and adds only its weight, so the mean is 0.5625 / 1.5625 = 0.36, which
    // rounds to 0.
    const double expectedRed = firstWeight / (1.0 + firstWeight);
    EXPECT_EQ(Pixel32(small.get(), 0, 0).red, std::uint8_t(expectedRed + 0.5));
    // Columns 1.5625 .. 3.125: (0.4375 x 1 + 2 + 0.125 x 3) / 1.5625 = 1.8; rows 1.875 .. 3.75:
    // (0.125 x 1 + 2 + 0.75 x 3) / 1.875 = 2.33.
    EXPECT_EQ(Pixel32(small.get(), 1, 1).red, 2);
    EXPECT_EQ(Pixel32(small.get(), 1, 1).green, 2);
    // Columns 98.4375 to 100 give (0.5625 x 98 + 99) / 1.5625 = 98.64, so 99. Rows 58.125 to 60
    // give (0.875 x 58 + 59) / 1.875 = 58.53, so 59.
    EXPECT_EQ(Pixel32(small.get(), 63, 31).red, 99);
    EXPECT_EQ(Pixel32(small.get(), 63, 31).green, 59);
}

TEST_F(ImageResampleTest, PalettisedSourcesAreReadThroughTheirPaletteAndTheGammaMarkIsKept) {
    ImagePtr source = RampImage(4, 4, 8);
    source->flags |= ImageGammaCorrected;
    ImagePtr same = Resampled(source, 4, 4);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->depth, 32);
    // The sample's pixel at 3, 2 holds index 5, so the result has to show the colour of entry 5
    // and not the index.
    EXPECT_EQ(Pixel32(same.get(), 3, 2), Entry(source.get(), 5));
    EXPECT_NE(same->flags & ImageGammaCorrected, 0u);
}

TEST_F(ImageResampleTest, AnEmptyOrNegativeTargetGivesNull) {
    ImagePtr source = BlankImage(4, 4, 32);
    // Zero in either direction or both, and a negative value in each direction.
    const std::int32_t sizes[][2] = {{0, 4}, {4, 0}, {0, 0}, {-1, 4}, {4, -3}};
    for (const auto& size : sizes) {
        EXPECT_EQ(Resampled(source, size[0], size[1]), nullptr) << size[0] << " x " << size[1];
        // Such sizes are reported as a lack of memory. The error is fetched inside the loop, so
        // each size has to record its own.
        EXPECT_EQ(PendingError(), ErrorOutOfMemory) << size[0] << " x " << size[1];
    }
}

} // namespace
} // namespace enginetest
