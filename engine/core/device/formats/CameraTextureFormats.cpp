/*
 * Fills the driver's list of camera texture formats by asking DirectDraw which surfaces it could
 * create as both texture and 3D target. The list is emptied, filled, optionally extended with
 * alpha palettes and only then given its defaults, so that the choice sees all entries.
 */
#include "engine/core/device/formats/CameraTextureFormats.h"

#include "engine/core/device/formats/RasterFormatCode.h"

namespace engine {

using namespace platform::ddraw;

bool ListCameraTextureFormats(D3D7Driver& driver, bool softwareRasteriser, bool alphaPalette) {
    TextureFormatTables& tables = driver.formats;
    tables.cameraTextures = {};
    SurfaceDesc filter;
    filter.flags = DescFlag::Caps;
    filter.caps.caps = SurfaceCap::Texture | SurfaceCap::Device3D | SurfaceCap::SystemMemory;
    SurfaceCaps caps;
    // These caps are stored with each entry. They name video memory for a hardware device,
    // although the search filter names system memory in both cases.
    caps.caps =
        softwareRasteriser ? filter.caps.caps : SurfaceCap::Texture | SurfaceCap::Device3D | SurfaceCap::VideoMemory;
    const Result listed = driver.directDraw->EnumSurfaces(
        EnumSurfacesFlag::CanBeCreated | EnumSurfacesFlag::Match, &filter,
        [&](const Ref<Surface>&, const SurfaceDesc& desc) {
            // The first pixel format found for a code wins, and later ones with the same code are
            // skipped.
            if (FindTextureFormat(tables.cameraTextures, ClassifyPixelFormat(desc.pixelFormat)) == nullptr) {
                TextureFormatsAdd(tables, tables.cameraTextures, desc.pixelFormat, caps, false, {});
            }
            return true;
        });
    if (Failed(listed)) {
        RaiseDeviceError("Unable to enumerate DD Camera Texture formats");
        return false;
    }
    if (alphaPalette) {
        TextureFormatsAddAlphaPalettes(tables, tables.cameraTextures);
    }
    TextureFormatsChooseDefaults(tables.cameraTextures);
    return true;
}

} // namespace engine
