/*
 * Builds square, labelled textures in memory and returns each as a file name paired with its BMP
 * contents; writing them to disk is left to the caller. A water frame's number goes into its name,
 * its label and its colour.
 */
#include "tools/datakit/WaterPictures.h"

#include "tools/datakit/Bmp24Writer.h"
#include "tools/datakit/TestPictures.h"

#include <cstdio>

namespace datakit {

namespace {

constexpr std::int32_t kSize = 64;

} // namespace

std::uint32_t WaterFrameColour(std::int32_t frame) {
    // From dark to light blue, far enough apart to tell any two frames by their pixels.
    const auto step = static_cast<std::uint32_t>(frame % kKitWaterFrames);
    // Frame 1 gives 0x20408C. The step wraps at kKitWaterFrames, so later frames repeat the
    // colours and differ only by label.
    return (0x10u + 0x10u * step) << 16 | (0x30u + 0x10u * step) << 8 | (0x80u + 0x0Cu * step);
}

std::vector<std::pair<std::string, std::string>> WaterFrameFiles(std::int32_t set, std::int32_t count) {
    std::vector<std::pair<std::string, std::string>> files;
    // A count of zero or less returns an empty list.
    for (std::int32_t frame = 0; frame < count; ++frame) {
        char name[64];
        std::snprintf(name, sizeof name, "textures/water_%d_%02d.bmp", set, frame);
        char label[24];
        std::snprintf(label, sizeof label, "WATER %d", frame);
        files.emplace_back(name, Bmp24File(LabelledPicture(label, kSize, kSize, WaterFrameColour(frame))));
    }
    return files;
}

std::pair<std::string, std::string> WallTextureFile() {
    return {"textures/wall.bmp", Bmp24File(LabelledPicture("WALL", kSize, kSize, kWallColour))};
}

} // namespace datakit
