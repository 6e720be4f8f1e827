/*
 * Prints the loaded game tables as text, naming slots by the column runs that come with each
 * table. DumpTable finds the name in one static list and runs its dumper, which for the slot
 * tables hands each record to DumpRecord: named runs first, then the slots no run covers. Weather
 * skips that path and prints one value per name. Nothing is loaded here, so the tables must be
 * filled before DumpTable is called, while TableNames works without them.
 */
#include "tools/tabledump/TableDump.h"

#include "gamedata/AnimationTable.h"
#include "gamedata/ElementTable.h"
#include "gamedata/MiniData.h"
#include "gamedata/TypeTables.h"

#include <algorithm>
#include <array>
#include <functional>
#include <span>
#include <string>

namespace tabledump {
namespace {

using RV_GameSystem::ColumnRun;
using RV_GameSystem::SlotKind;

// Written straight to the stream: GCC 12 misreads chains of string concatenation at -O3.
void WriteSlotLabel(std::ostream& out, int first, int last) {
    // Both ends are inclusive: 5 and 5 give "slot 5", 5 and 7 give "slots 5-7".
    out << "  " << (first == last ? "slot " : "slots ") << first;
    if (first != last) {
        out << "-" << last;
    }
}

template <std::size_t N>
void WriteRunValues(std::ostream& out, const RV_GameSystem::SlotRecord<N>& record, const ColumnRun& run) {
    // Text is addressed by byte offset instead of slot, so it is read whole and returns before the
    // loop that would print its bytes as numbers.
    if (run.kind == SlotKind::Text) {
        out << '"' << record.GetText(static_cast<std::size_t>(run.TextOffset()), static_cast<std::size_t>(run.count))
            << '"';
        return;
    }
    for (int k = 0; k < run.count; ++k) {
        const auto slot = static_cast<std::size_t>(run.firstSlot + k);
        out << (k == 0 ? "" : " ");
        if (run.kind == SlotKind::Float) {
            out << record.GetFloat(slot);
        } else {
            out << record[slot];
        }
    }
}

// One record after its heading: every run by its name, then the slots no run names.
template <std::size_t N>
void DumpRecord(const RV_GameSystem::SlotRecord<N>& record, std::span<const ColumnRun> runs, std::ostream& out) {
    // Marks the slots some run has covered; those still false are listed after the runs, so no
    // slot is missing from the dump.
    std::array<bool, N> named{};
    for (const ColumnRun& run : runs) {
        // A text run gives its start in bytes and a slot is four bytes wide, so offset 10 lies in
        // slot 2.
        const int first = run.kind == SlotKind::Text ? run.TextOffset() / 4 : run.firstSlot;
        // Capped at the record's last slot, since the fill below would otherwise write past the
        // end of named.
        const int last = std::min(run.LastSlot(), static_cast<int>(N) - 1);
        std::fill(named.begin() + first, named.begin() + last + 1, true);
        WriteSlotLabel(out, first, last);
        out << " " << run.name << " = ";
        WriteRunValues(out, record, run);
        out << "\n";
    }
    for (std::size_t slot = 0; slot < N; ++slot) {
        if (!named[slot]) {
            WriteSlotLabel(out, static_cast<int>(slot), static_cast<int>(slot));
            out << " (no column) = " << record[slot] << "\n";
        }
    }
}

// Takes any table with a count and an array of records; DumpRecord deduces the number of slots
// from the element type.
template <class Table>
void DumpRecords(const char* title, const Table& table, std::span<const ColumnRun> runs, std::ostream& out) {
    out << title << ": " << table.count << " records\n";
    for (int index = 0; index < table.count; ++index) {
        out << "record " << index << "\n";
        DumpRecord(table.records[static_cast<std::size_t>(index)], runs, out);
    }
}

// Each record after its heading, then the record of its own table beside it under `besideHeading` (a unit's
// soldier template, a group type's icon).
template <class Table, class BesideRecords>
void DumpRecordsAndBeside(const char* title, const Table& table, std::span<const ColumnRun> runs,
                          const char* besideHeading, const BesideRecords& beside, std::span<const ColumnRun> besideRuns,
                          std::ostream& out) {
    out << title << ": " << table.count << " records\n";
    for (int index = 0; index < table.count; ++index) {
        const auto at = static_cast<std::size_t>(index);
        out << "record " << index << "\n";
        DumpRecord(table.records[at], runs, out);
        out << besideHeading << " " << index << "\n";
        // The two arrays are paired by position, so beside needs an entry for each index below
        // table.count. Its records may have a different number of slots, as DumpRecord is
        // instantiated separately for them.
        DumpRecord(beside[at], besideRuns, out);
    }
}

void DumpAnimations(std::ostream& out) {
    out << "AnimationTable: the entries the animation files define\n";
    for (std::int32_t number = 0; number < RV_GameSystem::kAnimationCount; ++number) {
        const auto at = static_cast<std::size_t>(number);
        const RV_GameSystem::AnimationEntry& entry = RV_GameSystem::AnimationTable[at];
        // An entry with zero in every slot counts as undefined and is left out along with its
        // index value, so the printed numbers can have gaps.
        if (std::all_of(entry.slots.begin(), entry.slots.end(), [](std::int32_t slot) { return slot == 0; })) {
            continue;
        }
        out << "entry " << number << ", played for number " << number
            << " by the index: " << RV_GameSystem::AnimationIndex[at] << "\n";
        DumpRecord(entry, RV_GameSystem::AnimationColumns(), out);
    }
}

void DumpWeather(std::ostream& out) {
    // Names pair with WeatherValues by position. The array takes its size from kWeatherCount, so a
    // larger count without a new name would leave a null pointer to print.
    constexpr std::array<const char*, RV_GameSystem::kWeatherCount> kNames = {"clear",     "rain",  "light fog",
                                                                              "heavy fog", "night", "snow"};
    out << "WeatherValues\n";
    for (std::size_t weather = 0; weather < kNames.size(); ++weather) {
        out << "  " << weather << " " << kNames[weather] << " = " << RV_GameSystem::WeatherValues[weather] << "\n";
    }
}

struct Dumper {
    std::string_view name;
    std::function<void(std::ostream&)> dump;
};

const std::vector<Dumper>& Dumpers() {
    // Built on the first call and then kept. The dumpers read the global tables only when run, so
    // the list may be built before loading. Its order is the one TableNames returns.
    static const std::vector<Dumper> dumpers = {
        {"units",
         [](std::ostream& out) {
             const RV_GameSystem::UnitDataBase& units = RV_GameSystem::Unit_data_base;
             DumpRecordsAndBeside("Unit_data_base", units, RV_GameSystem::UnitColumns(), "template", units.templates,
                                  RV_GameSystem::SoldierFactsColumns(), out);
         }},
        {"weapons",
         [](std::ostream& out) {
             DumpRecords("Weapon_data_base", RV_GameSystem::Weapon_data_base, RV_GameSystem::WeaponColumns(), out);
         }},
        {"vehicles",
         [](std::ostream& out) {
             DumpRecords("Vehicle_data_base", RV_GameSystem::Vehicle_data_base, RV_GameSystem::VehicleColumns(), out);
         }},
        {"groups",
         [](std::ostream& out) {
             const RV_GameSystem::GroupDataBase& groups = RV_GameSystem::Group_data_base;
             DumpRecordsAndBeside("Group_data_base", groups, RV_GameSystem::GroupColumns(), "icon", groups.icons,
                                  RV_GameSystem::GroupIconColumns(), out);
         }},
        {"elements",
         [](std::ostream& out) {
             DumpRecords("elements_data_base", RV_GameSystem::elements_data_base, RV_GameSystem::ElementColumns(), out);
         }},
        {"animations", DumpAnimations},
        {"weather", DumpWeather},
    };
    return dumpers;
}

} // namespace

std::vector<std::string_view> TableNames() {
    std::vector<std::string_view> names;
    for (const Dumper& dumper : Dumpers()) {
        names.push_back(dumper.name);
    }
    return names;
}

// The match is exact, case included, and an unknown name leaves the stream untouched.
bool DumpTable(std::string_view table, std::ostream& out) {
    for (const Dumper& dumper : Dumpers()) {
        if (dumper.name == table) {
            dumper.dump(out);
            return true;
        }
    }
    return false;
}

} // namespace tabledump
