#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

// The number of states a snapshot keeps.
constexpr std::size_t kSnapshotStateCount = 22;

// The render state a deferred primitive is drawn with, taken from the driver's record of the device's states when
// it is recorded: each value as its state is read (a raster's address for the texture).
struct RenderStateSnapshot {
    std::array<std::uintptr_t, kSnapshotStateCount> values;
};

RenderStateSnapshot TakeRenderStateSnapshot();
// Puts the state back, through the engine's states where they derive others (texture, vertex alpha, culling).
void ApplyRenderStateSnapshot(const RenderStateSnapshot& snapshot);

} // namespace engine
