#pragma once

#include "tools/modelkit/KitMesh.h"

namespace modelkit {

// The pieces of the kit's farmhouses, in the model's own units: walls whose outer face shows a facade of their
// picture (stone, windows and a door), gables above the end walls and pitched roofs whose slopes
// show the roof picture (its top row at the ridge).

struct WallSpan {
    engine::Vector3 centre;  // the wall's middle
    engine::Vector3 along;   // unit, along its length, left to right seen from outside
    engine::Vector3 outward; // unit, out of its outer face
    float halfLength;
    float halfThickness;
    float halfHeight;
    float gable = 0.0f; // the height of the gable above its top, 0 for none
};

// A wall slab showing the facade picture's rows from `vTop` (0 the picture's top, 1 its bottom) at the wall's top to
// `vBottom` at its foot, so that one picture holds several facades and a low ruin shows only a facade's lower rows.
// Its gable is of the stone of the facade's top rows.
void AddWall(KitMesh& mesh, const WallSpan& wall, float vTop, float vBottom);

// Two slopes from eaves at `eavesY` (at z = -halfZ and halfZ) up to a ridge along x at `ridgeY`, from x -halfX to
// halfX; `fromRidge` leaves that share of each slope below the ridge out (a roof broken open).
void AddPitchedRoof(KitMesh& mesh, float eavesY, float ridgeY, float halfX, float halfZ, float fromRidge = 0.0f);

} // namespace modelkit
