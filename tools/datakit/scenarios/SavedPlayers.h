#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

// One entry of a player's group list: a group database row, how many groups and how many of them in reserve.
struct GroupEntrySample {
    std::int32_t row = 0;
    std::int32_t count = 1;
    std::int32_t reserve = 0;
};

// A group list record ("GroupList"), without the file header.
std::string GroupListRecord(const std::vector<GroupEntrySample>& entries);

// A player slot as a saved game holds it: identity, the force and the purchasable list, and the points left.
struct PlayerRecordSample {
    std::int32_t slot = 0;
    std::string name = "PLAYER";
    std::int32_t side = 0;
    std::int32_t nationality = 0;
    std::vector<GroupEntrySample> force;
    std::vector<GroupEntrySample> available;
    std::int32_t points = 0;
};

// The "CPlayer" record of a player, without the file header; nothing is checked, so a record may hold what no game
// writes (a third slot, a negative count, a row outside the table).
std::string PlayerRecord(const PlayerRecordSample& player);

struct SavedPlayersFile {
    std::string name;
    std::string bytes;
};

// The saved players of the data kit, whole files with their header, for the reading tests and as the fuzz target's
// first inputs. Only the first is a saved game the players may be taken from:
// "players-two.sav": slot 0 (Allied, 150 points, two rifle squads and a reserve tank) and slot 1 (German, an empty
//   force, three types to buy, 400 points), behind a record of another class that the reading skips;
// "players-one.sav": slot 0 alone; "players-three.sav": slots 0, 1 and 0 again; "players-swapped.sav": slot 1 then 0;
// "players-unknown-type.sav" and "players-negative-count.sav": slot 1's force names row 9999, or holds -1 groups;
// "players-cut.sav": slot 1's record ends inside its purchasable list.
std::vector<SavedPlayersFile> SavedPlayersFiles();

} // namespace datakit
