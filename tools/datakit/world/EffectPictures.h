#pragma once

#include "tools/datakit/formats/TextureFile.h"

#include <cstdint>
#include <vector>

namespace datakit {

// The tracers' and the muzzle flashes' pictures (TracerPictures.h, MuzzleFlashPictures.h) under "effects/", each
// beside its mask, in lower case.
std::vector<TextureFile> EffectPictureFiles();

// The victory flags' and the debris' animations, "models/vflags/vflag_<owner><set>.anm" and
// "models/vflags/exp_debree_0<n>.anm" (beside the model kit's models), each of one node: a flag's cloth and pole sway
// a quarter turn about the vertical and back each second; debris piece n is thrown kDebrisRise up and
// n x kDebrisThrow out along z, landing after kDebrisSeconds with half a turn about x.
inline constexpr std::int32_t kDebrisAnimations = 5;
inline constexpr float kDebrisSeconds = 2.0f;
inline constexpr float kDebrisRise = 3.0f;
inline constexpr float kDebrisThrow = 0.8f;
std::vector<TextureFile> EffectAnimationFiles();

} // namespace datakit
