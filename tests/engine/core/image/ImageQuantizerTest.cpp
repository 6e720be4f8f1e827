/*
 * Checks that colours are gathered into cells, reduced to a palette and mapped back to indices,
 * first through the quantizer itself and then through the calls that palettise whole images. The
 * fixture's one quantizer carries the state from step to step: an image is added, a palette is
 * made, and only then can pixels be mapped. Colours are compared through the index a pixel
 * received, because the order of palette entries is not part of what is checked.
 */
#include "engine/core/image/ImageQuantizer.h"

#include "tests/engine/core/support/EngineTestFixture.h"
#include "tests/engine/core/support/ImageSamples.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace enginetest {
namespace {

using namespace engine;

// A quantizer that frees itself.
class QuantizerTest : public StartedEngineTest {
protected:
    void SetUp() override {
        StartedEngineTest::SetUp();
        ASSERT_EQ(QuantizerInit(&quantizer_), 1);
    }
    void TearDown() override { QuantizerFree(&quantizer_); }

    std::int32_t MakePalette(const ImagePtr& image, std::int32_t count) {
        EXPECT_EQ(QuantizerAddImage(&quantizer_, image.get(), 1.0f), 1);
        // Sized for the full request and zeroed, so that entries past the returned count can be
        // checked as well. An Rgba serves as the four bytes of one palette entry.
        palette_.assign(std::size_t(count), Rgba{});
        return QuantizerMakePalette(reinterpret_cast<std::uint8_t*>(palette_.data()), count, &quantizer_);
    }

    std::vector<std::uint8_t> Map(const ImagePtr& image) {
        std::vector<std::uint8_t> indices(std::size_t(image->width * image->height));
        // One byte per pixel with the image width as the row length, so the rows lie packed
        // without gaps.
        QuantizerMapImage(indices.data(), image->width, image.get(), &quantizer_);
        return indices;
    }

    Quantizer quantizer_{};
    std::vector<Rgba> palette_;
};

ImagePtr Filled(std::int32_t width, std::int32_t height, Rgba colour) {
    ImagePtr image = BlankImage(width, height, 32);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            Pixel32(image.get(), x, y) = colour;
        }
    }
    return image;
}

// Allows each channel to be off by one, for the rounding of averages. The bytes are widened to int
// before the subtraction, so a negative difference reaches abs intact.
bool Near(Rgba a, Rgba b) {
    return std::abs(a.red - b.red) <= 1 && std::abs(a.green - b.green) <= 1 && std::abs(a.blue - b.blue) <= 1 &&
           std::abs(a.alpha - b.alpha) <= 1;
}

TEST_F(QuantizerTest, OneColourGivesOneEntryOfThatColour) {
    const Rgba colour{200, 100, 50, 255};
    EXPECT_EQ(MakePalette(Filled(4, 3, colour), 256), 1);
    EXPECT_TRUE(Near(palette_[0], colour));
    EXPECT_EQ(palette_[1], Rgba{});
    for (std::uint8_t index : Map(Filled(4, 3, colour))) {
        EXPECT_EQ(index, 0);
    }
}

TEST_F(QuantizerTest, ColoursWithinOneCellShareOneEntryOfTheirMean) {
    ImagePtr image = BlankImage(8, 1, 32);
    for (std::int32_t x = 0; x < 8; ++x) {
        // Reds 0 to 7 fall into one cell. Their sum of 28 over 8 pixels is 3.5, and the entry
        // keeps 3 because the fraction is dropped.
        Pixel32(image.get(), x, 0) = {std::uint8_t(x), 0, 0, 255};
    }
    EXPECT_EQ(MakePalette(image, 16), 1);
    EXPECT_EQ(palette_[0].red, 3) << "the mean of 0 to 7";
}

TEST_F(QuantizerTest, FortyCellsAskedFor256GiveFortyEntriesAndZeroesAfter) {
    ImagePtr image = BlankImage(40, 1, 32);
    for (std::int32_t x = 0; x < 40; ++x) {
        // Eight reds 32 apart times five greens 40 apart give 40 colours, each far enough from the
        // others for a cell of its own. The largest values are 224 and 160, so neither overflows a
        // byte.
        Pixel32(image.get(), x, 0) = {std::uint8_t((x % 8) * 32), std::uint8_t((x / 8) * 40), 10, 255};
    }
    EXPECT_EQ(MakePalette(image, 256), 40);
    for (std::size_t i = 40; i < 256; ++i) {
        EXPECT_EQ(palette_[i], Rgba{}) << i;
    }
    // Every colour of its own cell gets its own entry, and its entry is that colour.
    const std::vector<std::uint8_t> indices = Map(image);
    for (std::int32_t x = 0; x < 40; ++x) {
        EXPECT_TRUE(Near(palette_[indices[std::size_t(x)]], Pixel32(image.get(), x, 0))) << x;
    }
}

TEST_F(QuantizerTest, AlphaIsQuantizedLikeTheColours) {
    ImagePtr apart = BlankImage(2, 1, 32);
    // Alpha 7 and 8 differ by one but lie on either side of a cell border, so two entries come
    // out. Below, 0 and 7 are further apart yet share a cell.
    Pixel32(apart.get(), 0, 0) = {50, 50, 50, 7};
    Pixel32(apart.get(), 1, 0) = {50, 50, 50, 8};
    EXPECT_EQ(MakePalette(apart, 2), 2);
    const std::vector<std::uint8_t> indices = Map(apart);
    EXPECT_NE(indices[0], indices[1]);

    // The colours added so far stay in the quantizer, so it has to start afresh or the first pair
    // would count towards the second palette.
    QuantizerFree(&quantizer_);
    ASSERT_EQ(QuantizerInit(&quantizer_), 1);
    ImagePtr together = BlankImage(2, 1, 32);
    Pixel32(together.get(), 0, 0) = {50, 50, 50, 0};
    Pixel32(together.get(), 1, 0) = {50, 50, 50, 7};
    EXPECT_EQ(MakePalette(together, 2), 1);
}

TEST_F(QuantizerTest, TwoClustersSplitBetweenThem) {
    ImagePtr image = BlankImage(6, 1, 32);
    const Rgba dark{10, 10, 10, 255};
    const Rgba light{240, 230, 220, 255};
    for (std::int32_t x = 0; x < 6; ++x) {
        // Three pixels of each colour, so index 0 stands for the dark cluster and index 5 for the
        // light one.
        Pixel32(image.get(), x, 0) = x < 3 ? dark : light;
    }
    EXPECT_EQ(MakePalette(image, 2), 2);
    const std::vector<std::uint8_t> indices = Map(image);
    EXPECT_TRUE(Near(palette_[indices[0]], dark));
    EXPECT_TRUE(Near(palette_[indices[5]], light));
}

using PalettizeTest = StartedEngineTest;

TEST_F(PalettizeTest, AnImageBecomesPalettisedWithItsOwnColours) {
    ImagePtr image = Filled(3, 3, {0, 0, 255, 255});
    Pixel32(image.get(), 1, 1) = {255, 255, 0, 255};
    // The call may put another image in place of the one it is given, so ownership is given up
    // before it and whatever pointer comes back is taken over after it.
    Image* raw = image.release();
    ASSERT_EQ(ImagePalettize(&raw, 4), 1);
    image.reset(raw);
    EXPECT_EQ(image->depth, 4);
    EXPECT_TRUE(Near(Entry(image.get(), Index(image.get(), 1, 1)), {255, 255, 0, 255}));
    EXPECT_TRUE(Near(Entry(image.get(), Index(image.get(), 0, 0)), {0, 0, 255, 255}));
}

TEST_F(PalettizeTest, LevelsThatShareAPaletteAreLeftAloneAndOthersGetOneTogether) {
    ImagePtr levels[3] = {RampImage(4, 4, 8), RampImage(2, 2, 8), RampImage(1, 1, 8)};
    // Plain pointers beside the owners in levels, which works because these images are not
    // replaced.
    Image* images[3] = {levels[0].get(), levels[1].get(), levels[2].get()};
    std::vector<std::uint8_t> palette(1024);
    ASSERT_EQ(ImageListPalettize(palette.data(), nullptr, images, 3, 8), 1);
    EXPECT_EQ(images[1], levels[1].get()) << "untouched";
    // The palette in use is handed out as well: 256 entries of four bytes are 1024.
    EXPECT_EQ(std::memcmp(palette.data(), levels[0]->palette, 1024), 0);

    ImagePtr top = Filled(2, 2, {255, 0, 0, 255});
    ImagePtr bottom = Filled(1, 1, {0, 255, 0, 255});
    // The top image is named as the one to keep, so its owner holds on to it. The bottom one is
    // released because the call destroys what it replaces.
    Image* mixed[2] = {top.get(), bottom.release()};
    ASSERT_EQ(ImageListPalettize(palette.data(), top.get(), mixed, 2, 4), 1);
    ImagePtr newTop(mixed[0]);
    ImagePtr newBottom(mixed[1]);
    EXPECT_NE(newTop.get(), top.get()) << "replaced, the kept one not destroyed";
    // The new images use the caller's buffer as their palette, so it has to outlive them. Here it
    // is declared first and therefore destroyed last.
    EXPECT_EQ(newTop->palette, palette.data());
    EXPECT_EQ(newBottom->palette, palette.data());
    const auto* entries = reinterpret_cast<const Rgba*>(palette.data());
    EXPECT_TRUE(Near(entries[Index(newTop.get(), 0, 0)], {255, 0, 0, 255}));
    EXPECT_TRUE(Near(entries[Index(newBottom.get(), 0, 0)], {0, 255, 0, 255}));
}

} // namespace
} // namespace enginetest
