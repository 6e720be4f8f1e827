/*
 * Builds the training battles from a table with one row a lesson. Schools() supplies the rows,
 * SchoolBattle() turns a row into a battle whose sides differ in their group ids, the cost of
 * these, the starting zone and the briefing, and SchoolTexts() words the five results from two
 * fragments of the row. TrainingSchoolFiles() walks the table once and pairs each encoded battle
 * with its path, so another lesson takes another row and no new code here. Side 0 is the Allies
 * and side 1 the Germans throughout, and zones and flags are given in map cells.
 */
#include "tools/datakit/scenarios/TrainingSchools.h"

#include "tools/datakit/scenarios/Hill108Battles.h"

#include <string>

namespace datakit {
namespace {

// Sample group type ids; the German type of each is 100 more.
constexpr std::int32_t kRifleSquad = 1;
constexpr std::int32_t kMachineGunTeam = 2;
constexpr std::int32_t kMortarTeam = 3;
constexpr std::int32_t kAntiTankGun = 4;
constexpr std::int32_t kTank = 5;
constexpr std::int32_t kHeadquarters = 7;
constexpr std::int32_t kScoutTeam = 12;
constexpr std::int32_t kSniperTeam = 13;
// Added to an Allied id to get its German twin, so a group picked for a lesson must exist under
// both numbers: the mortar team is 3 and 103.
constexpr std::int32_t kGermanIds = 100;

// The worth of a flag, the last value in its entry.
constexpr std::int32_t kMinorFlag = 2;
constexpr std::int32_t kMajorFlag = 4;
// The sides are 0 and 1, so 2 names neither and leaves the flag open to both. It equals
// kMinorFlag, and both are plain integers, so the compiler would not notice the two swapped: the
// order in a flag's entry is cell, side, worth.
constexpr std::int32_t kEitherSide = 2;

// Hill 108's sides at either end of its road, as in its battles: the Allies' men gather on the road at the hill's
// foot, the Germans' on the road's far end by the stream. Hill 115's across its valley: the Allies by the first
// farmhouse, the Germans where the road leaves the valley (the viewing school), or both on the road at either end
// (the armour school).
constexpr std::array<CellBlock, kScenarioSides> kHill108Ends = {{{6, 3, 12, 2}, {18, 31, 12, 2}}};
// A block is first column, first row, columns, rows, in cells of 10 world units. The Allied block
// here covers x 310-330 and z 40-140, the German one x 30-50 and z 220-320.
constexpr std::array<CellBlock, kScenarioSides> kHill115Sides = {{{31, 4, 2, 10}, {3, 22, 2, 10}}};
constexpr std::array<CellBlock, kScenarioSides> kHill115RoadEnds = {{{32, 19, 2, 10}, {2, 19, 2, 10}}};

// The flags, by the map cells of what the briefings name.
constexpr GridCell kHill108Hilltop = {18, 17};
// Column, then row. Each flag must stay clear of both starting zones of its lesson, or a side
// would begin with its men on it. On Hill 108 the zones take rows 3-4 and 31-32 and the flags rows
// 7 to 17; on Hill 115 the zones lie in columns 2-4 and 31-33 and the flags in columns 7 to 16.
constexpr GridCell kHill108Farmyard = {22, 7};
constexpr GridCell kHill108Orchard = {22, 11};
constexpr GridCell kHill108ShellHole = {8, 8};
constexpr GridCell kHill115Ford = {16, 22};
constexpr GridCell kHill115Crest = {7, 11};
constexpr GridCell kHill115Mill = {10, 29};

// Two barrages, a smoke mission and an air strike a side.
constexpr std::array<std::int32_t, 9> kRadioSupport = {2, 0, 0, 0, 1, 1, 0, 0, 0};

// One lesson. The rows in Schools() fill these fields by position, so a field added or moved here
// means changing every row in step.
struct School {
    const char* name;
    // The bare name of the world, without folder or extension; SchoolBattle() adds both.
    const char* world;
    // The Allied force; the German one is its twin.
    std::vector<std::int32_t> groups;
    // Indexed by side, the Allied block first.
    std::array<CellBlock, kScenarioSides> zones;
    std::vector<VictoryLocationSample> flags;
    // Nine counts that both sides receive alike. A row that gives {} has all nine at zero, so its
    // lesson offers no support.
    std::array<std::int32_t, 9> support;
    // Indexed by side like the zones. The two texts of a lesson teach the same keys but describe
    // the way from opposite ends, so left and right swap between them; a flag moved on the map has
    // to be corrected in both.
    std::array<const char*, kScenarioSides> briefings;
    // What a pass and a half-done lesson mean, the same for either side.
    const char* passed;
    // Like the passing text, a fragment set between a colon and a full stop: it starts in lower
    // case and carries no full stop of its own. It speaks of "your" men, never of a nation, since
    // both sides read it.
    const char* halfDone;
};

// Makes the table afresh on each call and hands it over by value; the order of the rows is the
// order of the files. Neighbouring string literals join into one briefing, so each piece needs its
// space before the closing quote.
std::vector<School> Schools() {
    return {
        {"NCO School",
         "Hill 108",
         {kRifleSquad},
         kHill108Ends,
         {{kHill108Hilltop, kEitherSide, kMajorFlag}},
         {},
         {"NCO School teaches you to lead a squad. Your rifle squad waits on the road at the foot of Hill 108. Click "
          "one of its men to take command, press X (march) and click the ground: the squad walks there. Z rushes it "
          "(assault), C creeps it along (caution), V has it stop and watch one way (defend). Press GO on the "
          "panel to begin. March up the road past the farmhouse on its left, then on to the flag on the hilltop. "
          "One of your men on a flag takes it: hold it until the 15 minutes are up.",
          "NCO School teaches you to lead a squad. Your rifle squad waits on the road at the far end of Hill 108, by "
          "the stream. Click one of its men to take command, press X (march) and click the ground: the squad walks "
          "there. Z rushes it (assault), C creeps it along (caution), V has it stop and watch one way (defend). "
          "Press GO on the panel to begin. March up the road to the flag on the hilltop. One of your men on a flag "
          "takes it: hold it until the 15 minutes are up."},
         "your squad went where you sent it and holds the hilltop",
         "your squad holds part of the ground"},
        {"Communications School",
         "Hill 108",
         {kHeadquarters, kRifleSquad},
         kHill108Ends,
         {{kHill108Hilltop, kEitherSide, kMinorFlag}, {kHill108Farmyard, kEitherSide, kMinorFlag}},
         kRadioSupport,
         {"Communications School teaches you to call for support. Your HQ and a rifle squad wait on the road at the "
          "foot of Hill 108; a German squad holds the road's far end, beyond the hill. On the panel click ART, then a "
          "spot on the ground: shells fall there half a minute later. NAV lays smoke there, AIR sends aircraft over "
          "it. Shell the Germans, hide the hilltop in smoke, then take its flag and the flag in the farmyard left of "
          "the road. Keep your own men away from the shelling.",
          "Communications School teaches you to call for support. Your HQ and a rifle squad wait on the road at the "
          "far end of Hill 108; an Allied squad holds the road at the hill's foot. On the panel click ART, then a "
          "spot on the ground: shells fall there half a minute later. NAV lays smoke there, AIR sends aircraft over "
          "it. Shell the Allies, hide the hilltop in smoke, then take its flag and the flag in the farmyard beyond "
          "it, right of the road. Keep your own men away from the shelling."},
         "the shells and the smoke fell where you called them, and your men hold the ground",
         "your men hold one of the two flags"},
        {"Viewing the Battlefield",
         "Hill 115",
         {kScoutTeam, kSniperTeam, kMachineGunTeam},
         kHill115Sides,
         {{kHill115Ford, kEitherSide, kMinorFlag}, {kHill115Crest, kEitherSide, kMinorFlag}},
         {},
         {"Viewing the Battlefield teaches you to look. Arrow keys move the camera, Q and E turn it, R and F raise "
          "and lower it, T and G tilt it; or hold the right button and drag. J shows the small map: click it to "
          "jump there. MAP opens the large map, where orders can be given too. [ picks your next group, Y follows "
          "it, H looks through a man's eyes. From the farm send your scouts to the ford where the road crosses the "
          "stream, and your snipers on to the wooded crest beyond it. Take both flags.",
          "Viewing the Battlefield teaches you to look. Arrow keys move the camera, Q and E turn it, R and F raise "
          "and lower it, T and G tilt it; or hold the right button and drag. J shows the small map: click it to "
          "jump there. MAP opens the large map, where orders can be given too. [ picks your next group, Y follows "
          "it, H looks through a man's eyes. Send your scouts along the road to the ford where it crosses the "
          "stream, and your snipers up the wooded crest nearby. Take both flags."},
         "your scouts and snipers found the ford and the crest, and hold them both",
         "your men hold one of the two flags"},
        {"Infantry School",
         "Hill 108",
         {kRifleSquad, kRifleSquad, kMachineGunTeam, kMortarTeam},
         kHill108Ends,
         {{kHill108ShellHole, kEitherSide, kMinorFlag}, {kHill108Orchard, kEitherSide, kMajorFlag}},
         {},
         {"Infantry School teaches fire and movement. Two rifle squads, a machine gun and a mortar wait at the foot "
          "of Hill 108. The comma key (or FIRE in the orders menu) and a click set a group firing on a spot: a "
          "machine gun keeps heads down there, a mortar drops bombs over hedges. Take the shell hole right of the "
          "road with the machine gun: in it men are hard to hit. Let it and the mortar fire on the orchard left of "
          "the road while the squads creep up along the hedges (C), then rush in (Z). Both places have flags.",
          "Infantry School teaches fire and movement. Two rifle squads, a machine gun and a mortar wait at the far "
          "end of Hill 108. The comma key (or FIRE in the orders menu) and a click set a group firing on a spot: a "
          "machine gun keeps heads down there, a mortar drops bombs over hedges. Take the shell hole beyond the "
          "hill, left of the road: in it men are hard to hit. Fire on the orchard right of the road while the "
          "squads creep up along the hedges (C), then rush in (Z). Both places have flags."},
         "your fire kept heads down while your squads moved up and took the ground",
         "your men hold one of the two flags"},
        {"Armor School",
         "Hill 115",
         {kTank, kAntiTankGun},
         kHill115RoadEnds,
         {{kHill115Ford, kEitherSide, kMinorFlag}, {kHill115Mill, kEitherSide, kMajorFlag}},
         {},
         {"Armor School teaches tanks and guns. Your Sherman and a 57mm anti-tank gun wait where the road enters "
          "the valley of Hill 115. A tank is fast on the road, slow on soft ground and slower still in water, and "
          "hedges stop it. Drive it down the road over the ford (a flag), then on to the mill across the stream (a "
          "flag); the comma key and a click fire its gun. The gun crawls and cannot cross water: move it up to the "
          "wire across the road and have it watch the ford (V, defend).",
          "Armor School teaches tanks and guns. Your Panzer IV and a PaK 40 anti-tank gun wait where the road "
          "enters the valley of Hill 115. A tank is fast on the road, slow on soft ground and slower still in "
          "water, and hedges stop it. Drive it to the mill near you (a flag), then along the road to the ford (a "
          "flag); the comma key and a click fire its gun. The gun crawls and cannot cross water: move it up the "
          "road and have it watch the ford (V, defend)."},
         "your tank and gun went where you sent them and hold the way over the ford",
         "your tank holds one of the two flags"},
    };
}

// The five levels' texts of the school, from a major victory to a major defeat.
std::array<std::string, kResultLevels> SchoolTexts(const School& school) {
    // A std::string rather than the bare pointer, because the sums below start with it and two
    // character pointers cannot be added.
    const std::string name = school.name;
    // The position in the array is the result level, best first, so these entries must not be
    // reordered. The first one for NCO School reads "NCO School passed: your squad went where you
    // sent it and holds the hilltop."
    return {name + " passed: " + school.passed + ".",
            name + " half done: " + school.halfDone + ". Take every flag to pass.",
            name + " not passed: the time ran out before your men held a flag. Read the briefing again (B on the "
                   "panel) and try once more.",
            name + " not passed: your side lost more than it gained. Keep your men out of the fire and take the flags.",
            name + " given up before its end. Choose it again in Basic Training when you are ready."};
}

// Fills in a battle from one row. Groups, flags, support and result texts are shared, so neither
// side has the easier lesson; only what depends on the side is worked out in the loop.
BattleSample SchoolBattle(const School& school) {
    BattleSample battle;
    battle.name = school.name;
    // The leading std::string makes the pieces add up; the doubled backslashes stand for single
    // ones, giving models\world\Hill 108.wld.
    battle.worldFile = std::string("models\\world\\") + school.world + ".wld";
    for (std::size_t side = 0; side < kScenarioSides; ++side) {
        for (const std::int32_t id : school.groups) {
            // Infantry School's 1, 1, 2, 3 becomes 101, 101, 102, 103 for the Germans. Repeated
            // ids stay in the list, as each one is a group of its own.
            battle.forceIds[side].push_back(side == 0 ? id : id + kGermanIds);
        }
        // Has to follow the loop above, since the cost is taken from the finished list. Each side
        // is priced from its own groups, so its points match its force even where the twins cost
        // different amounts.
        battle.purchasePoints[side] = ForceCost(side, battle.forceIds[side]);
        // The edge zone is the only ground a side holds here, which leaves the flags to be taken
        // by marching.
        AddZone(battle.controlZones[side], school.zones[side]);
        battle.supportCounts[side] = school.support;
    }
    battle.victoryLocations = school.flags;
    battle.briefings = {{school.briefings[0], school.briefings[1]}};
    // Built once for each side with equal wording, as the row's fragments suit either.
    battle.victoryTexts = {{SchoolTexts(school), SchoolTexts(school)}};
    return battle;
}

} // namespace

// The table is a temporary that the range-for keeps alive until the loop ends, so the reference to
// each row stays valid.
std::vector<ScenarioFileSample> TrainingSchoolFiles() {
    std::vector<ScenarioFileSample> files;
    for (const School& school : Schools()) {
        // The lesson's name is both the battle's title and its file name, as in game\basic\NCO
        // School.btl. It must therefore be unique in the table and hold only characters a file
        // name allows.
        files.push_back(
            {DataSetPath(std::string("game\\basic\\") + school.name + ".btl"), BattleFile(SchoolBattle(school))});
    }
    return files;
}

} // namespace datakit
