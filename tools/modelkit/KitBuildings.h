#pragma once

#include "engine/world/atomic/Atomic.h"

#include <cstdint>

namespace modelkit {

// The default data set's enterable house: four walls, each on a frame of its own tagged with its side's piece code
// (0, 10, 20, 30) and the building's type digit (second code 15: type 1), and a roof tagged 50. Damage stage 1
// loses the roof's top half; stage 2 keeps low walls of bare stone and no roof. The engine must have the user-data
// plugin attached; null when it runs out of objects.
engine::Clump* MakeTaggedHouse(std::int32_t stage);

// The wall picture the house's walls are textured with.
constexpr const char* kBuildingWallTexture = "bldg_wall";

} // namespace modelkit
