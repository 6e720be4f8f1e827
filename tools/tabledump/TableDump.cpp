#include "tools/tabledump/TableDump.h"

#include "gamedata/AnimationTable.h"
#include "gamedata/ElementTable.h"
#include "gamedata/MiniData.h"
#include "gamedata/TypeTables.h"

#include <algorithm>
#include <array>
#include <functional>
#include <span>
#include <sstream>
#include <string>

namespace tabledump {
namespace {

using RV_GameSystem::ColumnRun;
using RV_GameSystem::SlotKind;

std::string SlotLabel(int first, int last) {
    return first == last ? "slot " + std::to_string(first)
                         : "slots " + std::to_string(first) + "-" + std::to_string(last);
}

std::string FloatText(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

template <std::size_t N>
std::string RunValues(const RV_GameSystem::SlotRecord<N>& record, const ColumnRun& run) {
    if (run.kind == SlotKind::Text) {
        return "\"" + record.GetText(static_cast<std::size_t>(run.TextOffset()), static_cast<std::size_t>(run.count)) +
               "\"";
    }
    std::string values;
    for (int k = 0; k < run.count; ++k) {
        const auto slot = static_cast<std::size_t>(run.firstSlot + k);
        values += (k == 0 ? "" : " ") +
                  (run.kind == SlotKind::Float ? FloatText(record.GetFloat(slot)) : std::to_string(record[slot]));
    }
    return values;
}

// One record: every run by its name, then the slots no run names.
template <std::size_t N>
void DumpRecord(const std::string& heading, const RV_GameSystem::SlotRecord<N>& record, std::span<const ColumnRun> runs,
                std::ostream& out) {
    out << heading << "\n";
    std::array<bool, N> named{};
    for (const ColumnRun& run : runs) {
        const int first = run.kind == SlotKind::Text ? run.TextOffset() / 4 : run.firstSlot;
        const int last = std::min(run.LastSlot(), static_cast<int>(N) - 1);
        std::fill(named.begin() + first, named.begin() + last + 1, true);
        out << "  " << SlotLabel(first, last) << " " << run.name << " = " << RunValues(record, run) << "\n";
    }
    for (std::size_t slot = 0; slot < N; ++slot) {
        if (!named[slot]) {
            out << "  " << SlotLabel(static_cast<int>(slot), static_cast<int>(slot))
                << " (no column) = " << record[slot] << "\n";
        }
    }
}

template <class Table>
void DumpRecords(const char* title, const Table& table, std::span<const ColumnRun> runs, std::ostream& out) {
    out << title << ": " << table.count << " records\n";
    for (int index = 0; index < table.count; ++index) {
        DumpRecord("record " + std::to_string(index), table.records[static_cast<std::size_t>(index)], runs, out);
    }
}

void DumpUnits(std::ostream& out) {
    const RV_GameSystem::UnitDataBase& units = RV_GameSystem::Unit_data_base;
    out << "Unit_data_base: " << units.count << " records\n";
    for (int index = 0; index < units.count; ++index) {
        const auto at = static_cast<std::size_t>(index);
        DumpRecord("record " + std::to_string(index), units.records[at], RV_GameSystem::UnitColumns(), out);
        DumpRecord("template " + std::to_string(index), units.templates[at], RV_GameSystem::SoldierFactsColumns(), out);
    }
}

void DumpAnimations(std::ostream& out) {
    out << "AnimationTable: the entries the animation files define\n";
    for (std::int32_t number = 0; number < RV_GameSystem::kAnimationCount; ++number) {
        const auto at = static_cast<std::size_t>(number);
        const RV_GameSystem::AnimationEntry& entry = RV_GameSystem::AnimationTable[at];
        if (std::all_of(entry.slots.begin(), entry.slots.end(), [](std::int32_t slot) { return slot == 0; })) {
            continue;
        }
        DumpRecord("entry " + std::to_string(number) + ", played for number " + std::to_string(number) +
                       " by the index: " + std::to_string(RV_GameSystem::AnimationIndex[at]),
                   entry, RV_GameSystem::AnimationColumns(), out);
    }
}

void DumpWeather(std::ostream& out) {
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
    static const std::vector<Dumper> dumpers = {
        {"units", DumpUnits},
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
             DumpRecords("Group_data_base", RV_GameSystem::Group_data_base, RV_GameSystem::GroupColumns(), out);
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
