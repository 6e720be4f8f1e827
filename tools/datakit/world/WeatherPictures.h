#pragma once

#include "tools/datakit/formats/TextureFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

// Hill 108's three sky pictures: "hill108_sky.bmp" (blue), "hill108_clouds.bmp" (white clouds, with
// "hill108_cloudsMask.bmp" clear between them in a checker of 32-pixel squares) and "hill108_horizon.bmp" (a warm
// haze added to what is behind it), under "textures/sky/". The sky's own default names are left out of the data set,
// so that until a world names its pictures no sky is drawn.
inline constexpr std::uint32_t kSkyBackgroundColour = 0x2850A0;
inline constexpr std::uint32_t kSkyCloudColour = 0xF0F0F0;
inline constexpr std::uint32_t kSkyHorizonColour = 0x806040;
std::vector<TextureFile> SkyPictureFiles();

// `count` frames of a weather globe's sequence, "globe_<weather>_<n>.bmp" with their "MASK" files: streaks of
// `streak` on `colour`, the mask opaque over the streaks and a quarter over the rest.
std::vector<TextureFile> GlobeFrameFiles(const std::string& weather, std::int32_t count, std::uint32_t colour,
                                         std::uint32_t streak);
// The rain's streaks, a pale blue that stays bluer than the fields under a map's dim, warm light.
inline constexpr std::uint32_t kRainStreakColour = 0xA0C0F8;
// The rain and snow frames as the data set holds them, under "textures/weatherglobe/", and the bird's picture
// "darkbird.bmp" (a dark rook gliding, on black) under "textures/".
std::vector<TextureFile> WeatherPictureFiles();

} // namespace datakit
