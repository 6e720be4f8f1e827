#pragma once

#include "tools/datakit/ScenarioFiles.h"

#include <string>
#include <vector>

namespace datakit {

// The kit's world without an entry in "data\MapSize.txt": no map of it can be sized.
inline constexpr const char* kUnsizedWorldFile = "models\\world\\Carentan.wld";

// Hill 108 battles with one oddity each that the battle editor must read sensibly, under their POSIX paths in
// "game/battles": a location of control 3 before the valid ones, nine victory texts, one briefing key, a briefing
// of 1,500 characters, a briefing holding a double quote, NUM_GROUPS above the keys present, an Axis type in
// GROUPS_0, a name with two dots, and a world whose size is not known.
std::vector<ScenarioFileSample> EditorFixtureBattles();

// The same battles by the name the game lists them under (the file name without its last extension).
std::string EditorFixtureName(const ScenarioFileSample& file);

} // namespace datakit
