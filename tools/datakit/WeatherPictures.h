#pragma once

#include "tools/datakit/EngineTextures.h"

#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

// The sky's three pictures, each labelled: "skybg_standardblue2.bmp" (blue), "sky7.bmp" (white clouds, with
// "sky7Mask.bmp" clear between them in a checker of 32-pixel squares) and "horizon2.bmp" (a warm haze added to what is
// behind it). Names as the data set holds them, under "textures/sky/".
inline constexpr std::uint32_t kSkyBackgroundColour = 0x2850A0;
inline constexpr std::uint32_t kSkyCloudColour = 0xF0F0F0;
inline constexpr std::uint32_t kSkyHorizonColour = 0x806040;
std::vector<TextureFile> SkyPictureFiles();

// `count` frames of a weather globe's sequence, "globe_<weather>_<n>.bmp" with their "MASK" files: labelled streaks
// on `colour`, the mask opaque over the streaks and a quarter over the rest.
std::vector<TextureFile> GlobeFrameFiles(const std::string& weather, std::int32_t count, std::uint32_t colour);
// The rain and snow frames as the data set holds them, under "textures/weatherglobe/", and the bird's picture
// "darkbird.bmp" under "textures/".
std::vector<TextureFile> WeatherPictureFiles();

} // namespace datakit
