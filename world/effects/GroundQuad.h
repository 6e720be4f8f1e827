#pragma once

#include "world/collide/RowMatrix.h"
#include "world/effects/EffectSprites.h"

#include <array>

namespace platform::d3d {
class Device;
}

// The square the ground marks and soldier markers draw: 2.2 units a side, flat on the x/z plane around its point,
// placed by a world matrix of scale, then rotation, then translation.
std::array<SpriteVertex, 4> GroundQuad();
// The square's world matrix: scaled, turned about x (tilting it), then about the vertical (radians; a turn of 0 is
// left out), then moved to the position.
RowMatrix GroundQuadWorld(const engine::Vector3& scale, float turnX, float turnY, const engine::Vector3& position);

// What these squares draw with: unlit, the texture times white with the texture's alpha, filtered bilinearly, blended
// from the source alpha, no culling. The caller picks the destination blend and the depth states.
void SetGroundQuadStates(platform::d3d::Device& device);
