#pragma once

#include "tools/datakit/formats/DataTableWriter.h"

#include <cstdint>
#include <vector>

namespace datakit {

// The element types the battle grid gives a fixed meaning, and those Hill 108 paints.
enum BattleElement : std::int32_t {
    OpenFieldElement = 0,
    GroundElement = 1,
    RoadElement = 2,
    FarmhouseElement = 3,
    StreamElement = 4,
    HedgerowElement = 5,
    StoneWallElement = 6,
    MinefieldElement = 7,
    OrchardElement = 8,
    BouldersElement = 11, // large obstacle: 7 x 7 near-obstacle mark
    TrenchElement = 17,   // infantry crouch
    RoughGroundElement = 19,
    RubbleElement = 27, // small obstacles: 3 x 3 mark
    StumpsElement = 28,
    WoodenFenceElement = 29,
    WreckElement = 33,
    HayBalesElement = 41,
    FarmHallElement = 56, // large building
    CraterElement = 59,
    BattleElementCount = 60,
};

// One row per type 0-59 for "3d_elements.txt", in type order: speeds (9-11) and cover (12-16) of each ground,
// sight costs by clearance band, passability on foot and by vehicle class, and the flags (solid, vehicle entry,
// building, mined, flammable). Types without a meaning of their own are open fields.
std::vector<DataRow> BattleElements();

} // namespace datakit
