#pragma once

#include "program/GameProgram.h"

// The developer console's end-to-end test (TAVO_TEST_CONSOLE): developer mode on, and the battle screen opened
// first, whose screen state lets the console's hot key act.
void EnterConsoleTestMode(ProgramSetup& setup, const char* value);
