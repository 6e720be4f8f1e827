#pragma once

#include "program/GameProgram.h"

// The frame log of the end-to-end tests (TAVO_TEST_FRAME_LOG): each frame drawn writes "Frame: <ms>" to the debugger
// output, the clock's milliseconds, so that a test can count the frames of a stretch of time.
void EnterFrameLogMode(ProgramSetup& setup, const char* value);
