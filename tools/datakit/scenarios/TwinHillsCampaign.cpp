#include "tools/datakit/scenarios/TwinHillsCampaign.h"

#include "tools/datakit/scenarios/Hill108Battles.h"

#include <string>

namespace datakit {
namespace {

constexpr int kMapCells = kHill108MapCells;
// Hill 115's sides face each other across the valley, east of the farm (x 320-340) and west of the woods (x 20-40);
// Hill 108's at either end of its road (z 20-50 and 310-340). Each zone lies a few cells in from the map's edge, so
// that its men look over the battlefield, not off the map.
constexpr std::array<CellBlock, kScenarioSides> kHill115Zones = {{{kMapCells - 4, 4, 2, 28}, {2, 4, 2, 28}}};
constexpr std::array<CellBlock, kScenarioSides> kHill108Zones = {{{6, 2, 18, 3}, {12, kMapCells - 5, 18, 3}}};

enum class Size { Small, Medium, Large };

// No ground held beyond a side's edge zone.
constexpr CellBlock kNone = {};
// The ground a defender holds besides its edge zone, taking in the battle's major location, so that it is the
// defender's from the start; the minor one is nobody's, so that no side holds every location as the battle opens (with
// the capture-all rule on, that would end it two minutes in). Hill 115's wooded crest, on the Germans' side of the
// valley (x 40-90, z 40-140; its nearest cell to the Allies' zone lies on their zone's first row, so that the Allies'
// opening is the same as without it), and the ford's far bank held by the Allies (x 160-200, z 200-250); Hill 108's
// summit (x 150-220, z 140-210).
constexpr CellBlock kCrest = {4, 4, 5, 10};
constexpr CellBlock kFord = {16, 20, 4, 5};
constexpr CellBlock kSummit = {15, 14, 7, 7};

struct BattlePlan {
    const char* name;
    const char* world;
    Size size;
    BattleStory story;
    VictoryLocationSample minor;
    VictoryLocationSample major;
    // Per side, the ground it holds besides its edge zone.
    std::array<CellBlock, kScenarioSides> held;
    std::int32_t weather = 0;
};

constexpr std::array<BattlePlan, 6> kPlans = {{
    {"Hill 115 Ford",
     "Hill 115",
     Size::Small,
     {{"Hill 115, the ford. Two of our squads reached the valley at dawn. The valley road crosses the stream at a "
       "ford below the wooded crest, and a German outpost on the crest watches it. Cross the stream, take the ford "
       "(worth 2) before the Germans come down to it and, if you can, storm the crest (worth 4). The farm behind you "
       "is ours.",
       "Hill 115, the ford. The Allies are coming down the valley from the farm. Our outpost holds the wooded crest "
       "(worth 4), which is the real prize: hold it at all costs. Below it the road crosses the stream at the ford "
       "(worth 2): get there first and keep them on their own bank."},
      {"the Allies hold the ford on the valley road", "the Germans hold the crest and the ford is closed"}},
     {{16, 22}, 2, 2},
     {{7, 11}, 2, 4},
     {kNone, kCrest}},
    {"Hill 115 Orchard",
     "Hill 115",
     Size::Medium,
     {{"Hill 115, the orchard. The ford is ours (worth 4), and the whole battalion must cross there tonight. German "
       "companies are coming down from the crest again, and their patrols slip into the farm's orchard after "
       "dark. Hold the ford and clear the orchard (worth 2).",
       "Hill 115, the orchard. The enemy got across the ford and holds it (worth 4). Come down from the crest, take "
       "the ford back and get into the farm's orchard (worth 2) before he does. The mortars are behind the "
       "crest."},
      {"the ford stays open and the orchard is cleared", "the Germans close the ford again and hold the orchard"}},
     {{26, 32}, 2, 2},
     {{16, 22}, 2, 4},
     {kFord, kNone}},
    {"Hill 108 Spur",
     "Hill 108",
     Size::Large,
     {{"Hill 108, the spur. With the valley of Hill 115 behind us, the brigade turns on Hill 108. The Germans hold its "
       "summit (worth 4), which looks down on both valleys; take the spur beyond the farm's orchard (worth 2) on the "
       "way up. Everything we have goes in: tanks, guns and the heavy mortars.",
       "Hill 108, the spur. The enemy is through the valley and throws everything at Hill 108. The summit is ours "
       "(worth 4) and must hold until our reserves arrive; the spur beyond the farm's orchard (worth 2) is the "
       "ground to stop him on. The tanks wait behind the summit."},
      {"the Allies hold the spur and the summit of Hill 108", "Hill 108 stays German and the Allies fall back"}},
     {{27, 10}, 2, 2},
     {{18, 17}, 2, 4},
     {kNone, kSummit}},
    {"Hill 108 Summit",
     "Hill 108",
     Size::Medium,
     {{"Hill 108, the summit. A week later we attack again. The Germans still hold the summit of Hill 108 (worth 4). "
       "Nobody holds the meadow by the lone fir above the stream (worth 2). Take the summit and the way to Hill "
       "115's crest lies open.",
       "Hill 108, the summit. The enemy has rested and comes again. Hold the summit (worth 4) and keep him out of "
       "the meadow by the lone fir (worth 2); from here our guns watch both valleys."},
      {"the Allies stand on the summit of Hill 108", "the summit of Hill 108 stays German"}},
     {{8, 25}, 2, 2},
     {{18, 17}, 2, 4},
     {kNone, kSummit}},
    {"Hill 115 Crest",
     "Hill 115",
     Size::Large,
     {{"Hill 115, the crest. From Hill 108 we can see the woods on Hill 115's crest, the last German post over the "
       "valley. The Germans hold the crest (worth 4): cross the stream at the ford below it (worth 2) and storm the "
       "crest. Take it, and the campaign is won.",
       "Hill 115, the crest. The last hill. Every company we have is on Hill 115: hold the crest (worth 4) and keep "
       "the enemy from the ford below it (worth 2), and his offensive ends in the valley."},
      {"the Allies take the crest of Hill 115 and the valley with it",
       "the Germans hold the crest and throw the Allies back"}},
     {{16, 22}, 2, 2},
     {{7, 11}, 2, 4},
     {kNone, kCrest}},
    {"Hill 108 Storm",
     "Hill 108",
     Size::Small,
     {{"Hill 108, the last stand. In the rain, what is left of the battalion holds the summit (worth 4). The Germans "
       "will come up through the fields. Hold until the relief arrives, and keep the road open behind you by the "
       "farm track at the hill's foot (worth 2).",
       "Hill 108, the last stand. Under the rain the enemy is worn out. Drive him off the summit (worth 4) and cut "
       "the road behind him by the farm track at the hill's foot (worth 2), and both hills are ours again."},
      {"the Allied battalion holds Hill 108 until the relief comes", "the Germans drive the Allies from Hill 108"}},
     {{17, 6}, 2, 2},
     {{18, 17}, 2, 4},
     {kSummit, kNone},
     1},
}};

BattleSample Battle(const BattlePlan& plan) {
    // Two, six or twelve groups a side, of as many types as Hill 108's battles of that size.
    constexpr std::array<int, 3> kGroups = {2, 6, 12};
    constexpr std::array<int, 3> kKinds = {2, 6, 11};
    const auto size = static_cast<std::size_t>(plan.size);
    BattleSample battle = SampleBattle(plan.name, kGroups[size], 0, kKinds[size]);
    battle.worldFile = std::string("models\\world\\") + plan.world + ".wld";
    for (std::size_t side = 0; side < kScenarioSides; ++side) {
        battle.reserveIds[side].clear();
        battle.purchasePoints[side] = ForceCost(side, battle.forceIds[side]);
    }
    const auto& zones = std::string(plan.world) == "Hill 115" ? kHill115Zones : kHill108Zones;
    for (std::size_t side = 0; side < kScenarioSides; ++side) {
        AddZone(battle.controlZones[side], zones[side]);
        AddZone(battle.controlZones[side], plan.held[side]);
    }
    battle.victoryLocations = {plan.minor, plan.major};
    Tell(battle, plan.story);
    battle.weather = plan.weather;
    return battle;
}

std::string BattlePath(const BattlePlan& plan) {
    return std::string("game\\battles\\") + plan.name + ".btl";
}

} // namespace

std::vector<ScenarioFileSample> TwinHillsFiles() {
    std::vector<ScenarioFileSample> files;
    for (const BattlePlan& plan : kPlans) {
        files.push_back({DataSetPath(BattlePath(plan)), BattleFile(Battle(plan))});
    }
    // The Ford: a victory presses on up the valley, a draw turns to Hill 108's spur, a defeat ends the operation.
    const std::vector<OperationBattleSample> ford = {{BattlePath(kPlans[0]), {1, 1, 2, -1, -1}},
                                                     {BattlePath(kPlans[1]), {2, 2, 2, -1, -1}},
                                                     {BattlePath(kPlans[2])}};
    // The Crests: a victory on Hill 108's summit leads to Hill 115's crest, a draw to the last stand, a defeat ends
    // the campaign; the crest taken ends it too, anything less falls back to the last stand.
    const std::vector<OperationBattleSample> crests = {{BattlePath(kPlans[3]), {1, 1, 2, -1, -1}},
                                                       {BattlePath(kPlans[4]), {-1, -1, 2, 2, 2}},
                                                       {BattlePath(kPlans[5])}};
    files.push_back({DataSetPath(kTheFordOperation), OperationFile(ford)});
    files.push_back({DataSetPath(kTheCrestsOperation), OperationFile(crests)});
    files.push_back({DataSetPath(kTwinHillsCampaign), CampaignFile({kTheFordOperation, kTheCrestsOperation})});
    return files;
}

} // namespace datakit
