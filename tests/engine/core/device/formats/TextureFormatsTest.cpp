/*
 * Fills the texture format tables as a device would list its formats, then checks the default
 * format and the choice made for an image by depth and kind of alpha. Data flows one way: formats
 * are added, palettised ones may be copied with alpha, defaults are picked, and the choices are
 * built from the result. The abilities passed in decide whether translucent images may use
 * blending, colour keying or alpha palettes. Tests that need a second set of tables create and
 * release it themselves.
 */
#include "engine/core/device/formats/TextureFormats.h"

#include "engine/core/raster/Raster.h"
#include "platform/ddraw/Palette.h"
#include "platform/ddraw/PixelLayout.h"
#include "tests/engine/core/support/EngineTestFixture.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace enginetest {
namespace {

using namespace engine;
using platform::ddraw::DescFlag;
using platform::ddraw::FormatOf;
using platform::ddraw::PixelLayout;
using platform::ddraw::SurfaceCap;
using platform::ddraw::SurfaceCap2;

// A raster format code as the tables keep it.
constexpr std::uint32_t Code(std::int32_t format) {
    return static_cast<std::uint32_t>(format);
}

class TextureFormatsTest : public StartedEngineTest {
protected:
    // The tables are created anew for each test, so they hold only the formats that test lists.
    void SetUp() override {
        StartedEngineTest::SetUp();
        ASSERT_TRUE(TextureFormatsCreate(tables_));
    }
    void TearDown() override { TextureFormatsRelease(tables_); }

    // The device's formats as it lists them, then the defaults and the choices.
    void List(std::initializer_list<PixelLayout> layouts, TextureFormatAbilities abilities) {
        // The order of these steps matters. The alpha copies are made from palettised entries
        // already in the table, and the choices fall back on the default, so it has to be picked
        // before they are built.
        for (const PixelLayout layout : layouts) {
            TextureFormatsAdd(tables_, tables_.textures, FormatOf(layout),
                              {SurfaceCap::Texture, SurfaceCap2::TextureManage, 0, 0}, true, abilities);
        }
        if (abilities.alphaPalette) {
            TextureFormatsAddAlphaPalettes(tables_, tables_.textures);
        }
        TextureFormatsChooseDefaults(tables_.textures);
        TextureFormatsBuildChoices(tables_, abilities);
    }

    std::uint32_t Chosen(std::int32_t depth, AlphaClass alpha) const {
        const TextureFormatEntry* entry = TextureFormatForImage(tables_, depth, alpha);
        // Gives 0 when no entry was chosen, so a missing choice shows up as a failed comparison
        // and not as a crash.
        return entry != nullptr ? entry->formatCode : 0;
    }

    TextureFormatTables tables_{};
};

// Of the three abilities the first is colour keying, the second blending and the third alpha
// palettes.
constexpr TextureFormatAbilities kBlendOnly{false, true, false};

TEST_F(TextureFormatsTest, TheDefaultIsTheFirstThereIsOf565And555And1555And4444) {
    // 4444 is listed first, but 1555 ranks higher and becomes the default. It also serves opaque
    // images, as none of the usual opaque formats is there, while full alpha goes to 4444 for its
    // four alpha bits.
    List({PixelLayout::A4R4G4B4, PixelLayout::A1R5G5B5}, kBlendOnly);
    ASSERT_NE(tables_.textures.defaultFormat, nullptr);
    EXPECT_EQ(tables_.textures.defaultFormat->formatCode, Code(RasterFormat1555));
    EXPECT_EQ(tables_.textures.format8888, nullptr);
    EXPECT_EQ(Chosen(32, AlphaOpaque), Code(RasterFormat1555));
    EXPECT_EQ(Chosen(32, AlphaFull), Code(RasterFormat4444));

    TextureFormatTables none{};
    // A separate set of tables, because List always adds to the fixture's own and the first group
    // already has a default there.
    ASSERT_TRUE(TextureFormatsCreate(none));
    TextureFormatsAdd(none, none.textures, FormatOf(PixelLayout::A8R8G8B8), {}, true, kBlendOnly);
    EXPECT_FALSE(TextureFormatsChooseDefaults(none.textures)) << "8888 alone leaves no default";
    TextureFormatsRelease(none);
}

TEST_F(TextureFormatsTest, EachImageTakesTheBestFormatTheDeviceCanBlendOrKey) {
    const std::initializer_list<PixelLayout> all{PixelLayout::R5G6B5,   PixelLayout::X1R5G5B5, PixelLayout::A1R5G5B5,
                                                 PixelLayout::A4R4G4B4, PixelLayout::R8G8B8,   PixelLayout::A8R8G8B8,
                                                 PixelLayout::P8,       PixelLayout::P4};
    // With every format present the choice is the closest fit: 8888 for full alpha, 1555 for one
    // bit and 888 for opaque images. Palettised images keep a palettised format only while they
    // are opaque.
    List(all, kBlendOnly);
    EXPECT_EQ(tables_.textures.defaultFormat->formatCode, Code(RasterFormat565));
    EXPECT_EQ(Chosen(32, AlphaFull), Code(RasterFormat8888));
    EXPECT_EQ(Chosen(32, AlphaOneBit), Code(RasterFormat1555));
    EXPECT_EQ(Chosen(32, AlphaOpaque), Code(RasterFormat888));
    EXPECT_EQ(Chosen(8, AlphaOpaque), Code(RasterFormatPal8 | RasterFormat888));
    EXPECT_EQ(Chosen(4, AlphaOpaque), Code(RasterFormatPal4 | RasterFormat888));
    EXPECT_EQ(Chosen(8, AlphaFull), Code(RasterFormat8888)) << "a palette with alpha is not chosen";
    // Only depths 4, 8 and 32 have choices by alpha here; a 16-bit image with full alpha still
    // gets 888, which has no alpha channel.
    EXPECT_EQ(Chosen(16, AlphaFull), Code(RasterFormat888)) << "another depth takes the opaque choice";
}

TEST_F(TextureFormatsTest, WithoutBlendingOrKeyingEveryTranslucentImageTakesTheDefault) {
    // With no abilities the alpha formats are of no use for translucency, so such images fall to
    // the default. That is 555, which ranks above 1555 when 565 is absent.
    List({PixelLayout::A8R8G8B8, PixelLayout::A4R4G4B4, PixelLayout::X1R5G5B5, PixelLayout::A1R5G5B5}, {});
    EXPECT_EQ(tables_.textures.defaultFormat->formatCode, Code(RasterFormat555));
    EXPECT_EQ(Chosen(32, AlphaFull), Code(RasterFormat555));
    EXPECT_EQ(Chosen(32, AlphaOneBit), Code(RasterFormat555));
    EXPECT_EQ(Chosen(32, AlphaOpaque), Code(RasterFormat8888)) << "opaque images take any format";

    TextureFormatTables keyed{};
    ASSERT_TRUE(TextureFormatsCreate(keyed));
    for (const PixelLayout layout : {PixelLayout::R5G6B5, PixelLayout::A8R8G8B8}) {
        TextureFormatsAdd(keyed, keyed.textures, FormatOf(layout), {}, true, {true, false, false});
    }
    TextureFormatsChooseDefaults(keyed.textures);
    TextureFormatsBuildChoices(keyed, {true, false, false});
    // This device can key but not blend. 8888 would store the alpha without showing it, so the
    // keyed 565 is the better choice even for full alpha.
    EXPECT_EQ(TextureFormatForImage(keyed, 32, AlphaFull)->formatCode, Code(RasterFormat565))
        << "keyed 565 before plain 8888";
    // The key flag is set in the surface template when the format is added, and only for formats
    // without alpha.
    EXPECT_EQ(FindTextureFormat(keyed.textures, RasterFormat565)->surfaceTemplate.flags & DescFlag::SourceColorKey,
              DescFlag::SourceColorKey);
    EXPECT_EQ(FindTextureFormat(keyed.textures, RasterFormat8888)->surfaceTemplate.flags & DescFlag::SourceColorKey, 0u)
        << "alpha: no key";
    TextureFormatsRelease(keyed);
}

TEST_F(TextureFormatsTest, AFormatListedTwiceKeepsBothAndTheLaterIsFound) {
    List({PixelLayout::R8G8B8, PixelLayout::X8R8G8B8, PixelLayout::L8}, kBlendOnly);
    ASSERT_NE(tables_.textures.first, nullptr);
    ASSERT_NE(tables_.textures.first->next, nullptr);
    // L8 classifies as 0 and is skipped, so three listed layouts leave two entries.
    EXPECT_EQ(tables_.textures.first->next->next, nullptr) << "luminance is not a texture format here";
    // Both remaining layouts have the code 888, and the search returns the one added last, with 32
    // bits a pixel. The format888 shortcut has to agree with the search, or two lookups would give
    // different surfaces.
    EXPECT_EQ(FindTextureFormat(tables_.textures, RasterFormat888)->surfaceTemplate.pixelFormat.bitCount, 32u);
    EXPECT_EQ(tables_.textures.format888->surfaceTemplate.pixelFormat.bitCount, 32u);
}

TEST_F(TextureFormatsTest, ADeviceWithAlphaPalettesGetsCopiesOfThePalettisedFormats) {
    List({PixelLayout::R5G6B5, PixelLayout::P8, PixelLayout::P4}, {false, true, true});
    // The copies are told apart by their code, which pairs the palette bit with 8888 and not with
    // 888. The originals stay in the table beside them.
    const TextureFormatEntry* pal8 = FindTextureFormat(tables_.textures, RasterFormatPal8 | RasterFormat8888);
    const TextureFormatEntry* pal4 = FindTextureFormat(tables_.textures, RasterFormatPal4 | RasterFormat8888);
    ASSERT_NE(pal8, nullptr);
    ASSERT_NE(pal4, nullptr);
    using platform::ddraw::PaletteFlag;
    // The copy adds the alpha flag to the palette flags of its original. Allow256 belongs to 8-bit
    // palettes only, so the 4-bit one goes without it.
    EXPECT_EQ(pal8->paletteFlags, PaletteFlag::Bits8 | PaletteFlag::Allow256 | PaletteFlag::Alpha);
    EXPECT_EQ(pal4->paletteFlags, PaletteFlag::Bits4 | PaletteFlag::Alpha);
    EXPECT_EQ(FindTextureFormat(tables_.textures, RasterFormatPal8 | RasterFormat888)->paletteFlags,
              PaletteFlag::Bits8 | PaletteFlag::Allow256);
    // The pixel format stays plain P8: the alpha lives in the palette entries, and the indices in
    // the surface are the same.
    EXPECT_EQ(pal8->surfaceTemplate.pixelFormat, FormatOf(PixelLayout::P8));
}

} // namespace
} // namespace enginetest
