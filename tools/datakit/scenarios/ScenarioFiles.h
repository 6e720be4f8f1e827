#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace datakit {

constexpr int kScenarioSides = 2;
constexpr int kResultLevels = 5;

// A cell of the map grid as battle files give it: the vector <column 0 row>.
struct GridCell {
    double column = 0;
    double row = 0;
};

struct VictoryLocationSample {
    GridCell cell;
    std::int32_t control = 2;
    std::int32_t pointValue = 0;
};

// One ".btl" battle, written in the order of the game's battle editor. Group lists hold group type ids.
struct BattleSample {
    std::string name = "Sample";
    std::string worldFile = "models\\world\\Hill 108.wld";
    std::array<std::vector<std::int32_t>, kScenarioSides> forceIds;
    std::array<std::vector<std::int32_t>, kScenarioSides> reserveIds;
    std::array<std::int32_t, kScenarioSides> purchasePoints{};
    std::array<std::vector<GridCell>, kScenarioSides> controlZones;
    std::vector<VictoryLocationSample> victoryLocations;
    // Left out of the file when empty.
    std::optional<std::array<std::string, kScenarioSides>> briefings;
    // Per side, under the keys MAJOR_VICTORY, MINOR_VICTORY, DRAW, MINOR_DEFEAT, MAJOR_DEFEAT in that order.
    std::optional<std::array<std::array<std::string, kResultLevels>, kScenarioSides>> victoryTexts;
    std::int32_t weather = 0;
    // Support missions by side and support slot 0-8 (barrages 0-3, smoke 4, line strikes 5-8); -1 in slots 1-3 and
    // 6-8 never runs out.
    std::array<std::array<std::int32_t, 9>, kScenarioSides> supportCounts{};
};

std::string BattleFile(const BattleSample& battle);

// The points that buy the whole list of sample group type ids for the side (0 Allied, 1 German).
std::int32_t ForceCost(std::size_t side, const std::vector<std::int32_t>& groupIds);
// The data set's file of a game path: forward slashes, lower case.
std::string DataSetPath(std::string path);

// A valid battle on the kit's world: `groupsPerSide` force groups of the sample database for each side (Allied ids
// from 1, German from 101, repeating after `groupKinds` types), a control zone of `zoneCells` cells along each side's
// edge of the map, three victory locations and its texts; each side has two barrages, a smoke mission and a line
// strike.
BattleSample SampleBattle(const std::string& name, int groupsPerSide, int zoneCells = 24, int groupKinds = 6);

// The default victory texts: side then result level as in BattleSample.
std::array<std::array<std::string, kResultLevels>, kScenarioSides> SampleVictoryTexts();

// What a battle tells its players: each side's briefing (the place, the situation, what the side must take or hold
// and what each location is worth), and what each side's victory means, told in the third person: either side's
// results read it, the winner's as its victory and the loser's as its defeat.
struct BattleStory {
    std::array<const char*, kScenarioSides> briefings;
    std::array<const char*, kScenarioSides> victories;
};

// Gives the battle the story's briefings and, for each side, five result texts made from what its own victory and
// the other side's mean.
void Tell(BattleSample& battle, const BattleStory& story);
// "Data\Base\VictoryText.txt": the two victory sections alone.
std::string VictoryTextFile(const std::array<std::array<std::string, kResultLevels>, kScenarioSides>& texts);

// One battle of an ".op" file: its path and, per result level, the position of the next battle (-1 ends).
struct OperationBattleSample {
    std::string fileName;
    std::array<std::int32_t, kResultLevels> links{-1, -1, -1, -1, -1};
};

std::string OperationFile(const std::vector<OperationBattleSample>& battles);
// A ".cpn" file naming its operations' paths.
std::string CampaignFile(const std::vector<std::string>& operationPaths);

struct ScenarioFileSample {
    std::string name;
    std::string bytes;
};

// The default data set's scenarios: three Hill108Battle battles (small, medium and large forces) and a small one in
// rain in "game/battles", three operations of those three linked by result in "game/operations" (the breakout always
// goes on from the small battle to the medium one), a campaign of the first two in "game/campaigns",
// "data/base/victorytext.txt" and the five basic-training schools in "game/basic" (TrainingSchools.h).
std::vector<ScenarioFileSample> SampleScenarioFiles();

} // namespace datakit
