/*
 * Fills the driver's surface templates for z-buffer, camera and normal rasters and the format
 * codes that raster validation compares requests with. It reads the primary surface's description
 * and the selected device entry, so both must be set first. Each template is cleared before it is
 * filled, so nothing stays from an earlier set-up.
 */
#include "engine/core/device/formats/RasterTemplates.h"

#include "engine/core/device/formats/RasterFormatCode.h"
#include "engine/core/raster/Raster.h"

namespace engine {

using namespace platform::ddraw;

void BuildRasterTemplates(D3D7Driver& driver, bool softwareRasteriser, bool colorKey) {
    const PixelFormat& screen = driver.primaryDesc.pixelFormat;
    const std::uint32_t memory = softwareRasteriser ? SurfaceCap::SystemMemory : SurfaceCap::VideoMemory;

    SurfaceDesc& z = driver.zTemplate;
    z = {};
    z.flags = DescFlag::Caps | DescFlag::Height | DescFlag::Width | DescFlag::PixelFormat;
    z.caps.caps = SurfaceCap::ZBuffer | memory;
    if (driver.selectedEntry->noZBuffer) {
        // The depth mask stays 0 here, so PixelFormatDepth falls back to the bit count and reports
        // 16.
        z.pixelFormat.bitCount = 16;
        driver.zFormatCode = RasterFormat16;
    } else {
        z.pixelFormat = driver.selectedEntry->zBufferFormat;
        driver.zFormatCode = ClassifyPixelFormat(z.pixelFormat);
    }

    SurfaceDesc& camera = driver.cameraTemplate;
    camera = {};
    // The PixelFormat flag is left out, so DirectDraw does not read the pixel format stored below;
    // ValidateRasterFormat takes the camera depth from it.
    camera.flags = DescFlag::Caps | DescFlag::Height | DescFlag::Width;
    camera.caps.caps = SurfaceCap::OffScreenPlain | memory | SurfaceCap::Device3D;
    camera.pixelFormat = screen;
    driver.cameraFormatCode = ClassifyPixelFormat(screen);

    SurfaceDesc& normal = driver.normalTemplate;
    normal = {};
    normal.flags = DescFlag::Caps | DescFlag::Height | DescFlag::Width | DescFlag::PixelFormat;
    normal.caps.caps = SurfaceCap::SystemMemory;
    normal.pixelFormat = screen;
    if (colorKey && (screen.flags & kUnkeyedPixelFlags) == 0) {
        normal.flags |= DescFlag::SourceColorKey;
        normal.sourceColorKey = {0, 0};
    }
}

} // namespace engine
