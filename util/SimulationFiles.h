#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace QN_Util {

// The files beyond the thirteen databases whose contents the battle's simulation reads: models (muzzle frames,
// wheels), animations (fire frames) and the like. Two machines in lock-step must read the same bytes, so the
// readers note every file they open (or fail to open) here and the join compares a hash of all of them. A file is
// kept once, by its name as the program writes it; the list is sorted so that the order of loading never matters.

void NoteSimulationFile(std::string_view name);
const std::vector<std::string>& SimulationFileNames();
void ForgetSimulationFiles();
// A 64-bit hash over each noted name and its bytes, in list order; a file that cannot be read hashes as missing,
// which differs from an empty file.
std::uint64_t SimulationFilesHash();

} // namespace QN_Util
