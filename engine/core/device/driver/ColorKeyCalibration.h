#pragma once

#include "engine/core/device/driver/D3D7Driver.h"

namespace engine {

// Finds, for each texture format without a palette, how dark a texel's red, green and blue may each be before the
// device's colour key swallows it, and raises the driver's key thresholds to those values. Formats whose texels
// all stay keyed up to a value of 32 change nothing.
void CalibrateColorKey(D3D7Driver& driver, platform::d3d::Device& device);

} // namespace engine
