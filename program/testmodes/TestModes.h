#pragma once

#include "program/GameProgram.h"

// The end-to-end tests' modes, each switched on by its variable set to a value that is not empty: "1" for
// TAVO_TEST_SCREEN, TAVO_TEST_CONSOLE and TAVO_TEST_FRAME_LOG, a world's name for TAVO_TEST_WORLD, a script's path for
// TAVO_TEST_SCRIPT. Only the test build's program `tavo_with_test_modes` holds them: the game never reads these
// variables. A new mode is a function that prepares the game's set-up for its test, added with its variable to the
// table in TestModes.cpp.
namespace testmodes {

// The game's set-up with every mode that is on entered into it, in the table's order.
ProgramSetup EnterTestModes();

} // namespace testmodes
