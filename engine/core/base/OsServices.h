#pragma once

#include <cstddef>

namespace engine {

// The local date and time in the C library's fixed form ("Wed Jun 30 21:49:08 1993" and a line feed), or
// null when there is none or it does not fit with room to spare (a buffer needs at least 27 bytes).
char* OsGetTimeText(char* buffer, std::size_t bufferSize);

// 1 when the Windows path begins with '\' or with a drive letter and ':'.
int PathIsAbsolute(const char* path);

} // namespace engine
