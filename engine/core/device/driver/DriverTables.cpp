/*
 * Connects the driver to the engine in two places: it reserves the driver's blocks in the engine's
 * rasters and cameras, and it fills the engine's table of standard functions. The table is written
 * in two passes, a failing default in each slot and then the driver's own functions over it, so a
 * slot that the list leaves out still holds a callable pointer. The device's system requests call
 * both: the registration when the engine fetches the device record, the filling when it asks for
 * the functions.
 */
#include "engine/core/device/driver/DriverTables.h"

#include "engine/core/EngineCoreModules.h"
#include "engine/core/device/camera/CameraContext.h"
#include "engine/core/device/driver/D3D7Driver.h"
#include "engine/core/device/driver/StandardFunctions.h"
#include "engine/core/device/immediate2d/Immediate2D.h"
#include "engine/core/device/rasters/RasterExtension.h"

namespace engine {
namespace {

// Answering 0 makes a call through an unserved slot look like an ordinary refusal to the caller.
std::int32_t Nothing(void*, void*, std::int32_t) {
    return 0;
}

struct Installed {
    StandardFunctionSlot slot;
    StandardFunction function;
};

// Each entry names its own slot, so the order of the list does not matter.
constexpr Installed kInstalled[] = {
    {SlotCameraBeginUpdate, StdCameraBeginUpdate},
    {SlotPackColor, StdPackColor},
    {SlotUnpackColor, StdUnpackColor},
    {SlotRasterCreate, StdRasterCreate},
    {SlotRasterDestroy, StdRasterDestroy},
    {SlotImageFromRaster, StdImageFromRaster},
    {SlotRasterFromImage, StdRasterFromImage},
    {SlotTextureSetRaster, StdTextureSetRaster},
    {SlotChooseRasterFormat, StdChooseRasterFormat},
    {SlotCameraEndUpdate, StdCameraEndUpdate},
    {SlotSetRasterTarget, StdSetRasterTarget},
    {SlotRasterSubRaster, StdRasterSubRaster},
    {SlotFillRect, StdFillRect},
    {SlotFillRaster, StdFillRaster},
    {SlotRasterLock, StdRasterLock},
    {SlotRasterUnlock, StdRasterUnlock},
    {SlotDrawRaster, StdDrawRaster},
    {SlotDrawRasterScaled, StdDrawRasterScaled},
    {SlotCopyRaster, StdCopyRaster},
    {SlotShowRaster, StdShowRaster},
    {SlotCameraClear, StdCameraClear},
    {SlotSetDeferredOrder, StdSetDeferredOrder},
    {SlotRasterLockPalette, StdRasterLockPalette},
    {SlotRasterUnlockPalette, StdRasterUnlockPalette},
    {SlotRasterCountMipLevels, StdRasterCountMipLevels},
    {SlotNativeTextureGetSize, StdNativeTextureGetSize},
    {SlotNativeTextureRead, StdNativeTextureRead},
    {SlotNativeTextureWrite, StdNativeTextureWrite},
};

} // namespace

bool RegisterDriverExtensions() {
    Driver().rasterExtensionOffset =
        RasterRegisterPlugin(sizeof(RasterExtension), CoreModuleDevice, nullptr, nullptr, nullptr);
    // A negative offset means the raster block was refused, and the camera block is then not
    // attempted.
    return Driver().rasterExtensionOffset >= 0 && RegisterCameraExtension();
}

void FillStandardFunctions(StandardFunction* table, std::int32_t count) {
    for (std::int32_t slot = 0; slot < count; ++slot) {
        table[slot] = Nothing;
    }
    for (const Installed& installed : kInstalled) {
        // The engine gives the size of its table, so an entry beyond `count` is skipped instead of
        // being written past the end.
        if (installed.slot < count) {
            table[installed.slot] = installed.function;
        }
    }
}

} // namespace engine
