#pragma once

#include "tools/datakit/formats/TextureFile.h"
#include "tools/datakit/painting/Picture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

// Hill 108's sky: a background deep blue overhead that pales to a haze toward the horizon, soft white clouds that
// grey where they are thick, their mask clear between them with edges fading over many pixels (a tiling noise, so
// that the clouds repeat across their dome without a seam), and a warm haze the horizon band adds to what is behind
// it.
struct SkyPictures {
    Picture background;
    Picture clouds;
    Picture cloudMask;
    Picture horizon;
};
inline constexpr std::uint32_t kSkyZenithColour = 0x2A58A8;
inline constexpr std::uint32_t kSkyHazeColour = 0x9CB8D8;
inline constexpr std::uint32_t kSkyCloudColour = 0xF6F6F8;
inline constexpr std::uint32_t kSkyHorizonColour = 0x806040;
SkyPictures PaintSky();
// The pictures as "hill108_sky.bmp", "hill108_clouds.bmp", "hill108_cloudsMask.bmp" and "hill108_horizon.bmp", under
// "textures/sky/". The sky's own default names are left out of the data set, so that until a world names its
// pictures no sky is drawn.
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
