/*
 * Converts colours to pixels and back for the raster and surface formats, and classifies surface
 * formats by their masks. Two paths are covered: PackColor and UnpackColor work from a raster
 * format code, while PackPixel and UnpackPixel work from channels derived from a surface format
 * plus a table of key thresholds. On both, pixel 0 is the transparent key in formats without
 * alpha, so opaque colours that would pack to 0 have to be moved off it. The two paths differ in
 * detail, for example in 1555 pixels whose alpha bit is clear.
 */
#include "engine/core/device/formats/ColorPacking.h"
#include "engine/core/device/formats/PixelChannels.h"
#include "engine/core/device/formats/RasterFormatCode.h"
#include "engine/core/raster/Raster.h"
#include "platform/ddraw/PixelLayout.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using platform::ddraw::FormatOf;
using platform::ddraw::PixelLayout;

struct PackCase {
    std::int32_t format;
    Rgba color;
    std::uint32_t pixel;
};

TEST(ColorPackingTest, EachFormatPacksByItsOwnRule) {
    // For 565, (255, 128, 8) gives 31 << 11 | 32 << 5 | 1 = 0xFC01. Any alpha above 0 counts as
    // opaque there, and opaque black becomes 1 to stay off the key. For 1555 the alpha bit is set
    // from 128 upwards, so 127 leaves it clear. 4444 keeps the high four bits of each channel,
    // giving 0x7135. The mipmap flag does not affect packing.
    const PackCase cases[] = {
        {RasterFormat565, {0, 0, 0, 255}, 1},
        {RasterFormat565, {255, 255, 255, 0}, 0},
        {RasterFormat565, {255, 128, 8, 1}, 0xFC01},
        {RasterFormat1555, {255, 128, 8, 128}, 0xFE01},
        {RasterFormat1555, {0, 0, 0, 127}, 0},
        {RasterFormat4444, {0x12, 0x34, 0x56, 0x78}, 0x7135},
        {RasterFormat8888, {1, 2, 3, 4}, 0x04010203},
        {RasterFormat888, {0, 0, 0, 9}, 1},
        {RasterFormat888, {1, 2, 3, 0}, 0},
        {RasterFormat888 | RasterFormatMipmap, {1, 2, 3, 4}, 0x010203},
        {RasterFormatDefault, {0, 0, 0, 255}, 1},
        {RasterFormatDefault, {255, 255, 255, 0}, 0},
        {RasterFormatDefault, {255, 128, 8, 200}, 0xFC01},
    };
    for (const PackCase& c : cases) {
        // A value no case expects, so a call that returns true without writing is caught.
        std::uint32_t pixel = 77;
        EXPECT_TRUE(PackColor(c.color, c.format, RasterFormat565, &pixel)) << std::hex << c.format;
        EXPECT_EQ(pixel, c.pixel) << std::hex << c.format << " " << c.pixel;
    }
    std::uint32_t pixel = 77;
    // 555 has no packing rule here. The call fails and still writes 0, and it fails in the same
    // way when 555 is reached as the default format.
    EXPECT_FALSE(PackColor({1, 2, 3, 4}, RasterFormat555, RasterFormat565, &pixel));
    EXPECT_EQ(pixel, 0u);
    EXPECT_FALSE(PackColor({1, 2, 3, 4}, RasterFormatDefault, RasterFormat555, &pixel));
    EXPECT_TRUE(PackColor({0, 0, 0, 9}, RasterFormatDefault, RasterFormat8888, &pixel));
    EXPECT_EQ(pixel, 0x09000000u);
}

TEST(ColorPackingTest, EachFormatUnpacksByItsOwnRule) {
    // Unpacking shifts the bits back without filling the low ones, so a full 5-bit channel returns
    // as 0xF8 and not 255. Opaque black, packed as 1 in 565, returns as blue 8. A 1555 pixel
    // without its alpha bit keeps its colour. The default format is 8888 here, yet 0x00010203
    // comes back with alpha 255, so the default row does not pass the top byte through as the
    // explicit 8888 row does.
    const PackCase cases[] = {
        {RasterFormat565, {0, 0, 0, 0}, 0},
        {RasterFormat565, {0, 0, 8, 255}, 1},
        {RasterFormat565, {0xF8, 0x80, 0x08, 255}, 0xFC01},
        {RasterFormat1555, {0xF8, 0x80, 0x08, 255}, 0xFE01},
        {RasterFormat1555, {0xF8, 0x80, 0x08, 0}, 0x7E01},
        {RasterFormat4444, {0x10, 0x30, 0x50, 0x70}, 0x7135},
        {RasterFormat8888, {1, 2, 3, 4}, 0x04010203},
        {RasterFormat888, {1, 2, 3, 255}, 0x010203},
        {RasterFormat888, {0, 0, 0, 0}, 0},
        {RasterFormatDefault, {0, 0, 0, 0}, 0},
        {RasterFormatDefault, {1, 2, 3, 255}, 0x00010203},
    };
    for (const PackCase& c : cases) {
        Rgba color{};
        EXPECT_TRUE(UnpackColor(c.pixel, c.format, RasterFormat8888, &color)) << std::hex << c.format;
        EXPECT_EQ(color, c.color) << std::hex << c.format << " " << c.pixel;
    }
    Rgba color{};
    EXPECT_FALSE(UnpackColor(5, RasterFormat555, RasterFormat8888, &color));
    EXPECT_FALSE(UnpackColor(5, RasterFormatLum8, RasterFormat8888, &color));
}

TEST(PixelChannelsTest, AnOpaqueNearBlackIsLiftedClearOfTheKeyAndATranslucentPixelBecomesIt) {
    const KeyThresholds thresholds = InitialKeyThresholds();
    const PixelChannels x555 = ChannelSetUp(FormatOf(PixelLayout::X1R5G5B5));
    // All three channels are below the 5-bit threshold of 8, so each is raised to 8 and gives 1
    // after the shift: 1 << 10 | 1 << 5 | 1 = 0x0421. In the next check green is 9, which already
    // survives the shift, so nothing is raised and only 0x0020 remains.
    EXPECT_EQ(PackPixel(x555, thresholds, {3, 3, 3, 255}), 0x0421u) << "(8, 8, 8) before the shifts";
    EXPECT_EQ(PackPixel(x555, thresholds, {3, 9, 3, 255}), 0x0020u) << "one channel is bright enough";
    EXPECT_EQ(PackPixel(x555, thresholds, {200, 200, 200, 127}), 0u);

    const PixelChannels x888 = ChannelSetUp(FormatOf(PixelLayout::X8R8G8B8));
    EXPECT_EQ(PackPixel(x888, thresholds, {0, 0, 0, 255}), 0x010101u) << "8-bit channels are lifted to 1";
    const PixelChannels a1555 = ChannelSetUp(FormatOf(PixelLayout::A1R5G5B5));
    // Alpha 100 clears the single alpha bit but leaves red in place. Only formats without alpha
    // replace a translucent pixel with the key.
    EXPECT_EQ(PackPixel(a1555, thresholds, {255, 0, 0, 100}), 0x7C00u) << "a format with alpha keeps the colour";
    const PixelChannels a8888 = ChannelSetUp(FormatOf(PixelLayout::A8R8G8B8));
    EXPECT_EQ(PackPixel(a8888, thresholds, {0x11, 0x22, 0x33, 0x44}), 0x44112233u);
    const PixelChannels r888 = ChannelSetUp(FormatOf(PixelLayout::R8G8B8));
    EXPECT_EQ(PackPixel(r888, thresholds, {0x11, 0x22, 0x33, 0xFF}), 0x112233u);
}

TEST(PixelChannelsTest, UnpackingGivesTheKeyAsTransparentBlackAndOneAlphaBitAsOpaque) {
    const PixelChannels r565 = ChannelSetUp(FormatOf(PixelLayout::R5G6B5));
    EXPECT_EQ(UnpackPixel(r565, 0), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(UnpackPixel(r565, 0xFC01), (Rgba{0xF8, 0x80, 0x08, 255}));
    const PixelChannels a1555 = ChannelSetUp(FormatOf(PixelLayout::A1R5G5B5));
    // The single alpha bit expands to 255. With the bit clear the colour is dropped as well, so
    // 0x7C00 gives all zeros, whereas UnpackColor would keep the red.
    EXPECT_EQ(UnpackPixel(a1555, 0xFC00), (Rgba{0xF8, 0, 0, 255}));
    EXPECT_EQ(UnpackPixel(a1555, 0x7C00), (Rgba{0, 0, 0, 0}));
    const PixelChannels a4444 = ChannelSetUp(FormatOf(PixelLayout::A4R4G4B4));
    EXPECT_EQ(UnpackPixel(a4444, 0x7135), (Rgba{0x10, 0x30, 0x50, 0x70}));
    const PixelChannels a8888 = ChannelSetUp(FormatOf(PixelLayout::A8R8G8B8));
    EXPECT_EQ(UnpackPixel(a8888, 0x44112233), (Rgba{0x11, 0x22, 0x33, 0x44}));
}

TEST(PixelChannelsTest, ThresholdsOnlyGrowAtTheWidthsOfTheFormat) {
    KeyThresholds thresholds = InitialKeyThresholds();
    EXPECT_EQ(thresholds.red[5], 8u);
    EXPECT_EQ(thresholds.green[8], 1u);
    const PixelChannels r565 = ChannelSetUp(FormatOf(PixelLayout::R5G6B5));
    // Thresholds are kept by channel and bit width, so 565 touches red[5], green[6] and blue[5]. A
    // proposed value of 3 for green is below the current 8 and is ignored.
    RaiseKeyThresholds(thresholds, r565, 12, 3, 20);
    EXPECT_EQ(thresholds.red[5], 12u);
    EXPECT_EQ(thresholds.green[6], 8u) << "never lowered";
    EXPECT_EQ(thresholds.blue[5], 20u);
    EXPECT_EQ(thresholds.red[6], 8u);
    const PixelChannels x555 = ChannelSetUp(FormatOf(PixelLayout::X1R5G5B5));
    // 555 shares the raised 5-bit entries for red and blue, while its green uses the untouched
    // green[5] of 8. The pixel is 1 << 10 | 1 << 5 | 2 = 0x0422.
    EXPECT_EQ(PackPixel(x555, thresholds, {1, 1, 1, 255}), (12u >> 3) << 10 | 1u << 5 | 20u >> 3);
}

TEST(RasterFormatCodeTest, PixelFormatsClassifyByTheirChannelWidths) {
    // R8G8B8 and X8R8G8B8 share one code, so the code alone does not tell 24 from 32 bits a pixel.
    // Depth layouts classify by their total size: X8D24 is a 32-bit format.
    const struct {
        PixelLayout layout;
        std::int32_t code;
    } cases[] = {
        {PixelLayout::R5G6B5, RasterFormat565},
        {PixelLayout::X1R5G5B5, RasterFormat555},
        {PixelLayout::A1R5G5B5, RasterFormat1555},
        {PixelLayout::A4R4G4B4, RasterFormat4444},
        {PixelLayout::R8G8B8, RasterFormat888},
        {PixelLayout::X8R8G8B8, RasterFormat888},
        {PixelLayout::A8R8G8B8, RasterFormat8888},
        {PixelLayout::L8, 0},
        {PixelLayout::P4, RasterFormatPal4 | RasterFormat888},
        {PixelLayout::P8, RasterFormatPal8 | RasterFormat888},
        {PixelLayout::D16, RasterFormat16},
        {PixelLayout::X8D24, RasterFormat32},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClassifyPixelFormat(FormatOf(c.layout)), static_cast<std::uint32_t>(c.code))
            << static_cast<int>(c.layout);
    }
    platform::ddraw::PixelFormat compressed;
    compressed.flags = platform::ddraw::PixelFormatFlag::FourCC;
    compressed.fourCC = 0x31545844;
    // A compressed format is its own code: the value passes through unchanged and no masks are
    // read.
    EXPECT_EQ(ClassifyPixelFormat(compressed), 0x31545844u);
    platform::ddraw::PixelFormat odd = FormatOf(PixelLayout::R5G6B5);
    // These masks have 4, 6 and 6 bits, which match no named format, so the code falls back to the
    // size of the pixel.
    odd.redMask = 0xF000;
    odd.greenMask = 0x0FC0;
    odd.blueMask = 0x003F;
    EXPECT_EQ(ClassifyPixelFormat(odd), std::uint32_t{RasterFormat16}) << "another 16-bit arrangement";
    platform::ddraw::PixelFormat z24;
    z24.bitCount = 24;
    EXPECT_EQ(ClassifyPixelFormat(z24), std::uint32_t{RasterFormat24});
}

} // namespace
} // namespace engine
