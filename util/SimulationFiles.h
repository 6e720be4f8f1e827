#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace QN_Util {

// The files whose bytes the battle's simulation reads: its databases, models (muzzle frames, wheels), animations
// (fire frames), worlds, cover maps and the like. Two machines in lock-step must read the same
// bytes, so the join compares a hash of every such file the data folder holds, loaded yet or not: a battle loads
// its models and animations as its units first need them, long after the join.

// One kind of simulation file: a Windows-style name relative to the data folder whose last part is a pattern ('*'
// any run, '?' one character, case ignored), as "models\*.anm"; `nested` takes the folders below too.
struct SimulationFileKind {
    std::string pattern;
    bool nested = false;
};

// The current data folder's files of these kinds, each once, as Windows-style names with the case they have on disk,
// sorted without regard to case.
std::vector<std::string> ListSimulationFiles(std::span<const SimulationFileKind> kinds);

// A 64-bit hash over each name in lower case and the file's bytes, taken in sorted order whatever the order given,
// so that neither the order of listing nor the case of a name on disk matters; a file that cannot be read hashes as
// missing, which differs from an empty file.
std::uint64_t SimulationFilesHash(std::vector<std::string> names);

} // namespace QN_Util
