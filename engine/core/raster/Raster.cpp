/*
 * Makes, destroys, views and locks rasters, leaving everything that touches a surface to the
 * device's standard functions. Raster records come from a free list in the module's block of the
 * engine instance, which ModuleStart creates and ModuleStop destroys; RasterModuleState is the way
 * to it for RasterCreate and RasterDestroy. The plugin registry is shared by the whole program and
 * outlives a stop. Its object size is read once per start, so plugin data has to be registered
 * before the engine starts.
 */
#include "engine/core/raster/Raster.h"

#include "engine/core/EngineCoreModules.h"
#include "engine/core/base/Engine.h"
#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/base/FreeList.h"
#include "engine/core/raster/RasterModule.h"

#include <algorithm>

namespace engine {
namespace {

constexpr std::int32_t kRastersPerBlock = 20;

PluginRegistry rasterRegistry = MakePluginRegistry(sizeof(Raster));
std::int32_t moduleOffset = -1;

void* ModuleStart(void* instance, std::int32_t offset, std::int32_t) {
    auto* module = reinterpret_cast<RasterModule*>(static_cast<std::byte*>(instance) + offset);
    *module = {};
    // The cleared block leaves the stack top at 0, so the empty raster is the current context
    // straight after a start.
    module->empty.flags = RasterDontAllocate;
    module->contexts[0] = &module->empty;
    // Each entry holds the record plus the plugin blocks registered so far; the size is fixed for
    // this run of the engine.
    module->rasters = FreeListCreate(rasterRegistry.objectSize, kRastersPerBlock, alignof(Raster));
    return module->rasters != nullptr ? instance : nullptr;
}

// Clearing the pointer marks the module as stopped for RasterModuleState and makes a second stop
// harmless to the list.
void* ModuleStop(void* instance, std::int32_t offset, std::int32_t) {
    auto* module = reinterpret_cast<RasterModule*>(static_cast<std::byte*>(instance) + offset);
    if (module->rasters != nullptr) {
        FreeListDestroy(module->rasters);
        module->rasters = nullptr;
    }
    return instance;
}

// Puts the slot first, as in a plain function call. The callers below take a result of 0 as the
// device's refusal.
std::int32_t Device(StandardFunctionSlot slot, void* out, void* inOut, std::int32_t in) {
    return EngineStandardFunction(slot, out, inOut, in);
}

} // namespace

// The free list doubles as the sign of a started module: the block may exist while the list does
// not, before the start or after a stop.
RasterModule* RasterModuleState() {
    auto* module = static_cast<RasterModule*>(EnginePluginData(moduleOffset));
    return module != nullptr && module->rasters != nullptr ? module : nullptr;
}

Raster* RasterCreate(std::int32_t width, std::int32_t height, std::int32_t depth, std::int32_t flags) {
    RasterModule* module = RasterModuleState();
    if (module == nullptr) {
        return nullptr;
    }
    auto* raster = static_cast<Raster*>(engineInstance->freeListAlloc(module->rasters));
    if (raster == nullptr) {
        return nullptr;
    }
    *raster = {};
    // A raster is its own parent until RasterSubRaster turns it into a view, which is what ends
    // the chain at the raster that owns the surface.
    raster->parent = raster;
    raster->width = width;
    raster->height = height;
    raster->depth = depth;
    // The creation flags go to the device only; the record's type, flags and format are still 0 at
    // this point.
    if (Device(SlotRasterCreate, nullptr, raster, flags) == 0) {
        engineInstance->freeListFree(module->rasters, raster);
        return nullptr;
    }
    // The plugins' constructors run last, so a failure here has to give back the surface first and
    // the record after it.
    if (PluginRegistryInitObject(&rasterRegistry, raster) == nullptr) {
        Device(SlotRasterDestroy, nullptr, raster, 0);
        engineInstance->freeListFree(module->rasters, raster);
        return nullptr;
    }
    return raster;
}

// Undoes RasterCreate backwards: the plugins' destructors still find the surface, and the record
// goes last because the device needs it. The engine must be started, since the free list is used
// without a test. The result is 1 whatever the device answers.
std::int32_t RasterDestroy(Raster* raster) {
    PluginRegistryDeinitObject(&rasterRegistry, raster);
    Device(SlotRasterDestroy, nullptr, raster, 0);
    engineInstance->freeListFree(RasterModuleState()->rasters, raster);
    return 1;
}

// With a 64 x 64 parent, the rectangle x -8, y 16, width 32, height 100 is cut to left 0, top 16,
// right 24, bottom 64, which gives a 24 x 48 view.
Raster* RasterSubRaster(Raster* subRaster, Raster* parent, const EngineRect* rect) {
    if ((subRaster->flags & RasterDontAllocate) == 0) {
        return nullptr;
    }
    // Cut to the parent: the device reaches the pixels at the offsets, and must not reach past its surface.
    const std::int64_t left = std::max(rect->x, 0);
    const std::int64_t top = std::max(rect->y, 0);
    // The sums are made in 64 bits, so a large x plus a large width cannot overflow before the
    // cut.
    const std::int64_t right = std::min(std::int64_t{rect->x} + rect->width, std::int64_t{parent->width});
    const std::int64_t bottom = std::min(std::int64_t{rect->y} + rect->height, std::int64_t{parent->height});
    if (right <= left || bottom <= top) {
        return nullptr;
    }
    subRaster->width = static_cast<std::int32_t>(right - left);
    subRaster->height = static_cast<std::int32_t>(bottom - top);
    // Offsets count from the top-most raster, so a view of a view adds its parent's offset to its
    // own.
    subRaster->xOffset = static_cast<std::int16_t>(parent->xOffset + left);
    subRaster->yOffset = static_cast<std::int16_t>(parent->yOffset + top);
    if (Device(SlotRasterSubRaster, subRaster, parent, 0) == 0) {
        return nullptr;
    }
    // Taking the parent's parent keeps the link one step long: a view of a view points straight at
    // the raster with the surface. It is set only once the device has agreed.
    subRaster->parent = parent->parent;
    return subRaster;
}

Raster* RasterGetOffset(Raster* raster, std::int16_t* x, std::int16_t* y) {
    *x = raster->xOffset;
    *y = raster->yOffset;
    return raster;
}

// Level and mode share one argument: reading (2) level 3 sends 3 x 256 + 2 = 770. Null when the
// device refuses.
std::uint8_t* RasterLock(Raster* raster, std::int32_t level, std::int32_t mode) {
    std::uint8_t* pixels = nullptr;
    return Device(SlotRasterLock, &pixels, raster, RasterLockModeAndLevel(mode, level)) != 0 ? pixels : nullptr;
}

Raster* RasterUnlock(Raster* raster) {
    Device(SlotRasterUnlock, nullptr, raster, 0);
    return raster;
}

std::uint32_t* RasterLockPalette(Raster* raster, std::int32_t mode) {
    std::uint32_t* palette = nullptr;
    return Device(SlotRasterLockPalette, &palette, raster, mode) != 0 ? palette : nullptr;
}

Raster* RasterUnlockPalette(Raster* raster) {
    Device(SlotRasterUnlockPalette, nullptr, raster, 0);
    // Both palette marks are dropped whatever the device answers; the other private flags stay.
    raster->privateFlags &= static_cast<std::uint8_t>(~(RasterPaletteLockedRead | RasterPaletteLockedWrite));
    return raster;
}

std::int32_t RasterGetNumLevels(Raster* raster) {
    // The mipmap bit 0x8000 of the format word is bit 0x80 of the stored byte. Without it the
    // device is not asked.
    if ((RasterFormatWord(raster) & RasterFormatMipmap) == 0) {
        return 1;
    }
    std::int32_t count = 0;
    return Device(SlotRasterCountMipLevels, &count, raster, 0) != 0 ? count : -1;
}

// The result is 0 when the device leaves the pixel unwritten. The cast only fits the device's
// signature, which has no const argument.
std::uint32_t PixelFromColor(const Rgba* color, std::int32_t format) {
    std::uint32_t pixel = 0;
    Device(SlotPackColor, &pixel, const_cast<Rgba*>(color), format);
    return pixel;
}

Rgba* ColorFromPixel(Rgba* color, std::uint32_t pixel, std::int32_t format) {
    return Device(SlotUnpackColor, color, &pixel, format) != 0 ? color : nullptr;
}

Image* ImageFindRasterFormat(Image* image, std::int32_t flags, std::int32_t* width, std::int32_t* height,
                             std::int32_t* depth, std::int32_t* format) {
    // A record on the stack takes the device's answer, so no raster is made and nothing needs
    // freeing. When the device refuses, the out parameters keep their values. A format byte of 5
    // with type 4 comes out as 5 x 256 + 4 = 0x504.
    Raster proposal{};
    if (Device(SlotChooseRasterFormat, &proposal, image, flags) == 0) {
        return nullptr;
    }
    *width = proposal.width;
    *height = proposal.height;
    *depth = proposal.depth;
    *format = std::int32_t{proposal.format} * 256 + proposal.type;
    return image;
}

std::int32_t RasterRegisterPlugin(std::int32_t size, std::uint32_t pluginId, PluginConstructor constructor,
                                  PluginDestructor destructor, PluginCopy copy) {
    return PluginRegistryAddPlugin(&rasterRegistry, size, pluginId, constructor, destructor, copy);
}

std::int32_t RasterGetPluginOffset(std::uint32_t pluginId) {
    return PluginRegistryGetPluginOffset(&rasterRegistry, pluginId);
}

std::int32_t RasterValidatePlugins() {
    return 1;
}

// Registers the module's block with the engine, which hands its offset back to ModuleStart and
// ModuleStop. A negative offset means the registration failed.
bool RasterModuleAttach() {
    moduleOffset = EngineRegisterPlugin(sizeof(RasterModule), CoreModuleRasters, ModuleStart, ModuleStop);
    return moduleOffset >= 0;
}

} // namespace engine
