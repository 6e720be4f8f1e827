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

struct BattlePlan {
    const char* name;
    const char* world;
    Size size;
    // Per side: the briefing, and what that side's victory means.
    std::array<const char*, kScenarioSides> briefings;
    std::array<const char*, kScenarioSides> victories;
    VictoryLocationSample minor;
    VictoryLocationSample major;
    std::int32_t weather = 0;
};

constexpr std::array<BattlePlan, 6> kPlans = {{
    {"Hill 115 Ford",
     "Hill 115",
     Size::Small,
     {"Hill 115, the ford. Two of our squads reached the valley at dawn. The road west crosses the stream at a ford "
      "below the wooded crest, and a German outpost watches it from the far bank. Cross the stream, take the ford "
      "(worth 2) and, if you can, push on to the crest (worth 4). The farm behind you is ours.",
      "Hill 115, the ford. The Allies are coming down the valley from the farm. Our outpost holds the ford where the "
      "road crosses the stream; the crest above the woods is the real prize. Keep them on their own bank and hold the "
      "crest at all costs."},
     {"the Allies hold the ford on the valley road", "the ford stays in German hands"},
     {{16, 22}, 2, 2},
     {{7, 11}, 2, 4}},
    {"Hill 115 Orchard",
     "Hill 115",
     Size::Medium,
     {"Hill 115, the orchard. The ford is ours, but German companies are coming down from the crest again. Hold "
      "the ford (worth 4) and clear the orchard south of the road (worth 2): the whole battalion must cross there "
      "tonight.",
      "Hill 115, the orchard. The enemy got across the ford and reaches for the farm's orchard. Come down from the "
      "crest, take the ford back (worth 4) and keep him out of the orchard (worth 2). The mortars are behind the "
      "crest."},
     {"the orchard is cleared and the ford stays open", "the ford is closed again and the orchard held"},
     {{26, 32}, 2, 2},
     {{16, 22}, 2, 4}},
    {"Hill 108 Spur",
     "Hill 108",
     Size::Large,
     {"Hill 108, the spur. With the valley of Hill 115 behind us, the brigade turns on Hill 108. The farm on its "
      "northern spur (worth 2) and the summit (worth 4) look down on both valleys. Everything we have goes in: tanks, "
      "guns and the heavy mortars.",
      "Hill 108, the spur. The enemy is through the valley and throws everything at Hill 108. The farm on the spur "
      "and the summit must hold until our reserves arrive. The tanks wait behind the summit."},
     {"the spur and the summit of Hill 108 are ours", "Hill 108 holds and the enemy falls back"},
     {{27, 10}, 2, 2},
     {{18, 17}, 2, 4}},
    {"Hill 108 Summit",
     "Hill 108",
     Size::Medium,
     {"Hill 108, the summit. A week later we attack again. The Germans hold the summit of Hill 108 (worth 4) and the "
      "fields below the wood (worth 2). Take the summit and the way to Hill 115's crest lies open.",
      "Hill 108, the summit. The enemy has rested and comes again. Hold the summit and the fields below the wood; "
      "from here our guns watch both valleys."},
     {"the Allies stand on the summit of Hill 108", "the summit of Hill 108 stays German"},
     {{8, 25}, 2, 2},
     {{18, 17}, 2, 4}},
    {"Hill 115 Crest",
     "Hill 115",
     Size::Large,
     {"Hill 115, the crest. From Hill 108 we can see the woods on Hill 115's crest, the last German post over the "
      "valley. Cross the stream at the ford (worth 2) and storm the crest (worth 4). Take it, and the campaign is "
      "won.",
      "Hill 115, the crest. The last hill. Every company we have is on Hill 115: hold the crest and the ford below it, "
      "and the enemy's offensive ends in the valley."},
     {"the crest of Hill 115 is taken and the valley is ours", "the crest holds and the enemy is thrown back"},
     {{16, 22}, 2, 2},
     {{7, 11}, 2, 4}},
    {"Hill 108 Storm",
     "Hill 108",
     Size::Small,
     {"Hill 108, the last stand. In the rain, what is left of the battalion holds the road north of Hill 108 (worth "
      "2) and the summit (worth 4). The Germans will come up through the fields. Hold until the relief arrives.",
      "Hill 108, the last stand. Under the rain the enemy is worn out. Drive him off the road and the summit, and "
      "both hills are ours again."},
     {"the battalion holds Hill 108 until the relief comes", "the enemy is driven from Hill 108"},
     {{17, 6}, 2, 2},
     {{18, 17}, 2, 4},
     1},
}};

// The five levels' texts of one side, from what its victory and the other side's mean.
std::array<std::string, kResultLevels> VictoryTexts(const std::string& ours, const std::string& theirs) {
    return {"Major victory: " + ours + ".", "Minor victory: " + ours + ", but the enemy is still close.",
            "Draw: night falls, and it is not yet sure that " + ours + ".",
            "Minor defeat: " + theirs + ", though our line holds behind.",
            "Major defeat: " + theirs + ", and our companies are scattered."};
}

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
    }
    battle.victoryLocations = {plan.minor, plan.major};
    battle.briefings = {{plan.briefings[0], plan.briefings[1]}};
    battle.victoryTexts = {
        {VictoryTexts(plan.victories[0], plan.victories[1]), VictoryTexts(plan.victories[1], plan.victories[0])}};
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
