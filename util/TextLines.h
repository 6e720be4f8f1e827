#pragma once

#include <cstdio>
#include <string_view>

namespace QN_Util {

// The tab-separated database files: three heading lines, then data lines; some have a section that starts after
// a line beginning with "&" and ends at one beginning with "#".

// Reads one line of at most size - 1 characters, its line feed included (a carriage return before the line feed
// is dropped, as a Windows text read drops it). Returns the length of what the buffer holds: 0 at the end of the
// file, 1 for a blank line.
int ReadTextLine(char* buffer, int size, std::FILE* file);

// The number of lines after the three headings; a line longer than 9999 characters counts as more than one. The
// file is back at its start afterwards.
int CountDataLines(std::FILE* file);

// The number of lines between the first line starting with "&" and the next starting with "#" (or the end); the
// file is back at its start afterwards.
int CountSectionLines(std::FILE* file);

// A sum over the file's 4-byte words (bytes b0..b3 from the lowest, each signed) of b2 + b1 / 41 + b0 * 41 + b3,
// divided by 20; 0 when the file cannot be opened. A trailing part of fewer than 4 bytes is ignored.
int FileWordSum(std::string_view name);

} // namespace QN_Util
