#pragma once

#include "program/GameProgram.h"

// The developer console's end-to-end test (TAVO_TEST_CONSOLE): developer mode on, and the screen state of the
// battle screen, where the console's hot key acts, since no battle screen exists yet.
void EnterConsoleTestMode(ProgramSetup& setup, const char* value);
