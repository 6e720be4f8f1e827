#pragma once

#include "tools/datakit/formats/TextureFile.h"

#include <cstdint>
#include <vector>

namespace datakit {

// The animated sprites' frames under "textures/effects/", each a small picture and a grey mask of a billowing disc,
// whole in its core and fading out toward its rim well inside the picture's edge, that grows over the sequence: the
// dirt kick-up's clods and dust (15 frames), the explosions of four kinds (two fireball sequences of 45 frames,
// white-hot in the middle and cooling to soot, and a smoke puff of 16 each, 424 pictures), the brown and white
// smoke's billows (8 and 16, sharing one 16-frame mask sequence) and the flames, yellow at their root (16). The
// smoke's and the flames' sprites are centred on the ground and show the picture's last rows on top: their discs
// fill the picture's lower half alone, a flame's narrowing to its tip at the last rows. Each sequence is painted
// about its tone below.
inline constexpr std::int32_t kEffectFrameSide = 32;
inline constexpr std::uint32_t kDirtColour = 0x8C5A28;
struct ExplosionColours {
    std::uint32_t flash[2];
    std::uint32_t puff;
};
// By kind: armour-piercing, high explosive, fire, smoke.
inline constexpr ExplosionColours kExplosionColours[4] = {{{0xE05820, 0xF07830}, 0x584C44},
                                                          {{0xFFA000, 0xFFC030}, 0x505050},
                                                          {{0xFF6000, 0xFF7A20}, 0x4A3A2A},
                                                          {{0xE8E8E0, 0xF4F4EC}, 0xC8C8C4}};
inline constexpr std::uint32_t kBrownSmokeColour = 0x785032;
inline constexpr std::uint32_t kWhiteSmokeColour = 0xE8E8E8;
inline constexpr std::uint32_t kFlameColour = 0xFF8C00;
std::vector<TextureFile> EffectFrameFiles();

} // namespace datakit
