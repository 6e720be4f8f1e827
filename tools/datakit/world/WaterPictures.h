#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace datakit {

// The frames of the kit's water surface (set 2) and the wall texture of Hill 108's divider (red brick), as files of
// the data set: each frame rippled water of its own shade of blue, so that a frame change shows on the screen.
inline constexpr std::int32_t kKitWaterSet = 2;
inline constexpr std::int32_t kKitWaterFrames = 8;

// "textures/water_<set>_<frame>.bmp" for frames 0 .. count - 1, and "textures/wall.bmp".
std::vector<std::pair<std::string, std::string>> WaterFrameFiles(std::int32_t set, std::int32_t count);
std::pair<std::string, std::string> WallTextureFile();
// The frame's colour as RGB.
std::uint32_t WaterFrameColour(std::int32_t frame);
inline constexpr std::uint32_t kWallColour = 0xB03020;

} // namespace datakit
