#pragma once

#include "tools/datakit/EngineTextures.h"

#include <cstdint>
#include <vector>

namespace datakit {

// The pictures of the battlefield's overlays, 64 x 64 with masks (alpha from the mask's red): the shell holes' blasts
// and burns, and the soldier markers' blood marks, command circles, vehicle shadow, nation markers and pointers.
// Each picture carries a key block of a colour of its own, opaque in its mask: 16 x 16 pixels from (40, 24), right
// of the middle along +u, so that a mark's turn shows in where the block lands.
inline constexpr std::int32_t kOverlayPictureSide = 64;
inline constexpr std::int32_t kOverlayKeyLeft = 40;
inline constexpr std::int32_t kOverlayKeyTop = 24;
inline constexpr std::int32_t kOverlayKeySide = 16;

// The key colour of the named picture (as the overlays name it, any case); 0 for a name the kit does not draw.
std::uint32_t OverlayPictureKey(const char* name);

// Every picture and mask once, named as the overlays name them with ".bmp", for a texture folder.
std::vector<TextureFile> OverlayPictureFiles();

} // namespace datakit
