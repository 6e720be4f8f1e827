/*
 * Fills two tables that together resolve an animation number: AnimationIndex turns the number into
 * an entry, and AnimationTable holds that entry's values. BuildAnimationIndexTable lays down
 * default mappings, and the file loader then points the numbers it reads at entries of their own.
 * The build therefore has to run first, because it would overwrite the mappings made by loading.
 */
#include "gamedata/AnimationTable.h"

#include "gamedata/DataFile.h"

#include <cctype>
#include <string>

namespace RV_GameSystem {
namespace {

constexpr int kNone = ColumnRun::kNoColumn;
constexpr std::int32_t kNoFollowOn = -1;
constexpr std::int32_t kBlockSize = 500;
constexpr int kBlockCount = 25;
// From block 16 on, the blocks start 8000 further on.
constexpr int kFirstShiftedBlock = 16;
constexpr std::int32_t kShift = 8000;
// Animation numbers 8001-16000 take their follow-ons from a set of 30 after 8000.
constexpr std::int32_t kSecondRangeFirst = 8001;
constexpr std::int32_t kSecondRangeLast = 16000;
constexpr std::int32_t kSecondRangeSetSize = 30;
constexpr int kFollowOnColumn = 5;

// The entry each block's numbers map onto, by block.
constexpr std::array<std::int32_t, kBlockCount> kBlockBases = {
    0, 500, 500, 1500, 0, 500, 500, 500, 4000, 500, 0, 500, 500, 500, 500, 500, 500, 500, 500, 500, 0, 0, 0, 0, 0,
};

// Columns and slots run in different orders: column 6 fills slot 4, while column 4 fills slot 5.
// The follow-on has no column here because its number needs mapping first.
constexpr ColumnRun kAnimationColumns[] = {
    {"number", 0, 0, 1},
    {"values", 1, 1, 2},
    {"distance per run", 3, animation_slot::kDistance, 1, SlotKind::Float},
    {"value", 6, 4, 1},
    {"loops", 4, animation_slot::kLoops, 1},
    {"value", 8, 6, 1},
    {"follow-on", kNone, animation_slot::kFollowOn, 1},
    {"value", 7, 8, 1},
    {"value", 9, 9, 1},
};

// Reduces a follow-on to a number within its set. Outside the second range 1503 becomes 3, and
// 1500 becomes 1 instead of 0; for number 8100 a follow-on of 8031 becomes 1.
std::int32_t MappedFollowOn(std::int32_t number, std::int32_t followOn) {
    std::int32_t mapped = kNoFollowOn;
    if (number >= kSecondRangeFirst && number <= kSecondRangeLast) {
        mapped = (followOn - kShift) % kSecondRangeSetSize;
    } else {
        mapped = followOn % kBlockSize;
        mapped = mapped == 0 ? 1 : mapped;
    }
    // A negative follow-on names no animation.
    return followOn < 0 || mapped < 0 ? kNoFollowOn : mapped;
}

} // namespace

std::span<const ColumnRun> AnimationColumns() {
    return kAnimationColumns;
}

void BuildAnimationIndexTable() {
    for (int block = 0; block < kBlockCount; ++block) {
        // Block 15 starts at 7500 and block 16 at 16000, so numbers 8000 to 15999 get no default
        // here.
        const std::int32_t first = block * kBlockSize + (block >= kFirstShiftedBlock ? kShift : 0);
        const std::int32_t base = kBlockBases[static_cast<std::size_t>(block)];
        // A block's first number shares the entry of its second: 1000 and 1001 both map to 501.
        AnimationIndex[static_cast<std::size_t>(first)] = base + 1;
        for (std::int32_t j = 1; j < kBlockSize; ++j) {
            AnimationIndex[static_cast<std::size_t>(first + j)] = base + j;
        }
    }
}

void LoadAnimationDatabases() {
    // Sorted by name: a folder's own order differs between systems, and later files override earlier ones.
    for (const std::string& name : platform::fs::ListFiles(kDataFolder, "*.azz")) {
        LoadAnimationFile(name);
    }
}

bool LoadAnimationFile(std::string_view fileName) {
    DataFile file(fileName);
    if (!file.IsOpen()) {
        return false;
    }
    DataFields fields;
    while (file.ReadFields(fields)) {
        // Title and heading lines begin with a letter.
        if (std::isalpha(static_cast<unsigned char>(fields.Text(0).front())) != 0) {
            continue;
        }
        const std::int32_t number = fields.Int(0);
        if (number < 0 || number >= kAnimationCount) {
            continue;
        }
        AnimationEntry& entry = AnimationTable[static_cast<std::size_t>(number)];
        FillFromColumns(entry, fields, kAnimationColumns);
        // Set after the column fill, straight from the line's raw field.
        entry[animation_slot::kFollowOn] = MappedFollowOn(number, fields.Int(kFollowOnColumn));
        AnimationIndex[static_cast<std::size_t>(number)] = number;
    }
    return true;
}

} // namespace RV_GameSystem
