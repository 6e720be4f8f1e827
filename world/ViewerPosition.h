#pragma once

#include "engine/core/math/Vector.h"

// The camera's position of the last step: the land window, the sky, the models and the effects follow it. It is
// view state, different on each machine: nothing of the simulation reads it.
inline engine::Vector3 ViewerPosition{0.0f, 0.0f, 0.0f};
