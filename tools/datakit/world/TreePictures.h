#pragma once

#include "tools/datakit/painting/Picture.h"
#include "tools/datakit/world/KitTrees.h"

#include <cstdint>

namespace datakit {

// A tree species' picture, 64 pixels square, black wherever it is clear (the game keys black out of tree pictures).
// The model kit's tree models take their parts from the same places: the tree seen from the side (crown and trunk, or
// the hedge, the wire, the grass) on the left half, the crown seen from above in the top right quarter and the bark
// in the bottom right one.
inline constexpr std::int32_t kTreePictureSide = 64;
inline constexpr std::int32_t kTreeSideViewRight = 32;
inline constexpr std::int32_t kTreeTopViewBottom = 32;
Picture TreeSpeciesPicture(const KitTreeSpecies& species);

} // namespace datakit
