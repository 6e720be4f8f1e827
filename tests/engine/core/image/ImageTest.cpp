/*
 * Exercises images in memory: row layout, pixel ownership, resizing, copying between depths,
 * masks, gamma and plugin blocks. BlankImage and RampImage supply images that already have pixels,
 * while a bare ImageCreate gives one without storage. In the ramp samples the index at (x, y) is x
 * + y and palette entry i is (i, 2i, 3i, 255 - i) modulo 256, from which the expected colours
 * follow. Refused operations return null and leave an error that PendingError fetches and clears.
 * Gamma is engine-wide state, so the order of calls matters in the test that changes it.
 */
#include "engine/core/image/Image.h"

#include "tests/engine/core/support/EngineTestFixture.h"
#include "tests/engine/core/support/ImageSamples.h"

#include <gtest/gtest.h>

#include <array>

namespace enginetest {
namespace {

using namespace engine;

using ImageTest = StartedEngineTest;

TEST_F(ImageTest, RowsAreFourByteAlignedWithThePaletteRightAfterTheLastRow) {
    struct Case {
        std::int32_t width;
        std::int32_t depth;
        std::int32_t stride;
    };
    // A 4-bit image still spends a whole byte on each pixel: 5 pixels take 5 bytes, rounded up to
    // 8, where packed pairs would have needed only 4.
    for (const Case& c : {Case{5, 4, 8}, Case{3, 32, 12}, Case{1, 32, 4}, Case{6, 8, 8}, Case{4, 8, 4}}) {
        ImagePtr image = BlankImage(c.width, 3, c.depth);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->stride, c.stride) << c.width << " x " << c.depth;
        EXPECT_EQ(image->flags, std::uint32_t{ImageOwnsPixels});
        if (c.depth == 32) {
            EXPECT_EQ(image->palette, nullptr);
        } else {
            // Three rows of the given stride come first, so for 6 pixels at depth 8 the palette
            // starts at byte 24.
            EXPECT_EQ(image->palette, image->pixels + 3 * c.stride);
        }
    }
}

TEST_F(ImageTest, PixelsTheImageDoesNotOwnAreLeftToTheirOwner) {
    std::array<std::uint8_t, 16> pixels{};
    pixels.fill(7);
    // ImageCreate attaches no pixels and the ownership flag is not set afterwards, so ImageDestroy
    // must leave the array alone. The array is a local variable, and releasing it as heap memory
    // would be undefined behaviour.
    Image* image = ImageCreate(2, 2, 32);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixels, nullptr);
    image->pixels = pixels.data();
    image->stride = 8;
    EXPECT_EQ(ImageDestroy(image), 1);
    EXPECT_EQ(pixels[15], 7);
}

TEST_F(ImageTest, ABlockPastTheLimitIsRefusedAsOutOfMemoryWithoutTryingIt) {
    // Creating the header succeeds whatever the block would need; the limit applies when pixels
    // are allocated. After the refusal pixels and flags are still unset, so the image claims no
    // block it does not have.
    ImagePtr huge(ImageCreate(kImageMaxSide, kImageMaxSide, 32));
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(ImageAllocatePixels(huge.get()), nullptr);
    EXPECT_EQ(PendingError(), ErrorOutOfMemory);
    EXPECT_EQ(huge->pixels, nullptr);
    EXPECT_EQ(huge->flags, 0u);

    // One row would be 0x7FFFFFFF * 4 bytes, which does not fit in 32 bits. A wrapped product
    // would look small or negative and slip under the limit.
    ImagePtr wide(ImageCreate(0x7FFFFFFF, 2, 32));
    EXPECT_EQ(ImageAllocatePixels(wide.get()), nullptr);
    EXPECT_EQ(PendingError(), ErrorOutOfMemory);
}

TEST_F(ImageTest, GrowingKeepsTheOldRowsTopLeftAndThePalette) {
    ImagePtr image = RampImage(3, 2, 8);
    // The stride grows from 4 to 12, so row 1 moves from byte 4 to byte 12 and the palette from
    // byte 8 to byte 60. A plain copy of the old block would misplace both.
    ASSERT_NE(ImageResize(image.get(), 9, 5), nullptr);
    EXPECT_EQ(image->width, 9);
    EXPECT_EQ(image->height, 5);
    EXPECT_EQ(image->stride, 12);
    EXPECT_EQ(image->palette, image->pixels + 5 * 12);
    // Entry 100 of the ramp has blue 300 - 256 = 44 and alpha 255 - 100 = 155.
    EXPECT_EQ(Entry(image.get(), 100), (Rgba{100, 200, 44, 155}));
    for (std::int32_t y = 0; y < 2; ++y) {
        for (std::int32_t x = 0; x < 3; ++x) {
            EXPECT_EQ(Index(image.get(), x, y), x + y);
        }
    }

    // Shrinking cuts at the right and the bottom, so the top-left pixels keep their indices.
    ASSERT_NE(ImageResize(image.get(), 2, 1), nullptr);
    EXPECT_EQ(image->stride, 4);
    EXPECT_EQ(Index(image.get(), 1, 0), 1);
}

TEST_F(ImageTest, CopyConvertsPalettisedImagesUpButNeverDown) {
    ImagePtr eight = RampImage(4, 3, 8);
    ImagePtr full = BlankImage(4, 3, 32);
    ASSERT_NE(ImageCopy(full.get(), eight.get()), nullptr);
    // Pixel (3, 2) has index 5, which the source palette turns into (5, 10, 15, 250).
    EXPECT_EQ(Pixel32(full.get(), 3, 2), (Rgba{5, 10, 15, 250}));
    EXPECT_EQ(Pixel32(full.get(), 0, 0), (Rgba{0, 0, 0, 255}));

    ImagePtr four = RampImage(5, 2, 4);
    ImagePtr widened = BlankImage(5, 2, 8);
    ASSERT_NE(ImageCopy(widened.get(), four.get()), nullptr);
    // Going from 4 to 8 bits carries over the indices alone, 4 + 1 = 5 here, so the caller has to
    // supply a palette for the destination.
    EXPECT_EQ(Index(widened.get(), 4, 1), 5);
    EXPECT_EQ(Entry(widened.get(), 5), (Rgba{0, 0, 0, 0})) << "the palette is not touched";

    // Between images of equal depth the palette is copied along with the indices.
    ImagePtr same = BlankImage(4, 3, 8);
    ASSERT_NE(ImageCopy(same.get(), eight.get()), nullptr);
    EXPECT_EQ(Entry(same.get(), 255), (Rgba{255, 254, 253, 0}));
    EXPECT_EQ(Index(same.get(), 2, 1), 3);

    // A 32-bit pixel holds a colour and no index, so there is nothing to store in a palettised
    // destination.
    EXPECT_EQ(ImageCopy(eight.get(), full.get()), nullptr);
    EXPECT_EQ(PendingError(), ErrorInvalidImageFormat);
    EXPECT_EQ(ImageCopy(four.get(), same.get()), nullptr);
    EXPECT_EQ(PendingError(), ErrorInvalidImageFormat);
}

TEST_F(ImageTest, AFourBitIndexByteCountsOnlyItsLowFourBits) {
    ImagePtr four = RampImage(2, 1, 4);
    // Only 0xF3 & 0x0F = 3 may select the entry. The whole byte, 243, would read far behind a
    // palette of 16 entries.
    Index(four.get(), 0, 0) = 0xF3;
    ImagePtr full = BlankImage(2, 1, 32);
    ASSERT_NE(ImageCopy(full.get(), four.get()), nullptr);
    EXPECT_EQ(Pixel32(full.get(), 0, 0), (Rgba{3, 6, 9, 252}));

    ImagePtr image = BlankImage(2, 1, 32);
    ASSERT_NE(ImageApplyMask(image.get(), four.get()), nullptr);
    // The mask looks up the same entry 3, whose alpha is 255 - 3 = 252.
    EXPECT_EQ(Pixel32(image.get(), 0, 0).alpha, 252);
}

TEST_F(ImageTest, CopyFromASmallerSourceIsRefused) {
    ImagePtr small = RampImage(2, 2, 8);
    // The destination's third column has no counterpart in the 2 x 2 source. The refusal comes
    // before anything is written, as the first pixel still shows.
    ImagePtr large = BlankImage(3, 2, 32);
    EXPECT_EQ(ImageCopy(large.get(), small.get()), nullptr);
    EXPECT_EQ(PendingError(), ErrorInvalidImageFormat);
    EXPECT_EQ(Pixel32(large.get(), 0, 0), (Rgba{0, 0, 0, 0}));
}

TEST_F(ImageTest, AMaskTakesItsBrightestChannelAsAlpha) {
    ImagePtr full = BlankImage(1, 1, 32);
    // The old alpha of 255 is higher than any colour channel, so a result of 200 shows that alpha
    // takes no part in the comparison.
    Pixel32(full.get(), 0, 0) = {10, 200, 30, 255};
    ImageMakeMask(full.get());
    EXPECT_EQ(Pixel32(full.get(), 0, 0), (Rgba{10, 200, 30, 200}));

    ImagePtr eight = RampImage(1, 1, 8);
    ImageMakeMask(eight.get());
    // In a palettised image the palette entries are changed. Entry 40 is (40, 80, 120, 215) before
    // and gets its blue, 120, as alpha.
    EXPECT_EQ(Entry(eight.get(), 40), (Rgba{40, 80, 120, 120}));
}

TEST_F(ImageTest, ApplyingAMaskTurnsAPalettisedImageInto32BitsWithTheMasksAlpha) {
    ImagePtr image = RampImage(3, 2, 8);
    // The mask may be larger than the picture, and its top-left part is used. Its zeroed palette
    // gives alpha 0 wherever the index is 0, as at (1, 0).
    ImagePtr mask = BlankImage(4, 3, 8);
    Entry(mask.get(), 1) = {0, 0, 0, 77};
    Index(mask.get(), 2, 1) = 1;
    ASSERT_EQ(ImageApplyMask(image.get(), mask.get()), image.get());
    EXPECT_EQ(image->depth, 32);
    EXPECT_EQ(image->stride, 12);
    // The pixels now sit in a new block with 12 bytes per row and no palette, and the image must
    // still own it or the block would leak.
    EXPECT_EQ(image->palette, nullptr);
    EXPECT_EQ(image->flags & ImageOwnsPixels, std::uint32_t{ImageOwnsPixels});
    EXPECT_EQ(Pixel32(image.get(), 2, 1), (Rgba{3, 6, 9, 77}));
    EXPECT_EQ(Pixel32(image.get(), 1, 0), (Rgba{1, 2, 3, 0}));

    // The image already has 32 bits by now, so a second mask replaces the alpha and leaves the
    // colour (1, 2, 3) as it was.
    ImagePtr fullMask = BlankImage(3, 2, 32);
    Pixel32(fullMask.get(), 0, 1).alpha = 99;
    ASSERT_NE(ImageApplyMask(image.get(), fullMask.get()), nullptr);
    EXPECT_EQ(Pixel32(image.get(), 0, 1), (Rgba{1, 2, 3, 99}));
}

TEST_F(ImageTest, AMaskSmallerThanItsPictureFailsAndLeavesThePictureAsItWas) {
    ImagePtr image = RampImage(4, 4, 8);
    // Each mask is too short on one side only, so width and height are both shown to be checked.
    for (const auto& [width, height] : {std::pair{3, 4}, std::pair{4, 3}}) {
        ImagePtr mask = BlankImage(width, height, 32);
        EXPECT_EQ(ImageApplyMask(image.get(), mask.get()), nullptr);
        EXPECT_EQ(PendingError(), ErrorInvalidImageFormat);
        EXPECT_EQ(image->depth, 8);
        EXPECT_EQ(Index(image.get(), 3, 3), 6);
    }
}

TEST_F(ImageTest, GammaTablesFollowThePowerLawAndCorrectionMarksTheImage) {
    EXPECT_EQ(ImageGetGamma(), 1.0f) << "the device's gamma, set at start";
    ImagePtr image = RampImage(2, 2, 8);
    ASSERT_NE(ImageGammaCorrect(image.get()), nullptr);
    // With a gamma of 1 the tables map each value to itself, yet the image is still marked as
    // corrected.
    EXPECT_EQ(Entry(image.get(), 128), (Rgba{128, 0, 128, 127}));
    EXPECT_EQ(image->flags & ImageGammaCorrected, std::uint32_t{ImageGammaCorrected});

    ASSERT_EQ(ImageSetGamma(2.0f), 1);
    EXPECT_EQ(ImageGetGamma(), 2.0f);
    // With gamma 2 a channel becomes 255 * sqrt(v / 255): 128 gives 180.7, rounded to 181. Alpha
    // passes through unchanged.
    EXPECT_EQ(ImageGammaCorrectColor({128, 0, 255, 9}), (Rgba{181, 0, 255, 9}));
    const Rgba in[2] = {{128, 1, 0, 3}, {255, 64, 128, 4}};
    Rgba out[2] = {};
    ImageReverseGammaCorrectPixels(out, in, 2);
    // The reverse squares instead of taking the root: 128 gives 255 * (128 / 255)^2 = 64.25, so
    // 64, and 1 falls to 0.
    EXPECT_EQ(out[0], (Rgba{64, 0, 0, 3}));
    EXPECT_EQ(out[1], (Rgba{255, 16, 64, 4}));
    ImageGammaCorrectPixels(out, in, 2);
    EXPECT_EQ(out[0], (Rgba{181, 16, 0, 3}));

    ImagePtr full = BlankImage(1, 1, 32);
    Pixel32(full.get(), 0, 0) = {128, 128, 128, 128};
    // The corrected mark does not stop a second pass: 128 becomes 181 and then 215. Callers who
    // want one correction must test the flag themselves.
    ImageGammaCorrect(full.get());
    ImageGammaCorrect(full.get());
    EXPECT_EQ(Pixel32(full.get(), 0, 0), (Rgba{215, 215, 215, 128})) << "corrected twice";
}

TEST_F(ImageTest, GammaCorrectionRefusesWhatItCannotCorrect) {
    // Depth 16 is refused for its format. The 8-bit image has a valid depth but no storage to
    // correct, which is a different error, and it must not end up marked as corrected.
    ImagePtr odd(ImageCreate(1, 1, 16));
    EXPECT_EQ(ImageGammaCorrect(odd.get()), nullptr);
    EXPECT_EQ(PendingError(), ErrorInvalidFormat);
    ImagePtr bare(ImageCreate(1, 1, 8));
    EXPECT_EQ(ImageGammaCorrect(bare.get()), nullptr);
    EXPECT_EQ(PendingError(), ErrorMissingArgument);
    EXPECT_EQ(bare->flags, 0u);
}

// An image plugin that counts the images alive.
std::int32_t imagesAlive = 0;
// Stays -1 until registration, the same value ImageGetPluginOffset returns for an unknown id.
std::int32_t counterOffset = -1;

// Reserves 4 bytes per image under the id 0x7300. The callbacks capture nothing, so the count has
// to live outside them. Registration reports failure with a negative offset.
bool AttachCounter() {
    counterOffset = ImageRegisterPlugin(
        4, 0x7300,
        [](void* image, std::int32_t offset, std::int32_t) -> void* {
            ++imagesAlive;
            *reinterpret_cast<std::int32_t*>(static_cast<std::byte*>(image) + offset) = 42;
            return image;
        },
        [](void* image, std::int32_t, std::int32_t) -> void* {
            --imagesAlive;
            return image;
        },
        nullptr);
    return counterOffset >= 0;
}

using ImagePluginTest = EngineTest;

TEST_F(ImagePluginTest, PluginsHaveTheirBlockBehindEveryImage) {
    // Registration is handed to the engine start, which is why this test uses the fixture that
    // does not start the engine itself.
    ASSERT_TRUE(StartEngineOnScriptedDevice(AttachCounter));
    EXPECT_EQ(ImageGetPluginOffset(0x7300), counterOffset);
    EXPECT_EQ(ImageGetPluginOffset(0x7301), -1);
    {
        // The inner scope destroys both images before the count is read again, so a destructor
        // callback that was not run would leave it above 0.
        ImagePtr a(ImageCreate(1, 1, 32));
        ImagePtr b(ImageCreate(1, 1, 32));
        EXPECT_EQ(imagesAlive, 2);
        // The value 42 was written by the constructor callback at the registered offset from the
        // image's own address.
        EXPECT_EQ(*reinterpret_cast<std::int32_t*>(reinterpret_cast<std::byte*>(b.get()) + counterOffset), 42);
    }
    EXPECT_EQ(imagesAlive, 0);
    EXPECT_EQ(ImageValidatePlugins(), 1);
}

} // namespace
} // namespace enginetest
