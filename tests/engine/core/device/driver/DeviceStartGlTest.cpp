/*
 * Drives the engine's public device calls through a whole life cycle and checks the Direct3D 7
 * driver state that each step leaves behind, down to pixels read back from the screen. A test that
 * needs unusual hardware installs a scoped adapter or device profile before Open, because opening
 * already picks the adapter, the device and the mode list from it. The mode is then selected while
 * the engine is stopped, EngineStart makes the surfaces and texture format tables for it, and
 * rasters are created only after that. StartFullScreen covers these steps for tests that just need
 * a running screen.
 */
#include "engine/core/device/driver/D3D7Driver.h"

#include "engine/core/EngineCoreModules.h"
#include "engine/core/device/rasters/RasterExtension.h"
#include "engine/core/raster/Raster.h"
#include "tests/engine/core/device/support/DeviceGlFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace enginetest {
namespace {

using namespace engine;
using platform::d3d::CurrentDeviceProfile;
using platform::d3d::DeviceProfile;
using platform::d3d::ScopedDeviceProfile;
using platform::ddraw::AdapterProfile;
using platform::ddraw::CurrentAdapterProfile;
using platform::ddraw::PixelLayout;
using platform::ddraw::ScopedAdapterProfile;

std::vector<VideoModeInfo> Modes() {
    // The count is clamped at 0 before the cast, since a negative result turned into size_t would
    // ask for an enormous vector. With no modes the loop is skipped and the list comes back empty.
    std::vector<VideoModeInfo> modes(static_cast<std::size_t>(std::max(EngineGetNumVideoModes(), 0)));
    for (std::size_t i = 0; i < modes.size(); ++i) {
        EngineGetVideoModeInfo(&modes[i], static_cast<std::int32_t>(i));
    }
    return modes;
}

// Walks the full cycle once with the default profiles: open, list, select, start, refused changes,
// stop, close and terminate. The other tests each vary one part of this path.
TEST_F(DeviceGlTest, TheEngineOpensOnTheWindowStartsFullScreenAndCloses) {
    ASSERT_EQ(Open(), 1);
    EXPECT_EQ(EngineGetNumSubSystems(), 1);
    char name[kSubSystemNameSize] = {};
    ASSERT_NE(EngineGetSubSystemInfo(name, 0), nullptr);
    EXPECT_STREQ(name, "OpenGL 3.3 Display (display)");
    EXPECT_EQ(EngineGetCurrentSubSystem(), 0);

    // Nine modes are the desktop at index 0 and eight exclusive ones after it. The desktop entry
    // has flags 0, which is what tells it from the exclusive 1024x768 mode of the same size and
    // depth.
    const std::vector<VideoModeInfo> modes = Modes();
    ASSERT_EQ(modes.size(), 9u);
    EXPECT_EQ(modes[0], (VideoModeInfo{1024, 768, 32, 0})) << "the desktop comes first";
    EXPECT_EQ(modes[1], (VideoModeInfo{640, 480, 32, VideoModeExclusive}));
    EXPECT_EQ(modes[6], (VideoModeInfo{1024, 768, 16, VideoModeExclusive}));
    EXPECT_EQ(EngineGetCurrentVideoMode(), 0);

    // The search returns index 5, just ahead of the 16-bit 1024x768 mode at index 6. That choice
    // is why the camera format below is 888 and not a 16-bit one.
    const std::int32_t screen = FirstExclusiveMode(1024, 768);
    ASSERT_EQ(screen, 5);
    ASSERT_EQ(EngineSetVideoMode(screen), 1);
    EXPECT_EQ(EngineGetCurrentVideoMode(), screen);
    ASSERT_EQ(EngineStart(), 1);

    // A reference is kept so that the check after EngineStop reads the driver's state at that
    // moment and not a copy taken while it was running.
    const D3D7Driver& driver = Driver();
    EXPECT_NE(driver.globalContext.device, nullptr);
    EXPECT_NE(driver.globalContext.zBuffer, nullptr);
    EXPECT_EQ(driver.primaryDesc.width, 1024u);
    EXPECT_EQ(driver.cameraFormatCode, std::uint32_t{RasterFormat888});
    EXPECT_EQ(driver.zFormatCode, std::uint32_t{RasterFormat16}) << "the smallest z-buffer of 16 bits or more";
    // Textures default to 565 although the screen runs in 32 bits: the default texture format does
    // not follow the depth of the mode.
    EXPECT_EQ(driver.formats.textures.defaultFormat->formatCode, std::uint32_t{RasterFormat565});
    EXPECT_EQ(driver.formats.cameraTextures.defaultFormat->formatCode, std::uint32_t{RasterFormat565});
    EXPECT_EQ(EngineGetMaxTextureSize(), 2048);
    EXPECT_GT(EngineGetTextureMemory(), 0);

    // Both refusals must leave the selection as it was, so the current mode is read again after
    // each. A partial change here would make the selected mode disagree with the surfaces already
    // created for it.
    EXPECT_EQ(EngineSetVideoMode(1), 0) << "the mode cannot change while started";
    EXPECT_EQ(EngineGetCurrentVideoMode(), screen);
    EXPECT_EQ(EngineDeviceRequest(DeviceRequestSelectSubSystem, nullptr, nullptr, 0), 0) << "nor the adapter";
    EXPECT_EQ(EngineGetCurrentVideoMode(), screen);
    PendingError();

    EngineStop();
    // Stopping already releases the DirectDraw object; closing is a separate step that follows it.
    EXPECT_EQ(driver.directDraw, nullptr);
    EXPECT_EQ(EngineClose(), 1);
    EXPECT_EQ(EngineTerm(), 1);
}

// Pins down the edges of the request dispatcher: a gap inside the table, the first number past its
// end, and indices one past the last mode and adapter. Each is answered with 0.
TEST_F(DeviceGlTest, RequestsOutsideTheTableAndBadIndicesAreRefused) {
    ASSERT_EQ(Open(), 1);
    EXPECT_EQ(EngineDeviceRequest(DeviceRequestFocus + 1, nullptr, nullptr, 0), 0)
        << "the one number without a request";
    EXPECT_EQ(EngineDeviceRequest(kLastDeviceRequest + 1, nullptr, nullptr, 0), 0);
    // Starts at a value other than 0 so that the check below proves the request wrote its answer.
    std::int32_t value = 7;
    EXPECT_EQ(EngineDeviceRequest(kLastDeviceRequest, &value, nullptr, 0), 1);
    EXPECT_EQ(value, 0);
    VideoModeInfo mode{};
    // Index 9 is the first invalid one, because the default adapter lists nine modes, 0 to 8. The
    // adapter name request below works the same way: with a single adapter only index 0 exists.
    EXPECT_EQ(EngineDeviceRequest(DeviceRequestGetModeInfo, &mode, nullptr, 9), 0);
    char name[kSubSystemNameSize] = {};
    EXPECT_EQ(EngineDeviceRequest(DeviceRequestSubSystemName, name, nullptr, 1), 0);
    engine::EngineError error{};
    // A refused request also records an error under the device module, so a caller can learn more
    // than the returned 0 tells it.
    EXPECT_EQ(ErrorGet(error).code, ErrorDevice);
    EXPECT_EQ(error.pluginId, CoreModuleDevice);
    EXPECT_EQ(EngineSetSubSystem(1), 0);
    EXPECT_EQ(EngineDeviceRequest(DeviceRequestFocus, nullptr, nullptr, 1), 0) << "not started";
}

// With two adapters the one at index 1 is current after opening, not the primary. Code that relies
// on the desktop mode therefore has to select adapter 0 first.
TEST_F(DeviceGlTest, ASecondAdapterIsTheDefaultAndEachListsItsOwnModes) {
    AdapterProfile adapters = CurrentAdapterProfile();
    platform::ddraw::AdapterId second{};
    second.bytes[0] = 2;
    adapters.adapters.push_back({second, "Second card", ""});
    // Has to stand before Open, which enumerates the adapters. It lasts to the end of the test, so
    // the later mode queries see the same two cards.
    const ScopedAdapterProfile scoped(adapters);
    ASSERT_EQ(Open(), 1);
    EXPECT_EQ(EngineGetNumSubSystems(), 2);
    EXPECT_EQ(EngineGetCurrentSubSystem(), 1);
    char name[kSubSystemNameSize] = {};
    EXPECT_STREQ(EngineGetSubSystemInfo(name, 1), "Second card");
    EXPECT_EQ(Modes().size(), 8u) << "no desktop for a second adapter";
    // Changing the adapter rebuilds the mode list: the count goes from 8 to 9 as the desktop joins
    // it, and the selection is at index 0 of the new list.
    ASSERT_EQ(EngineSetSubSystem(0), 1);
    EXPECT_EQ(Modes().size(), 9u);
    EXPECT_EQ(EngineGetCurrentVideoMode(), 0);
}

TEST_F(DeviceGlTest, AModeIsDroppedWhenItsThreeBuffersDoNotFitTheVideoMemory) {
    AdapterProfile adapters = CurrentAdapterProfile();
    // A 1024x768 mode at 32 bits takes 1024 * 768 * 4 = 3145728 bytes a buffer, so three need
    // 9437184. One byte less is the largest memory size at which that mode must disappear.
    adapters.videoMemoryBytes = 9437184 - 1;
    const ScopedAdapterProfile scoped(adapters);
    ASSERT_EQ(Open(), 1);
    for (const VideoModeInfo& mode : Modes()) {
        EXPECT_FALSE(mode.width >= 1024 && mode.depth == 32 && mode.flags == VideoModeExclusive)
            << mode.width << "x" << mode.height;
    }
    // The search now lands on the 16-bit mode, whose three buffers need only 4718592 bytes. The
    // resolution stays available at the lower depth.
    const std::int32_t screen = FirstExclusiveMode(1024, 768);
    ASSERT_GE(screen, 0);
    EXPECT_EQ(Modes()[std::size_t(screen)].depth, 16);
}

// Offers two unsuitable devices next to the default one, each wrong in a single respect, so that a
// failure points at the rule that was lost.
TEST_F(DeviceGlTest, TheDeviceChoiceKeepsHardwareAndTheSmallestDepthBuffer) {
    DeviceProfile devices = CurrentDeviceProfile();
    platform::d3d::DeviceDesc software = devices.devices[0].desc;
    // The copy keeps every other capability of the good device. Only its identifier and the two
    // hardware bits differ, so nothing else can be the reason it is passed over.
    software.deviceId = platform::d3d::DeviceIds::Rgb;
    software.devCaps &= ~(platform::d3d::DeviceCap::HwRasterization | platform::d3d::DeviceCap::HwTransformAndLight);
    platform::d3d::DeviceDesc flat = devices.devices[0].desc;
    flat.deviceId = platform::d3d::DeviceIds::Hal;
    // This one still claims hardware but lacks perspective-correct texturing, which is a
    // requirement and not a preference, as the next test shows.
    flat.triangleCaps.textureCaps &= ~platform::d3d::TextureCap::Perspective;
    devices.devices.push_back({"RGB Emulation", "software", software});
    devices.devices.push_back({"Flat", "no perspective", flat});
    // The 24-bit layout is listed first on purpose: if the first depth layout were simply taken,
    // the check for D16 at the end would fail.
    devices.depthLayouts = {PixelLayout::X8D24, PixelLayout::D16};
    const ScopedDeviceProfile scoped(devices);
    ASSERT_EQ(Open(), 1);
    const DisplayDriverEntry& entry = *Driver().selectedEntry;
    EXPECT_EQ(entry.deviceDesc.deviceId, platform::d3d::DeviceIds::TnLHal);
    EXPECT_TRUE(entry.hardwareTransform);
    EXPECT_EQ(entry.zBufferFormat, platform::ddraw::FormatOf(PixelLayout::D16));
}

TEST_F(DeviceGlTest, WithoutADeviceForPerspectiveTexturesNothingOpens) {
    DeviceProfile devices = CurrentDeviceProfile();
    // The only device loses the capability, so no candidate is left. The failure shows up in Open
    // and not later in EngineStart, because devices are judged while opening.
    devices.devices[0].desc.triangleCaps.textureCaps &= ~platform::d3d::TextureCap::Perspective;
    const ScopedDeviceProfile scoped(devices);
    EXPECT_EQ(Open(), 0);
}

TEST_F(DeviceGlTest, OnlyThe1555And4444FormatsMake1555TheDefault) {
    DeviceProfile devices = CurrentDeviceProfile();
    // 4444 comes first in the device's list, yet 1555 becomes the default: the order of preference
    // is the engine's and not the device's.
    devices.textureLayouts = {PixelLayout::A4R4G4B4, PixelLayout::A1R5G5B5};
    const ScopedDeviceProfile scoped(devices);
    ASSERT_TRUE(StartFullScreen());
    EXPECT_EQ(Driver().formats.textures.defaultFormat->formatCode, std::uint32_t{RasterFormat1555});
    // Passing a type without a format leaves the choice to the driver, so the raster must come out
    // in the default format just checked.
    Raster* texture = RasterCreate(8, 8, 0, RasterTypeTexture);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(RasterFormatWord(texture), RasterFormat1555);
    RasterDestroy(texture);
}

TEST_F(DeviceGlTest, ADeviceWithoutTextureFormatsDoesNotStart) {
    DeviceProfile devices = CurrentDeviceProfile();
    // A device with 8888 alone counts as having no usable textures, since 8888 cannot serve as the
    // default format. Opening and selecting a mode still succeed; only the start finds out.
    devices.textureLayouts = {PixelLayout::A8R8G8B8};
    const ScopedDeviceProfile scoped(devices);
    ASSERT_EQ(Open(), 1);
    ASSERT_EQ(EngineSetVideoMode(FirstExclusiveMode(1024, 768)), 1);
    EXPECT_EQ(EngineStart(), 0);
    engine::EngineError error{};
    EXPECT_EQ(ErrorGet(error).code, ErrorDevice) << "the device's own error comes first";
    // A failed start has to undo what it had built. Neither the DirectDraw object nor the format
    // entries may remain, although EngineStop is not called.
    EXPECT_EQ(Driver().directDraw, nullptr);
    EXPECT_EQ(Driver().formats.entries, nullptr);
}

TEST_F(DeviceGlTest, ADeviceWithoutZBufferStartsWithoutOne) {
    DeviceProfile devices = CurrentDeviceProfile();
    // The capability bit and the empty depth list go together: the device declares that it removes
    // hidden surfaces without a z-buffer, so having no depth layout does not stop it from
    // starting.
    devices.devices[0].desc.triangleCaps.rasterCaps |= platform::d3d::RasterCap::ZBufferLessHsr;
    devices.depthLayouts.clear();
    const ScopedDeviceProfile scoped(devices);
    ASSERT_TRUE(StartFullScreen());
    EXPECT_EQ(Driver().globalContext.zBuffer, nullptr);
    EXPECT_NE(Driver().globalContext.device, nullptr);
    // Asking for a z-buffer raster still succeeds, so callers need no special case. The raster
    // reports a 16-bit format and carries RasterDontAllocate.
    Raster* depth = RasterCreate(1024, 768, 0, RasterTypeZBuffer);
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(RasterFormatWord(depth), RasterFormat16);
    EXPECT_EQ(depth->flags & RasterDontAllocate, RasterDontAllocate);
    RasterDestroy(depth);
}

// Starts without selecting a mode, which leaves the desktop at index 0 in use. Output then goes
// through a clipper to the window, and no global device exists.
TEST_F(DeviceGlTest, TheDesktopModeStartsInTheWindow) {
    ASSERT_EQ(Open(), 1);
    ASSERT_EQ(EngineStart(), 1) << "the desktop is the mode selected first";
    const D3D7Driver& driver = Driver();
    EXPECT_NE(driver.clipper, nullptr);
    EXPECT_EQ(driver.globalContext.device, nullptr) << "cameras make their own";
    EXPECT_EQ(driver.formats.textures.defaultFormat->formatCode, std::uint32_t{RasterFormat565});
    Raster* camera = RasterCreate(320, 240, 0, RasterTypeCamera);
    ASSERT_NE(camera, nullptr);
    // In a window the camera raster must have a surface of its own. Sharing the primary would mean
    // drawing straight onto the desktop.
    EXPECT_NE(RasterExtensionOf(camera)->surface, driver.primary);
    EXPECT_EQ(camera->depth, 32);
    RasterDestroy(camera);
    EXPECT_EQ(EngineSetFocus(false), 1) << "nothing to give back in a window";
}

// Losing focus restores the display mode and drops the exclusive level; regaining it takes both
// back. The two flags have to change together in each direction.
TEST_F(DeviceGlTest, FocusGivesTheScreenBackAndTakesItAgain) {
    ASSERT_TRUE(StartFullScreen());
    EXPECT_TRUE(Driver().displayModeChanged);
    ASSERT_EQ(EngineSetFocus(false), 1);
    EXPECT_FALSE(Driver().displayModeChanged);
    EXPECT_FALSE(Driver().exclusiveLevel);
    ASSERT_EQ(EngineSetFocus(true), 1);
    EXPECT_TRUE(Driver().displayModeChanged);
    EXPECT_TRUE(Driver().exclusiveLevel);
    // The window must be back at the size of the mode as well, not only the flags.
    EXPECT_EQ(window_->LogicalSize(), (platform::window::PixelSize{1024, 768}));
}

TEST_F(DeviceGlTest, AColourKeyingDeviceIsCalibratedAndKeysItsPlainFormats) {
    DeviceProfile devices = CurrentDeviceProfile();
    devices.devices[0].desc.triangleCaps.textureCaps |= platform::d3d::TextureCap::Transparency;
    const ScopedDeviceProfile scoped(devices);
    // Taken before the start, because calibration runs while starting. The bytes are compared at
    // the end of the test.
    const KeyThresholds before = Driver().thresholds;
    ASSERT_TRUE(StartFullScreen());
    const TextureFormatEntry* plain = FindTextureFormat(Driver().formats.textures, RasterFormat565);
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(plain->surfaceTemplate.flags & platform::ddraw::DescFlag::SourceColorKey, 0u);
    // 8888 has an alpha channel to carry transparency, so it must not be keyed even on a device
    // that can do so.
    EXPECT_EQ(FindTextureFormat(Driver().formats.textures, RasterFormat8888)->surfaceTemplate.flags &
                  platform::ddraw::DescFlag::SourceColorKey,
              0u);
    EXPECT_EQ(std::memcmp(&Driver().thresholds, &before, sizeof before), 0)
        << "texels of 1 already show: the thresholds stay";
}

TEST_F(DeviceGlTest, ATextureProposalFitsTheDevicesLimits) {
    struct Case {
        const char* what;
        std::uint32_t textureCaps;
        std::uint32_t maxSide;
        std::int32_t width;
        std::int32_t height;
    };
    // Sides are rounded down, never up: 300x200 becomes 256x128 for powers of two. A square then
    // takes the smaller side, 128. With a limit of 256 and no other rule only the width is cut,
    // and 200 stays.
    const Case cases[] = {
        {"as it is", 0, 2048, 300, 200},
        {"powers of two", platform::d3d::TextureCap::Pow2, 2048, 256, 128},
        {"square powers of two", platform::d3d::TextureCap::Pow2 | platform::d3d::TextureCap::SquareOnly, 2048, 128,
         128},
        {"at most 256", 0, 256, 256, 200},
    };
    for (const Case& c : cases) {
        // Each case starts from the unmodified profile, so capability bits from one case do not
        // leak into the next.
        DeviceProfile devices = CurrentDeviceProfile();
        devices.devices[0].desc.triangleCaps.textureCaps |= c.textureCaps;
        devices.devices[0].desc.maxTextureWidth = c.maxSide;
        const ScopedDeviceProfile scoped(devices);
        ASSERT_TRUE(StartFullScreen()) << c.what;
        Image* image = ImageCreate(300, 200, 32);
        ASSERT_NE(ImageAllocatePixels(image), nullptr);
        // Fills whole rows by stride, which makes every pixel opaque white. The format proposal
        // then depends only on the single alpha byte changed below.
        std::memset(image->pixels, 0xFF, std::size_t(image->stride) * 200);
        // Byte 3 is the alpha of the first pixel. One value strictly between 0 and 255 is enough
        // to need several alpha bits, while a value of 0 among opaque pixels needs just one.
        image->pixels[3] = 100;
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::int32_t depth = 0;
        std::int32_t format = 0;
        ASSERT_NE(ImageFindRasterFormat(image, RasterTypeTexture, &width, &height, &depth, &format), nullptr);
        EXPECT_EQ(width, c.width) << c.what;
        EXPECT_EQ(height, c.height) << c.what;
        EXPECT_EQ(format, RasterFormat8888 | RasterTypeTexture) << c.what << ": a translucent pixel asks for 8888";
        image->pixels[3] = 0;
        ImageFindRasterFormat(image, RasterTypeTexture, &width, &height, &depth, &format);
        EXPECT_EQ(format, RasterFormat1555 | RasterTypeTexture) << c.what << ": a clear pixel asks for 1555";
        ImageDestroy(image);
        // The engine is stopped and closed before the scoped profile ends, so that the next pass
        // can open again under its own limits.
        EngineStop();
        EngineClose();
    }
}

TEST_F(DeviceGlTest, TheFullScreenCameraRasterIsTheBackBufferAndIsDrawnThroughOpenGl) {
    ASSERT_TRUE(StartFullScreen());
    Raster* screen = RasterCreate(1024, 768, 0, RasterTypeCamera);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(RasterExtensionOf(screen)->surface, Driver().globalContext.backBuffer);
    Raster* view = RasterCreate(0, 0, 0, RasterTypeCamera);
    // The rectangle runs over the right and bottom edges and is clipped to the parent: 1024 - 1000
    // leaves a width of 24.
    const EngineRect corner{1000, 700, 100, 100};
    ASSERT_NE(RasterSubRaster(view, screen, &corner), nullptr);
    EXPECT_EQ(view->width, 24);

    Raster* sprite = RasterCreate(2, 2, 0, RasterTypeTexture | RasterFormat8888);
    std::uint8_t* texels = RasterLock(sprite, 0, RasterLockWrite);
    ASSERT_NE(texels, nullptr);
    // One of the four texels has alpha 0 but a colour that is not black. If blending were missing,
    // 0x445566 would show up at (1023, 722).
    const std::uint32_t colours[2][2] = {{0xFF112233, 0x00445566}, {0xFF778899, 0xFFAABBCC}};
    for (std::int32_t y = 0; y < 2; ++y) {
        // Rows are placed by the raster's stride, which may be larger than the 8 bytes of two
        // texels.
        std::memcpy(texels + y * sprite->stride, colours[y], 8);
    }
    RasterUnlock(sprite);

    // The clear and the sprite go to the context on top, so both stay inside the view. Pixel (999,
    // 699), just outside its corner, proves that the clear did not spread.
    ASSERT_NE(RasterPushContext(view), nullptr);
    const Rgba grey{0x40, 0x40, 0x40, 255};
    ASSERT_EQ(RasterClear(PixelFromColor(&grey, RasterFormatDefault)), 1);
    // Positions are relative to the view: (22, 22) lands at (1022, 722) on the screen, and the
    // sprite's second column fills the last visible one, 1023.
    RasterRender(sprite, 22, 22);
    RasterPopContext();

    const std::uint8_t* pixels = RasterLock(screen, 0, RasterLockRead);
    ASSERT_NE(pixels, nullptr);
    // Reads one 32-bit pixel and masks off the top byte, which holds no colour in this format.
    const auto at = [&](std::int32_t x, std::int32_t y) {
        std::uint32_t value = 0;
        std::memcpy(&value, pixels + y * screen->stride + x * 4, 4);
        return value & 0xFFFFFF;
    };
    EXPECT_EQ(at(999, 699), 0u) << "outside the view";
    EXPECT_EQ(at(1000, 700), 0x404040u);
    EXPECT_EQ(at(1022, 722), 0x112233u);
    EXPECT_EQ(at(1023, 722), 0x404040u) << "a clear texel leaves the background";
    EXPECT_EQ(at(1023, 723), 0xAABBCCu);
    RasterUnlock(screen);

    // The view goes before the screen raster it is a part of.
    RasterDestroy(view);
    RasterDestroy(sprite);
    RasterDestroy(screen);
    EXPECT_NE(Driver().globalContext.backBuffer, nullptr) << "the screen keeps its back buffer";
}

} // namespace
} // namespace enginetest
