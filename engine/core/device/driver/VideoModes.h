#pragma once

#include "engine/core/device/driver/D3D7Driver.h"

#include <cstdint>

namespace engine {

// The device's render bit depths flag of a pixel size, 0 for a size no device renders.
std::uint32_t RenderDepthFlag(std::uint32_t bitsPerPixel);

// Rebuilds the list of the selected display driver: the desktop first (the primary adapter only, as the window
// shares it), then every exclusive mode, keeping the RGB modes of a depth in `renderDepths` and, in full screen,
// with room in the driver's video memory for front, back and z-buffer. The first mode is selected.
void BuildVideoModes(D3D7Driver& driver, std::uint32_t renderDepths);
void FreeVideoModes(D3D7Driver& driver);

// Refused after start or for an index that names no mode.
bool SelectVideoMode(D3D7Driver& driver, std::int32_t index);

} // namespace engine
