#pragma once

#include "util/String.h"

#include <cstdint>

namespace QN_Util {

// The program's version text, "TAVO 1.8.0" (the product name comes from the string table), built before
// the program's entry point runs.
extern String VersionLabel;
// Name of the track-records debug log; no file of that name is ever written.
extern const String TrackRecordsLogName;

void BuildVersionString();

struct ParsedVersion {
    std::int32_t major = -1;
    std::int32_t minor = -1;
};

// The minor and revision numbers of a version text like "TAVO 1.9.12", read as "%1d.%2d" after a prefix
// equal to this program's ("TAVO 1", the character after it is not compared); -1 and -1 otherwise.
ParsedVersion ParseVersion(const String& text);

} // namespace QN_Util
