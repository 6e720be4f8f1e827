#pragma once

#include "world/textures/ChannelLayout.h"

#include <cstdint>
#include <vector>

class ManagedTexture;

// Small picture tools of the texture manager that nothing calls in play.

// Fills `to` from `from` by the nearest texel; false when either cannot be locked or their texels differ in size.
bool ResampleTexture(ManagedTexture& from, ManagedTexture& to);
// The average of two 16-bit texels of `layout`, channel by channel.
std::uint16_t BlendTexels(std::uint16_t first, std::uint16_t second, const ChannelLayout& layout);
// A 0x00RRGGBB picture at half its width and height, each pixel the average of a 2 x 2 block (an odd last row or
// column is left out).
std::vector<std::uint32_t> HalvePicture(const std::vector<std::uint32_t>& pixels, std::int32_t width,
                                        std::int32_t height);
