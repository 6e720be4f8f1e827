#pragma once

#include <string>

namespace datakit {

// Writes the game's default data set, made by this kit alone, into `root` in the game's folder layout.
// False with the reason in `error` when a file or folder cannot be written.
bool WriteDefaultDataSet(const std::string& root, std::string& error);

} // namespace datakit
