#pragma once

#include "engine/world/atomic/Atomic.h"

namespace enginetest {

// The model toolkits as the game attaches them, after the world plugin.
bool AttachModelToolkits();

// The test model of the world's tests with everything the model toolkits keep in a model file: a collision tree on
// each geometry, keyframe sequences and a tag on the frames, user data on the frames and the geometries, a name on
// each atomic and levels of detail on the first (its current level 1). The engine must be started with the model
// toolkits.
engine::Clump* MakeToolkitModel();

} // namespace enginetest
