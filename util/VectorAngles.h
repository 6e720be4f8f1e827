#pragma once

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace QN_Util {

// The angle conventions every subsystem shares, in radians. Heading (yaw) is measured in the x/z plane from -z
// towards +x, in [0, 2 pi): (0, 0, -1) has heading 0, (1, 0, 0) pi/2, (0, 0, 1) pi, (-1, 0, 0) 3 pi/2; a heading h
// is the direction (sin h, -cos h). Pitch is minus the elevation, in [-pi/2, pi/2]: upwards is negative.
// Lengths and normalisation are the engine's, so the engine must be started.

bool Vector3Equal(const engine::Vector3& a, const engine::Vector3& b);

// Heading 0 for a vertical or zero vector.
float VectorYaw(const engine::Vector3& v);
// Turns v about the y axis by the angle, in the heading's sense; `out` may be `v`.
void RotateVectorY(engine::Vector3* out, const engine::Vector3& v, float angle);
float VectorPitch(const engine::Vector3& v);
// Changes v's pitch by the angle, keeping its length and heading; a pitch past straight up or down leaves it
// pointing over the top, towards the opposite heading. `out` may be `v`.
void RotateVectorPitch(engine::Vector3* out, const engine::Vector3& v, float angle);
// Fills the matrix's right, up and at rows so that it faces along the direction, up staying up; its position and
// flags stay as they are.
void OrientationFromDirection(engine::Matrix* matrix, const engine::Vector3& direction);

} // namespace QN_Util
