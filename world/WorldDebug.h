#pragma once

// One formatted line of the world's diagnostics to the debugger output (cut at 1023 characters).
void WorldDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
