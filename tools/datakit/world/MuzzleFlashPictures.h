#pragma once

#include "tools/datakit/painting/LightPictures.h"

#include <cstdint>
#include <vector>

namespace datakit {

// The muzzle flashes' pictures, square, their masks fading to nothing well inside every edge. The small and the large
// flash lie along the barrel on the flash's crossed quads, from the muzzle at the top row out to the bottom: a tongue
// of fire, bright at the muzzle and tapering to its tip, the small one yellow and short, the large one orange and
// reaching further. The front picture lies across the barrel at the muzzle: a star of light, white in its middle,
// its rays fading out.
inline constexpr std::int32_t kMuzzleFlashPictureSide = 64;
std::vector<MaskedPicture> MuzzleFlashPictures();

} // namespace datakit
