#pragma once

#include "engine/core/camera/Camera.h"
#include "engine/world/atomic/Atomic.h"

#include <cstdint>

namespace engine {

constexpr std::uint32_t kLodPluginId = 0x112;
constexpr std::int32_t kLodLevelCount = 10;

using LODAtomicLevelCallback = std::int32_t (*)(Atomic* atomic);
using LODGeometryCallback = Geometry* (*)(Geometry* geometry, void* data);

// An atomic's detail levels: up to ten geometries, one chosen at each draw. Each level geometry holds a reference.
struct LODAtomicData {
    std::int32_t hooked; // 1 while the plugin's render callback is on the atomic
    AtomicCallback savedRender;
    LODAtomicLevelCallback levelCallback;
    float farRange;
    float levelScale; // 10 / far range
    std::int32_t currentLevel;
    Geometry* levels[kLodLevelCount];
};

// Registers the plugin on the engine and on atomics; 1 on success.
std::int32_t LODAtomicPluginAttach();

// The setters make the atomic's record when it has none (its current geometry becomes level 0) and hook the render
// callback; null when no record can be had, or for a level outside 0 to 9.
Atomic* LODAtomicSetGeometry(Atomic* atomic, std::int32_t level, Geometry* geometry);
Geometry* LODAtomicGetGeometry(const Atomic* atomic, std::int32_t level);
Atomic* LODAtomicSetRange(Atomic* atomic, float farRange);
// -1 without a record.
float LODAtomicGetRange(const Atomic* atomic);
Atomic* LODAtomicSetLevelCallback(Atomic* atomic, LODAtomicLevelCallback callback);
// Pins the level: the render callback comes off until it is hooked again.
Atomic* LODAtomicSetCurrentLevel(Atomic* atomic, std::int32_t level);
std::int32_t LODAtomicGetCurrentLevel(const Atomic* atomic);
// Chooses the level as a draw would, without drawing; null when the level has no geometry.
Atomic* LODAtomicSelectLevel(Atomic* atomic);
Atomic* LODAtomicForAllGeometries(Atomic* atomic, LODGeometryCallback callback, void* data);
Atomic* LODAtomicHookRender(Atomic* atomic);
Atomic* LODAtomicUnHookRender(Atomic* atomic);
void LODAtomicSetCamera(Camera* camera);
Camera* LODAtomicGetCamera();

// The default level: the atomic's depth in front of the camera being drawn, in tenths of its far range (0 to 9); -1
// without a record or outside a camera's update.
std::int32_t LODAtomicDefaultLevel(Atomic* atomic);

} // namespace engine
