#pragma once

#include "tools/datakit/formats/DataTableWriter.h"

#include <string>
#include <vector>

namespace datakit {

class KeyedTextWriter;

// The number of columns of each table's lines.
constexpr int kUnitColumns = 49;
constexpr int kWeaponColumns = 146;
constexpr int kVehicleColumns = 143;
constexpr int kGroupColumns = 31;
constexpr int kElementColumns = 60;
constexpr int kAnimationColumns = 10;

enum class Side { Allied, German };

// The sample group types of each side: Allied ids 1-14, German 101-114, in the order listed below.
constexpr int kSampleGroupTypes = 14;

// Original sample types for each side: a rifle squad, a machine-gun team, a mortar, an anti-tank gun, a tank, a
// half-track, a headquarters section, a heavy mortar, an assault gun, a command tank, a self-propelled gun, a scout
// team, a sniper team and an engineer squad, with their soldiers, weapons and vehicles, and a truck. Allied ids are
// small, German ones from 6000 (weapons) and 12000 (units); type codes are 1001 for the Allies and 12001 for the
// Germans. The weapon lists open with the rows and ids the combat rules name: the Allied file's first five rows are
// close combat, the grenade, an anti-armour weapon (1017), flame (1002) and the wreck explosion; then the mine (1018)
// and a carried charge (1021); the German file adds its close combat (12000), grenade (12001), flame (12002), a
// special close-range anti-armour weapon (12027) and a carried charge (12034).
std::vector<DataRow> SampleUnits(Side side);
std::vector<DataRow> SampleWeapons(Side side);
std::vector<DataRow> SampleVehicles(Side side);
std::vector<DataRow> SampleGroups(Side side);
// The names of the side's sample group types, in their order.
std::vector<std::string> SampleGroupNames(Side side);
// A sample type's icon name, by which the overlay map draws its icon: its name without spaces.
std::string SampleGroupIconName(const std::string& name);
// The short tag of the side's sample type at that place in their order, which both its icons show: the bottom panel's
// (by the type's icon number) and the overlay map's (by its icon name).
std::string SampleGroupTag(Side side, std::size_t type);
// The group class of the side's sample type at that place in their order.
std::int32_t SampleGroupClass(Side side, std::size_t type);

// A unit row of that name, type code and id with one weapon and its ammunition of kind 0, in the weapon's stock
// units (clips, magazines or belts); other columns 0.
DataRow UnitRow(const std::string& name, std::int32_t typeCode, std::int32_t id, std::int32_t weapon = 0,
                std::int32_t loads = 0);
// A weapon row of that name and id; model type -1 (the game's default for the side).
DataRow WeaponRow(const std::string& name, std::int32_t id);
// A vehicle row of that name, type code and id with a weapon on mount 1.
DataRow VehicleRow(const std::string& name, std::int32_t typeCode, std::int32_t id, std::int32_t weapon = 0);
// A group row: type code, group type id, nation-and-role code, vehicle id and up to twelve member codes.
DataRow GroupRow(const std::string& name, std::int32_t typeCode, std::int32_t typeId, std::int32_t nationAndRole,
                 std::int32_t vehicle, const std::vector<std::int32_t>& members);

// The name list files: the count, then one name a line.
std::string NameListFile(const std::vector<std::string>& names);
// The sample name list of a nation (0 US, 1 British, 2 Canadian, 3 French, 4 German).
std::vector<std::string> SampleNames(int nation);
// "usnames.txt" and the like, by nation.
const char* NameListFileName(int nation);

// An animation file: a title and a heading line, then one line per animation.
std::string AnimationFile(const std::vector<DataRow>& rows);
std::vector<DataRow> SampleAnimations();
// The element file: version line, three heading lines, then one line per element.
std::string ElementFile(const std::vector<DataRow>& rows, std::int32_t version = 0);
std::vector<DataRow> SampleElements();
// "MINI_DATA.TXT" with the six weather values in order clear, rain, light fog, heavy fog, night, snow.
// Its vegetation sections follow: the kit's tree species, their levels of detail and the wind, sorting off.
std::string MiniDataFile(const std::vector<int>& weather);
void WriteVegetationSections(KeyedTextWriter& writer);

struct DataFileSample {
    std::string name;
    std::string bytes;
};

// Every file of the default data set's "data/base": the eight type tables, the name lists, the animation table,
// the element table and the mini data.
std::vector<DataFileSample> SampleDataFiles();

} // namespace datakit
