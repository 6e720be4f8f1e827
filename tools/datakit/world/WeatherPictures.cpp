#include "tools/datakit/world/WeatherPictures.h"

#include "tools/datakit/formats/BmpWriter.h"

#include <algorithm>
#include <cstdlib>

namespace datakit {
namespace {

constexpr std::int32_t kSide = 128;
constexpr std::int32_t kCloudSquare = 32;
constexpr std::int32_t kStreakSpacing = 8;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kQuarter = 0x404040;
constexpr std::uint32_t kBirdColour = 0x202020;
constexpr std::int32_t kBirdSide = 32;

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

std::vector<TextureFile> SkyPictureFiles() {
    Picture cloudMask(kSide, kSide, kBlack);
    for (std::int32_t y = 0; y < kSide; ++y) {
        for (std::int32_t x = 0; x < kSide; ++x) {
            if ((x / kCloudSquare + y / kCloudSquare) % 2 == 0) {
                cloudMask.Set(x, y, kWhite);
            }
        }
    }
    return {{"hill108_sky.bmp", Bmp(Picture(kSide, kSide, kSkyBackgroundColour))},
            {"hill108_clouds.bmp", Bmp(Picture(kSide, kSide, kSkyCloudColour))},
            {"hill108_cloudsMask.bmp", Bmp(cloudMask)},
            {"hill108_horizon.bmp", Bmp(Picture(kSide, kSide, kSkyHorizonColour))}};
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
