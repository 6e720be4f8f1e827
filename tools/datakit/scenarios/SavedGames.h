#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace datakit {

// An entry of an operation: its battle file, the number of the world it is fought on, and the entry that follows each
// of the five outcome levels (-1 ends the operation). The battle may be played (two groups and 20 control points a
// side); its points and texts are fixed.
struct SavedBattleSample {
    std::string file;
    std::int32_t world = 0;
    std::array<std::int32_t, 5> links{-1, -1, -1, -1, -1};
};

struct SavedOperationSample {
    std::string file;
    std::vector<SavedBattleSample> battles;
    std::int32_t current = 0;
    bool firstBattle = true;
};

// The campaign record of a saved game: kind 1 (an operation) or 2 (a campaign), its definition file, its operations,
// the current one, the first-battle flag and the results recorded, as (battle key, outcome level) in key order.
struct SavedCampaignSample {
    std::int32_t kind = 1;
    std::string file;
    std::vector<SavedOperationSample> operations;
    std::int32_t current = 0;
    bool firstBattle = true;
    std::vector<std::pair<std::int32_t, std::int32_t>> results;
};
std::string CampaignRecord(const SavedCampaignSample& campaign);

// The game choice a saved game was started with, every value inside the ranges the options keep.
struct ScenarioChoiceSample {
    std::int32_t localSide = 0;
    std::int32_t gameType = 1;
    std::string scenarioName;
    std::string saveName = "default";
};
std::string ScenarioOptionsRecord(const ScenarioChoiceSample& choice);

struct SavedGameFile {
    std::string name;
    std::string bytes;
};

// The saved games of the data kit, whole files with their header, in the order the game writes them:
// "saved-operation.sav": the data set's operation "Advance" after its first battle (entry 1 current, result 1 for
//   world 9), the two player slots, and the carry-over of two groups: Allied squad 0, whose three lost men were
//   replaced by the two fit men of squad 1 (dropped, so not written) and a recruit, and German squad 2;
// "saved-campaign.sav": a campaign of two operations on worlds 3, 7, 12 and 20, in its second operation's second
//   battle, with results for keys 3, 7 and 12, and nothing carried over;
// "saved-no-options.sav": the operation without its game choice;
// "saved-seven-bytes.sav": the operation's first 7 bytes; "saved-version-10.sav": the operation under version 10.
// The first two read back whole and are written again byte for byte.
std::vector<SavedGameFile> SavedGames();

} // namespace datakit
