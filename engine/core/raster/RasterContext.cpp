/*
 * Keeps the stack of render targets and forwards clearing, drawing and presenting to the device.
 * The stack is part of the raster module's state, so the engine must be started before these stack
 * calls. Push and pop tell the device about each new top, and RasterClear relies on that, since it
 * names no raster itself.
 */
#include "engine/core/arena/ResourceArena.h"
#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/EngineError.h"
#include "engine/core/raster/Raster.h"
#include "engine/core/raster/RasterModule.h"

namespace engine {
namespace {

std::int32_t SetDeviceTarget(Raster* raster) {
    return EngineStandardFunction(SlotSetRasterTarget, nullptr, raster, 0);
}

bool NothingPushed() {
    return RasterModuleState()->top == 0;
}

} // namespace

Raster* RasterPushContext(Raster* raster) {
    RasterModule* module = RasterModuleState();
    // Entry 0 is taken by the empty raster, so top goes no higher than 9 and a tenth push fails.
    // The room is tested before the device is called, and the stack changes only after the device
    // accepts.
    if (module->top + 1 >= kRasterContextDepth || SetDeviceTarget(raster) == 0) {
        return nullptr;
    }
    module->contexts[++module->top] = raster;
    return raster;
}

Raster* RasterPopContext() {
    RasterModule* module = RasterModuleState();
    if (NothingPushed()) {
        return nullptr;
    }
    // The entry leaves the stack before the device is asked, so null after a refusal still means
    // one level less. Popping the last pushed raster makes the empty one the target.
    Raster* popped = module->contexts[module->top--];
    return SetDeviceTarget(module->contexts[module->top]) != 0 ? popped : nullptr;
}

Raster* RasterGetCurrentContext() {
    const RasterModule* module = RasterModuleState();
    return module->contexts[module->top];
}

std::int32_t RasterClear(std::uint32_t pixel) {
    if (NothingPushed()) {
        RaiseCoreError(ErrorNoRasterContext);
        return 0;
    }
    return EngineStandardFunction(SlotFillRaster, nullptr, nullptr, static_cast<std::int32_t>(pixel));
}

std::int32_t RasterClearRect(const EngineRect* rect, std::uint32_t pixel) {
    return EngineStandardFunction(SlotFillRect, nullptr, const_cast<EngineRect*>(rect),
                                  static_cast<std::int32_t>(pixel));
}

Raster* RasterRender(Raster* raster, std::int32_t x, std::int32_t y) {
    EnginePoint position{x, y};
    EngineStandardFunction(SlotDrawRaster, raster, &position, 0);
    return raster;
}

Raster* RasterRenderFast(Raster* raster, std::int32_t x, std::int32_t y) {
    EnginePoint position{x, y};
    EngineStandardFunction(SlotCopyRaster, raster, &position, 0);
    return raster;
}

Raster* RasterRenderScaled(Raster* raster, const EngineRect* rect) {
    EngineStandardFunction(SlotDrawRasterScaled, raster, const_cast<EngineRect*>(rect), 0);
    return raster;
}

Raster* RasterShowRaster(Raster* raster, void* window, std::int32_t flags) {
    // The arena's frame advances even when the device then fails to present.
    ResourcesFrameStep();
    return EngineStandardFunction(SlotShowRaster, raster, window, flags) != 0 ? raster : nullptr;
}

} // namespace engine
