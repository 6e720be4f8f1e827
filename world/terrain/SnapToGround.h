#pragma once

#include "engine/core/math/Vector.h"

class GroundCells;
class HeightField;

// A unit standing at (x, z): y becomes the ground height there, from the land's height field when there is one,
// and 0.36 higher on a building cell of the battle grid (also when there is no height field). Outside the battle
// grid no cell is a building cell.
void SnapToGround(engine::Vector3& point);
void SnapToGround(engine::Vector3& point, const HeightField* heights, const GroundCells& cells);
// y becomes the terrain height when there is a height field.
void SnapPointToGround(engine::Vector3& point);
