#include "tools/datakit/units/UnitTextures.h"

#include "tools/datakit/painting/PictureShading.h"
#include "tools/datakit/units/ModelTextures.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace datakit {
namespace {

constexpr std::int32_t kUnitTextureSize = 64;
constexpr std::uint32_t kNearWhite = 0xECECEC;
constexpr std::uint32_t kTrackSteel = 0xB4B4B4;

// A fixed grain of -1 to 1 for each pixel: cloth and paint are never one flat colour.
float Grain(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFu) / 127.5f - 1.0f;
}

// Woven cloth: the colour with a fine grain and a faint twill of diagonal lines.
Picture Cloth(std::uint32_t colour, std::uint32_t seed) {
    Picture picture(kUnitTextureSize, kUnitTextureSize);
    for (std::int32_t y = 0; y < kUnitTextureSize; ++y) {
        for (std::int32_t x = 0; x < kUnitTextureSize; ++x) {
            const float twill = (x + y) % 4 == 0 ? -0.05f : 0.0f;
            picture.Set(x, y, ShadeColour(colour, 1.0f + 0.06f * Grain(x, y, seed) + twill));
        }
    }
    return picture;
}

// Skin, a little darker around the edges, with eyes and a mouth on the middle of the picture.
Picture Face(std::uint32_t skin, std::int32_t variant) {
    Picture picture(kUnitTextureSize, kUnitTextureSize);
    for (std::int32_t y = 0; y < kUnitTextureSize; ++y) {
        for (std::int32_t x = 0; x < kUnitTextureSize; ++x) {
            const float edge = std::fmax(std::fabs(x - 31.5f), std::fabs(y - 31.5f)) / 32.0f;
            picture.Set(x, y, ShadeColour(skin, 1.0f - 0.12f * edge * edge + 0.03f * Grain(x, y, 7)));
        }
    }
    const std::uint32_t brow = variant == 2 ? 0x3C2814 : 0x6E5032;
    picture.Fill(18, 22, 28, 25, brow);
    picture.Fill(36, 22, 46, 25, brow);
    FillDisc(picture, 23, 29, 3, 0xF0F0F0);
    FillDisc(picture, 41, 29, 3, 0xF0F0F0);
    FillDisc(picture, 23, 29, 1, 0x283C50);
    FillDisc(picture, 41, 29, 1, 0x283C50);
    picture.Fill(30, 32, 34, 40, ShadeColour(skin, 0.85f));
    picture.Fill(25, 45, 39, 47, 0x8C4B3C);
    return picture;
}

// Painted steel: near white with a grain and a few darker weld seams.
Picture Paint() {
    Picture picture = Cloth(kNearWhite, 3);
    for (const std::int32_t seam : {0, 31}) {
        picture.Fill(0, seam, kUnitTextureSize, seam + 1, ShadeColour(kNearWhite, 0.8f));
        picture.Fill(seam, 0, seam + 1, kUnitTextureSize, ShadeColour(kNearWhite, 0.8f));
    }
    return picture;
}

// Track links across the picture, each with its grouser bar.
Picture Track() {
    Picture picture(kUnitTextureSize, kUnitTextureSize, ShadeColour(kTrackSteel, 0.7f));
    for (std::int32_t link = 0; link < kUnitTextureSize; link += 8) {
        picture.Fill(0, link + 1, kUnitTextureSize, link + 7, kTrackSteel);
        picture.Fill(0, link + 3, kUnitTextureSize, link + 5, ShadeColour(kTrackSteel, 1.25f));
    }
    return picture;
}

// A tyre seen from the side: the tread's dark ring around a lighter hub with its nuts.
Picture Tyre() {
    Picture picture(kUnitTextureSize, kUnitTextureSize, 0x303030);
    FillDisc(picture, 32, 32, 31, 0x505050);
    FillDisc(picture, 32, 32, 17, 0xC8C8C8);
    FillDisc(picture, 32, 32, 5, 0x8C8C8C);
    for (const auto& [dx, dy] : std::array<std::array<std::int32_t, 2>, 4>{{{0, -11}, {11, 0}, {0, 11}, {-11, 0}}}) {
        FillDisc(picture, 32 + dx, 32 + dy, 2, 0x646464);
    }
    return picture;
}

bool InsideStar(float x, float y) {
    // A five-pointed star of radius 1 around the origin, a point upward: inside when inside the inner pentagon or
    // one of the five points' triangles, tested by the polar angle.
    const float radius = std::sqrt(x * x + y * y);
    constexpr float kPi = 3.14159265f;
    const float angle = std::atan2(x, -y);
    const float sector = std::fmod(std::fabs(angle) + kPi / 5.0f, 2.0f * kPi / 5.0f) - kPi / 5.0f;
    // Between a point (radius 1 at sector 0) and a notch (radius 0.38 at +-36 degrees) the edge runs straight.
    const float t = std::fabs(sector) / (kPi / 5.0f);
    return radius <= 1.0f / (1.0f + t * (1.0f / 0.38f - 1.0f));
}

// The Allied white star in a white ring on olive drab.
Picture Star() {
    constexpr std::uint32_t kOliveDrab = 0x5C623A;
    Picture picture(kUnitTextureSize, kUnitTextureSize, kOliveDrab);
    for (std::int32_t y = 0; y < kUnitTextureSize; ++y) {
        for (std::int32_t x = 0; x < kUnitTextureSize; ++x) {
            const float u = (static_cast<float>(x) - 31.5f) / 26.0f;
            const float v = (static_cast<float>(y) - 31.5f) / 26.0f;
            const float ring = std::sqrt(u * u + v * v);
            if (InsideStar(u, v) || (ring > 1.08f && ring < 1.2f)) {
                picture.Set(x, y, 0xF0F0E8);
            }
        }
    }
    return picture;
}

// The German cross: black, edged white, on dark yellow.
Picture Cross() {
    constexpr std::uint32_t kDarkYellow = 0xC4AA6E;
    Picture picture(kUnitTextureSize, kUnitTextureSize, kDarkYellow);
    picture.Fill(8, 24, 56, 40, 0xF0F0F0);
    picture.Fill(24, 8, 40, 56, 0xF0F0F0);
    picture.Fill(11, 27, 53, 37, 0x141414);
    picture.Fill(27, 11, 37, 53, 0x141414);
    return picture;
}

} // namespace

Picture PaintedSurface(std::uint32_t colour, std::int32_t size) {
    Picture picture(size, size);
    for (std::int32_t y = 0; y < size; ++y) {
        for (std::int32_t x = 0; x < size; ++x) {
            picture.Set(x, y, ShadeColour(colour, 1.0f + 0.02f * Grain(x, y, 11)));
        }
    }
    return picture;
}

std::vector<UnitTexture> UnitTextures() {
    // A variant is the same cloth a shade faded or darker.
    constexpr std::array<float, kKitSkinVariants> kShades = {1.0f, 1.06f, 0.94f, 1.1f, 0.9f, 1.03f};
    // By face number.
    constexpr std::array<std::uint32_t, kKitFaces> kSkins = {0xB07C5A, 0xE0B08C, 0xD2A078, 0xC08C64};
    std::vector<UnitTexture> textures;
    for (std::size_t nation = 0; nation < kSkinNations.size(); ++nation) {
        for (int variant = 0; variant < kKitSkinVariants; ++variant) {
            textures.push_back({std::string(kSkinNations[nation]) + "_skin_export" + std::to_string(variant),
                                Cloth(ShadeColour(kUniformCloth[nation], kShades[static_cast<std::size_t>(variant)]),
                                      static_cast<std::uint32_t>(variant))});
        }
    }
    for (int face = 0; face < kKitFaces; ++face) {
        textures.push_back({KitFaceName(face), Face(kSkins[static_cast<std::size_t>(face)], face)});
    }
    textures.push_back({"vehicle_paint", Paint()});
    textures.push_back({"vehicle_track", Track()});
    textures.push_back({"vehicle_tyre", Tyre()});
    textures.push_back({"us_star", Star()});
    textures.push_back({"ge_cross", Cross()});
    return textures;
}

} // namespace datakit
