/*
 * Tests the pixel arithmetic behind textures and the reader for their picture files. ChannelLayout
 * describes where a surface format keeps its channels; ComposeTexel and BlendTexels work through
 * it, while HalvePicture works on plain 24-bit colours. The file test writes whole and damaged
 * bitmaps and checks which are accepted.
 */
#include "platform/ddraw/PixelLayout.h"
#include "world/textures/ChannelLayout.h"
#include "world/textures/SurfacePixels.h"
#include "world/textures/TexturePicture.h"
#include "world/textures/TextureTools.h"

#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tools/datakit/formats/BmpWriter.h"
#include "tools/datakit/painting/Picture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::ddraw::FormatOf;
using platform::ddraw::PixelLayout;

const ChannelLayout kRgb565 = ChannelLayout::Of(FormatOf(PixelLayout::R5G6B5));
const ChannelLayout kArgb1555 = ChannelLayout::Of(FormatOf(PixelLayout::A1R5G5B5));
const ChannelLayout kArgb4444 = ChannelLayout::Of(FormatOf(PixelLayout::A4R4G4B4));
const ChannelLayout kArgb8888 = ChannelLayout::Of(FormatOf(PixelLayout::A8R8G8B8));

// Channels lose their low bits to fit the layout: 0x804020 in 5-6-5 is 16, 16 and 4, which makes
// 0x8204. One-bit alpha is decided after that loss, so 0x07 in every channel counts as black,
// while a red of 0x08 leaves 1 and is opaque.
TEST(TexturePixelsTest, PicturePixelsBecomeTexelsByTheLoadFlags) {
    struct Case {
        const char* what;
        std::uint32_t pixel;
        std::int32_t flags;
        const ChannelLayout* layout;
        // Set for the 16-bit layouts and clear for the 32-bit one.
        bool narrow;
        std::uint32_t texel;
    };
    constexpr std::int32_t kOneBit = TextureLoadFlag::OneBitAlpha;
    // White with the red as alpha needs both flags; the last two cases try each alone.
    constexpr std::int32_t kRedAlpha = TextureLoadFlag::RedAlpha | TextureLoadFlag::AlphaFormat;
    for (const Case c : {
             Case{"opaque, low bits dropped", 0xFFFFFF, 0, &kRgb565, true, 0xFFFF},
             Case{"opaque colour", 0x804020, 0, &kRgb565, true, 0x8204},
             Case{"black under 0x08 is transparent", 0x000000, kOneBit, &kArgb1555, true, 0x0000},
             Case{"dark but not black after reduction", 0x070707, kOneBit, &kArgb1555, true, 0x0000},
             Case{"a reduced channel above 0 is opaque", 0x080000, kOneBit, &kArgb1555, true, 0x8400},
             Case{"0x08 sets no alpha on 32-bit surfaces", 0x102030, kOneBit, &kArgb8888, false, 0x102030},
             Case{"white with the red as alpha", 0xA01020, kRedAlpha, &kArgb4444, true, 0xAFFF},
             Case{"0x1000 alone keeps the colour", 0xA01020, TextureLoadFlag::RedAlpha, &kArgb4444, true, 0x0A12},
             Case{"0x04 alone leaves the alpha 0", 0xFFFFFF, TextureLoadFlag::AlphaFormat, &kArgb4444, true, 0x0FFF},
         }) {
        EXPECT_EQ(ComposeTexel(c.pixel, c.flags, *c.layout, c.narrow), c.texel) << c.what;
    }
}

// Widening fills the low bits with zeros, so full white is F8FCF8 and not FFFFFF. Narrowing drops
// those same bits, which is why the round trip loses nothing.
TEST(TexturePixelsTest, Rgb565RoundTripsThroughEightBitChannels) {
    for (const std::uint16_t pixel : {0x0000, 0xFFFF, 0xF800, 0x07E0, 0x001F, 0x8410, 0x1234}) {
        const std::uint32_t rgb = FromRgb565(pixel);
        EXPECT_EQ(ToRgb565(rgb >> 16, rgb >> 8 & 0xFF, rgb & 0xFF), pixel);
    }
    EXPECT_EQ(FromRgb565(0xFFFF), 0xF8FCF8u);
    EXPECT_EQ(kArgb4444.alpha.Get(0xF000), 0xF0u);
    EXPECT_EQ(kArgb8888.alpha.Get(0x80000000), 0x80u);
}

TEST(TexturePixelsTest, HalvingAveragesBlocksAndBlendingAveragesChannels) {
    const std::vector<std::uint32_t> picture = {0x000000, 0xFF0000, 0x123456, //
                                                0x00FF00, 0x0000FF, 0x654321};
    // The one whole block holds black, red, green and blue, so each channel is 255 / 4 = 63, or
    // 3F.
    EXPECT_EQ(HalvePicture(picture, 3, 2), (std::vector<std::uint32_t>{0x3F3F3F})) << "the odd column is left out";
    // A single row holds no block of two by two.
    EXPECT_TRUE(HalvePicture(picture, 3, 1).empty());
    // Red is (F8 + 0) / 2 = 7C, which is 15 in five bits, and blue likewise.
    EXPECT_EQ(BlendTexels(0xF800, 0x001F, kRgb565), 0x780F);
    EXPECT_EQ(BlendTexels(0x8000, 0x0000, kArgb1555), 0x0000) << "a one-bit alpha averages down";
    EXPECT_EQ(BlendTexels(0xF0F0, 0x1010, kArgb4444), 0x8080);
}

// A row of five pixels is 15 bytes padded to 16. Cutting one byte loses only padding and the file
// is still read; cutting 16 loses a row of pixels and it is refused. The huge case has sides whose
// product does not fit 32 bits.
TEST(TexturePixelsTest, OnlyWhole24BitPicturesAreRead) {
    const datakit::Picture picture(5, 3, 0x102030);
    struct Case {
        const char* what;
        std::string bytes;
        bool read;
    };
    const std::string whole = datakit::Bmp24File(picture);
    for (const Case& c : {
             Case{"whole", whole, true},
             Case{"last row's padding missing", whole.substr(0, whole.size() - 1), true},
             Case{"a row short", whole.substr(0, whole.size() - 16), false},
             Case{"16 bits", datakit::BmpWriter(picture).Bits(16).Bytes(), false},
             Case{"compressed", datakit::BmpWriter(picture).Compression(1).Bytes(), false},
             Case{"width 0", datakit::BmpWriter(picture).Width(0).Bytes(), false},
             Case{"top-down", datakit::BmpWriter(picture).TopDown().Bytes(), false},
             Case{"huge", datakit::BmpWriter(picture).Width(0x7FFFFFFF).Height(0x7FFFFFFF).Bytes(), false},
             Case{"header only", whole.substr(0, 40), false},
         }) {
        testsupport::FixtureFolder folder;
        const testsupport::ScopedCurrentFolder inside(folder.Path());
        folder.WriteFile("p.bmp", c.bytes);
        TexturePicture read;
        EXPECT_EQ(ReadTexturePicture("p.bmp", read), c.read) << c.what;
        if (c.read) {
            EXPECT_EQ(read.width, 5);
            EXPECT_EQ(read.height, 3);
            EXPECT_EQ(read.At(4, 2), 0x102030u);
            // Column 5 is just past the width, and reading there gives 0 instead of a pixel from
            // the next row.
            EXPECT_EQ(read.At(5, 0), 0u);
        }
    }
}

} // namespace
