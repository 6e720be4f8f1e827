#pragma once

#include "engine/core/base/RenderDevice.h"

#include <cstdint>

namespace engine {

// The driver's blocks in the engine's objects (rasters); false when the registration is refused.
bool RegisterDriverExtensions();

// Every slot of the engine's table of `count` gets a function that does nothing and fails, then the driver's own.
void FillStandardFunctions(StandardFunction* table, std::int32_t count);

} // namespace engine
