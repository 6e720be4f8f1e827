#include "tests/e2e/ScriptedBattle.h"
#include "tools/datakit/units/UnitTextures.h"

#include <algorithm>
#include <string>
#include <vector>

namespace e2e {
namespace {

struct Rect {
    int left;
    int top;
    int right;
    int bottom;
};

// A side's road into Hill 108 Small (the Axis switch clicked on mission selection first), the battle started at once;
// the selected group, the machine gun team the camera flew to, stands; then the orders menu's caution and a click on
// the ground near the team send it sneaking there, lying down and crawling.
struct SidePlay {
    const char* name;
    bool axis;
    std::uint32_t cloth;
    // Where the team stands and lies in the view, below the rifle squad.
    Rect team;
};

class SoldierPosturesTest : public ScriptedBattleTest, public ::testing::WithParamInterface<SidePlay> {};

constexpr Point kCautionEntry{340, 516};
constexpr Point kSneakTo{560, 400};

std::string PostureScript(bool axis) {
    std::string script = axis ? WhenClick(kMissionSelection, 1, 20, kAxisSwitch) : "";
    script += kIntoDeployment;
    script += ScriptLine(850, "post start") + CaptureAt(950, "upright.png") + ClickAt(960, kCautionEntry) +
              ClickAt(970, kSneakTo) + CaptureAt(1450, "prone.png") + ScriptLine(1460, "close");
    return script;
}

// How tall the men in the rectangle are drawn for how wide, whatever the camera's distance: the cloth's patches (a
// man each, his parts joined across small gaps), their heights summed over their widths summed.
double HeightOverWidth(const Pixels& pixels, std::uint32_t cloth, const Rect& rect) {
    constexpr int kGap = 3;
    constexpr std::size_t kLeastPatch = 15;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    std::vector<char> mask(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int left = rect.left + x;
            const int top = rect.top + y;
            mask[static_cast<std::size_t>(y * width + x)] =
                UniformPixels(pixels, cloth, left, top, left + 1, top + 1) > 0;
        }
    }
    int heights = 0;
    int widths = 0;
    for (int start = 0; start < width * height; ++start) {
        if (mask[static_cast<std::size_t>(start)] == 0) {
            continue;
        }
        mask[static_cast<std::size_t>(start)] = 0;
        std::vector<int> patch = {start};
        for (std::size_t next = 0; next < patch.size(); ++next) {
            const int px = patch[next] % width;
            const int py = patch[next] / width;
            for (int y = std::max(py - kGap, 0); y <= std::min(py + kGap, height - 1); ++y) {
                for (int x = std::max(px - kGap, 0); x <= std::min(px + kGap, width - 1); ++x) {
                    if (mask[static_cast<std::size_t>(y * width + x)] != 0) {
                        mask[static_cast<std::size_t>(y * width + x)] = 0;
                        patch.push_back(y * width + x);
                    }
                }
            }
        }
        if (patch.size() < kLeastPatch) {
            continue;
        }
        const auto [least, most] =
            std::minmax_element(patch.begin(), patch.end(), [&](int a, int b) { return a % width < b % width; });
        widths += *most % width - *least % width + 1;
        heights += patch.back() / width - patch.front() / width + 1;
    }
    return widths > 0 ? static_cast<double>(heights) / widths : 0.0;
}

// Ordered to sneak, the team's men lie down and crawl: the same men are drawn far lower for their width than when they
// stood.
TEST_P(SoldierPosturesTest, ASquadOrderedProneIsDrawnLowerThanUpright) {
    const SidePlay& side = GetParam();
    const std::string log = PlayScript(PostureScript(side.axis));
    const Pixels upright = Captured("upright.png");
    const Pixels prone = Captured("prone.png");
    ASSERT_FALSE(prone.empty()) << Tail(log);
    const double standing = HeightOverWidth(upright, side.cloth, side.team);
    const double lying = HeightOverWidth(prone, side.cloth, side.team);
    EXPECT_GT(standing, 1.5) << "the team stands in the view";
    EXPECT_LT(lying, 0.6 * standing) << "standing " << standing << ", lying " << lying;
}

INSTANTIATE_TEST_SUITE_P(Sides, SoldierPosturesTest,
                         ::testing::Values(SidePlay{"Allies", false, datakit::kUniformCloth[0], {340, 290, 720, 500}},
                                           SidePlay{"Axis", true, datakit::kUniformCloth[1], {340, 290, 720, 500}}),
                         [](const ::testing::TestParamInfo<SidePlay>& info) { return std::string(info.param.name); });

} // namespace
} // namespace e2e
