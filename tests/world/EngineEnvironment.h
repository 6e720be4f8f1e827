#pragma once

#include "tests/engine/core/device/support/CameraRig.h"

namespace worldtest {

// The program as it starts: the engine full screen with its camera, then the environment system, which lends the
// device to the 2D layer. Once for the whole test program, as in the game; a test that restarts the device leaves
// it full screen again, with the environment started on it.
enginetest::CameraRig& Rig();

} // namespace worldtest
