#include "tools/datakit/world/WeatherPictures.h"
#include "world/sky/SkyGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

int Channel(std::uint32_t colour, int shift) {
    return static_cast<int>(colour >> shift & 0xFF);
}

int Brightness(std::uint32_t colour) {
    return Channel(colour, 16) + Channel(colour, 8) + Channel(colour, 0);
}

// How much bluer than red.
int Blueness(std::uint32_t colour) {
    return Channel(colour, 0) - Channel(colour, 16);
}

// The picture's pixel under a texture coordinate pair, repeated as the device repeats it.
std::uint32_t Sampled(const datakit::Picture& picture, float u, float v) {
    const auto wrap = [](float t, std::int32_t size) {
        const auto at = static_cast<std::int32_t>(std::floor(t * static_cast<float>(size)));
        return ((at % size) + size) % size;
    };
    return picture.At(wrap(u, picture.Width()), wrap(v, picture.Height()));
}

int Grey(const datakit::Picture& picture, std::int32_t x, std::int32_t y) {
    return Channel(picture.At((x + picture.Width()) % picture.Width(), (y + picture.Height()) % picture.Height()), 8);
}

// The background dome the game draws (its picture once across it), each point above the viewer's horizon by its
// height over the ground: wherever the dome stands higher in the sky it shows a darker, bluer part of the kit's
// background picture than lower down, and the lowest point is a pale haze.
TEST(SkyPicturesTest, TheBackgroundDeepensToBlueHighOnTheDomeAndPalesTowardTheHorizon) {
    const datakit::SkyPictures sky = datakit::PaintSky();
    struct Seen {
        float elevation;
        std::uint32_t colour;
    };
    std::vector<Seen> seen;
    for (const SkyVertex& vertex : MakeBackgroundDome(1)) {
        if (vertex.y > 0.0f) {
            seen.push_back(
                {std::atan2(vertex.y, std::hypot(vertex.x, vertex.z)), Sampled(sky.background, vertex.u, vertex.v)});
        }
    }
    std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.elevation < b.elevation; });
    ASSERT_GT(seen.size(), 20u);
    constexpr float kFiveDegrees = 0.0873f;
    for (const Seen& low : seen) {
        for (const Seen& high : seen) {
            if (high.elevation > low.elevation + kFiveDegrees) {
                EXPECT_LE(Brightness(high.colour), Brightness(low.colour) + 6)
                    << std::hex << high.colour << " above " << low.colour;
                EXPECT_GE(Blueness(high.colour), Blueness(low.colour) - 6);
            }
        }
    }
    const std::uint32_t top = seen.back().colour;
    const std::uint32_t lowest = seen.front().colour;
    EXPECT_GT(Blueness(top), 100) << std::hex << top;
    EXPECT_GT(Brightness(lowest), Brightness(top) + 150) << std::hex << lowest << " " << top;
}

// The clouds' mask fades each cloud's edge through many grey levels, and where it steps sharply between neighbouring
// pixels the step never runs on straight across or down for long, as a painted square's edge runs (a checker's for
// the picture's whole side): the picture's own edges included, since it repeats across the dome.
TEST(SkyPicturesTest, TheCloudsAreSoftWithClearSkyBetweenThem) {
    const datakit::SkyPictures sky = datakit::PaintSky();
    const datakit::Picture& mask = sky.cloudMask;
    ASSERT_EQ(mask.Width(), sky.clouds.Width());
    constexpr int kSharp = 40;
    std::set<int> levels;
    std::int64_t clear = 0;
    std::int64_t cloud = 0;
    std::int64_t between = 0;
    const std::int32_t side = mask.Width();
    // The longest run of sharp steps along a line, each step across the line.
    std::int32_t longest = 0;
    std::vector<std::int32_t> downRuns(static_cast<std::size_t>(side), 0);
    for (std::int32_t y = 0; y < side; ++y) {
        std::int32_t acrossRun = 0;
        for (std::int32_t x = 0; x < side; ++x) {
            const int grey = Grey(mask, x, y);
            levels.insert(grey);
            clear += grey < 16 ? 1 : 0;
            cloud += grey > 240 ? 1 : 0;
            between += grey >= 16 && grey <= 240 ? 1 : 0;
            std::int32_t& downRun = downRuns[static_cast<std::size_t>(x)];
            downRun = std::abs(grey - Grey(mask, x + 1, y)) > kSharp ? downRun + 1 : 0;
            acrossRun = std::abs(grey - Grey(mask, x, y + 1)) > kSharp ? acrossRun + 1 : 0;
            longest = std::max({longest, downRun, acrossRun});
        }
    }
    const std::int64_t all = static_cast<std::int64_t>(side) * side;
    EXPECT_GT(levels.size(), 200u);
    EXPECT_LT(longest, 48) << "a long straight sharp edge";
    EXPECT_GT(between * 5, all) << "a fifth of the picture is a cloud's fading edge";
    EXPECT_GT(clear * 4, all) << "clear sky between the clouds";
    EXPECT_GT(cloud * 10, all) << "whole clouds";
}

// The clouds never repeat within their picture: shifted along either axis by any multiple of eight pixels from a
// small cloud's width to half the picture's, the mask is hardly like itself.
TEST(SkyPicturesTest, TheCloudsDoNotRepeatWithinTheirPicture) {
    const datakit::Picture& mask = datakit::PaintSky().cloudMask;
    const std::int32_t side = mask.Width();
    double mean = 0.0;
    for (std::int32_t y = 0; y < side; ++y) {
        for (std::int32_t x = 0; x < side; ++x) {
            mean += Grey(mask, x, y);
        }
    }
    mean /= static_cast<double>(side) * side;
    const auto correlation = [&](std::int32_t dx, std::int32_t dy) {
        double together = 0.0;
        double alone = 0.0;
        for (std::int32_t y = 0; y < side; ++y) {
            for (std::int32_t x = 0; x < side; ++x) {
                const double a = Grey(mask, x, y) - mean;
                together += a * (Grey(mask, x + dx, y + dy) - mean);
                alone += a * a;
            }
        }
        return together / alone;
    };
    for (std::int32_t shift = 24; shift <= side / 2; shift += 8) {
        EXPECT_LT(correlation(shift, 0), 0.4) << shift << " across";
        EXPECT_LT(correlation(0, shift), 0.4) << shift << " down";
    }
}

} // namespace
