#include "tools/datakit/world/MuzzleFlashPictures.h"
#include "tools/datakit/world/TracerPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace datakit {
namespace {

// The light a pixel adds where it is drawn: its brightest channel times the mask's share, 0-255.
std::int32_t LightAt(const MaskedPicture& painted, std::int32_t x, std::int32_t y) {
    const std::uint32_t colour = painted.picture.At(x, y);
    const std::uint32_t brightest = std::max({colour >> 16 & 0xFF, colour >> 8 & 0xFF, colour & 0xFF});
    return static_cast<std::int32_t>(brightest * (painted.mask.At(x, y) & 0xFF) / 255);
}

// The share of the mask's pixels over half bright: where the picture shows as a solid card.
double SolidShare(const Picture& mask) {
    const auto solid =
        std::count_if(mask.Pixels().begin(), mask.Pixels().end(), [](std::uint32_t p) { return (p & 0xFF) > 127; });
    return static_cast<double>(solid) / static_cast<double>(mask.Pixels().size());
}

bool RowDark(const Picture& mask, std::int32_t y) {
    for (std::int32_t x = 0; x < mask.Width(); ++x) {
        if ((mask.At(x, y) & 0xFF) != 0) {
            return false;
        }
    }
    return true;
}

bool ColumnDark(const Picture& mask, std::int32_t x) {
    for (std::int32_t y = 0; y < mask.Height(); ++y) {
        if ((mask.At(x, y) & 0xFF) != 0) {
            return false;
        }
    }
    return true;
}

const MaskedPicture& Named(const std::vector<MaskedPicture>& pictures, const std::string& name) {
    const auto found =
        std::find_if(pictures.begin(), pictures.end(), [&](const MaskedPicture& p) { return p.name == name; });
    EXPECT_NE(found, pictures.end()) << name;
    return found != pictures.end() ? *found : pictures.front();
}

// Where a picture is brightest, and how broad it is there.
struct Profile {
    std::int32_t row = 0;
    std::int32_t peak = 0;
    // The widest run of columns of any row adding over a quarter of full light.
    std::int32_t width = 0;
};

Profile ProfileOf(const MaskedPicture& painted) {
    Profile profile;
    for (std::int32_t y = 0; y < painted.picture.Height(); ++y) {
        std::int32_t lit = 0;
        for (std::int32_t x = 0; x < painted.picture.Width(); ++x) {
            const std::int32_t light = LightAt(painted, x, y);
            lit += light > 64 ? 1 : 0;
            if (light > profile.peak) {
                profile = {y, light, profile.width};
            }
        }
        profile.width = std::max(profile.width, lit);
    }
    return profile;
}

enum class Tail { Bottom, Top, BothEnds };

struct TracerCase {
    const char* name;
    // Where the streak fades to nothing.
    Tail tail;
    // The rows holding its brightest point, from and up to.
    std::int32_t brightestFrom;
    std::int32_t brightestTo;
    // Its light falls away on either side of its axis without rising again.
    bool smooth;
};

// Every tracer is light drawn onto the scene without a card behind it: little of its mask is over half bright, it
// fades to nothing at both sides and at its tail, and is brightest at its head. A bullet's or shell's head leads in the
// top rows, the rocket's motor burns near the bottom (its trail starts at the muzzle at the top), the flame's jet
// dies away at both ends.
TEST(ShotLightPicturesTest, ATracerIsAThinCoreFadingToNothingAtItsSidesAndTail) {
    const std::int32_t last = kTracerPictureSide - 1;
    const TracerCase cases[] = {
        {"Tracer0", Tail::Bottom, 0, 8, true},
        {"Tracer0_pistol", Tail::Bottom, 0, 8, true},
        {"Tracer0_rifle", Tail::Bottom, 0, 8, true},
        {"Tracer0_sub", Tail::Bottom, 0, 8, true},
        {"Tracer0_light_mg", Tail::Bottom, 0, 8, true},
        {"Tracer0_mg", Tail::Bottom, 0, 8, true},
        {"Tracer0_Tank", Tail::Bottom, 0, 8, true},
        {"Tracer0_AT", Tail::Top, last - 16, last, true},
        {"Tracer0_flame", Tail::BothEnds, 0, last / 2, false},
    };
    const std::vector<MaskedPicture> pictures = TracerPictures();
    ASSERT_EQ(pictures.size(), std::size(cases));
    for (const TracerCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MaskedPicture& painted = Named(pictures, c.name);
        EXPECT_LT(SolidShare(painted.mask), 0.1);
        for (const std::int32_t x : {0, 1, last - 1, last}) {
            EXPECT_TRUE(ColumnDark(painted.mask, x)) << "column " << x;
        }
        if (c.tail != Tail::Top) {
            EXPECT_TRUE(RowDark(painted.mask, last));
        }
        if (c.tail != Tail::Bottom) {
            EXPECT_TRUE(RowDark(painted.mask, 0));
        }
        const Profile profile = ProfileOf(painted);
        EXPECT_GE(profile.row, c.brightestFrom);
        EXPECT_LE(profile.row, c.brightestTo);
        if (!c.smooth) {
            continue;
        }
        const std::int32_t axis = kTracerPictureSide / 2;
        for (std::int32_t x = axis; x < last; ++x) {
            EXPECT_GE(LightAt(painted, x, profile.row), LightAt(painted, x + 1, profile.row)) << x;
            EXPECT_GE(LightAt(painted, last - x, profile.row), LightAt(painted, last - x - 1, profile.row)) << x;
        }
    }
}

// The rounds are told apart by how broad and bright their streaks are: a pistol's no broader than a rifle's, a rifle's
// thinner and dimmer than a machine gun's, a machine gun's than a tank's shell. The flame's jet is broader than all.
TEST(ShotLightPicturesTest, ARoundsTracerIsAsBroadAndBrightAsItsWeapon) {
    const std::vector<MaskedPicture> pictures = TracerPictures();
    const Profile pistol = ProfileOf(Named(pictures, "Tracer0_pistol"));
    const Profile rifle = ProfileOf(Named(pictures, "Tracer0_rifle"));
    const Profile machineGun = ProfileOf(Named(pictures, "Tracer0_mg"));
    const Profile tank = ProfileOf(Named(pictures, "Tracer0_Tank"));
    const Profile flame = ProfileOf(Named(pictures, "Tracer0_flame"));
    EXPECT_LE(pistol.width, rifle.width);
    EXPECT_LE(pistol.peak, rifle.peak);
    EXPECT_LT(rifle.width, machineGun.width);
    EXPECT_LT(rifle.peak, machineGun.peak);
    EXPECT_LT(machineGun.width, tank.width);
    EXPECT_LT(machineGun.peak, tank.peak);
    EXPECT_GT(flame.width, tank.width);
}

// A muzzle flash is a short star of light: every picture fades to nothing well inside its edges and little of its
// mask is over half bright. The flash along the barrel is brightest near the muzzle at its top and tapers to its tip,
// the small one's nearer the muzzle than the large one's; the front picture is brightest in its middle, with rays.
TEST(ShotLightPicturesTest, AMuzzleFlashIsAStarOfLightAtTheMuzzle) {
    const std::vector<MaskedPicture> pictures = MuzzleFlashPictures();
    ASSERT_EQ(pictures.size(), 3u);
    const std::int32_t last = kMuzzleFlashPictureSide - 1;
    for (const MaskedPicture& painted : pictures) {
        SCOPED_TRACE(painted.name);
        EXPECT_LT(SolidShare(painted.mask), 0.25);
        for (const std::int32_t edge : {0, last}) {
            EXPECT_TRUE(RowDark(painted.mask, edge)) << edge;
            EXPECT_TRUE(ColumnDark(painted.mask, edge)) << edge;
        }
    }
    const auto tip = [](const MaskedPicture& painted) {
        std::int32_t y = kMuzzleFlashPictureSide - 1;
        while (y > 0 && RowDark(painted.mask, y)) {
            --y;
        }
        return y;
    };
    const MaskedPicture& small = Named(pictures, "qn_us_muzzleflashsmall_qz");
    const MaskedPicture& large = Named(pictures, "qn_us_muzzleflash_qz");
    EXPECT_LT(ProfileOf(small).row, kMuzzleFlashPictureSide / 4);
    EXPECT_LT(ProfileOf(large).row, kMuzzleFlashPictureSide / 4);
    EXPECT_LT(tip(small), tip(large));
    const MaskedPicture& front = Named(pictures, "qn_us_muzzleflashfront_qz");
    const std::int32_t middle = kMuzzleFlashPictureSide / 2;
    EXPECT_EQ(ProfileOf(front).peak, LightAt(front, middle, middle));
    std::int32_t least = 255;
    std::int32_t most = 0;
    for (int step = 0; step < 72; ++step) {
        const double angle = step * 5.0 * 3.14159265 / 180.0;
        const auto x = static_cast<std::int32_t>(std::lround(middle + middle / 2.0 * std::cos(angle)));
        const auto y = static_cast<std::int32_t>(std::lround(middle + middle / 2.0 * std::sin(angle)));
        least = std::min(least, LightAt(front, x, y));
        most = std::max(most, LightAt(front, x, y));
    }
    EXPECT_GT(most, 2 * least + 16) << "rays";
}

} // namespace
} // namespace datakit
