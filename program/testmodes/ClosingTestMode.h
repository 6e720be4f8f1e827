#pragma once

#include "program/GameProgram.h"

// The closing picture's end-to-end test (TAVO_TEST_CLOSING): no screen of the game leads to it, so the program opens
// it first.
void EnterClosingTestMode(ProgramSetup& setup, const char* value);
