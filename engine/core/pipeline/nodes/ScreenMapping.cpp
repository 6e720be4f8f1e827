/*
 * Takes the projection values of the camera being updated into a ScreenMapping and offers the
 * per-vertex tests that go with it. A transform first fills the mapping through
 * ScreenMappingOfCurrentCamera, then passes it to ClipFlagsOf for each camera-space vertex.
 * FogSpecular stands apart from the mapping: it reads the current immediate-mode fog and turns a
 * depth into a table entry.
 */
#include "engine/core/pipeline/nodes/ScreenMapping.h"

#include "engine/core/base/EngineInstance.h"
#include "engine/core/camera/Camera.h"
#include "engine/core/pipeline/ImmediateFog.h"

namespace engine {

bool ScreenMappingOfCurrentCamera(ScreenMapping& mapping) {
    const Camera* camera = engineInstance != nullptr ? engineInstance->currentCamera : nullptr;
    if (camera == nullptr || camera->frameBuffer == nullptr) {
        return false;
    }
    const Raster* raster = camera->frameBuffer;
    mapping = {camera->projection == CameraPerspective,
               camera->nearPlane,
               camera->farPlane,
               camera->zScale,
               camera->zShift,
               static_cast<float>(raster->width),
               static_cast<float>(raster->height),
               static_cast<float>(raster->xOffset),
               static_cast<float>(raster->yOffset)};
    return true;
}

std::uint32_t FogSpecular(float z) {
    const ImmediateFog* fog = ImmediateFogCurrent();
    if (fog == nullptr) {
        return 0;
    }
    constexpr std::uint32_t kLastEntry = kImmediateFogTableSize - 1;
    // Depths before the fog's start keep entry 0 and depths past its end take the last entry;
    // those between are scaled and truncated to an index.
    std::uint32_t index = 0;
    if (z > fog->end) {
        index = kLastEntry;
    } else if (z >= fog->start) {
        // A scale that overshoots the range must not read past the table.
        const float scaled = (z - fog->start) * fog->scale;
        index = scaled >= static_cast<float>(kLastEntry) ? kLastEntry
                                                         : (scaled > 0.0f ? static_cast<std::uint32_t>(scaled) : 0);
    }
    return fog->table[index];
}

// Comparing x and y with z stands for comparing x/z and y/z with 1, without a division. In
// perspective, x = 12 at z = 10 sets ClipXAbove, while x = 10 lies on the edge and counts as
// inside.
std::uint8_t ClipFlagsOf(const Vector3& c, const ScreenMapping& mapping) {
    const float xMax = mapping.perspective ? c.z : 1.0f;
    const float yMax = mapping.perspective ? c.z : 1.0f;
    std::uint8_t flags = 0;
    if (c.x < 0.0f) {
        flags |= ClipXBelow;
    }
    if (c.x > xMax) {
        flags |= ClipXAbove;
    }
    if (c.y < 0.0f) {
        flags |= ClipYBelow;
    }
    if (c.y > yMax) {
        flags |= ClipYAbove;
    }
    if (c.z < mapping.nearClip) {
        flags |= ClipNear;
    }
    if (c.z > mapping.farClip) {
        flags |= ClipFar;
    }
    return flags;
}

} // namespace engine
