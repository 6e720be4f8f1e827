/*
 * Pins down how pixel formats are recognised, how long rows are, and how raw pixel values convert
 * to 32-bit ARGB and back. The first tests go from layout to format and back, and check that near
 * misses are refused. The codec tests then work on single values, and on bytes where pixels share
 * them, with a palette supplied for indexed layouts.
 */
#include "platform/ddraw/PixelLayout.h"
#include "platform/ddraw/Palette.h"
#include "platform/ddraw/PixelCodec.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace platform::ddraw {
namespace {

TEST(PixelLayoutTest, EveryLayoutIsRecognisedFromItsOwnFormat) {
    for (const PixelLayout layout : AllLayouts()) {
        EXPECT_EQ(LayoutOf(FormatOf(layout)), layout) << static_cast<int>(layout);
    }
}

TEST(PixelLayoutTest, FormatsSurfacesCannotHoldAreRefused) {
    // Starts from a format that is recognised and changes one thing, so a refusal shows that
    // LayoutOf checks that very field and doesn't settle for the nearest layout.
    const auto with = [](PixelLayout layout, auto change) {
        PixelFormat format = FormatOf(layout);
        change(format);
        return format;
    };
    const std::vector<PixelFormat> refused{
        with(PixelLayout::R5G6B5, [](PixelFormat& f) { f.flags |= PixelFormatFlag::AlphaPixels; }),
        with(PixelLayout::R5G6B5, [](PixelFormat& f) { f.greenMask = 0x03E0; }),
        with(PixelLayout::A4R4G4B4, [](PixelFormat& f) { f.flags &= ~PixelFormatFlag::AlphaPixels; }),
        with(PixelLayout::A8R8G8B8, [](PixelFormat& f) { f.flags |= PixelFormatFlag::FourCC; }),
        with(PixelLayout::A8R8G8B8, [](PixelFormat& f) { f.bitCount = 24; }),
        with(PixelLayout::L8, [](PixelFormat& f) { f.flags |= PixelFormatFlag::BumpLuminance; }),
        with(PixelLayout::P8, [](PixelFormat& f) { f.flags = PixelFormatFlag::Palette1 | PixelFormatFlag::Rgb; }),
        with(PixelLayout::X8D24, [](PixelFormat& f) { f.bitCount = 24; }),
        with(PixelLayout::D16, [](PixelFormat& f) { f.depthMask = 0xFF; }),
        PixelFormat{},
    };
    for (size_t i = 0; i < refused.size(); ++i) {
        EXPECT_EQ(LayoutOf(refused[i]), std::nullopt) << i;
    }
}

TEST(PixelLayoutTest, PitchesAreWholePixelsPaddedToFourBytes) {
    struct Case {
        PixelLayout layout;
        uint32_t width;
        uint32_t pitch;
    };
    for (const Case& c : {Case{PixelLayout::R5G6B5, 3, 8}, Case{PixelLayout::R5G6B5, 1024, 2048},
                          Case{PixelLayout::R8G8B8, 5, 16}, Case{PixelLayout::P4, 5, 4}, Case{PixelLayout::P4, 9, 8},
                          Case{PixelLayout::X8R8G8B8, 7, 28}, Case{PixelLayout::L8, 1, 4}}) {
        // The row's bits are rounded up to whole bytes, then to a multiple of four. Nine 4-bit
        // pixels take 36 bits, so 5 bytes, so 8; five 24-bit pixels take 15 bytes, so 16.
        EXPECT_EQ(PitchFor(c.layout, c.width), c.pitch) << c.width;
    }
}

TEST(PixelCodecTest, NarrowingAWidenedValueGivesItBack) {
    for (const PixelLayout layout :
         {PixelLayout::R5G6B5, PixelLayout::X1R5G5B5, PixelLayout::A1R5G5B5, PixelLayout::A4R4G4B4}) {
        const PixelFormat format = FormatOf(layout);
        // Bits outside the masks don't survive the round trip. In X1R5G5B5 the top bit carries
        // nothing, so 0x8000 comes back as 0.
        const uint32_t used = format.redMask | format.greenMask | format.blueMask | format.alphaMask;
        // The counter is wider than the 16-bit values it runs through; a uint16_t could never
        // exceed 0xFFFF and the loop would not end.
        for (uint32_t value = 0; value <= 0xFFFF; ++value) {
            ASSERT_EQ(FromArgb(ToArgb(value, layout), layout), value & used)
                << static_cast<int>(layout) << " " << value;
        }
    }
}

TEST(PixelCodecTest, NarrowChannelsWidenByRepeatingTheirBits) {
    struct Case {
        PixelLayout layout;
        uint32_t value;
        uint32_t argb;
    };
    // Five bits widen as (v << 3) | (v >> 2) and six as (v << 2) | (v >> 4), so full stays full:
    // 31 becomes 255. In 0x0821 each channel is 1, giving 08, 04 and 08. Layouts without alpha
    // come out opaque.
    for (const Case& c : {
             Case{PixelLayout::R5G6B5, 0xF800, 0xFFFF0000},
             Case{PixelLayout::R5G6B5, 0x0821, 0xFF080408},
             Case{PixelLayout::R5G6B5, 0x0000, 0xFF000000},
             Case{PixelLayout::A1R5G5B5, 0x8000, 0xFF000000},
             Case{PixelLayout::A1R5G5B5, 0x7FFF, 0x00FFFFFF},
             Case{PixelLayout::X1R5G5B5, 0x7FFF, 0xFFFFFFFF},
             Case{PixelLayout::A4R4G4B4, 0x1234, 0x11223344},
             Case{PixelLayout::X8R8G8B8, 0x00123456, 0xFF123456},
             Case{PixelLayout::A8R8G8B8, 0x80123456, 0x80123456},
             Case{PixelLayout::R8G8B8, 0xABCDEF, 0xFFABCDEF},
             Case{PixelLayout::L8, 0x80, 0xFF808080},
         }) {
        EXPECT_EQ(ToArgb(c.value, c.layout), c.argb) << std::hex << c.value;
    }
    EXPECT_EQ(FromArgb(0xFF123456, PixelLayout::X8R8G8B8), 0x00123456u);
    EXPECT_EQ(FromArgb(0xFF404040, PixelLayout::L8), 0x40u);
}

TEST(PixelCodecTest, FourBitPixelsShareAByteLowNibbleFirst) {
    std::array<uint8_t, 2> row{};
    WritePixel(row.data(), 0, PixelLayout::P4, 0x3);
    WritePixel(row.data(), 1, PixelLayout::P4, 0xA);
    // Pixel 2 starts the second byte. Its value is cut to four bits, so 0x1F is stored as 0xF and
    // the neighbouring nibble stays 0.
    WritePixel(row.data(), 2, PixelLayout::P4, 0x1F);
    EXPECT_EQ(row[0], 0xA3);
    EXPECT_EQ(row[1], 0x0F);
    EXPECT_EQ(ReadPixel(row.data(), 1, PixelLayout::P4), 0xAu);
    EXPECT_EQ(ReadPixel(row.data(), 2, PixelLayout::P4), 0xFu);
}

TEST(PixelCodecTest, PaletteFlagsAreAlphaOnlyInAPaletteWithAlpha) {
    std::array<PaletteEntry, 16> entries{};
    entries[5] = {0x10, 0x20, 0x30, 0x40};
    Ref<Palette> plain;
    Ref<Palette> alpha;
    ASSERT_EQ(Palette::Create(PaletteFlag::Bits4, entries, plain), Results::Ok);
    ASSERT_EQ(Palette::Create(PaletteFlag::Bits4 | PaletteFlag::Alpha, entries, alpha), Results::Ok);
    EXPECT_EQ(ToArgb(5, PixelLayout::P4, plain.Get()), 0xFF102030u);
    EXPECT_EQ(ToArgb(5, PixelLayout::P4, alpha.Get()), 0x40102030u);
    // Without a palette an index has no colour, and the result is 0 with zero alpha, unlike the
    // opaque colours of a palette without alpha.
    EXPECT_EQ(ToArgb(5, PixelLayout::P4, nullptr), 0u);
}

} // namespace
} // namespace platform::ddraw
