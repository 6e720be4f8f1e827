#include "tools/datakit/scenarios/Hill108Battles.h"

namespace datakit {
namespace {

// Side 0 deploys west of the road, side 1 east of it, so that the zones come closest by the road: that is where the
// deployment crowds the first groups, looking up the road over the hill at the other side.
constexpr std::array<CellBlock, kScenarioSides> kZones = {{{6, 3, 12, 2}, {18, 31, 12, 2}}};
constexpr std::array<CellBlock, kScenarioSides> kSmallZones = {{{6, 3, 24, 3}, {9, 31, 12, 3}}};
constexpr int kMinControlPoints = 20;
constexpr std::size_t kBarrageSlot = 0;
// The large battle fields one group of each of the first eleven types and a second rifle squad.
constexpr int kLargeBattleGroupKinds = 11;

// Each battle is a meeting on the hill: side 0 holds its start line at the hill's foot, and the summit is whoever's
// gets there first.
constexpr BattleStory kSmallStory = {
    {"Hill 108, the patrol. A rifle squad and a machine gun of ours wait at the foot of Hill 108, on our start line "
     "beside the road (worth 2). A German patrol is crossing the stream at the far end of the hill. Nobody holds the "
     "summit yet: get there first and hold it (worth 4), and keep the Germans off the start line.",
     "Hill 108, the patrol. Our rifle squad and machine gun cross the stream below Hill 108 at first light. An enemy "
     "squad waits at the hill's foot, on his start line beside the road (worth 2). Nobody holds the summit yet: take "
     "it before he does (worth 4), then push on to his start line if you can."},
    {"the Allied squad holds the summit of Hill 108", "the German patrol holds the summit of Hill 108"}};
constexpr BattleStory kMediumStory = {
    {"Hill 108, the road. The company waits at the foot of Hill 108 on our start line beside the road (worth 2), with "
     "its mortar, an anti-tank gun, a tank and a half-track. German armour is coming down the road from the far end "
     "of the hill. Whoever holds the summit holds the road: take it first (worth 4) and keep the start line.",
     "Hill 108, the road. Our company comes down the road over Hill 108 with a tank, a gun and the mortar. The "
     "enemy's company waits at the hill's foot, on its start line beside the road (worth 2). Take the summit before "
     "he does (worth 4): from there the whole road is ours."},
    {"the Allied company holds the summit and the road over Hill 108",
     "the Germans hold the summit and the road over Hill 108"}};
constexpr BattleStory kLargeStory = {
    {"Hill 108, the battalion. Every company we have stands on the start line at the foot of Hill 108, beside the "
     "road (worth 2): tanks, assault guns, guns, half-tracks and mortars. The Germans throw their whole battle "
     "group down the road from the far end. The summit is nobody's yet: take it and hold it (worth 4), and keep the "
     "start line.",
     "Hill 108, the battle group. Everything we have comes down the road over Hill 108: tanks, assault guns, guns "
     "and mortars. The enemy's battalion is massed on its start line at the hill's foot, beside the road (worth 2). "
     "The summit is nobody's yet: take it (worth 4) and break the battalion below it."},
    {"the Allied battalion holds Hill 108 from the start line to the summit",
     "the German battle group holds the summit of Hill 108"}};
constexpr BattleStory kRainStory = {
    {"Hill 108 in the rain. Nobody sees a hundred paces today. Our squad and machine gun hold the start line at the "
     "foot of Hill 108, beside the road (worth 2); a German patrol is somewhere on the far side of the hill. Feel "
     "your way up to the summit (worth 4) and hold it until the weather clears.",
     "Hill 108 in the rain. Under cover of the rain our patrol climbs Hill 108 from the far end. Take the summit "
     "(worth 4) before the enemy sees you, then his start line at the hill's foot, beside the road (worth 2)."},
    {"the Allied squad holds the summit of Hill 108 through the rain",
     "the German patrol holds the summit in the rain"}};

} // namespace

void AddZone(std::vector<GridCell>& zone, const CellBlock& block) {
    for (int column = block.firstColumn; column < block.firstColumn + block.columns; ++column) {
        for (int row = block.firstRow; row < block.firstRow + block.rows; ++row) {
            zone.push_back({static_cast<double>(column), static_cast<double>(row)});
        }
    }
}

BattleSample Hill108Battle(const std::string& name, int groupsPerSide, int groupKinds) {
    BattleSample battle = SampleBattle(name, groupsPerSide, 0, groupKinds);
    for (std::vector<std::int32_t>& reserve : battle.reserveIds) {
        reserve.clear();
    }
    AddZone(battle.controlZones[0], kZones[0]);
    AddZone(battle.controlZones[1], kZones[1]);
    // Diagonally beside side 0's zone's inner end.
    battle.controlZones[1].push_back({static_cast<double>(kZones[0].firstColumn + kZones[0].columns),
                                      static_cast<double>(kZones[0].firstRow + kZones[0].rows)});
    // A minor location in side 0's zone and a major one in the middle, which nobody holds at the start.
    battle.victoryLocations = {{{11, 4}, 2, 2}, {{18, 18}, 2, 4}};
    return battle;
}

BattleSample Hill108SmallBattle() {
    BattleSample battle = Hill108Battle("Hill 108 Small", 2);
    battle.controlZones = {};
    AddZone(battle.controlZones[0], kSmallZones[0]);
    AddZone(battle.controlZones[1], kSmallZones[1]);
    // Inside side 0's zone: refused, as in every Hill 108 battle.
    battle.controlZones[1].push_back({12, 4});
    // One barrage a side: its button goes off once it is called.
    for (auto& counts : battle.supportCounts) {
        counts[kBarrageSlot] = 1;
    }
    Tell(battle, kSmallStory);
    return battle;
}

BattleSample Hill108MediumBattle() {
    BattleSample battle = Hill108Battle("Hill 108 Medium", 6);
    Tell(battle, kMediumStory);
    return battle;
}

BattleSample Hill108LargeBattle() {
    BattleSample battle = Hill108Battle("Hill 108 Large", 12, kLargeBattleGroupKinds);
    Tell(battle, kLargeStory);
    return battle;
}

BattleSample Hill108RainBattle() {
    BattleSample battle = Hill108Battle("Hill 108 Rain", 2);
    battle.weather = 1;
    Tell(battle, kRainStory);
    return battle;
}

BattleSample OneZoneBattle(const std::string& name) {
    BattleSample battle = SampleBattle(name, 2, 0);
    AddZone(battle.controlZones[0], {0, 0, kHill108MapCells, kHill108MapCells});
    AddZone(battle.controlZones[1], {0, kHill108MapCells / 2, kMinControlPoints, 1});
    battle.victoryLocations = Hill108Battle(name, 1).victoryLocations;
    return battle;
}

} // namespace datakit
