#pragma once

#include "engine/core/math/Vector.h"

struct BoundingSphere;

// Spheres and sphere trees against each other, from the radii and their stored squares.

// The spheres share some volume; touching ones do not.
bool SpheresOverlap(const BoundingSphere& a, const BoundingSphere& b);
// When they overlap: `depth` the (negative) overlap and `push` that much along the line from a's centre to b's
// (up, +y, when the centres coincide). Otherwise false with a zero push.
bool SpherePush(const BoundingSphere& a, const BoundingSphere& b, engine::Vector3& push, float& depth);
// Walks both trees: overlapping nodes descend into their children, apart ones move on to their siblings; true at
// the first pair of overlapping leaves.
bool SphereTreesOverlap(const BoundingSphere& p, const BoundingSphere& q);
// The same walk with pushes: at a pair of overlapping leaves the push is kept when it is deeper than `bestDepth`.
bool SphereTreesPush(const BoundingSphere& a, const BoundingSphere& b, engine::Vector3& push, float& bestDepth);
