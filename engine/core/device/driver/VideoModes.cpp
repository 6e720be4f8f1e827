/*
 * Builds the list of display modes for the selected display driver and keeps track of the chosen
 * one. BuildVideoModes opens a temporary DirectDraw object and sends what it finds through
 * AddMode, which appends the modes that Keeps accepts to an array in the driver. selectedModeInfo
 * points into that array, so it is set only once the list is complete and is cleared when the list
 * is freed.
 */
#include "engine/core/device/driver/VideoModes.h"

#include "engine/core/base/EngineMemoryFunctions.h"

namespace engine {
namespace {

using namespace platform::ddraw;

constexpr std::uint32_t kIndexedFlags = PixelFormatFlag::Palette1 | PixelFormatFlag::Palette2 |
                                        PixelFormatFlag::Palette4 | PixelFormatFlag::Palette8 |
                                        PixelFormatFlag::PaletteTo8;
// Front buffer, back buffer and z-buffer.
constexpr std::uint64_t kScreenBuffers = 3;

bool Keeps(const D3D7Driver& driver, const SurfaceDesc& mode, std::int32_t flags, std::uint32_t renderDepths) {
    const PixelFormat& format = mode.pixelFormat;
    const std::uint32_t bits = format.bitCount;
    if ((format.flags & PixelFormatFlag::Rgb) == 0 || (format.flags & kIndexedFlags) != 0 ||
        (RenderDepthFlag(bits) & renderDepths) == 0) {
        return false;
    }
    // The desktop entry carries no exclusive flag and skips the memory test.
    if ((flags & VideoModeExclusive) == 0) {
        return true;
    }
    // The three buffers are all counted at the mode's own depth: 1024 by 768 at 16 bits needs 1024
    // * 768 * 2 * 3 = 4718592 bytes. The 64-bit arithmetic keeps large modes from overflowing.
    const std::uint64_t bytes = std::uint64_t{mode.width} * mode.height * ((bits + 7) / 8) * kScreenBuffers;
    return bytes <= driver.selectedEntry->videoMemory;
}

void AddMode(D3D7Driver& driver, const SurfaceDesc& mode, std::int32_t flags, std::uint32_t renderDepths) {
    if (!Keeps(driver, mode, flags, renderDepths)) {
        return;
    }
    const std::size_t bytes = sizeof(VideoModeInfo) * std::size_t(driver.modeCount + 1);
    // The result goes to a separate pointer, so when memory runs out the old list stays valid and
    // only this mode is dropped.
    auto* grown = static_cast<VideoModeInfo*>(EngineRealloc(driver.modes, bytes));
    if (grown == nullptr) {
        return;
    }
    driver.modes = grown;
    driver.modes[driver.modeCount++] = {std::int32_t(mode.width), std::int32_t(mode.height),
                                        std::int32_t(mode.pixelFormat.bitCount), flags};
}

void AddDesktop(D3D7Driver& driver, DirectDraw& directDraw, std::uint32_t renderDepths) {
    SurfaceDesc desc;
    desc.flags = DescFlag::Caps;
    desc.caps.caps = SurfaceCap::Primary;
    Ref<Surface> primary;
    // DirectDraw wants a cooperative level before it creates a surface. If either step fails, the
    // list simply has no desktop entry.
    if (Failed(directDraw.SetCooperativeLevel(driver.window, kWindowedLevel)) ||
        Failed(directDraw.CreateSurface(desc, primary))) {
        return;
    }
    SurfaceDesc screen;
    // The primary surface is the visible screen, so its description holds the desktop's current
    // size and pixel format.
    primary->GetSurfaceDesc(screen);
    AddMode(driver, screen, 0, renderDepths);
}

} // namespace

std::uint32_t RenderDepthFlag(std::uint32_t bitsPerPixel) {
    switch (bitsPerPixel) {
        case 8:
            return platform::d3d::BitDepth::Bits8;
        case 16:
            return platform::d3d::BitDepth::Bits16;
        case 24:
            return platform::d3d::BitDepth::Bits24;
        case 32:
            return platform::d3d::BitDepth::Bits32;
        default:
            // Sharing no bit with any set of depths, 0 makes Keeps reject the mode, as with a
            // 15-bit one.
            return 0;
    }
}

void FreeVideoModes(D3D7Driver& driver) {
    EngineFree(driver.modes);
    driver.modes = nullptr;
    driver.modeCount = 0;
    // -1 stands for no selection, as 0 is a valid index.
    driver.selectedMode = -1;
    driver.selectedModeInfo = nullptr;
}

void BuildVideoModes(D3D7Driver& driver, std::uint32_t renderDepths) {
    FreeVideoModes(driver);
    Ref<DirectDraw> directDraw;
    if (Failed(DirectDraw::Create(driver.selectedEntry->identifierPointer, directDraw))) {
        return;
    }
    if (driver.selectedEntry->identifierPointer == nullptr) {
        AddDesktop(driver, *directDraw, renderDepths);
    }
    directDraw->EnumDisplayModes(0, nullptr, [&](const SurfaceDesc& mode) {
        AddMode(driver, mode, VideoModeExclusive, renderDepths);
        return true;
    });
    driver.selectedMode = 0;
    // With an empty list selectedMode is still 0, so the null pointer is what shows that there is
    // no mode.
    driver.selectedModeInfo = driver.modeCount > 0 ? &driver.modes[0] : nullptr;
}

bool SelectVideoMode(D3D7Driver& driver, std::int32_t index) {
    // The driver's DirectDraw object marks a started device, whose mode can no longer be swapped
    // underneath it.
    if (driver.directDraw != nullptr || index < 0 || index >= driver.modeCount) {
        return false;
    }
    driver.selectedMode = index;
    driver.selectedModeInfo = &driver.modes[index];
    return true;
}

} // namespace engine
