#pragma once

namespace platform::d3d {
class Device;
}

// The device the marker elements draw on: the one the world's environment keeps; null without one.
platform::d3d::Device* MarkerDevice();

// What every element sets before it draws: no depth test or write, alpha blending from the source alpha (the
// destination factor becomes the inverse source alpha only with `blend`; otherwise the one in force stays), no
// culling, and drawn unlit, the texture times white with its own alpha, filtered bilinearly.
void SetMarkerElementStates(platform::d3d::Device& device, bool blend);
