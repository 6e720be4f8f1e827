#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

namespace battle {

// The custom battle image: the set-up records' unit tables saved whole beside the custom battles, with the player's
// and the map's history files. The program keeps the facility but nothing in play calls it.

inline constexpr std::int32_t kImageOpVersion = 36487489;
inline constexpr std::int32_t kImageGameVersion = 45032238;
inline constexpr int kSetupRecords = 16;
inline constexpr int kUnitSlots = 280;

struct UnitSlotRecord {
    std::array<std::int32_t, 2> indices{-1, -1};
    std::array<std::int32_t, 5> counters{};
    std::array<std::array<std::int32_t, 6>, 2> blocks{};
    // Cleared when the record is taken from an image.
    std::uint8_t in_use = 0;

    bool operator==(const UnitSlotRecord&) const = default;
};
using UnitSlotTable = std::array<std::array<UnitSlotRecord, kUnitSlots>, kSetupRecords>;

// What an image holds: the unit records of the 16 set-up records, and the names its history lookups are run with.
struct CustomBattleImage {
    UnitSlotTable setup_units{};
    std::string player_name;
    std::string map_name;
};

// Filled from the set-up records of the last image loaded.
inline UnitSlotTable unit_slot_table{};

// Writes "game\save\custombattles\<name>" field by field, little-endian: the unit records, the op version word, the
// two names, the game version word. False for a name that is not plain or a file that cannot be written.
bool SaveCustomBattleImage(const std::string& name, const CustomBattleImage& image);
// Reads such a file back into `image`, copies its unit records into `unit_slot_table` and runs the history lookups
// with its names. A file that is short, or whose version words differ, shows "Bad Op Version Number  <name>" or
// "Bad Game Version Number  <name>" (or "Unable to read <name>") and changes nothing.
bool LoadCustomBattleImage(const std::string& name, CustomBattleImage& image);

// The current entry of each history: the name looked up and its record number in the file, -1 before any lookup.
struct HistoryEntry {
    std::int32_t index = -1;
    std::string name;
};
inline HistoryEntry current_player_history;
inline HistoryEntry current_map_history;

inline constexpr const char* kPlayerHistoryFile = "game\\player.hst";
inline constexpr const char* kMapHistoryFile = "game\\map.hst";

// Looks the name up in "game\player.hst" (records of an index and a 76-byte name) or "game\map.hst" (220-byte
// names): the entry becomes that name with the number of records before the first equal one, or the number of
// records when none is equal. A missing file is created empty.
void FindPlayerHistoryEntry(const std::string& name);
void FindMapHistoryEntry(const std::string& name);

// The next line of at most 10000 characters that does not begin with "//"; false at the end of the file.
bool ReadDataLine(std::FILE* file, std::string& line);
// True when the next data line begins with "#" and the one after it does not.
bool ReadHeaderLines(std::FILE* file);

} // namespace battle
