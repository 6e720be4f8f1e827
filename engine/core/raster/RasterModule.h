#pragma once

#include "engine/core/raster/Raster.h"

#include <cstdint>

namespace engine {

struct FreeList;

constexpr std::int32_t kRasterContextDepth = 10;

// The raster module's state, in its block of the engine instance.
struct RasterModule {
    // Entry 0 is the empty raster, so that the top is always a raster.
    Raster* contexts[kRasterContextDepth];
    std::int32_t top;
    Raster empty;
    FreeList* rasters;
};

// Null while the engine is not started.
RasterModule* RasterModuleState();

} // namespace engine
