#pragma once

#include "tools/datakit/formats/TextureFile.h"

#include <cstdint>
#include <vector>

namespace datakit {

// The pictures of the battlefield's overlays, 64 x 64 with masks (alpha from the mask's red): the shell holes' blasts
// and burns, and the soldier markers' blood marks, command circles, vehicle shadow, nation markers and pointers.
// Each body is flat in a colour of its own (OverlayPictureColour), opaque in its mask, with a light upper and a dark
// lower edge; a crater's or burn's inner wall on its +u side, right of the middle, is lit by the sun
// (OverlaySunlitColour), so that a mark's turn shows in where that wall lands. A nation's markers show its emblem
// (the American star, the German cross, the British roundel, the Canadian maple leaf, the French cross of Lorraine)
// on clear ground, in the colour of their use: the selected soldier's (whose second and third pictures ring the emblem
// ever wider, a pulse), an enemy's or a friend's.
inline constexpr std::int32_t kOverlayPictureSide = 64;

// The body colour of the named picture (as the overlays name it, any case); 0 for a name the kit does not draw.
std::uint32_t OverlayPictureColour(const char* name);
// The colour of the sunlit wall of a crater or burn of that body colour.
std::uint32_t OverlaySunlitColour(std::uint32_t colour);

// Every picture and mask once, named as the overlays name them with ".bmp", for a texture folder.
std::vector<TextureFile> OverlayPictureFiles();

} // namespace datakit
