#pragma once

// The developer console's end-to-end test, only when TAVO_TEST_CONSOLE=1 (never in the normal game): developer mode
// on, and the screen state of the battle screen, where the console's hot key acts, since no battle screen exists
// yet. True when the mode is on.
bool EnterConsoleTestMode();
