#include "tools/datakit/world/WaterPictures.h"

#include "tools/datakit/formats/Bmp24Writer.h"
#include "tools/datakit/painting/PictureShading.h"
#include "tools/datakit/painting/ProceduralNoise.h"

#include <cstdio>

namespace datakit {

namespace {

constexpr std::int32_t kSize = 64;

// The frame's blue with ripples catching the light, the ripples moving on from frame to frame; the same ripple at
// the picture's edges, so that the water tiles without a seam.
Picture WaterPicture(std::int32_t frame) {
    Picture picture(kSize, kSize);
    const float shift = static_cast<float>(frame) / static_cast<float>(kKitWaterFrames);
    for (std::int32_t y = 0; y < kSize; ++y) {
        for (std::int32_t x = 0; x < kSize; ++x) {
            const float ripple =
                ValueNoise(static_cast<float>(x) / 8.0f + 8.0f * shift, static_cast<float>(y) / 4.0f, 19u, kSize / 8);
            picture.Set(x, y, ShadeColour(WaterFrameColour(frame), 0.92f + 0.16f * ripple));
        }
    }
    return picture;
}

// Red bricks in courses, each half a brick along from the one below, in pale mortar.
Picture BrickPicture() {
    constexpr std::int32_t kCourse = 8;
    constexpr std::int32_t kBrick = 16;
    Picture picture(kSize, kSize);
    for (std::int32_t y = 0; y < kSize; ++y) {
        const std::int32_t course = y / kCourse;
        for (std::int32_t x = 0; x < kSize; ++x) {
            const std::int32_t shifted = x + (course % 2) * kBrick / 2;
            const bool joint = y % kCourse == 0 || shifted % kBrick == 0;
            const float shade = 0.85f + 0.25f * LatticeValue(shifted / kBrick, course, 29u);
            picture.Set(x, y, joint ? 0xA09888 : ShadeColour(kWallColour, shade));
        }
    }
    return picture;
}

} // namespace

std::uint32_t WaterFrameColour(std::int32_t frame) {
    // From dark to light blue, far enough apart to tell any two frames by their pixels.
    const auto step = static_cast<std::uint32_t>(frame % kKitWaterFrames);
    return (0x10u + 0x10u * step) << 16 | (0x30u + 0x10u * step) << 8 | (0x80u + 0x0Cu * step);
}

std::vector<std::pair<std::string, std::string>> WaterFrameFiles(std::int32_t set, std::int32_t count) {
    std::vector<std::pair<std::string, std::string>> files;
    for (std::int32_t frame = 0; frame < count; ++frame) {
        char name[64];
        std::snprintf(name, sizeof name, "textures/water_%d_%02d.bmp", set, frame);
        files.emplace_back(name, Bmp24File(WaterPicture(frame)));
    }
    return files;
}

std::pair<std::string, std::string> WallTextureFile() {
    return {"textures/wall.bmp", Bmp24File(BrickPicture())};
}

} // namespace datakit
