#pragma once

#include "tools/datakit/EngineTextures.h"

#include <cstdint>
#include <vector>

namespace datakit {

// The animated sprites' frames under "textures/effects/", each a small picture labelled with its frame number and a
// 1-bit mask of a disc around the middle (clear corners): the dirt kick-up (15 frames), the explosions of four kinds
// (two flash sequences of 45 frames and a smoke puff of 16 each, 424 pictures), the brown and white smoke (8 and 16,
// sharing one 16-frame mask sequence) and the flames (16). Each sequence has one colour, so a picture of the scene
// shows which sprite is where; the label and the mask's disc sit clear of the bottom middle, which is the colour.
inline constexpr std::int32_t kEffectFrameSide = 16;
inline constexpr std::uint32_t kDirtColour = 0x8C5A28;
struct ExplosionColours {
    std::uint32_t flash[2];
    std::uint32_t puff;
};
// By kind: armour-piercing, high explosive, fire, smoke.
inline constexpr ExplosionColours kExplosionColours[4] = {{{0xFF2828, 0xFF5050}, 0x603030},
                                                          {{0xFFA000, 0xFFC030}, 0x505050},
                                                          {{0xFF6000, 0xFF7A20}, 0x604020},
                                                          {{0xD0D0FF, 0xE0E0FF}, 0x505068}};
inline constexpr std::uint32_t kBrownSmokeColour = 0x785032;
inline constexpr std::uint32_t kWhiteSmokeColour = 0xE8E8E8;
inline constexpr std::uint32_t kFlameColour = 0xFF8C00;
std::vector<TextureFile> EffectFrameFiles();

} // namespace datakit
