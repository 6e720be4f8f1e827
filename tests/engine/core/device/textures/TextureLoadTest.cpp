/*
 * Writes small pictures into the fixture's folder, reads them back as textures through the
 * headless driver, and checks the size, format, texels, mip levels and names that result. The
 * device caps and the mipmapping switches are shared state that steers the choice of raster
 * format, so a test sets them before it calls TextureRead or ImageFindRasterFormat. The results
 * are inspected by locking one level at a time, since a raster's width and stride describe the
 * locked level while the lock is held.
 */
#include "engine/core/texture/TextureLoad.h"

#include "engine/core/base/EngineError.h"
#include "engine/core/texture/Texture.h"
#include "tests/engine/core/device/textures/TextureDeviceFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace enginetest {
namespace {

using namespace engine;

class TextureLoadTest : public TextureDeviceTest {
protected:
    // An 8-bit ramp (RampImage) whose palette is opaque.
    void WriteOpaqueRamp(const std::string& name, std::int32_t width, std::int32_t height) const {
        ImagePtr ramp = RampImage(width, height, 8);
        for (std::int32_t i = 0; i < 256; ++i) {
            Entry(ramp.get(), i).alpha = 255;
        }
        const std::size_t rows = std::size_t(ramp->stride) * std::size_t(height);
        // The rows are written with the ramp's own stride, so padding at the end of a row is part
        // of the data and the header has to carry the same stride. The palette is 256 entries of 4
        // bytes, which makes the 1024.
        folder_.WriteFile(name, datakit::ImageChunk({width, height, 8, ramp->stride},
                                                    {reinterpret_cast<char*>(ramp->pixels), rows},
                                                    {reinterpret_cast<char*>(ramp->palette), 1024}));
    }
};

// A texel of a direct-colour level.
Rgba TexelOf(Raster* raster, std::int32_t level, std::int32_t x, std::int32_t y) {
    // A level that does not lock is reported as a failure and read as all zeros, so the calling
    // test goes on to its next check instead of following a null pointer.
    Rgba colour{};
    const std::uint8_t* pixels = RasterLock(raster, level, RasterLockRead);
    if (pixels == nullptr) {
        ADD_FAILURE() << "level " << level << " does not lock";
        return colour;
    }
    const std::int32_t bytes = raster->depth / 8;
    std::uint32_t value = 0;
    // The stride and depth are read under the lock, because they belong to the locked level. Only
    // as many bytes as one texel has are copied into the zeroed word, so a 16-bit texel leaves the
    // upper half 0 on a little-endian machine.
    std::memcpy(&value, pixels + y * raster->stride + x * bytes, std::size_t(bytes));
    RasterUnlock(raster);
    ColorFromPixel(&colour, value, RasterFormatWord(raster));
    return colour;
}

// Gives the width of each level that locks, largest first. The width has to be read between lock
// and unlock, where it is the level's own: a 4-texel texture with three levels gives 4, 2, 1. A
// level that does not lock is left out, which shows as a shorter list.
std::vector<std::int32_t> LevelWidths(Raster* raster) {
    std::vector<std::int32_t> widths;
    for (std::int32_t level = 0; level < RasterGetNumLevels(raster); ++level) {
        if (RasterLock(raster, level, RasterLockRead) != nullptr) {
            widths.push_back(raster->width);
            RasterUnlock(raster);
        }
    }
    return widths;
}

// With the power-of-two cap set, each side goes down to the nearest power of two: 100 becomes 64
// and 60 becomes 32. The picture has one colour, so resampling cannot change the texel that is
// compared.
TEST_F(TextureLoadTest, APlainTextureTakesTheSizeAndFormatTheDeviceProposes) {
    WriteSolid("grass.img", 100, 60, 0x20C040FF);
    Driver().caps.triangleCaps.textureCaps = platform::d3d::TextureCap::Pow2;
    EngineTexture* texture = TextureRead("grass", nullptr);
    ASSERT_NE(texture, nullptr);
    EXPECT_STREQ(texture->name, "grass");
    EXPECT_STREQ(texture->mask, "");
    ASSERT_NE(texture->raster, nullptr);
    EXPECT_EQ(texture->raster->width, 64);
    EXPECT_EQ(texture->raster->height, 32);
    EXPECT_EQ(RasterFormatWord(texture->raster) & RasterFormatPixelMask, RasterFormat888) << "opaque 32-bit";
    EXPECT_EQ(RasterGetNumLevels(texture->raster), 1);
    EXPECT_EQ(TexelOf(texture->raster, 0, 10, 10), (Rgba{0x20, 0xC0, 0x40, 255}));
    EXPECT_EQ(TextureRead("GRASS", nullptr), texture) << "shared";
    TextureDestroy(texture);
}

// The first picture does not fit the power-of-two cap, is resampled to 64 texels wide and must
// still end up with 8-bit indices. The second already has a size the device takes, so its palette
// has to arrive unchanged.
TEST_F(TextureLoadTest, AnEightBitPictureKeepsItsPaletteAndIsPalettisedBackAfterResampling) {
    WriteOpaqueRamp("ramp.img", 100, 60);
    Driver().caps.triangleCaps.textureCaps = platform::d3d::TextureCap::Pow2;
    EngineTexture* texture = TextureRead("ramp", nullptr);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->raster->width, 64);
    EXPECT_NE(RasterFormatWord(texture->raster) & RasterFormatPal8, 0) << "an 8-bit picture on a palettised texture";
    TextureDestroy(texture);

    WriteOpaqueRamp("same.img", 64, 32);
    texture = TextureRead("same", nullptr);
    ASSERT_NE(texture, nullptr);
    std::uint32_t* palette = RasterLockPalette(texture->raster, RasterLockRead);
    ASSERT_NE(palette, nullptr);
    // Entry 7 of the ramp holds 7, 14 and 21, which are 0x07, 0x0E and 0x15. The mask drops the
    // top byte, so the check does not depend on the alpha.
    EXPECT_EQ(palette[7] & 0xFFFFFF, 0x070E15u) << "its own palette, no quantizing";
    RasterUnlockPalette(texture->raster);
    TextureDestroy(texture);
}

TEST_F(TextureLoadTest, MipLevelsComeFromTheirOwnFilesAndTheTextureKeepsTheRequestedName) {
    WriteSolid("road.img", 4, 4, 0xFF0000FF);
    WriteSolid("roadm1.img", 2, 2, 0x00FF00FF);
    WriteSolid("roadm2.img", 1, 1, 0x0000FFFF);
    // Automatic levels stay off, so the levels are read from road, roadm1 and roadm2. Each file
    // has a colour of its own, which shows below that no level was filled from another one's file.
    TextureSetMipmapping(1);
    EngineTexture* texture = TextureRead("road", nullptr);
    ASSERT_NE(texture, nullptr);
    EXPECT_STREQ(texture->name, "road") << "not the last level's name";
    EXPECT_EQ(LevelWidths(texture->raster), (std::vector<std::int32_t>{4, 2, 1}));
    EXPECT_EQ(TexelOf(texture->raster, 0, 0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(TexelOf(texture->raster, 1, 1, 1), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(TexelOf(texture->raster, 2, 0, 0), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(TextureRead("road", nullptr), texture);
    TextureDestroy(texture);
    TextureDestroy(texture);
}

// A 4 by 4 texture has levels of 4, 2 and 1 texels, and the file for the last is not written. The
// failure comes after two good levels, so the dictionary lookup checks that no half-read texture
// stays behind under the name.
TEST_F(TextureLoadTest, AMissingLevelFailsTheReadAndLeavesNothing) {
    WriteSolid("road.img", 4, 4, 0xFF0000FF);
    WriteSolid("roadm1.img", 2, 2, 0x00FF00FF);
    TextureSetMipmapping(1);
    EXPECT_EQ(TextureRead("road", nullptr), nullptr);
    EXPECT_EQ(PendingError(), ErrorTextureRead);
    EXPECT_EQ(TexDictionaryFindNamedTexture(TexDictionaryGetCurrent(), "road"), nullptr);
}

TEST_F(TextureLoadTest, AutomaticLevelsAreBuiltFromLevelZeroByHalving) {
    // Left half red, right half blue: level 1 keeps the halves, level 2 is their mean.
    std::string rows;
    for (std::int32_t i = 0; i < 16; ++i) {
        // The length 4 is passed because the texels contain zero bytes; without it the string
        // would end at the first one. The remainder i % 4 is the column, so columns 0 and 1 are
        // red and 2 and 3 are blue.
        rows += (i % 4) < 2 ? std::string("\xFF\x00\x00\xFF", 4) : std::string("\x00\x00\xFF\xFF", 4);
    }
    folder_.WriteFile("sky.img", datakit::ImageChunk({4, 4, 32, 16}, rows));
    // No skym1 or skym2 file exists, so a successful read with three levels means they were
    // computed from the picture itself.
    TextureSetAllMipmapping(1);
    EngineTexture* texture = TextureRead("sky", nullptr);
    ASSERT_NE(texture, nullptr);
    EXPECT_NE(RasterFormatWord(texture->raster) & RasterFormatAutoMipmap, 0);
    EXPECT_EQ(LevelWidths(texture->raster), (std::vector<std::int32_t>{4, 2, 1}));
    EXPECT_EQ(TexelOf(texture->raster, 1, 0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(TexelOf(texture->raster, 1, 1, 0), (Rgba{0, 0, 255, 255}));
    // The mean of 255 and 0 is 127.5, which comes out as 128 in red and 127 in blue.
    EXPECT_EQ(TexelOf(texture->raster, 2, 0, 0), (Rgba{128, 0, 127, 255})) << "the mean, the last unit left out";
    TextureDestroy(texture);
}

TEST_F(TextureLoadTest, NamesFindTheirFilesWithMasksAndExtensionsInEitherCase) {
    // The chunk reader is registered for a second extension, so the .PNG file below holds an
    // ordinary image chunk. The format is registered in lower case and the file is written in
    // upper case.
    ASSERT_EQ(ImageRegisterFileFormat("png", ReadImageChunkFile, nullptr), 1);
    WriteSolid("upper.PNG", 2, 2, 0x808080FF);
    EngineTexture* upper = TextureRead("upper", "");
    ASSERT_NE(upper, nullptr) << "found through the upper-case extension";
    EXPECT_STREQ(upper->mask, "");

    WriteSolid("flash.img", 2, 2, 0xFFFFFFFF);
    const std::string longMask = "flash_mask_with_a_name_of_33_chr";
    ASSERT_EQ(longMask.size(), 32u);
    // The file carries the full 33-character name, while the texture keeps the first 31
    // characters. The read therefore has to look the file up by the name it was given, not by the
    // shortened one, and it succeeds although ErrorStringTooLong is left pending.
    WriteSolid(longMask + "s.img", 2, 2, 0x00000000);
    EngineTexture* masked = TextureRead("flash.img", (longMask + "s").c_str());
    ASSERT_NE(masked, nullptr) << "a name with its extension, and a mask of 33 characters";
    EXPECT_STREQ(masked->name, "flash.img");
    EXPECT_EQ(std::string(masked->mask), longMask.substr(0, 31));
    EXPECT_EQ(PendingError(), ErrorStringTooLong);
    // The picture itself is opaque white, so an alpha of 0 can only come from the mask.
    EXPECT_EQ(TexelOf(masked->raster, 0, 0, 0).alpha, 0) << "the mask's black is clear";
    TextureDestroy(upper);
    TextureDestroy(masked);
}

TEST_F(TextureLoadTest, MipLevelsAreProposedOnlyWhenTheDeviceFiltersThemAndTheSwitchIsOn) {
    const std::int32_t mipmapped = kTextureFlagsMipmapped;
    ImagePtr image = BlankImage(300, 200, 32);
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t depth = 0;
    std::int32_t format = 0;
    ASSERT_NE(ImageFindRasterFormat(image.get(), mipmapped, &width, &height, &depth, &format), nullptr);
    EXPECT_EQ(format & RasterFormatMipmap, 0) << "the switch is off";
    EXPECT_EQ(width, 300);

    TextureSetMipmapping(1);
    ASSERT_NE(ImageFindRasterFormat(image.get(), mipmapped, &width, &height, &depth, &format), nullptr);
    EXPECT_NE(format & RasterFormatMipmap, 0);
    EXPECT_EQ(format & RasterFormatAutoMipmap, 0);
    // Without mip levels the 300 by 200 image kept its width, as the fixture's caps ask for no
    // powers of two. With them the sides go down to 256 and 128.
    EXPECT_EQ(width, 256) << "mip levels need powers of two";
    EXPECT_EQ(height, 128);
    TextureSetAutoMipmapping(1);
    ASSERT_NE(ImageFindRasterFormat(image.get(), mipmapped, &width, &height, &depth, &format), nullptr);
    EXPECT_NE(format & RasterFormatAutoMipmap, 0);

    // Both switches are still on here; taking away the mip filters alone has to clear both format
    // bits. The read of "single" then succeeds with no level files beside it.
    Driver().caps.triangleCaps.textureFilterCaps = platform::d3d::TextureFilterCap::Linear;
    ASSERT_NE(ImageFindRasterFormat(image.get(), mipmapped, &width, &height, &depth, &format), nullptr);
    EXPECT_EQ(format & (RasterFormatMipmap | RasterFormatAutoMipmap), 0) << "the device cannot filter them";
    WriteSolid("single.img", 4, 4, 0x102030FF);
    EngineTexture* texture = TextureRead("single", nullptr);
    ASSERT_NE(texture, nullptr) << "read without levels";
    EXPECT_EQ(RasterGetNumLevels(texture->raster), 1);

    Raster* other = RasterCreate(2, 2, 0, RasterTypeTexture);
    // The old raster is remembered before the swap, because the texture no longer leads to it
    // afterwards and the test destroys it by itself.
    Raster* first = texture->raster;
    EXPECT_EQ(TextureSetRaster(texture, other), texture) << "the device stores it";
    EXPECT_EQ(texture->raster, other);
    RasterDestroy(first);
    TextureDestroy(texture);
}

// The suffix is an "m" and one hex digit, appended in place to both names, so the buffers need
// room for two more characters. Level 11 gives "mb". Levels 0 and 16 lie outside the range: 0 has
// no digit, and 16 leaves the names as they are.
TEST_F(TextureLoadTest, MipNamesTakeAHexDigitForLevelsOneToFifteen) {
    char name[kTextureLoadNameSize] = "road";
    char mask[kTextureLoadNameSize] = "roadmask";
    EXPECT_EQ(TextureDefaultMipName(name, mask, 11, kTextureFlagsMipmapped), 1);
    EXPECT_STREQ(name, "roadmb");
    EXPECT_STREQ(mask, "roadmaskmb");
    char empty[kTextureLoadNameSize] = "";
    TextureDefaultMipName(name, empty, 16, kTextureFlagsMipmapped);
    EXPECT_STREQ(name, "roadmb") << "level 16 adds nothing";
    EXPECT_STREQ(empty, "");
    EXPECT_EQ(MipLevelSuffixDigit(0), '\0');
    EXPECT_EQ(MipLevelSuffixDigit(15), 'f');
}

} // namespace
} // namespace enginetest
