#pragma once

#include "gamedata/DataLine.h"
#include "gamedata/SlotRecord.h"

#include <span>

namespace RV_GameSystem {

enum class SlotKind { Int, Float, Text };

// A run of record slots and where their values come from: `count` columns from `firstColumn` into as many slots
// from `firstSlot`, or, for a text, one column into the bytes from `firstSlot` * 4 + `byteOffset`, cut to `count`
// characters. A run without a column holds a value the load derives or leaves for others. The loaders fill the
// slots by these runs and the table dump names them by them.
struct ColumnRun {
    static constexpr int kNoColumn = -1;

    const char* name;
    int firstColumn;
    int firstSlot;
    int count;
    SlotKind kind = SlotKind::Int;
    int byteOffset = 0;

    int TextOffset() const { return firstSlot * 4 + byteOffset; }
    // The slots the run covers, its text's terminator included.
    int LastSlot() const { return kind == SlotKind::Text ? (TextOffset() + count) / 4 : firstSlot + count - 1; }
};

// Fills the record's slots from the line's columns by the runs that have a column.
template <std::size_t N>
void FillFromColumns(SlotRecord<N>& record, const DataFields& fields, std::span<const ColumnRun> runs) {
    for (const ColumnRun& run : runs) {
        if (run.firstColumn == ColumnRun::kNoColumn) {
            continue;
        }
        if (run.kind == SlotKind::Text) {
            record.SetText(static_cast<std::size_t>(run.TextOffset()), static_cast<std::size_t>(run.count),
                           fields.Text(run.firstColumn));
            continue;
        }
        for (int k = 0; k < run.count; ++k) {
            const auto slot = static_cast<std::size_t>(run.firstSlot + k);
            if (run.kind == SlotKind::Float) {
                record.SetFloat(slot, fields.Float(run.firstColumn + k));
            } else {
                record[slot] = fields.Int(run.firstColumn + k);
            }
        }
    }
}

} // namespace RV_GameSystem
