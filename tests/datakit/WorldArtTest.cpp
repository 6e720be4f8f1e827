#include "tools/datakit/formats/WorldFileKit.h"
#include "tools/datakit/world/Hill115World.h"
#include "tools/datakit/world/KitTrees.h"
#include "tools/datakit/world/TreePictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

namespace datakit {
namespace {

constexpr std::int32_t kTileSide = 128;
constexpr float kTileUnits = 180.0f;

struct Rgb {
    int r, g, b;
};

Rgb Channels(std::uint16_t pixel) {
    return {(pixel >> 11 & 0x1F) << 3, (pixel >> 5 & 0x3F) << 2, (pixel & 0x1F) << 3};
}

int Difference(std::uint16_t a, std::uint16_t b) {
    const Rgb x = Channels(a);
    const Rgb y = Channels(b);
    return std::abs(x.r - y.r) + std::abs(x.g - y.g) + std::abs(x.b - y.b);
}

// The land texture's pixel over world (x, z), at its largest size.
Rgb GroundAt(const WldLand& land, float x, float z) {
    const auto column = static_cast<std::int32_t>(x / kTileUnits);
    const auto row = static_cast<std::int32_t>(z / kTileUnits);
    const WldTile& tile = land.tiles[static_cast<std::size_t>(row * land.tilesAcross + column)];
    const WldLandTexture& texture = land.textures[static_cast<std::size_t>(tile.textureEntry)].sizes[0];
    const auto u = static_cast<std::int32_t>((x - static_cast<float>(column) * kTileUnits) / kTileUnits * kTileSide);
    const auto v = static_cast<std::int32_t>((z - static_cast<float>(row) * kTileUnits) / kTileUnits * kTileSide);
    return Channels(texture.pixels[static_cast<std::size_t>(v * kTileSide + u)]);
}

struct World {
    const char* name;
    std::function<WldLand()> land;
};

const World kWorlds[] = {{"Hill 108", Hill108Land}, {"Hill 115", Hill115Land}};

// Each tile has a texture painted for the ground it covers, so that fields, the road and the stream run on from one
// tile into the next: along every edge two tiles share, the pixels either side are alike (as alike as two
// neighbouring columns within one tile), and each size is the one before at half the width.
TEST(WorldArtTest, TheLandRunsOnAcrossTheTilesEdges) {
    for (const World& world : kWorlds) {
        SCOPED_TRACE(world.name);
        const WldLand land = world.land();
        ASSERT_EQ(land.textures.size(), land.tiles.size()) << "a texture each";
        const auto texture = [&](std::int32_t column, std::int32_t row) -> const std::vector<std::uint16_t>& {
            const WldTile& tile = land.tiles[static_cast<std::size_t>(row * land.tilesAcross + column)];
            return land.textures[static_cast<std::size_t>(tile.textureEntry)].sizes[0].pixels;
        };
        const auto edge = [](const std::vector<std::uint16_t>& a, const std::vector<std::uint16_t>& b, bool across) {
            std::int64_t sum = 0;
            for (std::int32_t n = 0; n < kTileSide; ++n) {
                sum += across ? Difference(a[static_cast<std::size_t>(n * kTileSide + kTileSide - 1)],
                                           b[static_cast<std::size_t>(n * kTileSide)])
                              : Difference(a[static_cast<std::size_t>((kTileSide - 1) * kTileSide + n)],
                                           b[static_cast<std::size_t>(n)]);
            }
            return sum / kTileSide;
        };
        const std::vector<std::uint16_t>& first = texture(0, 0);
        std::int64_t within = 0;
        for (std::int32_t n = 0; n < kTileSide; ++n) {
            within += Difference(first[static_cast<std::size_t>(n * kTileSide + 62)],
                                 first[static_cast<std::size_t>(n * kTileSide + 63)]);
        }
        const std::int64_t alike = 2 * within / kTileSide + 12;
        EXPECT_LE(edge(texture(0, 0), texture(1, 0), true), alike);
        EXPECT_LE(edge(texture(0, 1), texture(1, 1), true), alike);
        EXPECT_LE(edge(texture(0, 0), texture(0, 1), false), alike);
        EXPECT_LE(edge(texture(1, 0), texture(1, 1), false), alike);
        for (const WldTextureEntry& entry : land.textures) {
            EXPECT_EQ(entry.sizes[1].width, kTileSide / 2);
            EXPECT_EQ(entry.sizes[2].width, kTileSide / 4);
        }
    }
}

bool Earthen(const Rgb& c) {
    return c.r > c.b + 20 && c.g < c.r + 20;
}
bool Grassy(const Rgb& c) {
    return c.g > c.r + 20 && c.g > c.b + 20;
}
bool Scorched(const Rgb& c) {
    return c.r >= c.b && c.r + c.g + c.b < 150;
}
bool Watery(const Rgb& c) {
    return c.b >= c.r && c.r + c.g + c.b < 300;
}

// The ground shows what the terrain-logic cells say is there: the dirt road and the stream's dark water where men
// drive and wade, green grass in the meadows, the scorched earth of the shell hole.
TEST(WorldArtTest, TheGroundShowsTheRoadsStreamsAndMeadowsTheCellsHold) {
    const WldLand hill108 = Hill108Land();
    const WldLand hill115 = Hill115Land();
    const struct {
        const char* what;
        const WldLand& land;
        float x, z;
        bool (*looks)(const Rgb&);
    } cases[] = {
        {"Hill 108's road", hill108, 178.0f, 60.0f, Earthen},
        {"Hill 108's road on the next tile", hill108, 183.0f, 250.0f, Earthen},
        {"Hill 108's stream", hill108, 60.0f, 305.0f, Watery},
        {"Hill 108's meadow", hill108, 80.0f, 40.0f, Grassy},
        {"Hill 108's shell hole", hill108, 90.0f, 90.0f, Scorched},
        {"Hill 115's road", hill115, 40.0f, kHill115RoadZ, Earthen},
        {"Hill 115's stream", hill115, Hill115StreamX(100.0f), 100.0f, Watery},
        {"Hill 115's valley meadow", hill115, Hill115StreamX(300.0f) + 20.0f, 300.0f, Grassy},
    };
    for (const auto& c : cases) {
        const Rgb ground = GroundAt(c.land, c.x, c.z);
        EXPECT_TRUE(c.looks(ground)) << c.what << ": " << ground.r << " " << ground.g << " " << ground.b;
    }
}

// Each species' picture shows it from the side on the left half and (but for the wire and the grass) from above in
// the top right quarter, cut out of black, which the game keys out; no leaf is dark enough to be keyed out with it.
// The species are told apart by their leaves.
TEST(WorldArtTest, TreePicturesAreCutOutAndTheSpeciesToldApart) {
    std::vector<Rgb> tones;
    for (const KitTreeSpecies& species : kKitTreeSpecies) {
        SCOPED_TRACE(std::string(species.name));
        const Picture picture = TreeSpeciesPicture(species);
        ASSERT_EQ(picture.Width(), kTreePictureSide);
        std::int32_t side = 0;
        std::int32_t clear = 0;
        std::int32_t above = 0;
        Rgb sum{0, 0, 0};
        for (std::int32_t y = 0; y < kTreePictureSide; ++y) {
            for (std::int32_t x = 0; x < kTreePictureSide; ++x) {
                const std::uint32_t p = picture.At(x, y);
                if (p == 0) {
                    clear += x < kTreeSideViewRight ? 1 : 0;
                    continue;
                }
                EXPECT_TRUE((p >> 16 & 0xF8) != 0 || (p >> 8 & 0xF8) != 0 || (p & 0xF8) != 0) << x << "," << y;
                if (x < kTreeSideViewRight) {
                    ++side;
                    sum = {sum.r + static_cast<int>(p >> 16 & 0xFF), sum.g + static_cast<int>(p >> 8 & 0xFF),
                           sum.b + static_cast<int>(p & 0xFF)};
                } else if (y < kTreeTopViewBottom) {
                    ++above;
                }
            }
        }
        EXPECT_GT(side, 60);
        EXPECT_GT(clear, 60) << "cut out";
        const bool seenFromAbove = species.look != TreeLook::Wire && species.look != TreeLook::Grass;
        EXPECT_EQ(above > 100, seenFromAbove);
        tones.push_back({sum.r / side, sum.g / side, sum.b / side});
    }
    for (std::size_t a = 0; a < tones.size(); ++a) {
        for (std::size_t b = a + 1; b < tones.size(); ++b) {
            const int apart = std::abs(tones[a].r - tones[b].r) + std::abs(tones[a].g - tones[b].g) +
                              std::abs(tones[a].b - tones[b].b);
            EXPECT_GT(apart, 24) << kKitTreeSpecies[a].name << " and " << kKitTreeSpecies[b].name;
        }
    }
}

} // namespace
} // namespace datakit
