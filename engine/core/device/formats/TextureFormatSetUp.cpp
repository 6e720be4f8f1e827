/*
 * Prepares what raster creation needs from a started Direct3D device, in an order where later
 * steps use earlier results. The capabilities come first, because the abilities, the templates and
 * the texture memory probe depend on them; then the format tables are created, filled by
 * enumeration and narrowed to defaults and choices. The results live in the driver, and a step
 * that fails here records a device error and returns false.
 */
#include "engine/core/device/formats/TextureFormatSetUp.h"

#include "engine/core/device/driver/ColorKeyCalibration.h"
#include "engine/core/device/formats/CameraTextureFormats.h"
#include "engine/core/device/formats/RasterTemplates.h"

namespace engine {
namespace {

using namespace platform::ddraw;
using namespace platform::d3d;

constexpr std::uint32_t kProbeTextureSide = 128;

bool Failure(const char* message) {
    RaiseDeviceError(message);
    return false;
}

// A device that claims textures in non-local video memory but cannot make one loses the claim.
void CheckNonLocalTextures(D3D7Driver& driver, bool softwareRasteriser) {
    constexpr std::uint32_t kTextureMemoryCaps = DeviceCap::TextureNonLocalVideoMemory | DeviceCap::TextureSystemMemory;
    if ((driver.caps.devCaps & DeviceCap::TextureNonLocalVideoMemory) == 0) {
        return;
    }
    bool made = false;
    // A software rasteriser is not probed, so made stays false and the claim is dropped.
    if (!softwareRasteriser) {
        SurfaceDesc probe;
        probe.flags = DescFlag::Caps | DescFlag::Height | DescFlag::Width | DescFlag::TextureStage;
        probe.caps.caps = SurfaceCap::NonLocalVideoMemory | SurfaceCap::Texture | SurfaceCap::VideoMemory;
        probe.width = kProbeTextureSide;
        probe.height = kProbeTextureSide;
        Ref<Surface> texture;
        made = Succeeded(driver.directDraw->CreateSurface(probe, texture));
    }
    if (!made) {
        // Both texture memory bits go together, so the system memory claim is lost with the
        // non-local one.
        driver.caps.devCaps &= ~kTextureMemoryCaps;
    }
}

TextureFormatAbilities AbilitiesOf(const DeviceDesc& caps) {
    return {(caps.triangleCaps.textureCaps & TextureCap::Transparency) != 0,
            (caps.triangleCaps.textureBlendCaps & TextureBlendCap::ModulateAlpha) != 0,
            (caps.triangleCaps.textureCaps & TextureCap::AlphaPalette) != 0};
}

} // namespace

bool TextureFormatsSetUp(D3D7Driver& driver, Device& device) {
    if (Failed(device.GetCaps(driver.caps))) {
        return Failure("Unable to get D3D device capabilities");
    }
    const bool software = DriverIsSoftwareRasteriser();
    const TextureFormatAbilities abilities = AbilitiesOf(driver.caps);
    BuildRasterTemplates(driver, software, abilities.colorKey);
    CheckNonLocalTextures(driver, software);
    if (!TextureFormatsCreate(driver.formats)) {
        return Failure("Unable to create D3D Texture format free list");
    }
    SurfaceCaps caps;
    // On hardware the texture manager places the textures, so no memory kind is named; software
    // asks for system memory.
    caps.caps = SurfaceCap::Texture | (software ? SurfaceCap::SystemMemory : 0);
    caps.caps2 = software ? 0 : SurfaceCap2::TextureManage;
    TextureFormatTables& tables = driver.formats;
    if (Failed(device.EnumTextureFormats([&](const PixelFormat& format) {
            // The result is ignored because a format that is passed over is no failure; whether a
            // usable one was found is settled by the defaults below.
            TextureFormatsAdd(tables, tables.textures, format, caps, true, abilities);
            return true;
        }))) {
        return Failure("Unable to enumerate D3D Texture formats");
    }
    if (abilities.alphaPalette) {
        TextureFormatsAddAlphaPalettes(tables, tables.textures);
    }
    // This must precede the choice table, which falls back on the default entry when no preferred
    // format fits.
    if (!TextureFormatsChooseDefaults(tables.textures)) {
        return Failure("Unable to find any suitable texture formats");
    }
    TextureFormatsBuildChoices(tables, abilities);
    if (abilities.colorKey) {
        CalibrateColorKey(driver, device);
    }
    return ListCameraTextureFormats(driver, software, abilities.alphaPalette);
}

} // namespace engine
