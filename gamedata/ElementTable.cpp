/*
 * Loads the elements straight into their global table, with no staging and no check for duplicate
 * ids. The column runs fill most slots, and the two slots whose runs have no column are set right
 * after them for each record.
 */
#include "gamedata/ElementTable.h"

#include "gamedata/DataFile.h"

namespace RV_GameSystem {
namespace {

constexpr int kNone = ColumnRun::kNoColumn;
constexpr int kNameLength = 24;
constexpr int kHeadingLines = 3;
constexpr float kStartFloat = -1000.0F;

// The 24 characters of the name and its terminator reach into slot 6, so the values start at slot
// 7. Columns 15, 16 and 30 to 46 are left out because FlagWord packs them.
constexpr ColumnRun kElementColumns[] = {
    {"name", 0, 0, kNameLength, SlotKind::Text},
    {"values", 1, 7, 14},
    {"values", 17, 21, 13},
    {"flag word", kNone, element_slot::kFlags, 1},
    {"values", 47, 35, 5},
    {"float", kNone, element_slot::kFloat, 1, SlotKind::Float},
    {"cover search", 52, element_slot::kCoverSearch, element_slot::kCoverSearchValues},
};

// Bit 0 and bit 1 of the flag word come from columns 15 and 16, bits 2-18 from columns 30-46; each is the low
// bit of its column's number.
struct FlagBits {
    int firstBit;
    int firstColumn;
    int count;
};
constexpr FlagBits kFlagBits[] = {{0, 15, 2}, {2, 30, 17}};

std::int32_t FlagWord(const DataFields& fields) {
    std::uint32_t word = 0;
    for (const FlagBits& bits : kFlagBits) {
        for (int k = 0; k < bits.count; ++k) {
            // A column that reads 3 sets its bit and one that reads 2 does not; a missing column
            // leaves it clear.
            word |= (static_cast<std::uint32_t>(fields.Int(bits.firstColumn + k)) & 1U) << (bits.firstBit + k);
        }
    }
    return static_cast<std::int32_t>(word);
}

} // namespace

std::span<const ColumnRun> ElementColumns() {
    return kElementColumns;
}

bool LoadElementDatabase(std::string_view fileName) {
    // Emptied before the open, so a failed load leaves no earlier elements in use.
    elements_data_base.count = 0;
    DataFile file(fileName);
    if (!file.IsOpen()) {
        return false;
    }
    file.CheckVersion("Wrong version of elements_data_base ");
    for (int line = 0; line < kHeadingLines; ++line) {
        file.SkipLine();
    }
    DataFields fields;
    while (file.ReadFields(fields)) {
        if (elements_data_base.count >= kElementCapacity) {
            file.ReportOverCapacity();
            break;
        }
        ElementRecord& element = elements_data_base.records[static_cast<std::size_t>(elements_data_base.count++)];
        FillFromColumns(element, fields, kElementColumns);
        element[element_slot::kFlags] = FlagWord(fields);
        element.SetFloat(element_slot::kFloat, kStartFloat);
    }
    return true;
}

} // namespace RV_GameSystem
