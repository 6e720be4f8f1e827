#pragma once

#include <string>
#include <utility>

namespace datakit {

// Files that make two machines' data sets differ, for the walks of network play.

// A custom battle that the host has and a client lacks, three folders deep in the custom battles' folder
// ("game\save\custombattles"): Hill 108 Small under the name "Console Lines", with CONSOLE lines (the developer
// console's commands) in its END_STUFF section. Its file name and bytes.
std::pair<std::string, std::string> ConsoleLinesBattle();

// The database file of the data set that a mismatched client's copy changes.
inline constexpr const char* kMismatchedDatabase = "data/base/genames.txt";
// The German names file's bytes with one byte changed: the first name's first letter, so that the tables still read.
std::string WithOneByteChanged(std::string names);

} // namespace datakit
