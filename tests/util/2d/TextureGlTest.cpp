/*
 * Checks textures from picture files to the pixels of their surfaces on a test device. The tests
 * write small bitmaps into a fixture folder, load them whole or as tiles, and compare the stored
 * 16-bit values, the shared objects and the log lines. Several kinds of state outlive a single
 * load: the cache of live textures, the picture held in the image buffer, the remembered image
 * sizes and the device on loan. Many tests therefore depend on the order of their steps, above all
 * those that take the device back and lend it again.
 */
#include "util/2d/Texture.h"

#include "platform/d3d/Direct3D.h"
#include "platform/ddraw/AdapterProfile.h"
#include "platform/ddraw/PixelLayout.h"
#include "tests/platform/ddraw/DdrawTestSupport.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/util/2d/DebugLogRecorder.h"
#include "tests/util/2d/FolderChoice.h"
#include "tests/util/2d/TextureTestDevice.h"
#include "tests/util/StringPrinter.h"
#include "tools/datakit/fixtures/TestPictures.h"
#include "tools/datakit/formats/Bmp24Writer.h"
#include "util/2d/LentDevice.h"
#include "util/RefPtr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace util2dtest {
namespace {

using datakit::Bmp24File;
using datakit::LabelledPicture;
using datakit::Picture;
using platform::ddraw::PixelLayout;
using platform::ddraw::Ref;
using platform::ddraw::Surface;
using platform::ddraw::SurfaceCap;
using platform::ddraw::SurfaceDesc;
using QN_Util::RefPtr;
using QN_Util::String;
using QN_Util::Texture;

using Pixels = std::vector<std::uint32_t>;

// Gives each test an empty folder as the current one, a lent device and a fresh log. The static
// helpers read surfaces back in their own layout, so expected values are raw 16-bit numbers such
// as 0xF800 for red.
class TextureTest : public testing::Test {
protected:
    // Each test has a folder of its own, in which the names that earlier tests read stand for other files.
    TextureTest() : inside_(fixture_.Path()) {
        // The first use makes the device, which has to be on loan before a texture can be loaded.
        TestDevice();
        // Sizes, and failures to read them, are remembered by name across tests, and names such as
        // wide.bmp appear in more than one.
        Texture::ForgetImageSizes();
    }

    void Write(const std::string& name, const Picture& picture) { fixture_.WriteFile(name, Bmp24File(picture)); }
    void WriteSolid(const std::string& name, std::int32_t width, std::int32_t height, std::uint32_t colour) {
        Write(name, Picture(width, height, colour));
    }

    static Pixels PixelsOf(Surface& surface) { return platform::ddraw::testing::ReadAll(surface); }
    static Pixels PixelsOf(Texture* texture) { return PixelsOf(*texture->GetSurface()); }
    // Expects a texture that has a surface and a pixel format with a known layout, as neither
    // result is checked.
    static PixelLayout LayoutOf(Texture* texture) {
        SurfaceDesc desc;
        texture->GetSurface()->GetSurfaceDesc(desc);
        return *platform::ddraw::LayoutOf(desc.pixelFormat);
    }

    // The surfaces of the texture's mip chain, the texture's own first.
    static std::vector<Ref<Surface>> Levels(Texture* texture) {
        // Follows the chain one link at a time: each level is asked for the mip surface attached
        // to it, until the last has none. A texture without mip levels gives one entry.
        std::vector<Ref<Surface>> levels{Ref<Surface>(texture->GetSurface())};
        Ref<Surface> next;
        while (levels.back()->GetAttachedSurface({SurfaceCap::Texture | SurfaceCap::MipMap}, next) ==
               platform::ddraw::Results::Ok) {
            levels.push_back(next);
        }
        return levels;
    }

    testsupport::FixtureFolder fixture_;
    testsupport::ScopedCurrentFolder inside_;
    DebugLogRecorder log_;
};

TEST_F(TextureTest, TheLargestPictureLoadsAndLargerOnesAreRefused) {
    Write("largest.bmp", datakit::TestCard(1024, 768, "LARGEST"));
    const RefPtr<Texture> largest = Texture::Load("largest.bmp", 0, "");
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->GetName(), String("largest.bmp"));
    EXPECT_EQ(largest->GetWidth(), 1024);
    EXPECT_EQ(largest->GetHeight(), 768);

    // Each picture breaks one limit by a single pixel, the width of 1024 or the height of 768.
    WriteSolid("wide.bmp", 1025, 10, 0xFFFFFF);
    WriteSolid("tall.bmp", 10, 769, 0xFFFFFF);
    EXPECT_EQ(Texture::Load("wide.bmp", 0, ""), nullptr);
    EXPECT_TRUE(log_.Has("Texture Error: Texture wide.bmpis too large for buffer."));
    EXPECT_TRUE(log_.Has("Texture Error: Failed to load file wide.bmp."));
    // The rectangle asked for is small, but the whole picture has to fit the image buffer before a
    // tile can be cut from it.
    EXPECT_EQ(Texture::LoadTile("tall.bmp", {16, 16}, {0, 0, 10, 16}, 0, ""), nullptr);
    EXPECT_TRUE(log_.Has("Texture Error: Texture tall.bmpis too large for buffer."));

    EXPECT_EQ(Texture::Load("missing.bmp", 0, ""), nullptr);
    EXPECT_TRUE(log_.Has("Texture Error: Failed to locate file missing.bmp."));
}

TEST_F(TextureTest, ABrokenPictureFailsWithTheLoadLineAndLeavesNoTexture) {
    const Picture picture = LabelledPicture("EIGHT BITS", 4, 4, 0xFFFFFF);
    fixture_.WriteFile("eight.bmp", datakit::Bmp24Writer(picture).BitCount(8).Bytes());
    EXPECT_EQ(Texture::Load("eight.bmp", 0, ""), nullptr);
    EXPECT_TRUE(log_.Has("Texture Error: Failed to load file eight.bmp."));
    // The failure must be reported as a load error, not with the message about a picture too
    // large.
    EXPECT_EQ(log_.Count("Texture Error: Texture"), 0u);
    // A good file under the same name must now be read afresh; a leftover from the failure would
    // be returned instead.
    fixture_.WriteFile("eight.bmp", Bmp24File(picture));
    const RefPtr<Texture> mended = Texture::Load("eight.bmp", 0, "");
    ASSERT_TRUE(mended) << "the failure left nothing in the cache";
    EXPECT_EQ(log_.Count("Texture Remark: Returning reference"), 0u);
}

// One picture goes through the four ways of reducing a colour. The third and fourth pixels lie
// near the limits of the formats, where a low channel value keeps one bit or none.
TEST_F(TextureTest, PixelsAreReducedIntoTheFormatTheFlagsChoose) {
    Picture picture(4, 1);
    picture.Set(0, 0, 0xFF0000);
    picture.Set(1, 0, 0x00FF00);
    picture.Set(2, 0, 0x0804FF);
    picture.Set(3, 0, 0x040404);
    Write("colours.bmp", picture);
    Picture mask(4, 1, 0xFFFFFF);
    // Green and blue stay at full here, so the alpha can only have come from the mask's red: 0xFF,
    // 0x80, 0x00 and 0xFF.
    mask.Set(1, 0, 0x80FFFF);
    mask.Set(2, 0, 0x00FFFF);
    Write("coloursMASK.bmp", mask);

    const RefPtr<Texture> opaque = Texture::Load("colours.bmp", 0, "");
    ASSERT_TRUE(opaque);
    EXPECT_EQ(LayoutOf(opaque.Get()), PixelLayout::R5G6B5);
    // 0x0804FF reduces to red 8 >> 3 = 1, green 4 >> 2 = 1 and blue 31: 0x0800 + 0x0020 + 0x001F =
    // 0x083F. Grey 0x040404 keeps only its sixth green bit, 0x0020.
    EXPECT_EQ(PixelsOf(opaque.Get()), (Pixels{0xF800, 0x07E0, 0x083F, 0x0020}));

    // Black after reduction is transparent: (4, 4, 4) loses every bit, (8, 0, 0) keeps one.
    const RefPtr<Texture> keyed = Texture::Load("colours.bmp", QN_Util::TextureFlagColorKey, "");
    ASSERT_TRUE(keyed);
    EXPECT_EQ(LayoutOf(keyed.Get()), PixelLayout::A1R5G5B5);
    // Green has five bits here, so the 4 in 0x0804FF is lost: 0x8000 + 0x0400 + 0x001F = 0x841F.
    EXPECT_EQ(PixelsOf(keyed.Get()), (Pixels{0xFC00, 0x83E0, 0x841F, 0x0000}));
    Write("dark.bmp", [] {
        Picture dark(2, 1, 0x040404);
        dark.Set(1, 0, 0x080000);
        return dark;
    }());
    const RefPtr<Texture> dark = Texture::Load("dark.bmp", QN_Util::TextureFlagColorKey, "");
    ASSERT_TRUE(dark);
    EXPECT_EQ(PixelsOf(dark.Get()), (Pixels{0x0000, 0x8400}));

    const RefPtr<Texture> masked = Texture::Load("colours.bmp", QN_Util::TextureFlagMask, "");
    ASSERT_TRUE(masked);
    EXPECT_EQ(LayoutOf(masked.Get()), PixelLayout::A4R4G4B4);
    EXPECT_EQ(masked->GetMaskName(), String("coloursMASK.bmp"));
    // The mask's red gives the top nibble: 0xFF becomes F, 0x80 becomes 8 and 0x00 becomes 0. The
    // last pixel is black but opaque, 0xF000, since colour plays no part in the alpha.
    EXPECT_EQ(PixelsOf(masked.Get()), (Pixels{0xFF00, 0x80F0, 0x000F, 0xF000}));

    const RefPtr<Texture> redAlpha = Texture::Load("colours.bmp", QN_Util::TextureFlagRedAlpha, "");
    ASSERT_TRUE(redAlpha);
    EXPECT_EQ(LayoutOf(redAlpha.Get()), PixelLayout::A4R4G4B4);
    // The picture's own red becomes the alpha and the colour is white throughout. Red 8 has a high
    // nibble of 0, so the third pixel is fully transparent.
    EXPECT_EQ(PixelsOf(redAlpha.Get()), (Pixels{0xFFFF, 0x0FFF, 0x0FFF, 0x0FFF}));
}

TEST_F(TextureTest, TheSameRequestSharesOneTextureAndAnyDifferenceMakesAnother) {
    WriteSolid("globe.bmp", 8, 8, 0x0000FF);
    WriteSolid("globeMASK.bmp", 8, 8, 0xFFFFFF);
    WriteSolid("other.bmp", 8, 8, 0x000000);
    const RefPtr<Texture> first = Texture::Load("globe.bmp", 0, "");
    ASSERT_TRUE(first);
    // A count of 1 is the test's own RefPtr, so a texture lives only as long as its users keep it.
    EXPECT_EQ(first->GetRefCount(), 1) << "the manager holds no reference";
    EXPECT_EQ(Texture::Load("globe.bmp", 0, ""), first.Get());
    EXPECT_TRUE(log_.Has("Texture Remark: Returning reference to existing texture globe.bmp."));

    const RefPtr<Texture> keyed = Texture::Load("globe.bmp", QN_Util::TextureFlagColorKey, "");
    const RefPtr<Texture> masked = Texture::Load("globe.bmp", QN_Util::TextureFlagMask, "");
    const RefPtr<Texture> otherMask = Texture::Load("globe.bmp", QN_Util::TextureFlagMask, "other.bmp");
    // Loops over pointers, so no further references are taken on the textures.
    for (const RefPtr<Texture>* texture : {&keyed, &masked, &otherMask}) {
        ASSERT_TRUE(*texture);
        EXPECT_NE(texture->Get(), first.Get());
        EXPECT_NE((*texture)->GetSurface(), first->GetSurface());
    }
    EXPECT_NE(masked.Get(), otherMask.Get());
    EXPECT_EQ(masked->GetMaskName(), String("globeMASK.bmp"));
    // The mask's file name is part of what makes a request the same, whether it was given or
    // derived from the picture's name.
    EXPECT_EQ(Texture::Load("globe.bmp", QN_Util::TextureFlagMask, "globeMASK.bmp"), masked.Get())
        << "the mask named is the mask derived";
}

TEST_F(TextureTest, AReleasedTextureLeavesTheCache) {
    WriteSolid("brief.bmp", 4, 4, 0x00FF00);
    RefPtr<Texture> texture = Texture::Load("brief.bmp", 0, "");
    ASSERT_TRUE(texture);
    // Must be let go before the next load: with a plain assignment the old texture would still be
    // alive during Load and would be found in the cache.
    texture = nullptr;
    texture = Texture::Load("brief.bmp", 0, "");
    ASSERT_TRUE(texture);
    EXPECT_EQ(log_.Count("Texture Remark: Returning reference"), 0u);
}

TEST_F(TextureTest, AMissingMaskDegradesTheTextureToOneWithoutMask) {
    WriteSolid("textures/sky/globe.bmp", 4, 4, 0x0000FF);
    const RefPtr<Texture> texture =
        Texture::Load("globe.bmp", QN_Util::TextureFlagMask | QN_Util::TextureFlagReserved, "");
    ASSERT_TRUE(texture);
    EXPECT_TRUE(log_.Has("Texture Error: Failed to locate mask file ."));
    // The name is the path where the file was found, not the name asked for.
    EXPECT_EQ(texture->GetName(), String("textures\\Sky\\globe.bmp"));
    // Only the mask flag is dropped; the other flag of the request stays.
    EXPECT_EQ(texture->GetFlags(), QN_Util::TextureFlagReserved);
    EXPECT_TRUE(texture->GetMaskName().IsEmpty());
    EXPECT_EQ(LayoutOf(texture.Get()), PixelLayout::R5G6B5);
    // The repeated request still asks for a mask, fails to find one again, and so comes down to
    // the same key as the texture already made.
    EXPECT_EQ(Texture::Load("globe.bmp", QN_Util::TextureFlagMask | QN_Util::TextureFlagReserved, ""), texture.Get());

    // A mask that is there but cannot be read degrades it the same way, and is then shared too.
    fixture_.WriteFile("textures/sky/globeMASK.bmp", "not a picture");
    const RefPtr<Texture> unreadable =
        Texture::Load("globe.bmp", QN_Util::TextureFlagMask | QN_Util::TextureFlagReserved, "");
    EXPECT_TRUE(log_.Has("Texture Error: Failed to load mask file textures\\Sky\\globeMASK.bmp."));
    EXPECT_EQ(unreadable.Get(), texture.Get());
}

TEST_F(TextureTest, MipFilesFillTheLevelsBelowThePicture) {
    WriteSolid("a.bmp", 8, 8, 0xFF0000);
    WriteSolid("a_MIP2.bmp", 4, 4, 0x00FF00);
    WriteSolid("a_MIP3.bmp", 2, 2, 0x0000FF);
    // Two mip files make a chain of three levels, 8, 4 and 2 pixels wide. The chain follows the
    // files and does not go on down to 1 x 1.
    const RefPtr<Texture> texture = Texture::Load("a.bmp", QN_Util::TextureFlagMipmaps, "");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetFlags(), QN_Util::TextureFlagMipmaps);
    const std::vector<Ref<Surface>> levels = Levels(texture.Get());
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(PixelsOf(*levels[0]), Pixels(64, 0xF800));
    EXPECT_EQ(PixelsOf(*levels[1]), Pixels(16, 0x07E0));
    EXPECT_EQ(PixelsOf(*levels[2]), Pixels(4, 0x001F));
}

TEST_F(TextureTest, AMipFileOfTheWrongSizeIsSkipped) {
    WriteSolid("b.bmp", 8, 8, 0xFF0000);
    WriteSolid("b_MIP2.bmp", 16, 16, 0xFFFFFF);
    // This file has the size of level 1 although its number is that of level 2, so it fits the
    // level that the refused 16 x 16 file left open.
    WriteSolid("b_MIP3.bmp", 4, 4, 0x0000FF);
    const RefPtr<Texture> texture = Texture::Load("b.bmp", QN_Util::TextureFlagMipmaps, "");
    ASSERT_TRUE(texture);
    EXPECT_TRUE(log_.Has("Texture Error: Failed to load mipmap file b.bmp."));
    const std::vector<Ref<Surface>> levels = Levels(texture.Get());
    // The chain is as long as the count of files found, before any is known to be of the wrong
    // size, so the last level exists but stays black.
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(PixelsOf(*levels[1]), Pixels(16, 0x001F)) << "the next file fills the level";
    EXPECT_EQ(PixelsOf(*levels[2]), Pixels(4, 0x0000)) << "no file is left for the last level";
}

TEST_F(TextureTest, RequestsForMipLevelsThatDoNotExistShareOneTexture) {
    WriteSolid("c.bmp", 8, 8, 0xFF0000);
    const RefPtr<Texture> texture = Texture::Load("c.bmp", QN_Util::TextureFlagMipmaps, "");
    ASSERT_TRUE(texture);
    EXPECT_TRUE(log_.Has("Texture Warning: No mipmap files were found for c.bmp."));
    // The flag is removed when there are no mip files, which makes this the same texture as a
    // request without it.
    EXPECT_EQ(texture->GetFlags(), 0);
    EXPECT_EQ(Levels(texture.Get()).size(), 1u);
    EXPECT_EQ(Texture::Load("c.bmp", QN_Util::TextureFlagMipmaps, ""), texture.Get());
    // For tiles the flag is dropped at once, with a warning, so this request and the next one
    // without the flag share a tile.
    const RefPtr<Texture> tile = Texture::LoadTile("c.bmp", {8, 8}, {0, 0, 8, 8}, QN_Util::TextureFlagMipmaps, "");
    ASSERT_TRUE(tile);
    EXPECT_EQ(Texture::LoadTile("c.bmp", {8, 8}, {0, 0, 8, 8}, 0, ""), tile.Get()) << "tiles never have mip levels";
    EXPECT_TRUE(log_.Has("Texture Warning: Mipmapping is not supported with tiled textures c.bmp."));
}

// The five cases cover no flag, each stage, both stages together, where stage 1 wins, and the
// plain surface, which is not a texture at all.
TEST_F(TextureTest, WholeFileFlagsChooseTheSurfacesKindAndStage) {
    WriteSolid("d.bmp", 4, 4, 0x808080);
    const struct {
        std::int32_t flags;
        bool texture;
        std::uint32_t stage;
    } cases[] = {{0, true, 0},
                 {QN_Util::TextureFlagStage1, true, 1},
                 {QN_Util::TextureFlagStage2, true, 2},
                 {QN_Util::TextureFlagStage1 | QN_Util::TextureFlagStage2, true, 1},
                 {QN_Util::TextureFlagPlain, false, 0}};
    for (const auto& c : cases) {
        const RefPtr<Texture> texture = Texture::Load("d.bmp", c.flags, "");
        ASSERT_TRUE(texture) << c.flags;
        SurfaceDesc desc;
        texture->GetSurface()->GetSurfaceDesc(desc);
        EXPECT_EQ((desc.caps.caps & SurfaceCap::Texture) != 0, c.texture) << c.flags;
        EXPECT_EQ(desc.textureStage, c.stage) << c.flags;
        // The kind of surface does not change the pixels: grey 0x80 gives 16, 32 and 16 in R5G6B5,
        // or 0x8000 + 0x0400 + 0x0010 = 0x8410.
        EXPECT_EQ(PixelsOf(texture.Get())[0], 0x8410u) << c.flags;
    }
    const RefPtr<Texture> tile = Texture::LoadTile("d.bmp", {4, 4}, {0, 0, 4, 4}, QN_Util::TextureFlagStage1, "");
    ASSERT_TRUE(tile);
    SurfaceDesc desc;
    tile->GetSurface()->GetSurfaceDesc(desc);
    EXPECT_EQ(desc.textureStage, 0u) << "a tile is always a texture of stage 0";
}

// Picture and mask are white all over, so a pixel that is not white must come from the rule for
// the area outside the rectangle, not from the files.
TEST_F(TextureTest, ATileIsBlackBeyondItsSourceRectangle) {
    Write("pic.bmp", Picture(128, 64, 0xFFFFFF));
    Write("picMASK.bmp", Picture(128, 64, 0xFFFFFF));
    const struct {
        std::int32_t flags;
        std::uint32_t inside;
        std::uint32_t outside;
    } cases[] = {{0, 0xFFFF, 0x0000},
                 {QN_Util::TextureFlagMask, 0xFFFF, 0x0000},
                 {QN_Util::TextureFlagColorKey, 0xFFFF, 0x0000},
                 {QN_Util::TextureFlagRedAlpha, 0xFFFF, 0x0FFF}};
    for (const auto& c : cases) {
        const RefPtr<Texture> tile = Texture::LoadTile("pic.bmp", {128, 64}, {0, 0, 100, 40}, c.flags, "");
        ASSERT_TRUE(tile) << c.flags;
        EXPECT_EQ(tile->GetName(), String("pic.bmp Tile(0,0,100,40)"));
        EXPECT_EQ(tile->GetWidth(), 128);
        const Pixels pixels = PixelsOf(tile.Get());
        // The rectangle covers columns 0 to 99 and rows 0 to 39 of a tile 128 wide. The three
        // pixels are its last corner, the one to the right of that, and the first one of the row
        // below.
        EXPECT_EQ(pixels[39 * 128 + 99], c.inside) << c.flags;
        EXPECT_EQ(pixels[39 * 128 + 100], c.outside) << c.flags;
        EXPECT_EQ(pixels[40 * 128 + 0], c.outside) << c.flags;
    }
}

TEST_F(TextureTest, ATileReadsNothingBeyondThePicture) {
    // The image buffer first holds a larger white picture, whose pixels must not show through.
    Write("big.bmp", Picture(64, 64, 0xFFFFFF));
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Asking for the size reads the picture into the image buffer, which is all this call is for.
    ASSERT_TRUE(Texture::GetImageSize("big.bmp", width, height));
    Write("small.bmp", Picture(40, 20, 0xFF0000));
    // The rectangle starts at column 32 of a picture 40 wide and 20 high, so only columns 0 to 7
    // and rows 0 to 19 of the tile have a source. The rest must be black, not white left over from
    // big.bmp.
    const RefPtr<Texture> tile = Texture::LoadTile("small.bmp", {32, 32}, {32, 0, 64, 32}, 0, "");
    ASSERT_TRUE(tile);
    const Pixels pixels = PixelsOf(tile.Get());
    EXPECT_EQ(pixels[0], 0xF800u);
    EXPECT_EQ(pixels[7], 0xF800u);
    EXPECT_EQ(pixels[8], 0x0000u) << "right of the picture";
    EXPECT_EQ(pixels[19 * 32], 0xF800u);
    EXPECT_EQ(pixels[20 * 32], 0x0000u) << "below the picture";
    EXPECT_EQ(pixels[31 * 32 + 31], 0x0000u);
}

TEST_F(TextureTest, TilesOfAHeldPictureDoNotReadItAgain) {
    Write("sheet.bmp", datakit::TestCard(300, 20, "SHEET"));
    std::int32_t width = 0;
    std::int32_t height = 0;
    // This is the one read of the file; both tiles below are cut from the picture it left in the
    // buffer.
    ASSERT_TRUE(Texture::GetImageSize("sheet.bmp", width, height));
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 20);
    const RefPtr<Texture> left =
        Texture::LoadTile("sheet.bmp", {256, 32}, {0, 0, 256, 20}, QN_Util::TextureFlagReserved, "");
    const RefPtr<Texture> right =
        Texture::LoadTile("sheet.bmp", {64, 32}, {256, 0, 300, 20}, QN_Util::TextureFlagReserved, "");
    ASSERT_TRUE(left);
    ASSERT_TRUE(right);
    // Counts the reads for the size and both tiles together.
    EXPECT_EQ(log_.Count("Texture Remark: Loading file"), 1u);
    // The right tile holds columns 256 to 299 of the sheet, 44 in all, so column 43 is its last
    // with a source and column 44 is black. Row 10 is the first of the lower half.
    EXPECT_EQ(PixelsOf(right.Get())[10 * 64 + 43], 0xFFFFu) << "the white quadrant's right edge";
    EXPECT_EQ(PixelsOf(right.Get())[10 * 64 + 44], 0x0000u);
    EXPECT_EQ(PixelsOf(left.Get())[19 * 256], 0x001Fu) << "the blue quadrant's bottom-left corner";
}

TEST_F(TextureTest, TheLowResolutionFoldersServeOnlyWholeFiles) {
    Write("textureslr/interface/panel.bmp", LabelledPicture("LOW RES PANEL", 8, 8, 0x00FF00));
    // Declared before the ScopedInstall that refers to it, so it is still there when the
    // installation ends.
    FolderChoice lowResolution;
    lowResolution.highResTextures = false;
    const QN_Util::ScopedInstall installed(QN_Util::textureFolderChoice, lowResolution);
    const RefPtr<Texture> panel = Texture::Load("panel.bmp", 0, "");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->GetName(), String("textureslr\\Interface\\panel.bmp"));
    // Tiles and sizes look in the high resolution folders whatever the option says, so a picture
    // found only in the low ones is missing for them.
    EXPECT_EQ(Texture::LoadTile("panel.bmp", {8, 8}, {0, 0, 8, 8}, 0, ""), nullptr);
    std::int32_t width = 0;
    std::int32_t height = 0;
    EXPECT_FALSE(Texture::GetImageSize("panel.bmp", width, height));
    EXPECT_TRUE(log_.Has("Texture Error: Failed to locate file panel.bmp."));
}

TEST_F(TextureTest, APictureWhoseSizeCannotBeReadStaysUnknown) {
    WriteSolid("wide.bmp", 1025, 10, 0xFFFFFF);
    // Starting from -1 shows that a failed call writes 0 to both.
    std::int32_t width = -1;
    std::int32_t height = -1;
    EXPECT_FALSE(Texture::GetImageSize("wide.bmp", width, height));
    EXPECT_FALSE(Texture::GetImageSize("wide.bmp", width, height)) << "not a picture of 0 x 0 the second time";
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(log_.Count("Texture Remark: Loading file"), 1u) << "the failure is remembered";

    // The file is now good, but the remembered failure still answers until the sizes are
    // forgotten.
    WriteSolid("wide.bmp", 1024, 10, 0xFFFFFF);
    EXPECT_FALSE(Texture::GetImageSize("wide.bmp", width, height)) << "the file is not read again";
    Texture::ForgetImageSizes();
    EXPECT_TRUE(Texture::GetImageSize("wide.bmp", width, height));
    EXPECT_EQ(width, 1024);
}

TEST_F(TextureTest, OneDeviceIsLentAtATimeAndOnlyItCanBeGivenBack) {
    ASSERT_EQ(QN_Util::LentDevice(), &TestDevice());
    // A second device needs a surface of its own to draw on, made with the 3D capability.
    Ref<Surface> target = platform::ddraw::testing::MakeSurface(TestDirectDraw(), 8, 8, PixelLayout::X8R8G8B8,
                                                                SurfaceCap::OffScreenPlain | SurfaceCap::Device3D);
    Ref<platform::d3d::Direct3D> direct3D;
    ASSERT_EQ(platform::d3d::Direct3D::Create(&TestDirectDraw(), direct3D), platform::ddraw::Results::Ok);
    Ref<platform::d3d::Device> other;
    ASSERT_EQ(direct3D->CreateDevice(platform::d3d::DeviceIds::TnLHal, target.Get(), other),
              platform::ddraw::Results::Ok);
    // In a debug build the statement runs in a child process and must die with this message; in a
    // release build it simply runs, and the lending has to return false.
    EXPECT_DEBUG_DEATH(EXPECT_FALSE(QN_Util::LendDevice(*other)), "another object is installed");
    // Only the device on loan can be taken back, so the attempt with the other one changes
    // nothing.
    EXPECT_FALSE(QN_Util::TakeBackDevice(*other));
    EXPECT_EQ(QN_Util::LentDevice(), &TestDevice());
    {
        // Takes the device back for the length of the block and lends it again at the end.
        const DeviceTakenBack takenBack;
        EXPECT_EQ(QN_Util::LentDevice(), nullptr);
        EXPECT_FALSE(QN_Util::TakeBackDevice(TestDevice())) << "given back once";
    }
    EXPECT_EQ(QN_Util::LentDevice(), &TestDevice());
}

// Covers the two kinds of texture that are rebuilt differently: a whole file with mask and mip
// level, and a tile cut from a wider picture. Their pixels are copied first, because the surfaces
// will be gone.
TEST_F(TextureTest, TexturesLetGoOfTheirSurfacesWithTheDeviceAndAreMadeAgainOnTheNext) {
    WriteSolid("e.bmp", 8, 8, 0xFF0000);
    WriteSolid("eMASK.bmp", 8, 8, 0x808080);
    WriteSolid("e_MIP2.bmp", 4, 4, 0x00FF00);
    Write("strip.bmp", datakit::TestCard(300, 20, "STRIP"));
    const RefPtr<Texture> masked = Texture::Load("e.bmp", QN_Util::TextureFlagMask | QN_Util::TextureFlagMipmaps, "");
    const RefPtr<Texture> tile = Texture::LoadTile("strip.bmp", {64, 32}, {256, 0, 300, 20}, 0, "");
    ASSERT_TRUE(masked);
    ASSERT_TRUE(tile);
    const Pixels maskedPixels = PixelsOf(masked.Get());
    const Pixels mipPixels = PixelsOf(*Levels(masked.Get())[1]);
    const Pixels tilePixels = PixelsOf(tile.Get());
    {
        const DeviceTakenBack takenBack;
        // The texture objects survive the loss of the device; only their surfaces go.
        EXPECT_EQ(masked->GetSurface(), nullptr);
        EXPECT_EQ(tile->GetSurface(), nullptr);
        EXPECT_EQ(Texture::Load("e.bmp", 0, ""), nullptr);
        EXPECT_TRUE(log_.Has("Texture Error: Failed to get render target during load."));
        // Eviction has to work with no device on loan as well.
        QN_Util::EvictTextureCache();
    }
    // Counted after the block, so a line logged by the failed load inside it cannot be mistaken
    // for the one expected below.
    const std::size_t initialised = log_.Count("Texture Remark: Initializing Texture manager.");
    // Asking for the surface is what rebuilds it: nothing was made when the device was lent again.
    // The first such call also sets up the formats for that device.
    ASSERT_NE(masked->GetSurface(), nullptr);
    EXPECT_EQ(log_.Count("Texture Remark: Initializing Texture manager."), initialised + 1)
        << "the formats of the device lent now";
    EXPECT_EQ(LayoutOf(masked.Get()), PixelLayout::A4R4G4B4);
    EXPECT_EQ(PixelsOf(masked.Get()), maskedPixels);
    ASSERT_EQ(Levels(masked.Get()).size(), 2u);
    EXPECT_EQ(PixelsOf(*Levels(masked.Get())[1]), mipPixels);
    EXPECT_EQ(PixelsOf(tile.Get()), tilePixels);
    // The tile kept its place in the cache while it had no surface, so the same request finds the
    // same object.
    EXPECT_EQ(Texture::LoadTile("strip.bmp", {64, 32}, {256, 0, 300, 20}, 0, ""), tile.Get()) << "still cached";
}

TEST_F(TextureTest, ATextureWhosePictureWentAwayStaysWithoutSurfaceUntilTheNextDevice) {
    WriteSolid("gone.bmp", 4, 4, 0x0000FF);
    const RefPtr<Texture> texture = Texture::Load("gone.bmp", 0, "");
    ASSERT_TRUE(texture);
    {
        const DeviceTakenBack takenBack;
        std::filesystem::remove(fixture_.PathOf("gone.bmp"));
        // The picture held in memory would hide the missing file.
        WriteSolid("other.bmp", 4, 4, 0x000000);
        std::int32_t width = 0;
        std::int32_t height = 0;
        // Reading another picture replaces gone.bmp in the image buffer, so the rebuild has to go
        // to the file.
        ASSERT_TRUE(Texture::GetImageSize("other.bmp", width, height));
    }
    EXPECT_EQ(texture->GetSurface(), nullptr);
    // The second call must give null without another attempt, or the count below would be 2.
    EXPECT_EQ(texture->GetSurface(), nullptr);
    EXPECT_EQ(log_.Count("Texture Error: Failed to load file gone.bmp."), 1u) << "tried once for this device";
    // The file's return alone is not enough: the device has to be taken back and lent once more
    // before a new attempt is made.
    WriteSolid("gone.bmp", 4, 4, 0x0000FF);
    { const DeviceTakenBack takenBack; }
    ASSERT_NE(texture->GetSurface(), nullptr);
    EXPECT_EQ(PixelsOf(texture.Get()), Pixels(16, 0x001F));
}

TEST_F(TextureTest, ATextureWhoseSurfaceCannotBeLockedIsNotKept) {
    WriteSolid("locked.bmp", 4, 4, 0x0000FF);
    {
        // Starts from the current profile, so refusing locks is the only difference, and the old
        // profile returns at the end of the block.
        platform::ddraw::AdapterProfile refusing = platform::ddraw::CurrentAdapterProfile();
        refusing.locksRefused = true;
        const platform::ddraw::ScopedAdapterProfile scoped(refusing);
        EXPECT_EQ(Texture::Load("locked.bmp", 0, ""), nullptr);
        EXPECT_EQ(Texture::LoadTile("locked.bmp", {4, 4}, {0, 0, 4, 4}, 0, ""), nullptr);
        // One line from the whole file and one from the tile.
        EXPECT_EQ(log_.Count("Texture Error: Failed to lock surface for write."), 2u);
    }
    // Locks work again. Had the failed load left its texture in the cache, this would return it
    // with a surface that was never filled.
    const RefPtr<Texture> texture = Texture::Load("locked.bmp", 0, "");
    ASSERT_TRUE(texture);
    EXPECT_EQ(log_.Count("Texture Remark: Returning reference"), 0u);
    EXPECT_EQ(PixelsOf(texture.Get()), Pixels(16, 0x001F));
    QN_Util::EvictTextureCache();
}

} // namespace
} // namespace util2dtest
