#pragma once

#include "tools/datakit/scenarios/ScenarioFiles.h"

#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

// Hill 108 is 360 units across ("data\MapSize.txt" says so), so the computer opponent's map of it, one cell per 10
// units, is 36 x 36 cells: the square grid of its 144 x 144 battlefield cells.
constexpr int kHill108MapCells = 36;

// A block of map cells: `columns` x `rows` from (firstColumn, firstRow).
struct CellBlock {
    int firstColumn = 0;
    int firstRow = 0;
    int columns = 0;
    int rows = 0;
};

// Adds the block's cells to a control zone, column by column.
void AddZone(std::vector<GridCell>& zone, const CellBlock& block);

// A Hill 108 battle as SampleBattle makes it, without a reserve: the groups of the battle's list are the ones a
// player buys with the battle's points (100 a group, enough for the whole list), on the map the world has. The zones
// lie a few cells in from the map's edges, so that men deployed there look over the battlefield: side 0's fills rows
// 3-4 of columns 6-17 (world x 60-180, z 30-50), west of the road, side 1's rows 31-32 of columns 18-29 (x 180-300,
// z 310-330), east of it. Side 1 has one control point more, at (18, 5), which touches side 0's zone and which
// loading refuses. Two victory locations either side may score: value 2 on side 0's start line, inside its zone at
// (11, 4), so side 0 holds it from the start, and value 4 on the summit, at (18, 18), which nobody holds.
BattleSample Hill108Battle(const std::string& name, int groupsPerSide, int groupKinds = 6);

// The data set's Hill 108 battles, each a meeting on the hill of Hill108Battle's zones and locations, with its own
// briefings and result texts. Hill 108 Small: two groups a side, a rifle squad and a machine gun, on deeper zones
// that hold the deployments of its order file (orders\hill 108 small.txt): side 0's rows 3-5 of columns 6-29 (x
// 60-300, z 30-60), south of the farm, side 1's rows 31-33 of columns 9-20 (x 90-210, z 310-340), north of the stream
// (row 30, z 300-310) that its groups cross on their way to the hill. Hill 108 Medium: six groups a side, tanks and
// guns among them. Hill 108 Large: twelve groups of eleven types. Hill 108 Rain: Small's forces on Hill108Battle's
// zones, in rain.
BattleSample Hill108SmallBattle();
BattleSample Hill108MediumBattle();
BattleSample Hill108LargeBattle();
BattleSample Hill108RainBattle();

// Side 0's zone covers the whole map. Side 1's 20 control points all lie inside it and are refused, so the battle
// is valid and side 1 has no zone.
BattleSample OneZoneBattle(const std::string& name);

} // namespace datakit
