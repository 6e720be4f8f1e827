#include "engine/world/toolkits/Bmp.h"
#include "tests/world/support/EnvironmentGlTest.h"
#include "tools/datakit/world/EffectPictures.h"
#include "world/EnvironmentSystem.h"
#include "world/effects/TracerController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace worldtest {
namespace {

using enginetest::PixelAt;

constexpr std::uint32_t kGround = 0x182818;
constexpr std::int32_t kScreenWidth = 1024;
constexpr std::int32_t kScreenHeight = 768;
constexpr std::int32_t kScreenMiddle = kScreenWidth / 2;
// Two tracers fly side by side this far apart, across the view of a camera looking straight down on them.
constexpr float kApart = 6.0f;
constexpr float kAcross = 40.0f;
constexpr float kStreakWidth = 1.44f;

// The light the drawing added to the clear colour at the pixel, summed over the channels.
std::int32_t Added(std::uint32_t p) {
    return Red(p) + Green(p) + Blue(p) - Red(kGround) - Green(kGround) - Blue(kGround);
}

// A run of the rows of one column lit by a streak: its middle row and the number of its rows lit over half its peak.
struct Crossing {
    double middle = 0.0;
    std::int32_t halfWidth = 0;
};

// The streaks crossing the column, top to bottom: each run of rows adding light, measured about its peak.
std::vector<Crossing> CrossingsAt(const std::vector<std::uint32_t>& pixels, std::int32_t x) {
    std::vector<Crossing> crossings;
    std::int32_t y = 0;
    while (y < kScreenHeight) {
        if (Added(PixelAt(pixels, x, y)) <= 8) {
            ++y;
            continue;
        }
        const std::int32_t first = y;
        std::int32_t peak = 0;
        for (; y < kScreenHeight && Added(PixelAt(pixels, x, y)) > 8; ++y) {
            peak = std::max(peak, Added(PixelAt(pixels, x, y)));
        }
        Crossing crossing;
        double weight = 0.0;
        for (std::int32_t row = first; row < y; ++row) {
            const std::int32_t added = Added(PixelAt(pixels, x, row));
            crossing.halfWidth += 2 * added > peak ? 1 : 0;
            crossing.middle += row * static_cast<double>(added);
            weight += added;
        }
        crossing.middle /= weight;
        crossings.push_back(crossing);
    }
    return crossings;
}

// The game's engine with the environment on its device, in a folder holding the data kit's effect pictures as the
// default data set holds them; a camera 8 units above the ground looking straight down.
class TracerLookGlTest : public EnvironmentGlTest {
protected:
    void SetUp() override {
        EnvironmentGlTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(engine::BmpRegisterFileFormat(), 1);
        for (const datakit::TextureFile& file : datakit::EffectPictureFiles()) {
            folder_.WriteFile("textures/" + file.name, file.bytes);
        }
        EnvironmentInitParams params;
        params.createSky = false;
        ASSERT_TRUE(StartEnvironment(params));
        Look({0.0f, 8.0f, kAcross}, {0.0f, -1.0f, 0.0f});
    }

    // Two tracers of the kind flying along x, halfway from x 25 to their heads at x 0.
    void FlyPair(std::int32_t kind) {
        TracerControllerClass& tracers = *TheEnvironment.tracers;
        ASSERT_NE(tracers.Texture(kind), nullptr);
        for (const float z : {kAcross - kApart / 2, kAcross + kApart / 2}) {
            tracers.AddTracer({50.0f, 0.0f, z}, {-50.0f, 0.0f, z}, 100.0f, kind, -1, false);
        }
        tracers.Update(50.0f / TracerControllerClass::SpeedOfKind(kind));
        tracers.Update(0.0f);
    }

    std::vector<std::uint32_t> Draw() { return DrawUnlitPasses(kGround); }
};

// Seen from above, a round's tracer is a thin line of light on the ground, not a bar: across the streak, the rows lit
// over half its brightest light are a small share of the 1.44 units its quad spans. It is brightest at its head and
// fades along its tail towards the muzzle.
TEST_F(TracerLookGlTest, ARoundsTracerIsAThinLineBrightestAtItsHead) {
    struct Kind {
        const char* weapon;
        std::int32_t kind;
    };
    const Kind kinds[] = {{"plain", 0}, {"rifle", 1}, {"machine gun", 7}, {"tank", 9}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.weapon);
        TheEnvironment.tracers->ClearAll();
        FlyPair(k.kind);
        const std::vector<std::uint32_t> pixels = Draw();
        // The tails lie on the side of the heads where the light is.
        std::int64_t left = 0;
        std::int64_t right = 0;
        for (std::int32_t y = 0; y < kScreenHeight; ++y) {
            for (std::int32_t x = 0; x < kScreenWidth; ++x) {
                (x < kScreenMiddle ? left : right) += std::max(0, Added(PixelAt(pixels, x, y)));
            }
        }
        const std::int32_t towardsTail = left > right ? -1 : 1;
        const std::vector<Crossing> nearHead = CrossingsAt(pixels, kScreenMiddle + towardsTail * 20);
        ASSERT_EQ(nearHead.size(), 2u);
        const double pixelsPerUnit = (nearHead[1].middle - nearHead[0].middle) / kApart;
        const double quadWidth = kStreakWidth * pixelsPerUnit;
        ASSERT_GT(quadWidth, 40.0);
        for (const Crossing& streak : nearHead) {
            EXPECT_LT(streak.halfWidth, 0.2 * quadWidth) << "a bar " << streak.halfWidth << " of " << quadWidth;
        }
        // The light the first streak adds across its quad, so many units behind its head.
        const auto lightBehindHead = [&](float units) {
            const auto x = static_cast<std::int32_t>(kScreenMiddle + towardsTail * units * pixelsPerUnit);
            std::int32_t sum = 0;
            for (auto y = static_cast<std::int32_t>(nearHead[0].middle - quadWidth / 2);
                 y <= static_cast<std::int32_t>(nearHead[0].middle + quadWidth / 2); ++y) {
                sum += std::max(0, Added(PixelAt(pixels, x, y)));
            }
            return sum;
        };
        EXPECT_GT(lightBehindHead(1.0f), 3 * lightBehindHead(9.0f) / 2)
            << "head " << lightBehindHead(1.0f) << ", tail " << lightBehindHead(9.0f);
    }
}

} // namespace
} // namespace worldtest
