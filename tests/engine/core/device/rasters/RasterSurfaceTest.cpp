/*
 * Checks what creating, locking and destroying rasters does to the surfaces behind them.
 * MakeRaster turns a size, depth, type and format into a raster or a pending error; the tests then
 * look at the raster's fields, at the surface and pixel format in its extension, or at its bytes
 * through a lock. Bytes are read and written between RasterLock and RasterUnlock, and a lock may
 * change the raster's own size and stride until the unlock. Sub-rasters share their parent's
 * surface and pixel format, so the two are destroyed in both orders.
 */
#include "engine/core/device/driver/D3D7Driver.h"
#include "engine/core/device/rasters/RasterExtension.h"
#include "tests/engine/core/device/support/RasterDeviceFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace enginetest {
namespace {

using namespace engine;
using platform::ddraw::PixelLayout;

using RasterSurfaceTest = RasterDeviceTest;

TEST_F(RasterSurfaceTest, EveryTypeGetsTheSurfaceAndFormatOfItsKind) {
    struct Case {
        const char* what;
        std::int32_t flags;
        std::int32_t depth;
        std::int32_t format;
        // Bytes in a row as seen without a lock: 16 pixels of 4 bytes give 64, and the 2-byte
        // z-buffer gives 32. The texture types show 0, since their stride is filled in while they
        // are locked.
        std::int32_t stride;
    };
    const Case cases[] = {
        {"normal: the screen's format", RasterTypeNormal, 32, RasterFormat888, 64},
        {"camera: the screen's format", RasterTypeCamera, 32, RasterFormat888, 64},
        {"z-buffer: the device's z format", RasterTypeZBuffer, 16, RasterFormat16, 32},
        {"texture: the default format", RasterTypeTexture, 16, RasterFormat565, 0},
        {"texture of 32 bits", RasterTypeTexture | RasterFormat8888, 32, RasterFormat8888, 0},
        {"mipmapped texture", RasterTypeTexture | RasterFormat4444 | RasterFormatMipmap, 16,
         RasterFormat4444 | RasterFormatMipmap, 0},
        {"8-bit palette", RasterTypeTexture | RasterFormatPal8 | RasterFormat888, 8, RasterFormatPal8 | RasterFormat888,
         0},
        {"4-bit palette", RasterTypeTexture | RasterFormatPal4 | RasterFormat888, 4, RasterFormatPal4 | RasterFormat888,
         0},
        {"camera texture: its default", RasterTypeCameraTexture, 16, RasterFormat565, 0},
        {"camera texture, mip bits dropped", RasterTypeCameraTexture | RasterFormat888 | RasterFormatMipmap, 24,
         RasterFormat888, 0},
    };
    for (const Case& c : cases) {
        // Depth 0 is passed for every case, so the expected depth follows from the type and format
        // bits alone.
        RasterPtr raster = MakeRaster(16, 8, 0, c.flags);
        ASSERT_NE(raster, nullptr) << c.what;
        EXPECT_EQ(raster->type, c.flags & kRasterTypeMask) << c.what;
        EXPECT_EQ(raster->depth, c.depth) << c.what;
        EXPECT_EQ(RasterFormatWord(raster.get()), c.format) << c.what;
        EXPECT_EQ(raster->stride, c.stride) << c.what;
        // A raster that is not a sub-raster is its own parent.
        EXPECT_EQ(raster->parent, raster.get());
        EXPECT_NE(RasterExtensionOf(raster.get())->surface, nullptr) << c.what;
    }
}

// Creation adds RasterDontAllocate itself when the size is 0 by 0, as the caller passes just the
// type. The depth of 16 is not the 32 that a normal raster of real size gets from the screen.
TEST_F(RasterSurfaceTest, ARasterWithoutSizeHasNoSurface) {
    RasterPtr raster = MakeRaster(0, 0, 0, RasterTypeNormal);
    ASSERT_NE(raster, nullptr);
    EXPECT_EQ(raster->flags, RasterDontAllocate);
    EXPECT_EQ(raster->depth, 16);
    RasterPtr surfaceless = MakeRaster(0, 5, 0, RasterTypeCamera | RasterDontAllocate);
    EXPECT_EQ(RasterExtensionOf(surfaceless.get())->surface, nullptr);
    EXPECT_EQ(RasterLock(surfaceless.get(), 0, RasterLockRead), nullptr);
}

TEST_F(RasterSurfaceTest, FormatsTheDeviceCannotMakeAreRefused) {
    struct Case {
        const char* what;
        std::int32_t depth;
        std::int32_t flags;
        std::int32_t error;
    };
    // Depth 0 leaves the depth to the format, while a nonzero depth must agree with it. Two errors
    // are told apart: a 565 texture at 32 bits is refused for its depth, a palette flag without a
    // colour format for its format.
    const Case cases[] = {
        {"texture of depth 8 without a format", 8, RasterTypeTexture, ErrorInvalidRasterFormat},
        {"palette without a pixel format", 0, RasterTypeTexture | RasterFormatPal8, ErrorInvalidRasterFormat},
        {"texture format the device lacks", 0, RasterTypeTexture | RasterFormat555, ErrorInvalidRasterFormat},
        {"texture depth against its format", 32, RasterTypeTexture | RasterFormat565, ErrorInvalidDepth},
        {"normal raster with mip levels", 0, RasterTypeNormal | RasterFormatMipmap, ErrorInvalidRasterFormat},
        {"camera raster in another format", 0, RasterTypeCamera | RasterFormat565, ErrorInvalidRasterFormat},
        {"camera raster of another depth", 16, RasterTypeCamera, ErrorInvalidDepth},
        {"z-buffer of another depth", 24, RasterTypeZBuffer, ErrorInvalidDepth},
        {"type 3", 0, 3, ErrorInvalidRasterFormat},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakeRaster(8, 8, c.depth, c.flags), nullptr) << c.what;
        EXPECT_EQ(PendingError(), c.error) << c.what;
    }
    // The same 8 by 8 size works once depth and format agree, so the refusals above do not come
    // from the size. Given no format, depths 16 and 32 pick one, whereas 8 was refused.
    EXPECT_NE(MakeRaster(8, 8, 16, RasterTypeTexture), nullptr) << "16 bits: the default format";
    EXPECT_NE(MakeRaster(8, 8, 32, RasterTypeTexture), nullptr) << "32 bits: the 8888 format";
    EXPECT_NE(MakeRaster(8, 8, 0, RasterTypeCamera | RasterFormat888), nullptr) << "the camera's own format";
}

// Gives the fixture a headless driver without a z-buffer. The setup is asked for through
// DriverSetup, so overriding that is enough to test against a different device.
class NoZBufferTest : public RasterDeviceTest {
protected:
    HeadlessDriverSetup DriverSetup() const override {
        HeadlessDriverSetup setup;
        setup.noZBuffer = true;
        return setup;
    }
};

// A missing z-buffer is not an error: the raster is still created, but marked RasterDontAllocate
// and left without a surface. Its depth stays 0 although its format word names the 16-bit format,
// so one cannot be derived from the other here.
TEST_F(NoZBufferTest, ZBufferRastersHaveNoSurface) {
    RasterPtr raster = MakeRaster(64, 64, 0, RasterTypeZBuffer);
    ASSERT_NE(raster, nullptr);
    EXPECT_EQ(raster->flags & RasterDontAllocate, RasterDontAllocate);
    EXPECT_EQ(RasterFormatWord(raster.get()), RasterFormat16);
    EXPECT_EQ(raster->depth, 0);
    EXPECT_EQ(RasterExtensionOf(raster.get())->surface, nullptr);
}

TEST_F(RasterSurfaceTest, EveryMipLevelLocksAtItsOwnSize) {
    // Halving 8 by 4 gives 8x4, 4x2, 2x1 and 1x1, hence four levels; a side that has reached 1
    // stays there.
    RasterPtr raster = MakeRaster(8, 4, 0, RasterTypeTexture | RasterFormat8888 | RasterFormatMipmap);
    ASSERT_EQ(RasterGetNumLevels(raster.get()), 4);
    for (std::int32_t level = 0; level < 4; ++level) {
        std::uint8_t* pixels = RasterLock(raster.get(), level, RasterLockWrite);
        ASSERT_NE(pixels, nullptr) << level;
        // During the lock the raster's own fields describe the level and not the whole texture:
        // level 2 reads as 2 by 1.
        EXPECT_EQ(raster->width, std::max(8 >> level, 1));
        EXPECT_EQ(raster->height, std::max(4 >> level, 1));
        EXPECT_EQ(raster->privateFlags & RasterLockedWrite, RasterLockedWrite);
        // Every level gets its own value, such as 0xA0000002 for level 2, at the start of its last
        // row. Finding that row takes both the level's stride and its height.
        const std::uint32_t value = 0xA0000000u + std::uint32_t(level);
        std::memcpy(pixels + raster->stride * (raster->height - 1), &value, 4);
        RasterUnlock(raster.get());
        // Unlocking puts back the top level's size and clears stride and pixels, so a pointer
        // taken during the lock must not be used after it.
        EXPECT_EQ(raster->width, 8);
        EXPECT_EQ(raster->stride, 0);
        EXPECT_EQ(raster->pixels, nullptr);
    }
    // Read back in a second pass, after all four writes, so levels that shared memory would show a
    // later level's value.
    for (std::int32_t level = 0; level < 4; ++level) {
        const std::uint8_t* pixels = RasterLock(raster.get(), level, RasterLockRead);
        ASSERT_NE(pixels, nullptr);
        std::uint32_t value = 0;
        std::memcpy(&value, pixels + raster->stride * (raster->height - 1), 4);
        EXPECT_EQ(value, 0xA0000000u + std::uint32_t(level));
        RasterUnlock(raster.get());
    }
    // Levels count from 0, so 4 is the first one past the end.
    EXPECT_EQ(RasterLock(raster.get(), 4, RasterLockRead), nullptr);
    EXPECT_EQ(PendingError(), ErrorNoSuchLevel);
    EXPECT_EQ(RasterLock(raster.get(), 0, 0), nullptr) << "neither read nor write";

    RasterPtr plain = MakeRaster(8, 4, 0, RasterTypeTexture | RasterFormat8888);
    EXPECT_EQ(RasterGetNumLevels(plain.get()), 1);
}

TEST_F(RasterSurfaceTest, ASubRasterLocksAtItsPlaceInTheParentsSurface) {
    RasterPtr parent = MakeRaster(16, 16, 0, RasterTypeCamera);
    // The view starts at 0 by 0, without a surface of its own. RasterSubRaster then attaches it to
    // the 8 by 8 rectangle at x 4, y 2 of the parent.
    RasterPtr view = MakeRaster(0, 0, 0, RasterTypeCamera);
    const EngineRect rect{4, 2, 8, 8};
    ASSERT_NE(RasterSubRaster(view.get(), parent.get(), &rect), nullptr);
    EXPECT_EQ(RasterExtensionOf(view.get())->pixelFormat, RasterExtensionOf(parent.get())->pixelFormat);
    // The pixel format is shared and counted: parent and view make 2 references.
    EXPECT_EQ(RasterExtensionOf(view.get())->pixelFormat->references, 2);

    std::uint8_t* whole = RasterLock(parent.get(), 0, RasterLockWrite);
    ASSERT_NE(whole, nullptr);
    const std::int32_t stride = parent->stride;
    const std::uint32_t marker = 0x00123456;
    // Row 2, column 4 of the parent at 4 bytes a pixel: with a stride of 64 that is byte 144,
    // which must turn out to be the view's first pixel.
    std::memcpy(whole + 2 * stride + 4 * 4, &marker, 4);
    RasterUnlock(parent.get());

    const std::uint8_t* pixels = RasterLock(view.get(), 0, RasterLockRead);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(view->width, 8) << "a sub-raster keeps its own size";
    // The view's rows lie a whole parent row apart, so its stride is the parent's although it is
    // just 8 pixels wide.
    EXPECT_EQ(view->stride, stride);
    std::uint32_t read = 0;
    std::memcpy(&read, pixels, 4);
    EXPECT_EQ(read, marker);
    RasterUnlock(view.get());

    // Destroying the view gives back its reference and leaves the parent's in place.
    view.reset();
    EXPECT_EQ(RasterExtensionOf(parent.get())->pixelFormat->references, 1);
}

TEST_F(RasterSurfaceTest, ASubRasterKeepsItsSurfaceWhenTheParentGoesFirst) {
    RasterPtr parent = MakeRaster(16, 16, 0, RasterTypeCamera);
    RasterPtr view = MakeRaster(0, 0, 0, RasterTypeCamera);
    const EngineRect rect{4, 2, 8, 8};
    ASSERT_NE(RasterSubRaster(view.get(), parent.get(), &rect), nullptr);
    std::uint8_t* whole = RasterLock(parent.get(), 0, RasterLockWrite);
    ASSERT_NE(whole, nullptr);
    const std::uint32_t marker = 0x00ABCDEF;
    std::memcpy(whole + 2 * parent->stride + 4 * 4, &marker, 4);
    RasterUnlock(parent.get());

    // The parent goes while the view still needs the pixels, so the view has to keep the surface
    // alive itself and cannot reach it through the parent.
    parent.reset();
    const std::uint8_t* pixels = RasterLock(view.get(), 0, RasterLockRead);
    ASSERT_NE(pixels, nullptr);
    std::uint32_t read = 0;
    std::memcpy(&read, pixels, 4);
    EXPECT_EQ(read, marker);
    RasterUnlock(view.get());
}

TEST_F(RasterSurfaceTest, PalettesLockAsWordsOfAlphaRedGreenBlue) {
    RasterPtr raster = MakeRaster(4, 4, 0, RasterTypeTexture | RasterFormatPal8 | RasterFormat888);
    std::uint32_t* words = RasterLockPalette(raster.get(), RasterLockWrite | RasterLockRead);
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words[200], 0u) << "a new palette is black";
    EXPECT_EQ(raster->privateFlags & (RasterPaletteLockedRead | RasterPaletteLockedWrite),
              RasterPaletteLockedRead | RasterPaletteLockedWrite);
    // Alpha 0x80, red 0x10, green 0x20, blue 0x30.
    words[200] = 0x80102030;
    RasterUnlockPalette(raster.get());
    EXPECT_EQ(raster->palette, nullptr);
    EXPECT_EQ(raster->privateFlags & (RasterPaletteLockedRead | RasterPaletteLockedWrite), 0);

    words = RasterLockPalette(raster.get(), RasterLockRead);
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words[200], 0x80102030u);
    // Written under a read lock, so the 5 must be gone at the next lock.
    words[200] = 5;
    RasterUnlockPalette(raster.get());
    words = RasterLockPalette(raster.get(), RasterLockRead);
    EXPECT_EQ(words[200], 0x80102030u) << "a palette locked for reading is not written back";
    RasterUnlockPalette(raster.get());

    RasterPtr four = MakeRaster(4, 4, 0, RasterTypeTexture | RasterFormatPal4 | RasterFormat888);
    words = RasterLockPalette(four.get(), RasterLockWrite);
    ASSERT_NE(words, nullptr);
    // Entry 15 is the last of the 16 that a 4-bit index can reach.
    words[15] = 0xFF0000FF;
    RasterUnlockPalette(four.get());
    words = RasterLockPalette(four.get(), RasterLockRead);
    EXPECT_EQ(words[15], 0xFF0000FFu);
    RasterUnlockPalette(four.get());

    // A texture without palette bits in its format has no palette to lock.
    RasterPtr direct = MakeRaster(4, 4, 0, RasterTypeTexture);
    EXPECT_EQ(RasterLockPalette(direct.get(), RasterLockRead), nullptr);
}

} // namespace
} // namespace enginetest
