#pragma once

#include "platform/d3d/DeviceDesc.h"
#include "platform/ddraw/PixelLayout.h"

#include <string>
#include <vector>

namespace platform::d3d {

struct DeviceEntry {
    std::string description;
    std::string name;
    DeviceDesc desc;
};

// A hardware transform-and-lighting card of 2001: every blend factor and comparison, flat and Gouraud shading,
// vertex and table fog, every filter, wrap/mirror/clamp/border addressing with independent U and V, 16- and 24-bit
// depth, 8 active lights; no colour-key transparency, no palettised or compressed textures.
DeviceDesc HardwareTnLDesc();

// The 3D devices the layer reports and the formats they take. One OpenGL context does all the drawing, so every
// device listed draws the same way; tests change the record to see how callers cope with other hardware.
struct DeviceProfile {
    // In the order they are listed.
    std::vector<DeviceEntry> devices{{"Direct3D T&L HAL", "OpenGL 3.3 T&L", HardwareTnLDesc()}};
    // Texture formats in the order they are listed.
    std::vector<ddraw::PixelLayout> textureLayouts{ddraw::PixelLayout::X1R5G5B5, ddraw::PixelLayout::R5G6B5,
                                                   ddraw::PixelLayout::A1R5G5B5, ddraw::PixelLayout::A4R4G4B4,
                                                   ddraw::PixelLayout::X8R8G8B8, ddraw::PixelLayout::A8R8G8B8};
    // Depth-buffer formats in the order they are listed.
    std::vector<ddraw::PixelLayout> depthLayouts{ddraw::PixelLayout::D16, ddraw::PixelLayout::X8D24};

    // The entry of `id`, or null.
    const DeviceEntry* Find(const DeviceId& id) const;
};

// The record in force; tests change it and put the old one back with ScopedDeviceProfile.
DeviceProfile& CurrentDeviceProfile();

class ScopedDeviceProfile {
public:
    explicit ScopedDeviceProfile(DeviceProfile profile);
    ~ScopedDeviceProfile();
    ScopedDeviceProfile(const ScopedDeviceProfile&) = delete;
    ScopedDeviceProfile& operator=(const ScopedDeviceProfile&) = delete;

private:
    DeviceProfile previous_;
};

} // namespace platform::d3d
