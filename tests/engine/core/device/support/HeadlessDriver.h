#pragma once

#include "engine/core/device/driver/D3D7Driver.h"
#include "platform/ddraw/PixelLayout.h"

#include <vector>

namespace enginetest {

// The driver's raster side in an engine started on the scripted device, which installs the driver's standard
// functions, over a DirectDraw object without a window (so on a 1024x768 32-bit desktop, windowed): the raster
// templates and the camera-texture formats as the driver builds them, and texture formats as a device offering
// `textureFormats` would have them listed.
struct HeadlessDriverSetup {
    std::vector<platform::ddraw::PixelLayout> textureFormats{
        platform::ddraw::PixelLayout::R5G6B5,   platform::ddraw::PixelLayout::A1R5G5B5,
        platform::ddraw::PixelLayout::A4R4G4B4, platform::ddraw::PixelLayout::X8R8G8B8,
        platform::ddraw::PixelLayout::A8R8G8B8, platform::ddraw::PixelLayout::P8,
        platform::ddraw::PixelLayout::P4};
    bool noZBuffer = false;
    engine::TextureFormatAbilities abilities{false, true, false};
};

// False at the first step that fails; the engine may then be partly started, and StopHeadlessDriver cleans up.
bool StartHeadlessDriver(const HeadlessDriverSetup& setup);
void StopHeadlessDriver();

} // namespace enginetest
