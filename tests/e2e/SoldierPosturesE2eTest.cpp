#include "tests/e2e/ScriptedBattle.h"
#include "tools/datakit/units/UnitTextures.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>
#include <sstream>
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
// the selected group, the machine gun team the camera flew to, lies as the battle deployed it, each man pointed away
// from the camera, which looks down on him from behind: so seen, a man lying that way is drawn taller than wide. Then
// the orders menu's caution and a click on the ground beside the team send it sneaking there: the men turn and crawl
// across the view.
struct SidePlay {
    const char* name;
    bool axis;
    std::uint32_t cloth;
    // Where the team lies and crawls in the view, below the rifle squad.
    Rect team;
    // The least green of the cloth that counts in a man's silhouette: the olive drab's darker shades are a shell
    // crater's too.
    std::uint32_t litGreen;
};

class SoldierPosturesTest : public ScriptedBattleTest, public ::testing::WithParamInterface<SidePlay> {};

constexpr Point kCautionEntry{340, 516};
constexpr Point kSneakTo{560, 400};

std::string PostureScript(bool axis) {
    std::string script = axis ? WhenClick(kMissionSelection, 1, 20, kAxisSwitch) : "";
    script += kIntoDeployment;
    script += ScriptLine(850, "post start") + CaptureAt(950, "deployed.png") + ClickAt(960, kCautionEntry) +
              ClickAt(970, kSneakTo) + CaptureAt(1450, "crawling.png") + ScriptLine(1460, "close");
    return script;
}

// The cloth's patches in the rectangle, each a man's (his parts joined across small gaps), by their bounds; with
// `leastGreen`, only the cloth in the light.
std::vector<Rect> ClothPatches(const Pixels& pixels, std::uint32_t cloth, const Rect& rect,
                               std::uint32_t leastGreen = 0) {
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
                UniformPixels(pixels, cloth, left, top, left + 1, top + 1) > 0 &&
                (At(pixels, left, top) >> 8 & 0xFF) >= leastGreen;
        }
    }
    std::vector<Rect> patches;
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
        const auto [left, right] =
            std::minmax_element(patch.begin(), patch.end(), [&](int a, int b) { return a % width < b % width; });
        const auto [top, bottom] = std::minmax_element(patch.begin(), patch.end());
        patches.push_back({rect.left + *left % width, rect.top + *top / width, rect.left + *right % width + 1,
                           rect.top + *bottom / width + 1});
    }
    return patches;
}

int Width(const Rect& rect) {
    return rect.right - rect.left;
}

int Height(const Rect& rect) {
    return rect.bottom - rect.top;
}

// How tall the men in the rectangle are drawn for how wide, whatever the camera's distance: their patches' heights
// summed over their widths summed.
double HeightOverWidth(const Pixels& pixels, std::uint32_t cloth, const Rect& rect) {
    int heights = 0;
    int widths = 0;
    for (const Rect& patch : ClothPatches(pixels, cloth, rect)) {
        heights += Height(patch);
        widths += Width(patch);
    }
    return widths > 0 ? static_cast<double>(heights) / widths : 0.0;
}

// Ordered to sneak, the team's men crawl across the view on the ground: the same men are drawn far lower for their
// width than as they lay pointed away. Men who stood up to crawl, or stood all along, keep their height.
TEST_P(SoldierPosturesTest, ATeamSentSneakingCrawlsLowAcrossTheView) {
    const SidePlay& side = GetParam();
    const std::string log = PlayScript(PostureScript(side.axis));
    const Pixels deployed = Captured("deployed.png");
    const Pixels crawling = Captured("crawling.png");
    ASSERT_FALSE(crawling.empty()) << Tail(log);
    const double pointedAway = HeightOverWidth(deployed, side.cloth, side.team);
    const double across = HeightOverWidth(crawling, side.cloth, side.team);
    EXPECT_GT(pointedAway, 1.5) << "the team lies pointed away in the view";
    EXPECT_LT(across, 0.6 * pointedAway) << "pointed away " << pointedAway << ", crawling across " << across;
}

// A soldier where the test mode's "soldiers" placed him in a step's frame.
struct PlacedSoldier {
    int index;
    int life;
    int posture;
    Point at;
};

constexpr int kDead = 4;
constexpr int kFit = 1;
constexpr int kProne = 0;
constexpr int kUpright = 2;

// The soldiers the log places in front of the camera at the step.
std::vector<PlacedSoldier> PlacedSoldiers(const std::string& log, int step) {
    const std::string mark = "Scripted run: step " + std::to_string(step) + ": soldier ";
    std::vector<PlacedSoldier> placed;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        PlacedSoldier man{};
        if (line.starts_with(mark) && std::sscanf(line.c_str() + mark.size(), "%d side %*d life %d posture %d at %d %d",
                                                  &man.index, &man.life, &man.posture, &man.at.x, &man.at.y) == 5) {
            placed.push_back(man);
        }
    }
    return placed;
}

// Of the men in the clear part of the view that fit, the one farthest from any other: his silhouette is his alone.
std::optional<PlacedSoldier> Loneliest(const std::vector<PlacedSoldier>& placed, const Rect& view,
                                       bool (*fits)(const PlacedSoldier&)) {
    std::optional<PlacedSoldier> loneliest;
    int widestRoom = -1;
    for (const PlacedSoldier& man : placed) {
        if (!fits(man) || man.at.x < view.left || man.at.x >= view.right || man.at.y < view.top ||
            man.at.y >= view.bottom) {
            continue;
        }
        int room = std::numeric_limits<int>::max();
        for (const PlacedSoldier& other : placed) {
            if (other.index != man.index) {
                const int dx = other.at.x - man.at.x;
                const int dy = other.at.y - man.at.y;
                room = std::min(room, dx * dx + dy * dy);
            }
        }
        if (room > widestRoom) {
            widestRoom = room;
            loneliest = man;
        }
    }
    return loneliest;
}

// The bounds of the man's cloth drawn at his place: of the patches in a box around it, the one nearest.
Rect Silhouette(const Pixels& pixels, const SidePlay& side, Point at) {
    constexpr int kReach = 45;
    const Rect box{std::max(at.x - kReach, 0), std::max(at.y - kReach, 0), std::min(at.x + kReach, kWidth),
                   std::min(at.y + kReach, kPanelTop)};
    const auto distance = [at](const Rect& patch) {
        const int dx = std::max({patch.left - at.x, 0, at.x - patch.right});
        const int dy = std::max({patch.top - at.y, 0, at.y - patch.bottom});
        return dx * dx + dy * dy;
    };
    const std::vector<Rect> patches = ClothPatches(pixels, side.cloth, box, side.litGreen);
    const auto nearest = std::min_element(patches.begin(), patches.end(),
                                          [&](const Rect& a, const Rect& b) { return distance(a) < distance(b); });
    return nearest != patches.end() ? *nearest : Rect{at.x, at.y, at.x, at.y};
}

// The panel's artillery button, and the ground where the team stands: the battle's one barrage falls on our own men.
constexpr Point kArtilleryButton{511, 751};
constexpr Point kOnTheTeam{530, 420};
// By then the barrage has killed men of both groups, and others are still on their feet.
constexpr int kAfterTheBarrage = 2400;
// The view left of the messages and below the jump map, where the men's places are read.
constexpr Rect kClearView{40, 40, 690, 480};

std::string BarrageScript(bool axis) {
    std::string script = axis ? WhenClick(kMissionSelection, 1, 20, kAxisSwitch) : "";
    script += kIntoDeployment;
    script += ScriptLine(850, "post start") + ClickAt(960, kArtilleryButton) + ClickAt(970, kOnTheTeam) +
              CaptureAt(kAfterTheBarrage, "fallen.png") + ScriptLine(kAfterTheBarrage, "soldiers") +
              ScriptLine(kAfterTheBarrage + 10, "close");
    return script;
}

// A man the barrage killed lies where he fell, sprawled, his silhouette far lower for its width than that of a man it
// left unhurt in the same frame, who lies as deployed, pointed away from the camera, and is drawn much taller than
// wide. A dead man drawn standing is as tall as that.
TEST_P(SoldierPosturesTest, AManKilledLiesOnTheGround) {
    const SidePlay& side = GetParam();
    const std::string log = PlayScript(BarrageScript(side.axis));
    const Pixels fallen = Captured("fallen.png");
    ASSERT_FALSE(fallen.empty()) << Tail(log);
    const std::vector<PlacedSoldier> placed = PlacedSoldiers(log, kAfterTheBarrage);
    const std::optional<PlacedSoldier> dead =
        Loneliest(placed, kClearView, [](const PlacedSoldier& man) { return man.life == kDead; });
    const std::optional<PlacedSoldier> unhurt =
        Loneliest(placed, kClearView, [](const PlacedSoldier& man) { return man.life == kFit; });
    ASSERT_TRUE(dead && unhurt) << "a dead man and an unhurt one in the view\n" << Tail(log);
    const Rect lying = Silhouette(fallen, side, dead->at);
    const Rect pointedAway = Silhouette(fallen, side, unhurt->at);
    const auto shape = [](const char* who, const PlacedSoldier& man, const Rect& drawn) {
        return std::string(who) + " soldier " + std::to_string(man.index) + " at " + std::to_string(man.at.x) + " " +
               std::to_string(man.at.y) + " drawn " + std::to_string(Width(drawn)) + " wide, " +
               std::to_string(Height(drawn)) + " tall";
    };
    const double unhurtShape = static_cast<double>(Height(pointedAway)) / std::max(Width(pointedAway), 1);
    const double lyingShape = static_cast<double>(Height(lying)) / std::max(Width(lying), 1);
    EXPECT_GT(unhurtShape, 2.0) << shape("unhurt", *unhurt, pointedAway);
    EXPECT_LT(lyingShape, 0.5 * unhurtShape)
        << shape("dead", *dead, lying) << "; " << shape("unhurt", *unhurt, pointedAway);
}

// The orders menu's assault, which sends the team running upright to the click.
constexpr Point kAssaultEntry{340, 486};
constexpr int kLying = 950;
constexpr int kRunning = 1050;

std::string UprightScript(bool axis) {
    std::string script = axis ? WhenClick(kMissionSelection, 1, 20, kAxisSwitch) : "";
    script += kIntoDeployment;
    script += ScriptLine(850, "post start") + CaptureAt(kLying, "lying.png") + ScriptLine(kLying, "soldiers") +
              ClickAt(960, kAssaultEntry) + ClickAt(970, kSneakTo) + CaptureAt(kRunning, "running.png") +
              ScriptLine(kRunning, "soldiers") + ScriptLine(kRunning + 10, "close");
    return script;
}

// How much of each man's figure the frame draws above his place on the ground, a share of its height, the men
// averaged: a man on his feet rises from where he stands, a man lying is drawn about his place.
double ShareAboveTheGround(const Pixels& pixels, const SidePlay& side, const std::vector<PlacedSoldier>& men) {
    double shares = 0.0;
    for (const PlacedSoldier& man : men) {
        const Rect drawn = Silhouette(pixels, side, man.at);
        shares += static_cast<double>(man.at.y - drawn.top) / std::max(Height(drawn), 1);
    }
    return men.empty() ? 0.0 : shares / static_cast<double>(men.size());
}

// The team lies as the battle deployed it, then the assault sends it running upright: the men the game holds upright
// are drawn rising from their places, the same men held prone before lie about theirs.
TEST_P(SoldierPosturesTest, ASquadProneIsDrawnLowerThanUpright) {
    const SidePlay& side = GetParam();
    const std::string log = PlayScript(UprightScript(side.axis));
    const Pixels lying = Captured("lying.png");
    const Pixels running = Captured("running.png");
    ASSERT_FALSE(running.empty()) << Tail(log);
    // The men prone as deployed whom the assault set upright, fit and in the clear view, as placed in each frame.
    std::vector<PlacedSoldier> prone;
    std::vector<PlacedSoldier> upright;
    const std::vector<PlacedSoldier> before = PlacedSoldiers(log, kLying);
    for (const PlacedSoldier& man : PlacedSoldiers(log, kRunning)) {
        const auto was = std::find_if(before.begin(), before.end(),
                                      [&](const PlacedSoldier& earlier) { return earlier.index == man.index; });
        if (was != before.end() && was->posture == kProne && man.posture == kUpright && man.life == kFit &&
            man.at.x >= kClearView.left && man.at.x < kClearView.right && man.at.y >= kClearView.top &&
            man.at.y < kClearView.bottom) {
            prone.push_back(*was);
            upright.push_back(man);
        }
    }
    ASSERT_GE(upright.size(), 2u) << "men who lay prone run upright in the view\n" << Tail(log);
    const double rising = ShareAboveTheGround(running, side, upright);
    const double lyingAbout = ShareAboveTheGround(lying, side, prone);
    EXPECT_GT(rising, 0.7) << "upright men rise from their places; prone " << lyingAbout;
    EXPECT_LT(lyingAbout, rising - 0.25) << "prone " << lyingAbout << ", upright " << rising;
}

INSTANTIATE_TEST_SUITE_P(
    Sides, SoldierPosturesTest,
    ::testing::Values(SidePlay{"Allies", false, datakit::kUniformCloth[0], {340, 290, 720, 500}, 80},
                      SidePlay{"Axis", true, datakit::kUniformCloth[1], {340, 290, 720, 500}, 0}),
    [](const ::testing::TestParamInfo<SidePlay>& info) { return std::string(info.param.name); });

} // namespace
} // namespace e2e
