/*
 * Turns battle, operation and campaign samples into the keyed text of scenario files and assembles
 * the data set's list of them. A battle is first filled in as a plain struct, by SampleBattle or
 * by code elsewhere that may use Tell for its texts, and BattleFile then writes it out. Operations
 * name battles by path and link them by position, and campaigns name operations by path, so the
 * names in the final list must agree with the paths written inside the files.
 */
#include "tools/datakit/scenarios/ScenarioFiles.h"

#include "tools/datakit/formats/KeyedTextWriter.h"
#include "tools/datakit/scenarios/Hill108Battles.h"
#include "tools/datakit/scenarios/SampleDatabases.h"
#include "tools/datakit/scenarios/TrainingSchools.h"

#include <algorithm>
#include <cctype>

namespace datakit {
namespace {

// Indexed by result level, so this order must match the second index of every victory text array:
// level 0 is the major victory, level 4 the major defeat.
constexpr std::array<const char*, kResultLevels> kVictoryKeys = {"MAJOR_VICTORY", "MINOR_VICTORY", "DRAW",
                                                                 "MINOR_DEFEAT", "MAJOR_DEFEAT"};
// Must equal the inner size of BattleSample::supportCounts, which BattleFile indexes up to this
// bound.
constexpr int kSupportSlots = 9;
// The sample groups' first type ids.
constexpr std::array<std::int32_t, kScenarioSides> kFirstGroupId = {1, 101};
// SampleBattle's zones lie on a map 64 cells wide; each side deploys along its own edge.
constexpr int kMapCells = 64;
constexpr std::array<int, kScenarioSides> kZoneRows = {2, 61};
// A group type's id and its price in the group table's rows.
constexpr std::size_t kCostColumn = 4;
// Both columns are zero-based positions in DataRow::Fields().
constexpr std::size_t kTypeIdColumn = 7;

// Numbers start at 0 in the callers: Key("GROUP_ID_", 0) gives "GROUP_ID_0".
std::string Key(const char* prefix, std::size_t number) {
    return prefix + std::to_string(number);
}

// Shared by battle files and the stand-alone victory text file, so both hold the same sections and
// keys.
void WriteVictorySections(KeyedTextWriter& file,
                          const std::array<std::array<std::string, kResultLevels>, kScenarioSides>& texts) {
    for (std::size_t side = 0; side < kScenarioSides; ++side) {
        file.Section(Key("VICTORY_", side));
        for (std::size_t level = 0; level < kResultLevels; ++level) {
            file.Text(kVictoryKeys[level], texts[side][level]);
        }
    }
}

} // namespace

// Keys belong to the section opened last, so the order of the calls decides where each value ends
// up. Nothing is checked here; the sample is written as it stands.
std::string BattleFile(const BattleSample& battle) {
    KeyedTextWriter file;
    file.Comment("Scenario file " + battle.name);
    file.Section("Environment").Text("WORLDFILE", battle.worldFile);
    for (std::size_t side = 0; side < kScenarioSides; ++side) {
        // Each count is taken from the list it announces, so it agrees with the numbered keys that
        // follow; an empty list writes 0 and no ids.
        file.Section(Key("GROUPS_", side)).Int("NUM_GROUPS", static_cast<std::int32_t>(battle.forceIds[side].size()));
        for (std::size_t j = 0; j < battle.forceIds[side].size(); ++j) {
            file.Int(Key("GROUP_ID_", j), battle.forceIds[side][j]);
        }
        // The reserve stays in the side's GROUPS section, told apart from the force by its key
        // prefix.
        file.Int("NUM_RESERVE", static_cast<std::int32_t>(battle.reserveIds[side].size()));
        for (std::size_t j = 0; j < battle.reserveIds[side].size(); ++j) {
            file.Int(Key("RESERVE_ID_", j), battle.reserveIds[side][j]);
        }
    }
    for (std::size_t side = 0; side < kScenarioSides; ++side) {
        const std::vector<GridCell>& zone = battle.controlZones[side];
        file.Section(Key("CONTROL_", side)).Int("NUM_CONTROL", static_cast<std::int32_t>(zone.size()));
        for (std::size_t j = 0; j < zone.size(); ++j) {
            // A cell becomes a three-part vector with 0 in the middle, so the row is the third
            // number, not the second.
            file.Vector(Key("LOCATION_", j), zone[j].column, 0, zone[j].row);
        }
    }
    file.Section("VICTORY_LOCATIONS").Int("NUM_VLOCS", static_cast<std::int32_t>(battle.victoryLocations.size()));
    for (std::size_t i = 0; i < battle.victoryLocations.size(); ++i) {
        const VictoryLocationSample& location = battle.victoryLocations[i];
        file.Section(Key("VLOC_", i))
            .Int("CONTROL", location.control)
            .Vector("LOCATION", location.cell.column, 0, location.cell.row)
            .Int("POINT_VALUE", location.pointValue);
    }
    for (std::size_t side = 0; side < kScenarioSides; ++side) {
        file.Section(Key("SUPPORT_LIST_", side));
        // All nine slots are written, zeros included, so this list needs no count of its own.
        for (std::size_t n = 0; n < kSupportSlots; ++n) {
            file.Int(Key("SUPPORT_", n), battle.supportCounts[side][n]);
        }
    }
    file.Section("MISCELLANEOUS")
        .Int("PURCHASE_POINTS_0", battle.purchasePoints[0])
        .Int("PURCHASE_POINTS_1", battle.purchasePoints[1])
        .Int("SUPPLY_STATUS", 0)
        .Int("SUPPLY_STATUS_0", 0)
        .Int("SUPPLY_STATUS_1", 0)
        .Int("WEATHER", battle.weather)
        .Int("GROUND_CONDITION", 0);
    // Without texts the whole pair of sections is left out, rather than written with empty
    // strings.
    if (battle.victoryTexts) {
        WriteVictorySections(file, *battle.victoryTexts);
    }
    if (battle.briefings) {
        file.Section("BRIEFING_TEXT")
            .Text("BRIEFING_0", (*battle.briefings)[0])
            .Text("BRIEFING_1", (*battle.briefings)[1]);
    }
    file.Section("END_OF_FILE");
    return file.Bytes();
}

// Sums prices by looking up each id in the side's sample rows. An id listed twice is paid for
// twice, and one that matches no row adds nothing, so a mistyped id lowers the total silently. Any
// side other than 0 is taken as German.
std::int32_t ForceCost(std::size_t side, const std::vector<std::int32_t>& groupIds) {
    const std::vector<DataRow> rows = SampleGroups(side == 0 ? Side::Allied : Side::German);
    std::int32_t cost = 0;
    for (const std::int32_t id : groupIds) {
        for (const DataRow& row : rows) {
            // Fields are text, so the id is compared in its decimal form; a field with leading
            // zeros or spaces would not match.
            if (row.Fields()[kTypeIdColumn] == std::to_string(id)) {
                cost += std::stoi(row.Fields()[kCostColumn]);
            }
        }
    }
    return cost;
}

// For example, "game\\battles\\Hill 108 Small.btl" becomes "game/battles/hill 108 small.btl";
// spaces are kept.
std::string DataSetPath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which a plain char above 127 can give.
    std::transform(path.begin(), path.end(), path.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return path;
}

std::array<std::array<std::string, kResultLevels>, kScenarioSides> SampleVictoryTexts() {
    return {
        {{"Allied major victory", "Allied minor victory", "Allied draw", "Allied minor defeat", "Allied major defeat"},
         {"German major victory", "German minor victory", "German draw", "German minor defeat",
          "German major defeat"}}};
}

namespace {

// The five levels' texts of one side, from what its victory and the other side's mean.
std::array<std::string, kResultLevels> ResultTexts(const std::string& ours, const std::string& theirs) {
    // `ours` fills both victories and the draw, `theirs` both defeats. Both land in mid-sentence,
    // before a comma or full stop, so they must be clauses without closing punctuation.
    return {"Major victory: " + ours + ".", "Minor victory: " + ours + ", but the enemy is still close.",
            "Draw: night falls, and it is not yet sure that " + ours + ".",
            "Minor defeat: " + theirs + ", though our line holds behind.",
            "Major defeat: " + theirs + ", and our men are scattered."};
}

} // namespace

// Replaces any briefings and victory texts the battle already had. The second ResultTexts call
// swaps its arguments, so side 0's defeats are told with side 1's victory and the reverse. The
// story's characters are copied into strings, so it need not outlive the call.
void Tell(BattleSample& battle, const BattleStory& story) {
    battle.briefings = {{story.briefings[0], story.briefings[1]}};
    battle.victoryTexts = {
        {ResultTexts(story.victories[0], story.victories[1]), ResultTexts(story.victories[1], story.victories[0])}};
}

BattleSample SampleBattle(const std::string& name, int groupsPerSide, int zoneCells, int groupKinds) {
    BattleSample battle;
    battle.name = name;
    for (std::size_t side = 0; side < kScenarioSides; ++side) {
        for (int g = 0; g < groupsPerSide; ++g) {
            // Ids cycle through the kinds: 8 groups of 6 kinds give the Allied side 1 to 6, then 1
            // and 2, and the German side 101 to 106, then 101 and 102. `groupKinds` must not be 0
            // when there are groups, since it is the divisor.
            battle.forceIds[side].push_back(kFirstGroupId[side] + g % groupKinds);
        }
        // One reserve group of the first type, whatever the size of the force.
        battle.reserveIds[side].push_back(kFirstGroupId[side]);
        battle.purchasePoints[side] = 100 * groupsPerSide;
        // The unused slots hold 0, not -1, which in some slots would mean an endless supply.
        battle.supportCounts[side] = {2, 0, 0, 0, 1, 1, 0, 0, 0};
        for (int cell = 0; cell < zoneCells; ++cell) {
            // Columns wrap at the map's width while the row stays fixed, so a zone of more than 64
            // cells repeats cells: cell 64 is column 0 again.
            battle.controlZones[side].push_back(
                {static_cast<double>(cell % kMapCells), static_cast<double>(kZoneRows[side])});
        }
    }
    // Control 2 is neither side's index, so all three locations start unheld.
    battle.victoryLocations = {{{20, 30}, 2, 50}, {{32, 32}, 2, 100}, {{44, 34}, 2, 50}};
    battle.briefings = {
        {"ALLIED BRIEFING: " + name + ". Take the crossroads.", "GERMAN BRIEFING: " + name + ". Hold the crossroads."}};
    battle.victoryTexts = SampleVictoryTexts();
    return battle;
}

std::string VictoryTextFile(const std::array<std::array<std::string, kResultLevels>, kScenarioSides>& texts) {
    KeyedTextWriter file;
    WriteVictorySections(file, texts);
    return file.Bytes();
}

// Links are written as given, as zero-based positions in `battles`; a position past the end is not
// caught.
std::string OperationFile(const std::vector<OperationBattleSample>& battles) {
    KeyedTextWriter file;
    file.Section("BATTLES").Int("NUMBER_OF_BATTLES", static_cast<std::int32_t>(battles.size()));
    for (std::size_t i = 0; i < battles.size(); ++i) {
        file.Section(Key("BATTLE_", i)).Text("FILENAME", battles[i].fileName);
        for (std::size_t k = 0; k < kResultLevels; ++k) {
            file.Int(Key("LINK_", k), battles[i].links[k]);
        }
    }
    return file.Bytes();
}

// The paths share one section, whereas an operation gives each battle its own.
std::string CampaignFile(const std::vector<std::string>& operationPaths) {
    KeyedTextWriter file;
    file.Section("OPERATIONS").Int("NUMBER_OF_OPERATIONS", static_cast<std::int32_t>(operationPaths.size()));
    for (std::size_t i = 0; i < operationPaths.size(); ++i) {
        file.Text(Key("OPERATION_", i), operationPaths[i]);
    }
    return file.Bytes();
}

std::vector<ScenarioFileSample> SampleScenarioFiles() {
    // Positions in this array are not link targets; links count within each operation's own list.
    // In the advance they coincide: from entry 1, the medium battle, either victory leads to 2, a
    // draw stays at 1, a minor defeat returns to 0 and a major defeat ends it.
    const std::array<std::string, 3> battles = {
        "game\\battles\\Hill 108 Small.btl", "game\\battles\\Hill 108 Medium.btl", "game\\battles\\Hill 108 Large.btl"};
    // The advance: a victory moves on, a draw fights again, a defeat falls back or ends.
    const std::vector<OperationBattleSample> advance = {
        {battles[0], {1, 1, 0, -1, -1}}, {battles[1], {2, 2, 1, 0, -1}}, {battles[2], {-1, -1, 2, 1, -1}}};
    // The counter-attack: from the large battle down; any result ends it after the last.
    const std::vector<OperationBattleSample> counterAttack = {
        {battles[2], {1, 1, 1, 2, 2}}, {battles[1], {-1, 2, 2, -1, -1}}, {battles[0], {-1, -1, -1, -1, -1}}};
    // The breakout: whatever the small battle's result, even a surrender, the medium one follows and ends it; so
    // the men of the first come back in the second.
    const std::vector<OperationBattleSample> breakout = {{battles[0], {1, 1, 1, 1, 1}}, {battles[1]}};
    // Names here are in the form DataSetPath returns, while paths inside the files keep
    // backslashes and capitals: "game\\operations\\CounterAttack.op" is found as
    // "game/operations/counterattack.op". The rain battle belongs to none of the operations.
    std::vector<ScenarioFileSample> files = {
        {"game/battles/hill 108 small.btl", BattleFile(Hill108SmallBattle())},
        {"game/battles/hill 108 medium.btl", BattleFile(Hill108MediumBattle())},
        {"game/battles/hill 108 large.btl", BattleFile(Hill108LargeBattle())},
        {"game/battles/hill 108 rain.btl", BattleFile(Hill108RainBattle())},
        {"game/operations/advance.op", OperationFile(advance)},
        {"game/operations/counterattack.op", OperationFile(counterAttack)},
        {"game/operations/breakout.op", OperationFile(breakout)},
        {"game/campaigns/normandy.cpn",
         CampaignFile({"game\\operations\\Advance.op", "game\\operations\\CounterAttack.op"})},
        {"data/base/victorytext.txt", VictoryTextFile(SampleVictoryTexts())},
    };
    // The non-const reference lets each school's name and bytes be moved into the list instead of
    // copied.
    for (ScenarioFileSample& school : TrainingSchoolFiles()) {
        files.push_back(std::move(school));
    }
    return files;
}

} // namespace datakit
