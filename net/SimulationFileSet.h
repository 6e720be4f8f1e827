#pragma once

#include "util/SimulationFiles.h"

#include <cstdint>
#include <span>

namespace QN_Net {

// The kinds of file that feed the simulation: the thirteen databases, models, animations, worlds and their cover maps
// under "models\", the default battle settings, the map sizes, and the soldiers' face pictures (whose count picks
// each soldier's face).
std::span<const QN_Util::SimulationFileKind> SimulationFileKinds();

// What the join compares: the hash of every file of those kinds in the current data folder.
std::uint64_t SimulationFileSetHash();

} // namespace QN_Net
