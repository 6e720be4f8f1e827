#pragma once

#include "engine/world/atomic/Atomic.h"

#include <cstdint>

namespace modelkit {

// The default data set's enterable farmhouse: four stone walls with their windows and door, the two ends under
// gables, each on a frame of its own tagged with its side's piece code (0, 10, 20, 30) and the building's type digit
// (second code 15: type 1), and a pitched roof tagged 50. Damage stage 1 breaks the roof open down to half its
// slopes; stage 2 keeps the walls' lower third and no roof. The engine must have the user-data
// plugin attached; null when it runs out of objects.
engine::Clump* MakeTaggedHouse(std::int32_t stage);

// The wall picture the house's walls are textured with.
constexpr const char* kBuildingWallTexture = "bldg_wall";

} // namespace modelkit
