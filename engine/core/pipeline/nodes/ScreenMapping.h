#pragma once

#include "engine/core/pipeline/StandardClusters.h"

#include <cstdint>

namespace engine {

// What the transform and clip nodes take from the camera being updated to place vertices on its frame buffer.
struct ScreenMapping {
    bool perspective;
    float nearClip;
    float farClip;
    float zScale;
    float zShift;
    float width;
    float height;
    float xOffset;
    float yOffset;
};

// False when no camera with a frame-buffer raster is being updated: there is no screen to map onto.
bool ScreenMappingOfCurrentCamera(ScreenMapping& mapping);

// The specular colour that carries the fog of a vertex at camera depth z: an entry of the device's immediate-mode
// fog table, 0 while no device lends one.
std::uint32_t FogSpecular(float z);

// The camera-space vertex's clip flags against the view volume.
std::uint8_t ClipFlagsOf(const Vector3& c, const ScreenMapping& mapping);

} // namespace engine
