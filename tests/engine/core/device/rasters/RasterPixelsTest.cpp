/*
 * Moves pixels between images, rasters and the current target and compares the raw stored values
 * with expected ones. The first tests convert images into each raster format and back, including
 * palettes, mismatched depths and sizes, and a file found through the search path. The later ones
 * push a raster as the target and fill, draw, copy or scale into it, checking that nothing lands
 * outside and that transparent pixels are left out. A target has to be pushed before a draw, and a
 * drawn source has to fit its depth. Reading and writing raw values goes through a lock on level
 * 0, which is released before the raster is used again.
 */
#include "engine/core/base/EngineDevice.h"
#include "engine/core/image/ImageFile.h"
#include "tests/engine/core/device/support/RasterDeviceFixture.h"
#include "tests/engine/core/support/ImageChunkFile.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tools/datakit/formats/ImageChunkWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace enginetest {
namespace {

using namespace engine;

using RasterPixelsTest = RasterDeviceTest;

// Every pixel of level 0 as a raw value, row by row.
std::vector<std::uint32_t> Values(Raster* raster) {
    std::vector<std::uint32_t> values;
    const std::uint8_t* pixels = RasterLock(raster, 0, RasterLockRead);
    if (pixels == nullptr) {
        ADD_FAILURE() << "lock failed";
        return values;
    }
    // The depth is in bits, so a pixel takes 1 to 4 bytes here.
    const std::int32_t bytes = raster->depth / 8;
    for (std::int32_t y = 0; y < raster->height; ++y) {
        for (std::int32_t x = 0; x < raster->width; ++x) {
            std::uint32_t value = 0;
            // Rows are found by the stride, which may be larger than the width in bytes. Only the
            // pixel's own bytes are copied into the zeroed value, so a 24-bit pixel reads as
            // 0x00RRGGBB.
            std::memcpy(&value, pixels + y * raster->stride + x * bytes, std::size_t(bytes));
            values.push_back(value);
        }
    }
    RasterUnlock(raster);
    return values;
}

// `values` must hold width times height entries, row by row; the length is not checked. A failed
// lock ends only this helper, not the test that called it.
void SetValues(Raster* raster, const std::vector<std::uint32_t>& values) {
    std::uint8_t* pixels = RasterLock(raster, 0, RasterLockWrite);
    ASSERT_NE(pixels, nullptr);
    const std::int32_t bytes = raster->depth / 8;
    for (std::int32_t y = 0; y < raster->height; ++y) {
        for (std::int32_t x = 0; x < raster->width; ++x) {
            std::memcpy(pixels + y * raster->stride + x * bytes, &values[std::size_t(y * raster->width + x)],
                        std::size_t(bytes));
        }
    }
    RasterUnlock(raster);
}

// Opaque red, a translucent colour, an opaque near-black and a transparent grey.
ImagePtr SampleColours() {
    ImagePtr image = BlankImage(4, 1, 32);
    Pixel32(image.get(), 0, 0) = {255, 0, 0, 255};
    Pixel32(image.get(), 1, 0) = {10, 20, 30, 100};
    Pixel32(image.get(), 2, 0) = {3, 3, 3, 255};
    Pixel32(image.get(), 3, 0) = {200, 200, 200, 0};
    return image;
}

TEST_F(RasterPixelsTest, ImagesGoIntoEachFormatAndComeBackByItsRules) {
    struct Case {
        const char* what;
        std::int32_t flags;
        // The raw pixels expected in the raster, then the colours expected when it is read back
        // into a 32-bit image.
        std::vector<std::uint32_t> values;
        std::vector<Rgba> colours;
    };
    // In 565, the near-black (3, 3, 3) would shift down to 0, which is the value for transparent,
    // so it is stored as 0x0841, the parts 1, 2 and 1, and reads back as (8, 8, 8). In 1555, (10,
    // 20, 30) shifts by 3 to 1, 2, 3, which is 0x0443 with the alpha bit clear. In 4444, each part
    // shifts by 4: 20, 30 and alpha 100 become 1, 1 and 6, hence 0x6011. The 888 formats keep
    // 0x030303, as it is not 0.
    const Case cases[] = {
        {"565 keys what is translucent and lifts near-black",
         RasterTypeTexture | RasterFormat565,
         {0xF800, 0, 0x0841, 0},
         {{0xF8, 0, 0, 255}, {0, 0, 0, 0}, {8, 8, 8, 255}, {0, 0, 0, 0}}},
        {"1555 keeps one alpha bit",
         RasterTypeTexture | RasterFormat1555,
         {0xFC00, 0x0443, 0x8421, 0x6739},
         {{0xF8, 0, 0, 255}, {0, 0, 0, 0}, {8, 8, 8, 255}, {0, 0, 0, 0}}},
        {"4444 keeps four alpha bits",
         RasterTypeTexture | RasterFormat4444,
         {0xFF00, 0x6011, 0xF000, 0x0CCC},
         {{0xF0, 0, 0, 0xF0}, {0, 0x10, 0x10, 0x60}, {0, 0, 0, 0xF0}, {0, 0, 0, 0}}},
        {"8888 keeps everything",
         RasterTypeTexture | RasterFormat8888,
         {0xFFFF0000, 0x640A141E, 0xFF030303, 0x00C8C8C8},
         {{255, 0, 0, 255}, {10, 20, 30, 100}, {3, 3, 3, 255}, {0, 0, 0, 0}}},
        {"the screen's 888 keys what is translucent",
         RasterTypeNormal,
         {0xFF0000, 0, 0x030303, 0},
         {{255, 0, 0, 255}, {0, 0, 0, 0}, {3, 3, 3, 255}, {0, 0, 0, 0}}},
        {"24-bit camera textures store three bytes",
         RasterTypeCameraTexture | RasterFormat888,
         {0xFF0000, 0, 0x030303, 0},
         {{255, 0, 0, 255}, {0, 0, 0, 0}, {3, 3, 3, 255}, {0, 0, 0, 0}}},
    };
    const ImagePtr image = SampleColours();
    for (const Case& c : cases) {
        RasterPtr raster = MakeRaster(4, 1, 0, c.flags);
        ASSERT_NE(raster, nullptr) << c.what;
        ASSERT_EQ(RasterSetFromImage(raster.get(), image.get()), raster.get()) << c.what;
        EXPECT_EQ(Values(raster.get()), c.values) << c.what;
        ImagePtr back = BlankImage(4, 1, 32);
        ASSERT_EQ(ImageSetFromRaster(back.get(), raster.get()), back.get()) << c.what;
        // A pixel whose stored alpha is 0 reads back as all zeros, even where its colour bits were
        // kept: 0x00C8C8C8 in 8888 gives (0, 0, 0, 0).
        for (std::int32_t x = 0; x < 4; ++x) {
            EXPECT_EQ(Pixel32(back.get(), x, 0), c.colours[std::size_t(x)]) << c.what << " " << x;
        }
    }
}

TEST_F(RasterPixelsTest, PalettisedRastersTakeIndicesAndPalettes) {
    // The ramp's pixel at (x, y) has index x + y, and its palette entry i is (i, 2i, 3i, 255 - i).
    // So (4, 2) has index 6 and the colour (6, 12, 18, 249).
    ImagePtr eight = RampImage(5, 3, 8);
    RasterPtr raster8 = MakeRaster(5, 3, 0, RasterTypeTexture | RasterFormatPal8 | RasterFormat888);
    ASSERT_NE(RasterSetFromImage(raster8.get(), eight.get()), nullptr);
    ImagePtr indices = BlankImage(5, 3, 8);
    ASSERT_NE(ImageSetFromRaster(indices.get(), raster8.get()), nullptr);
    EXPECT_EQ(Index(indices.get(), 4, 2), 6);
    EXPECT_EQ(Entry(indices.get(), 6), (Rgba{6, 12, 18, 249}));
    // A 32-bit image has no palette, so the same raster now has to give looked-up colours instead
    // of indices.
    ImagePtr colours = BlankImage(5, 3, 32);
    ASSERT_NE(ImageSetFromRaster(colours.get(), raster8.get()), nullptr);
    EXPECT_EQ(Pixel32(colours.get(), 4, 2), (Rgba{6, 12, 18, 249}));

    ImagePtr four = RampImage(5, 3, 4);
    RasterPtr raster4 = MakeRaster(5, 3, 0, RasterTypeTexture | RasterFormatPal4 | RasterFormat888);
    ASSERT_NE(RasterSetFromImage(raster4.get(), four.get()), nullptr);
    const std::uint8_t* packed = RasterLock(raster4.get(), 0, RasterLockRead);
    ASSERT_NE(packed, nullptr);
    // Row 2 holds the indices 2, 3, 4, 5, 6 and packs to 0x32, 0x54, 0x06; the fifth pixel has no
    // partner to fill its high nibble.
    EXPECT_EQ(packed[raster4->stride * 2 + 1], 0x54) << "two pixels a byte, the low nibble first";
    EXPECT_EQ(packed[raster4->stride * 2 + 2], 0x06) << "an odd width leaves the last high nibble";
    RasterUnlock(raster4.get());
    ImagePtr widened = BlankImage(5, 3, 32);
    ASSERT_NE(ImageSetFromRaster(widened.get(), raster4.get()), nullptr);
    for (std::int32_t y = 0; y < 3; ++y) {
        for (std::int32_t x = 0; x < 5; ++x) {
            const std::uint8_t i = std::uint8_t(x + y);
            EXPECT_EQ(Pixel32(widened.get(), x, y),
                      (Rgba{i, std::uint8_t(2 * i), std::uint8_t(3 * i), std::uint8_t(255 - i)}))
                << x << ", " << y;
        }
    }

    // The refused pairs: true colour into a palettised raster, 8-bit indices into a 4-bit raster,
    // and 8-bit indices into a 4-bit image. The last fails on the image's side and reports the
    // depth, not the format.
    ImagePtr full = BlankImage(5, 3, 32);
    EXPECT_EQ(RasterSetFromImage(raster8.get(), full.get()), nullptr);
    EXPECT_EQ(PendingError(), ErrorInvalidFormat);
    EXPECT_EQ(RasterSetFromImage(raster4.get(), eight.get()), nullptr);
    EXPECT_EQ(PendingError(), ErrorInvalidFormat);
    ImagePtr fourFromEight = BlankImage(5, 3, 4);
    EXPECT_EQ(ImageSetFromRaster(fourFromEight.get(), raster8.get()), nullptr);
    EXPECT_EQ(PendingError(), ErrorInvalidDepth);
}

TEST_F(RasterPixelsTest, AnImageOfAnotherDepthDoesNotGoIntoADirectColourRaster) {
    for (const std::int32_t flags : {RasterTypeTexture | RasterFormat565, RasterTypeNormal}) {
        RasterPtr raster = MakeRaster(2, 2, 0, flags);
        // Values set beforehand show whether a refused conversion still wrote something.
        SetValues(raster.get(), {7, 7, 7, 7});
        Image* odd = ImageCreate(2, 2, 16);
        // Two rows of 8 bytes fill the 16 exactly. The buffer is the test's own and is attached by
        // hand, together with its stride.
        std::uint8_t pixels[16] = {};
        odd->pixels = pixels;
        odd->stride = 8;
        EXPECT_EQ(RasterSetFromImage(raster.get(), odd), nullptr) << flags;
        ImageDestroy(odd);
        EXPECT_EQ(Values(raster.get()), (std::vector<std::uint32_t>{7, 7, 7, 7}));
    }
}

TEST_F(RasterPixelsTest, OnlyTheAreaBothHaveIsConverted) {
    RasterPtr raster = MakeRaster(2, 2, 0, RasterTypeTexture | RasterFormat8888);
    ImagePtr large = BlankImage(5, 5, 32);
    // Alpha goes into the top byte, so (5, 6, 7, 8) is stored as 0x08050607. The pixel at (1, 1)
    // is the last of the 2 x 2 raster but the seventh of the image, so rows must be stepped by
    // each side's own stride.
    Pixel32(large.get(), 0, 0) = {5, 6, 7, 8};
    Pixel32(large.get(), 1, 1) = {1, 2, 3, 4};
    ASSERT_NE(RasterSetFromImage(raster.get(), large.get()), nullptr);
    EXPECT_EQ(Values(raster.get()), (std::vector<std::uint32_t>{0x08050607u, 0, 0, 0x04010203u}));
    // A 1 x 1 image takes the raster's first pixel and nothing beyond its one pixel.
    ImagePtr small = BlankImage(1, 1, 32);
    ASSERT_NE(ImageSetFromRaster(small.get(), raster.get()), nullptr);
    EXPECT_EQ(Pixel32(small.get(), 0, 0), (Rgba{5, 6, 7, 8}));
}

TEST_F(RasterPixelsTest, AColourOfTheDefaultFormatIsTheScreensPixel) {
    // Opaque black becomes 1, the darkest blue, because 0 stands for a transparent pixel; the next
    // colour, with alpha 0, does become 0 whatever its other parts are.
    const Rgba black{0, 0, 0, 255};
    EXPECT_EQ(PixelFromColor(&black, RasterFormatDefault), 1u);
    const Rgba clear{9, 9, 9, 0};
    EXPECT_EQ(PixelFromColor(&clear, RasterFormatDefault), 0u);
    Rgba colour{};
    ASSERT_NE(ColorFromPixel(&colour, 0x102030, RasterFormatDefault), nullptr);
    EXPECT_EQ(colour, (Rgba{0x10, 0x20, 0x30, 255}));
}

TEST_F(RasterPixelsTest, ARasterIsReadFromAnImageFile) {
    testsupport::FixtureFolder folder;
    const testsupport::ScopedCurrentFolder inFolder(folder.Path());
    // The reader has to be registered for the extension before the raster is created from the
    // file.
    ImageRegisterFileFormat("img", ReadImageChunkFile, nullptr);
    // A picture 2 wide and 1 high with 32 bits a pixel and a stride of 8, followed by its two
    // pixels as red, green, blue, alpha.
    folder.WriteFile("menus/flag.img",
                     datakit::ImageChunk({2, 1, 32, 8}, std::string{10, 20, 30, char(255), 40, 50, 60, char(255)}));
    // Semicolons separate the folders, which are relative to the current one. The file is only in
    // the second, so the search must go on after the first has failed.
    ImageSetPath("textures\\;menus\\");
    RasterPtr raster(RasterCreateFromImageFileNoMask("flag.img"));
    ASSERT_NE(raster, nullptr);
    EXPECT_EQ(raster->type, RasterTypeNormal);
    EXPECT_EQ(raster->width, 2);
    Rgba colour{};
    ASSERT_NE(RasterReadPixel(&colour, raster.get(), 1, 0), nullptr);
    EXPECT_EQ(colour, (Rgba{40, 50, 60, 255}));
    // The picture exists but the mask does not, and that alone makes the creation fail.
    EXPECT_EQ(RasterCreateFromImageFile("flag.img", "nomask.img"), nullptr);
}

class RasterTargetTest : public RasterPixelsTest {
protected:
    void TearDown() override {
        // Tests may end with targets still pushed, so the stack is emptied until a pop returns
        // null, before the base class tears down.
        while (RasterPopContext() != nullptr) {
        }
        RasterPixelsTest::TearDown();
    }
};

TEST_F(RasterTargetTest, FillsStayInsideTheTarget) {
    RasterPtr parent = MakeRaster(8, 4, 0, RasterTypeNormal);
    ASSERT_NE(RasterPushContext(parent.get()), nullptr);
    ASSERT_EQ(RasterClear(0x111111), 1);
    // Left 6, top -2, 10 wide, 4 high: it spans columns 6 to 15 and rows -2 to 1, of which columns
    // 6 and 7 in rows 0 and 1 lie inside the 8 x 4 parent.
    const EngineRect across{6, -2, 10, 4};
    ASSERT_EQ(RasterClearRect(&across, 0x222222), 1);

    // Created without a size; it becomes a window onto columns 1 to 3 and rows 1 to 2 of the
    // parent and shares its pixels, so the fill shows up there.
    RasterPtr view = MakeRaster(0, 0, 0, RasterTypeNormal);
    const EngineRect inner{1, 1, 3, 2};
    ASSERT_NE(RasterSubRaster(view.get(), parent.get(), &inner), nullptr);
    ASSERT_NE(RasterPushContext(view.get()), nullptr);
    // Larger than the parent as well, so clipping to the parent instead of the view would
    // overwrite everything.
    const EngineRect everywhere{-100, -100, 1000, 1000};
    ASSERT_EQ(RasterClearRect(&everywhere, 0x333333), 1);
    RasterPopContext();

    const std::uint32_t a = 0x111111;
    const std::uint32_t b = 0x222222;
    const std::uint32_t c = 0x333333;
    EXPECT_EQ(Values(parent.get()), (std::vector<std::uint32_t>{a, a, a, a, a, a, b, b, //
                                                                a, c, c, c, a, a, b, b, //
                                                                a, c, c, c, a, a, a, a, //
                                                                a, a, a, a, a, a, a, a}));

    RasterPtr depth = MakeRaster(4, 1, 0, RasterTypeZBuffer);
    ASSERT_NE(RasterPushContext(depth.get()), nullptr);
    ASSERT_EQ(RasterClear(0xABCD), 1);
    EXPECT_EQ(Values(depth.get()), (std::vector<std::uint32_t>{0xABCD, 0xABCD, 0xABCD, 0xABCD}));
}

TEST_F(RasterTargetTest, DrawsLeaveTransparentPixelsOutAndStayInsideTheTarget) {
    RasterPtr target = MakeRaster(4, 4, 0, RasterTypeNormal);
    ASSERT_NE(RasterPushContext(target.get()), nullptr);
    RasterClear(0x01);
    RasterPtr source = MakeRaster(2, 2, 0, RasterTypeTexture | RasterFormat8888);
    // Alphas of 255, 0, 1 and 255: only the pixel with alpha 0 is left out. Alpha 1 is enough to
    // be drawn, and the value is stored unblended.
    SetValues(source.get(), {0xFF0000AA, 0x000000BB, 0x010000CC, 0xFF0000DD});

    RasterRender(source.get(), 0, 0);
    // Only the source's first pixel fits in the target's last one.
    RasterRender(source.get(), 3, 3);
    // The left source column falls off the target, so its right column lands in column 0: the
    // transparent 0xBB leaves row 2 alone and 0xDD goes into row 3.
    RasterRender(source.get(), -1, 2);
    EXPECT_EQ(Values(target.get()), (std::vector<std::uint32_t>{0xFF0000AA, 0x01, 0x01, 0x01,       //
                                                                0x010000CC, 0xFF0000DD, 0x01, 0x01, //
                                                                0x01, 0x01, 0x01, 0x01,             //
                                                                0xFF0000DD, 0x01, 0x01, 0xFF0000AA}));

    // Unlike the draw above, the copy skips nothing: the pixel with alpha 0 arrives too, and the
    // alpha byte is dropped on the way.
    RasterRenderFast(source.get(), 2, 0);
    const std::vector<std::uint32_t> copied = Values(target.get());
    EXPECT_EQ(copied[2], 0xAAu) << "into the screen's format";
    EXPECT_EQ(copied[3], 0xBBu) << "a copy is opaque";
}

TEST_F(RasterTargetTest, ASourceWithoutAlphaLeavesOutOnlyItsBlack) {
    RasterPtr target = MakeRaster(3, 1, 0, RasterTypeNormal);
    ASSERT_NE(RasterPushContext(target.get()), nullptr);
    RasterClear(0x01);
    RasterPtr source = MakeRaster(3, 1, 0, RasterTypeTexture | RasterFormat888);
    // These values have a top byte of 0 throughout, so it cannot mean transparent here: only a
    // pixel that is 0 as a whole is skipped, and 0x010101 is drawn.
    SetValues(source.get(), {0x0000AA, 0x000000, 0x010101});
    RasterRender(source.get(), 0, 0);
    EXPECT_EQ(Values(target.get()), (std::vector<std::uint32_t>{0xAA, 0x01, 0x010101}));
}

TEST_F(RasterTargetTest, AScaledDrawStepsThroughTheSourceAndIsClipped) {
    RasterPtr target = MakeRaster(4, 4, 0, RasterTypeNormal);
    ASSERT_NE(RasterPushContext(target.get()), nullptr);
    RasterClear(0x01);
    RasterPtr source = MakeRaster(2, 2, 0, RasterTypeTexture | RasterFormat8888);
    SetValues(source.get(), {0xFF00000A, 0xFF00000B, 0xFF00000C, 0x0000000D});

    // Twice the source's size, so each source pixel fills a 2 x 2 block; the transparent one
    // leaves its block at the background's 1.
    const EngineRect doubled{0, 0, 4, 4};
    RasterRenderScaled(source.get(), &doubled);
    const std::uint32_t a = 0xFF00000A;
    const std::uint32_t b = 0xFF00000B;
    const std::uint32_t c = 0xFF00000C;
    EXPECT_EQ(Values(target.get()), (std::vector<std::uint32_t>{a, a, b, b, a, a, b, b, c, c, 1, 1, c, c, 1, 1}));

    RasterClear(0x01);
    // Spans columns -2 to 1 and rows 2 to 5. The step through the source starts at the unclipped
    // corner, so visible column 0 reads source column (0 + 2) / 2 = 1, and rows 2 and 3 read
    // source row 0: just 0xFF00000B appears.
    const EngineRect offside{-2, 2, 4, 4};
    RasterRenderScaled(source.get(), &offside);
    EXPECT_EQ(Values(target.get()), (std::vector<std::uint32_t>{1, 1, 1, 1, 1, 1, 1, 1, b, b, 1, 1, b, b, 1, 1}));
}

TEST_F(RasterTargetTest, DrawingNeedsALiveTargetAndASourceOfItsDepth) {
    RasterPtr source = MakeRaster(2, 2, 0, RasterTypeTexture | RasterFormat565);
    EnginePoint origin{0, 0};
    RasterPtr target = MakeRaster(2, 2, 0, RasterTypeNormal);
    ASSERT_NE(RasterPushContext(target.get()), nullptr);
    RasterClear(0x01);
    // A 16-bit source does not match the screen's depth: the call returns 0 and the target keeps
    // its values.
    EXPECT_EQ(EngineStandardFunction(SlotDrawRaster, source.get(), &origin, 0), 0);
    EXPECT_EQ(Values(target.get()), (std::vector<std::uint32_t>{1, 1, 1, 1}));

    RasterPopContext();
    EXPECT_EQ(EngineStandardFunction(SlotDrawRaster, source.get(), &origin, 0), 0) << "popped: no target";
    ASSERT_NE(RasterPushContext(target.get()), nullptr);
    // Popped before it is destroyed, so the stack no longer refers to the raster when it goes.
    RasterPopContext();
    target.reset();
    EXPECT_EQ(EngineStandardFunction(SlotCopyRaster, source.get(), &origin, 0), 0) << "destroyed: no target";
}

} // namespace
} // namespace enginetest
