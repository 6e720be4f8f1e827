/*
 * Sets up the driver's shared state by hand on a scripted device, so raster and texture code can
 * run without a window. The start resets the scripted device, installs the functions, starts the
 * engine, fills in the driver's selections and then builds its format tables; the stop undoes this
 * on the same shared driver object.
 */
#include "tests/engine/core/device/support/HeadlessDriver.h"

#include "engine/core/device/driver/DriverTables.h"
#include "engine/core/device/formats/CameraTextureFormats.h"
#include "engine/core/device/formats/RasterTemplates.h"
#include "tests/engine/core/support/ScriptedDevice.h"

namespace enginetest {
namespace {

using namespace engine;
using namespace platform::ddraw;

// Lives at file scope because the driver keeps a pointer to it while it runs.
engine::VideoModeInfo desktop{1024, 768, 32, 0};

void InstallDriverFunctions() {
    StandardFunction table[kStandardFunctionCount];
    FillStandardFunctions(table, kStandardFunctionCount);
    for (std::int32_t slot = 0; slot < kStandardFunctionCount; ++slot) {
        TheScriptedDevice().standardFunctions[slot] = table[slot];
    }
}

// The cooperative level has to be set before DirectDraw will create a surface.
bool OpenDisplay(D3D7Driver& driver) {
    SurfaceDesc desc;
    desc.flags = DescFlag::Caps;
    desc.caps.caps = SurfaceCap::Primary;
    if (Failed(DirectDraw::Create(nullptr, driver.directDraw)) ||
        Failed(driver.directDraw->SetCooperativeLevel(nullptr, CooperativeFlag::Normal)) ||
        Failed(driver.directDraw->CreateSurface(desc, driver.primary))) {
        return false;
    }
    driver.primary->GetSurfaceDesc(driver.primaryDesc);
    return true;
}

} // namespace

bool StartHeadlessDriver(const HeadlessDriverSetup& setup) {
    ResetScriptedDevice();
    InstallDriverFunctions();
    if (!StartEngineOnScriptedDevice(RegisterDriverExtensions)) {
        return false;
    }
    D3D7Driver& driver = Driver();
    // Starts from an empty entry, so nothing set for an earlier test carries over.
    driver.drivers[0] = {};
    driver.drivers[0].zBufferFormat = FormatOf(PixelLayout::D16);
    driver.drivers[0].noZBuffer = setup.noZBuffer;
    driver.selectedEntry = &driver.drivers[0];
    driver.selectedModeInfo = &desktop;
    if (!OpenDisplay(driver) || !TextureFormatsCreate(driver.formats)) {
        return false;
    }
    BuildRasterTemplates(driver, false, setup.abilities.colorKey);
    SurfaceCaps textureCaps;
    textureCaps.caps = SurfaceCap::Texture;
    textureCaps.caps2 = SurfaceCap2::TextureManage;
    for (const PixelLayout layout : setup.textureFormats) {
        TextureFormatsAdd(driver.formats, driver.formats.textures, FormatOf(layout), textureCaps, true,
                          setup.abilities);
    }
    // Comes after the loop because the defaults are picked from the formats listed by then.
    TextureFormatsChooseDefaults(driver.formats.textures);
    TextureFormatsBuildChoices(driver.formats, setup.abilities);
    return ListCameraTextureFormats(driver, false, setup.abilities.alphaPalette);
}

void StopHeadlessDriver() {
    D3D7Driver& driver = Driver();
    TextureFormatsRelease(driver.formats);
    // The surface is let go before the DirectDraw object that made it.
    driver.primary.Reset();
    driver.directDraw.Reset();
    driver.selectedEntry = nullptr;
    driver.selectedModeInfo = nullptr;
    ShutDownEngine();
}

} // namespace enginetest
