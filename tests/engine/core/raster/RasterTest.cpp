/*
 * Runs the raster functions against a scripted device, so that the engine's own work can be told
 * from the device's. The callbacks here fill the device's function table; they note what they were
 * asked in one shared script and take from it whether to refuse. The fixture resets the script and
 * fills the table before it starts the engine. The tests then compare the rasters and images that
 * come back with what the script recorded.
 */
#include "engine/core/raster/Raster.h"

#include "engine/core/base/EngineDevice.h"
#include "tests/engine/core/support/EngineTestFixture.h"
#include "tests/engine/core/support/ImageSamples.h"

#include <gtest/gtest.h>

#include <vector>

namespace enginetest {
namespace {

using namespace engine;

// What the scripted raster functions were asked and how they answer.
struct RasterScript {
    bool refuseCreate = false;
    bool refuseCount = false;
    // A raster is listed even when the device refuses it as a target, so the length counts
    // requests, not successes.
    std::vector<Raster*> targets;
    std::vector<std::int32_t> fills;
    std::vector<std::int32_t> slotsCalled;
};
// One global instance, because the device functions are plain functions and get no pointer to the
// test.
RasterScript script;

// Rasters with a surface get depth 32 when none is asked for and four bytes a pixel; the others are marked as
// having no surface, as every device does.
std::int32_t Create(void*, void* inOut, std::int32_t flags) {
    auto* raster = static_cast<Raster*>(inOut);
    if (script.refuseCreate) {
        return 0;
    }
    // One word carries type, flags and format: the format is bits 8 to 15, moved down to fit its
    // byte.
    raster->type = static_cast<std::uint8_t>(flags & kRasterTypeMask);
    raster->flags = static_cast<std::uint8_t>(flags & kRasterFlagsMask);
    raster->format = static_cast<std::uint8_t>(flags >> 8);
    if (raster->width == 0 || raster->height == 0) {
        raster->flags |= RasterDontAllocate;
    }
    raster->depth = raster->depth == 0 ? 32 : raster->depth;
    // Four bytes a pixel whatever the depth, so a raster 640 wide has a stride of 2560.
    raster->stride = (raster->flags & RasterDontAllocate) != 0 ? 0 : raster->width * 4;
    return 1;
}

// Copies only what belongs to the parent's pixels. Width, height, offsets and parent are left
// alone, so the values the tests see there are the engine's own work.
std::int32_t SubRaster(void* out, void* inOut, std::int32_t) {
    auto* sub = static_cast<Raster*>(out);
    const auto* parent = static_cast<const Raster*>(inOut);
    sub->depth = parent->depth;
    sub->stride = parent->stride;
    sub->type = parent->type;
    sub->format = parent->format;
    return 1;
}

// Refuses rasters without a surface. The empty bottom of the context stack carries the same mark,
// so a pop that reaches it is refused too.
std::int32_t SetTarget(void*, void* inOut, std::int32_t) {
    auto* raster = static_cast<Raster*>(inOut);
    script.targets.push_back(raster);
    return (raster->flags & RasterDontAllocate) == 0 ? 1 : 0;
}

std::int32_t Fill(void*, void*, std::int32_t value) {
    script.fills.push_back(value);
    return 1;
}

// The 3 is written even on a refusal, so a caller that ignored the return value would be caught
// reporting three levels instead of -1.
std::int32_t CountLevels(void* out, void*, std::int32_t) {
    *static_cast<std::int32_t*>(out) = 3;
    return script.refuseCount ? 0 : 1;
}

// Reads a pixel as (x offset, y offset, 7, 255), so that a caller can tell which pixel was read.
std::int32_t ImageFromRaster(void* out, void* inOut, std::int32_t) {
    auto* image = static_cast<Image*>(out);
    const auto* raster = static_cast<const Raster*>(inOut);
    // Offsets are cut to a byte, so only positions up to 255 can be told apart.
    Pixel32(image, 0, 0) = {std::uint8_t(raster->xOffset), std::uint8_t(raster->yOffset), 7, 255};
    return 1;
}

std::int32_t Succeed(void*, void*, std::int32_t) {
    return 1;
}

// Halves the width and keeps the height, so that a proposal cannot be mistaken for the image's own
// size.
std::int32_t Propose(void* out, void* inOut, std::int32_t flags) {
    auto* proposal = static_cast<Raster*>(out);
    const auto* image = static_cast<const Image*>(inOut);
    proposal->width = image->width / 2;
    proposal->height = image->height;
    proposal->depth = 16;
    proposal->format = 0x82;
    proposal->type = static_cast<std::uint8_t>(flags & kRasterTypeMask);
    return 1;
}

// A device function is not told which slot it was called through, so the slot is built into each
// instance.
template <StandardFunctionSlot Slot>
std::int32_t Recorded(void*, void*, std::int32_t) {
    script.slotsCalled.push_back(Slot);
    return 1;
}

class RasterTest : public EngineTest {
protected:
    void SetUp() override {
        script = RasterScript{};
        TheScriptedDevice().standardFunctions = {
            {SlotRasterCreate, Create},
            {SlotRasterDestroy, Succeed},
            {SlotRasterSubRaster, SubRaster},
            {SlotSetRasterTarget, SetTarget},
            {SlotFillRaster, Fill},
            {SlotFillRect, Fill},
            {SlotRasterCountMipLevels, CountLevels},
            {SlotImageFromRaster, ImageFromRaster},
            {SlotRasterFromImage, Succeed},
            {SlotChooseRasterFormat, Propose},
            {SlotDrawRaster, Recorded<SlotDrawRaster>},
            {SlotCopyRaster, Recorded<SlotCopyRaster>},
            {SlotDrawRasterScaled, Recorded<SlotDrawRasterScaled>},
            {SlotShowRaster, Recorded<SlotShowRaster>},
        };
        ASSERT_TRUE(StartEngineOnScriptedDevice());
    }
};

// A unique_ptr does not call its deleter for null, so a refused create needs no check. Locals end
// in reverse order, which destroys the views before the raster they show, and before the fixture
// is torn down.
struct RasterDeleter {
    void operator()(Raster* raster) const { RasterDestroy(raster); }
};
using RasterPtr = std::unique_ptr<Raster, RasterDeleter>;

TEST_F(RasterTest, ASubRasterShowsItsRectangleOfTheTopMostRaster) {
    RasterPtr screen(RasterCreate(640, 480, 0, RasterTypeCamera));
    RasterPtr view(RasterCreate(0, 0, 0, RasterTypeCamera));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->type, RasterTypeCamera);
    EXPECT_EQ(view->flags, RasterDontAllocate);

    const EngineRect whole{0, 0, 640, 480};
    ASSERT_EQ(RasterSubRaster(view.get(), screen.get(), &whole), view.get());
    EXPECT_EQ(view->parent, screen.get());
    EXPECT_EQ(view->width, 640);
    EXPECT_EQ(view->stride, 2560);

    RasterPtr outer(RasterCreate(0, 0, 0, RasterTypeCamera));
    RasterPtr inner(RasterCreate(0, 0, 0, RasterTypeCamera));
    const EngineRect at55{5, 5, 100, 100};
    const EngineRect at1020{10, 20, 30, 40};
    ASSERT_NE(RasterSubRaster(outer.get(), screen.get(), &at55), nullptr);
    // Offsets add up through the levels: 5 + 10 = 15 and 5 + 20 = 25. The parent becomes the
    // screen and not outer, so an offset is always measured from the raster that has the surface.
    ASSERT_NE(RasterSubRaster(inner.get(), outer.get(), &at1020), nullptr);
    std::int16_t x = 0;
    std::int16_t y = 0;
    RasterGetOffset(inner.get(), &x, &y);
    EXPECT_EQ(x, 15);
    EXPECT_EQ(y, 25);
    EXPECT_EQ(inner->parent, screen.get());

    EXPECT_EQ(RasterSubRaster(screen.get(), view.get(), &whole), nullptr) << "a raster with a surface of its own";
}

TEST_F(RasterTest, ASubRasterIsCutToItsParent) {
    RasterPtr parent(RasterCreate(100, 50, 0, RasterTypeNormal));
    RasterPtr view(RasterCreate(0, 0, 0, RasterTypeNormal));
    // Columns 90 to 110 are cut at the parent's width of 100, which leaves 10. Rows -10 to 20 lose
    // the part above 0, which moves the offset to 0 and leaves 20.
    const EngineRect across{90, -10, 20, 30};
    ASSERT_NE(RasterSubRaster(view.get(), parent.get(), &across), nullptr);
    EXPECT_EQ(view->xOffset, 90);
    EXPECT_EQ(view->yOffset, 0);
    EXPECT_EQ(view->width, 10);
    EXPECT_EQ(view->height, 20);

    // Left edge plus width goes beyond a signed 32-bit number. A wrapped sum would turn negative,
    // while the true rectangle starts far to the right of the parent.
    const EngineRect huge{0x7FFFFFF0, 0, 0x7FFFFFFF, 10};
    EXPECT_EQ(RasterSubRaster(view.get(), parent.get(), &huge), nullptr);
    // Row 50 is the first one past a parent 50 high, so nothing is left to show.
    const EngineRect below{0, 50, 10, 10};
    EXPECT_EQ(RasterSubRaster(view.get(), parent.get(), &below), nullptr);
    const EngineRect empty{3, 3, 0, 10};
    EXPECT_EQ(RasterSubRaster(view.get(), parent.get(), &empty), nullptr);
}

TEST_F(RasterTest, ARefusedCreateGivesTheRecordBack) {
    script.refuseCreate = true;
    EXPECT_EQ(RasterCreate(4, 4, 0, RasterTypeTexture), nullptr);
    script.refuseCreate = false;
    Raster* first = RasterCreate(4, 4, 0, RasterTypeTexture);
    // After this the pointer serves only as an address to compare and is not read through.
    RasterDestroy(first);
    RasterPtr again(RasterCreate(4, 4, 0, RasterTypeTexture));
    EXPECT_EQ(again.get(), first) << "the free list hands the same record out again";
}

TEST_F(RasterTest, NinePushesFitAndPopsGoBackInOrder) {
    std::vector<RasterPtr> rasters;
    EXPECT_EQ(RasterGetCurrentContext()->flags, RasterDontAllocate) << "the empty bottom";
    EXPECT_EQ(RasterClear(0), 0);
    EXPECT_EQ(PendingError(), ErrorNoRasterContext);
    for (int i = 0; i < 10; ++i) {
        rasters.emplace_back(RasterCreate(8, 8, 0, RasterTypeCamera));
    }
    for (int i = 0; i < 9; ++i) {
        ASSERT_EQ(RasterPushContext(rasters[i].get()), rasters[i].get()) << i;
    }
    // Nine rasters are on the stack above its empty bottom, and there is no room for a tenth.
    EXPECT_EQ(RasterPushContext(rasters[9].get()), nullptr);
    EXPECT_EQ(script.targets.size(), 9u) << "the tenth is refused before the device is asked";
    EXPECT_EQ(RasterGetCurrentContext(), rasters[8].get());
    EXPECT_EQ(RasterClear(0x1234), 1);
    EXPECT_EQ(script.fills, std::vector<std::int32_t>{0x1234});

    EXPECT_EQ(RasterPopContext(), rasters[8].get());
    // A pop returns the raster it removes and makes the device draw into the one beneath.
    EXPECT_EQ(script.targets.back(), rasters[7].get());
    // Stops before raster 0, because taking that one off uncovers the bottom, which the device
    // refuses. That pop gives null although the raster does leave the stack.
    for (int i = 7; i > 0; --i) {
        EXPECT_EQ(RasterPopContext(), rasters[i].get());
    }
    EXPECT_EQ(RasterPopContext(), nullptr) << "the device refuses to draw into the empty bottom";
    EXPECT_EQ(RasterGetCurrentContext()->flags, RasterDontAllocate);
    EXPECT_EQ(RasterPopContext(), nullptr);

    RasterPtr surfaceless(RasterCreate(0, 0, 0, RasterTypeCamera));
    EXPECT_EQ(RasterPushContext(surfaceless.get()), nullptr);
    // The device refused the surfaceless raster, so the push has to leave the stack as it was.
    EXPECT_EQ(RasterGetCurrentContext()->flags, RasterDontAllocate);
}

TEST_F(RasterTest, DrawsGoToTheDeviceAtTheirPosition) {
    RasterPtr raster(RasterCreate(8, 8, 0, RasterTypeNormal));
    EXPECT_EQ(RasterRender(raster.get(), 1, 2), raster.get());
    EXPECT_EQ(RasterRenderFast(raster.get(), 3, 4), raster.get());
    const EngineRect rect{0, 0, 4, 4};
    EXPECT_EQ(RasterRenderScaled(raster.get(), &rect), raster.get());
    int window = 0;
    EXPECT_EQ(RasterShowRaster(raster.get(), &window, 1), raster.get());
    // Each call must land in its own slot: render in draw, fast render in copy, then scaled and
    // show.
    EXPECT_EQ(script.slotsCalled,
              (std::vector<std::int32_t>{SlotDrawRaster, SlotCopyRaster, SlotDrawRasterScaled, SlotShowRaster}));
}

TEST_F(RasterTest, LevelsAreCountedOnlyForMipmappedFormats) {
    RasterPtr plain(RasterCreate(8, 8, 0, RasterTypeTexture | RasterFormat565));
    // The device would have said 3, so the 1 shows that it does not decide for a format without
    // mipmaps.
    EXPECT_EQ(RasterGetNumLevels(plain.get()), 1);
    RasterPtr mipmapped(RasterCreate(8, 8, 0, RasterTypeTexture | RasterFormat565 | RasterFormatMipmap));
    EXPECT_EQ(RasterGetNumLevels(mipmapped.get()), 3);
    script.refuseCount = true;
    EXPECT_EQ(RasterGetNumLevels(mipmapped.get()), -1);
}

// The scripted functions never touch the gamma flags, so the engine has to carry the mark itself,
// from image to raster and on to the next image.
TEST_F(RasterTest, TheGammaMarkTravelsBetweenImagesAndRasters) {
    RasterPtr raster(RasterCreate(2, 2, 0, RasterTypeNormal));
    ImagePtr image = BlankImage(2, 2, 32);
    ASSERT_NE(ImageSetFromRaster(image.get(), raster.get()), nullptr);
    EXPECT_EQ(image->flags & ImageGammaCorrected, 0u);

    image->flags |= ImageGammaCorrected;
    ASSERT_NE(RasterSetFromImage(raster.get(), image.get()), nullptr);
    EXPECT_EQ(raster->privateFlags & RasterGammaCorrected, RasterGammaCorrected);
    ImagePtr other = BlankImage(2, 2, 32);
    ASSERT_NE(ImageSetFromRaster(other.get(), raster.get()), nullptr);
    EXPECT_EQ(other->flags & ImageGammaCorrected, std::uint32_t{ImageGammaCorrected});
}

TEST_F(RasterTest, ReadingAPixelFillsTheCallersColourFromAOnePixelView) {
    RasterPtr raster(RasterCreate(16, 16, 0, RasterTypeNormal));
    Rgba color{};
    ASSERT_EQ(RasterReadPixel(&color, raster.get(), 9, 4), &color);
    // 9 and 4 are the offsets of the raster the device was given, which shows that the pixel was
    // read through a view placed there.
    EXPECT_EQ(color, (Rgba{9, 4, 7, 255}));
    EXPECT_EQ(RasterReadPixel(&color, raster.get(), 16, 4), nullptr) << "outside the raster";
}

TEST_F(RasterTest, TheDevicesProposalForAnImageComesBackAsFormatAndType) {
    ImagePtr image = BlankImage(300, 200, 32);
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t depth = 0;
    std::int32_t format = 0;
    ASSERT_NE(ImageFindRasterFormat(image.get(), RasterTypeTexture, &width, &height, &depth, &format), nullptr);
    EXPECT_EQ(width, 150);
    EXPECT_EQ(height, 200);
    EXPECT_EQ(depth, 16);
    // Format and type come back joined in one word, the same form that RasterCreate takes.
    EXPECT_EQ(format, RasterFormatMipmap | RasterFormat565 | RasterTypeTexture);
}

} // namespace
} // namespace enginetest
