#include "tools/datakit/world/WeatherPictures.h"

#include "tools/datakit/formats/BmpWriter.h"
#include "tools/datakit/painting/PictureShading.h"
#include "tools/datakit/painting/ProceduralNoise.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace datakit {
namespace {

constexpr std::int32_t kSide = 128;
constexpr std::int32_t kStreakSpacing = 8;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kQuarter = 0x404040;
constexpr std::uint32_t kBirdColour = 0x202020;
constexpr std::int32_t kBirdSide = 32;
// The sky's background dome takes its picture's point 8/17 of the way across and down at its top, and meets the
// horizon some 0.31 of the picture's width from there.
constexpr float kZenithShare = 8.0f / 17.0f;
constexpr float kHorizonReach = 0.31f;
// The clouds repeat nearly three times across their dome, so their picture tiles: its largest clouds come eight to
// its width (a few overhead at once), with two finer octaves of detail down to eight pixels.
constexpr std::int32_t kCloudSide = 256;
constexpr std::int32_t kCloudCells = 8;
constexpr std::int32_t kCloudOctaves = 3;
constexpr std::uint32_t kCloudSeed = 1944;
// The noise's level where a cloud's edge begins, and how far above it the cloud grows whole: about half the sky
// stays clear, and the edges fade over many pixels.
constexpr float kCloudEdge = 0.47f;
constexpr float kCloudFade = 0.2f;
constexpr std::uint32_t kCloudShadow = 0xA4ACBA;

std::string Bmp(const Picture& picture) {
    return BmpWriter(picture).Bytes();
}

// Slanted streaks, shifted down by the frame number so that the sequence seems to fall.
void DrawStreaks(Picture& picture, std::int32_t frame, std::uint32_t colour) {
    for (std::int32_t x = 0; x < picture.Width(); x += kStreakSpacing) {
        for (std::int32_t y = 0; y < picture.Height(); ++y) {
            if ((y + frame * 4 + x) % 16 < 6) {
                picture.Set(x + y / 16, y, colour);
            }
        }
    }
}

// A rook gliding, seen from below: a body and two swept wings against black.
Picture Bird() {
    Picture bird(kBirdSide * 2, kBirdSide, kBlack);
    const std::int32_t middle = kBirdSide;
    for (std::int32_t x = 0; x < 2 * kBirdSide; ++x) {
        const std::int32_t out = std::abs(x - middle);
        // Each wing rises from the body and droops again toward its tip.
        const std::int32_t y = kBirdSide / 2 - out / 3 + (out > kBirdSide / 2 ? (out - kBirdSide / 2) / 2 : 0);
        const std::int32_t thick = std::max(1, 5 - out / 6);
        bird.Fill(x, y, x + 1, y + thick, kBirdColour);
    }
    bird.Fill(middle - 2, kBirdSide / 2 - 4, middle + 2, kBirdSide / 2 + 8, kBirdColour);
    return bird;
}

} // namespace

SkyPictures PaintSky() {
    SkyPictures sky{Picture(kSide, kSide), Picture(kCloudSide, kCloudSide), Picture(kCloudSide, kCloudSide),
                    Picture(kSide, kSide, kSkyHorizonColour)};
    for (std::int32_t y = 0; y < kSide; ++y) {
        for (std::int32_t x = 0; x < kSide; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / kSide - kZenithShare;
            const float v = (static_cast<float>(y) + 0.5f) / kSide - kZenithShare;
            // Deep blue overhead, paling quickly only in the last stretch down to the haze on the horizon.
            const float down = std::min(1.0f, std::sqrt(u * u + v * v) / kHorizonReach);
            sky.background.Set(x, y, BlendColour(kSkyZenithColour, kSkyHazeColour, down * down));
        }
    }
    for (std::int32_t y = 0; y < kCloudSide; ++y) {
        for (std::int32_t x = 0; x < kCloudSide; ++x) {
            constexpr float kCell = static_cast<float>(kCloudSide) / kCloudCells;
            const float density = FractalNoise(static_cast<float>(x) / kCell, static_cast<float>(y) / kCell, kCloudSeed,
                                               kCloudOctaves, kCloudCells);
            const float cover = SmoothStep((density - kCloudEdge) / kCloudFade);
            const auto level = static_cast<std::uint32_t>(std::lround(cover * 255.0f));
            sky.cloudMask.Set(x, y, level << 16 | level << 8 | level);
            // Thin edges are white in the sun, thick middles grey underneath.
            const float thickness = SmoothStep((density - kCloudEdge - kCloudFade) / (2.0f * kCloudFade));
            sky.clouds.Set(x, y, BlendColour(kSkyCloudColour, kCloudShadow, 0.8f * thickness));
        }
    }
    return sky;
}

std::vector<TextureFile> SkyPictureFiles() {
    const SkyPictures sky = PaintSky();
    return {{"hill108_sky.bmp", Bmp(sky.background)},
            {"hill108_clouds.bmp", Bmp(sky.clouds)},
            {"hill108_cloudsMask.bmp", Bmp(sky.cloudMask)},
            {"hill108_horizon.bmp", Bmp(sky.horizon)}};
}

std::vector<TextureFile> GlobeFrameFiles(const std::string& weather, std::int32_t count, std::uint32_t colour,
                                         std::uint32_t streak) {
    std::vector<TextureFile> files;
    for (std::int32_t frame = 0; frame < count; ++frame) {
        const std::string stem = "globe_" + weather + "_" + std::to_string(frame);
        Picture picture(kSide, kSide, colour);
        DrawStreaks(picture, frame, streak);
        Picture mask(kSide, kSide, kQuarter);
        DrawStreaks(mask, frame, kWhite);
        files.push_back({stem + ".bmp", Bmp(picture)});
        files.push_back({stem + "MASK.bmp", Bmp(mask)});
    }
    return files;
}

std::vector<TextureFile> WeatherPictureFiles() {
    std::vector<TextureFile> files;
    struct Weather {
        const char* name;
        std::uint32_t colour;
        std::uint32_t streak;
    };
    for (const Weather& weather : {Weather{"rain", 0x8090A0u, kRainStreakColour}, Weather{"snow", 0xE0E0E8u, kWhite}}) {
        for (TextureFile& file : GlobeFrameFiles(weather.name, 4, weather.colour, weather.streak)) {
            files.push_back({"weatherglobe/" + file.name, std::move(file.bytes)});
        }
    }
    files.push_back({"darkbird.bmp", Bmp(Bird())});
    return files;
}

} // namespace datakit
