#pragma once

#include "program/GameProgram.h"

// The battle map's end-to-end test (TAVO_TEST_WORLD, whose value names a world): the world file
// "models\world\<name>.wld" is loaded as soon as the environment has started, and the camera looks at it from above
// its south edge, since no battle or camera controller loads and moves them yet; the battle screen opens first, shown
// at once, so that no front-end screen covers the world.
void EnterWorldTestMode(ProgramSetup& setup, const char* name);

// The test modes' camera: over the map's south edge, looking north and down at the hill.
void PlaceTestCamera();
