/*
 * Writes small unit, weapon, vehicle and group tables into a data folder, reads them back through
 * the loaders and compares records, counts and error text. A load fills a staging table, and the
 * merge after it appends the accepted records to the global table of that kind.
 * ResolveDatabaseLinks comes after the merges, because it replaces ids by row numbers in other
 * tables. The tables outlive a single load, so a case that needs an empty one clears it first.
 */
#include "gamedata/DatabaseLoader.h"

#include "gamedata/DatabaseLookups.h"
#include "gamedata/TypeTables.h"
#include "tools/datakit/scenarios/SampleDatabases.h"

#include "tests/gamedata/support/DataFolder.h"
#include "tests/util/StringPrinter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace gamedatatest {
namespace {

using datakit::DatabaseFile;
using datakit::DataRow;
using datakit::GroupRow;
using datakit::UnitRow;
using datakit::VehicleRow;
using datakit::WeaponRow;
using namespace RV_GameSystem;

constexpr const char* kErrorCaption = "[TAVO Application Error] ";

// Gives the captured text of exactly one error box, so comparing a whole capture with it also
// fails when the message appears twice.
std::string ErrorLine(const std::string& text) {
    return kErrorCaption + text + "\n";
}

class DatabaseLoaderTest : public DataFolderTest {
protected:
    void WriteTable(const char* name, const std::vector<DataRow>& rows, std::int32_t version = 0) const {
        WriteData(name, DatabaseFile(name, rows, version));
    }
    static void LoadAndMerge(bool (*load)(std::string_view), void (*merge)(), const char* name) {
        EXPECT_TRUE(load(name)) << name;
        merge();
    }
    static std::string UnitName(int index) { return Unit_data_base.records[At(index)].GetText(0, 25); }
    static std::size_t At(int index) { return static_cast<std::size_t>(index); }
};

// Merge order decides who owns an id. The allied rows give 1001 and 1002 and lose their second
// 1001; the German file then adds only 12002, so the records keep the order in which their ids
// first appeared.
TEST_F(DatabaseLoaderTest, TheAlliedFileAndTheFirstLineWinEveryId) {
    WriteTable("us_units.txt", {UnitRow("Rifleman", 1001, 1001), UnitRow("Blank after", 1001, 1002),
                                UnitRow("Second Rifleman", 1001, 1001)});
    WriteTable("ge_units.txt", {UnitRow("Schuetze", 12001, 1001), UnitRow("Funker", 12001, 12002)});
    LoadAndMerge(LoadUnitFile, MergeStagedUnits, "US_UNITS.TXT");
    // Loaded without its merge, because IsStagedUnitKnown takes an index into the staged records
    // and looks that record's id up among the units merged so far.
    ASSERT_TRUE(LoadUnitFile("GE_UNITS.TXT"));
    EXPECT_TRUE(IsStagedUnitKnown(0)) << "the German 1001 is already there";
    EXPECT_FALSE(IsStagedUnitKnown(1));
    EXPECT_FALSE(IsStagedUnitKnown(2)) << "beyond the staged records";
    EXPECT_FALSE(IsStagedUnitKnown(-1));
    MergeStagedUnits();
    EXPECT_FALSE(IsStagedUnitKnown(0)) << "the staging table is gone after the merge";
    ASSERT_EQ(Unit_data_base.count, 3);
    EXPECT_EQ(UnitName(0), "Rifleman");
    EXPECT_EQ(UnitName(1), "Blank after");
    EXPECT_EQ(UnitName(2), "Funker");
    EXPECT_EQ(FindUnitIndex(12002), 2);
    EXPECT_EQ(FindUnitIndex(4711), -1);
}

TEST_F(DatabaseLoaderTest, BlankLinesAreSkippedAndShortOrLongLinesFitTheirColumns) {
    DataRow longLine = UnitRow("Long", 1001, 1003);
    longLine.Set(199, 7);
    datakit::DataTableWriter file;
    file.Line("Units").Line("0").Line("Heading").Row(UnitRow("First", 1001, 1001)).Line("").Line("\t\t");
    file.Row(UnitRow("Short", 1001, 1002, 5, 80).Cut(12)).Row(longLine);
    WriteData("us_units.txt", file.Bytes());
    EXPECT_EQ(ErrorBoxesOf([] { LoadAndMerge(LoadUnitFile, MergeStagedUnits, "US_UNITS.TXT"); }), "");
    ASSERT_EQ(Unit_data_base.count, 3) << "blank lines repeat no record";
    // The shortened row still covers the weapon id 5 and the 80, while slot 22 and the template's
    // slot 8 lie past its end. templates runs parallel to records, so index 1 means the same line
    // in both.
    const UnitRecord& shortUnit = Unit_data_base.records[1];
    EXPECT_EQ(shortUnit[17], 5);
    EXPECT_EQ(shortUnit[21], 80);
    EXPECT_EQ(shortUnit[22], 0) << "a column the line lacks reads 0";
    EXPECT_EQ(shortUnit[unit_slot::kId], 1002);
    EXPECT_EQ(Unit_data_base.templates[1][8], 0);
    EXPECT_EQ(UnitName(2), "Long") << "fields beyond the widest table are ignored";
}

TEST_F(DatabaseLoaderTest, AWrongVersionIsShownOnceAndTheFileStillLoads) {
    WriteTable("us_groups.txt", {GroupRow("Squad", 1001, 1, 1000, 0, {}), GroupRow("Team", 1001, 2, 1001, 0, {})}, 1);
    const std::string boxes = ErrorBoxesOf([] { LoadAndMerge(LoadGroupFile, MergeStagedGroups, "US_GROUPS.TXT"); });
    EXPECT_EQ(boxes, ErrorLine("Wrong version of Group_data_base data\\base\\US_GROUPS.TXT"));
    EXPECT_EQ(Group_data_base.count, 2);
}

TEST_F(DatabaseLoaderTest, EachKindNamesItsTableInTheVersionMessage) {
    struct Kind {
        const char* file;
        bool (*load)(std::string_view);
        DataRow row;
        const char* table;
    };
    const Kind kinds[] = {
        {"US_UNITS.TXT", LoadUnitFile, UnitRow("U", 1001, 1), "Unit_data_base"},
        {"US_WEAPONS.TXT", LoadWeaponFile, WeaponRow("W", 1), "Unit_data_base"},
        {"US_VEHICLE.TXT", LoadVehicleFile, VehicleRow("V", 1001, 1), "Vehicle_data_base"},
        {"US_GROUPS.TXT", LoadGroupFile, GroupRow("G", 1001, 1, 1000, 0, {}), "Group_data_base"},
    };
    for (const Kind& kind : kinds) {
        WriteTable(kind.file, {kind.row}, 3);
        EXPECT_EQ(ErrorBoxesOf([&kind] { kind.load(kind.file); }),
                  ErrorLine(std::string("Wrong version of ") + kind.table + " data\\base\\" + kind.file));
    }
}

TEST_F(DatabaseLoaderTest, AMissingFileIsReportedAndLoadsNothing) {
    const std::string boxes = ErrorBoxesOf([] {
        EXPECT_FALSE(LoadVehicleFile("US_VEHICLE.TXT"));
        MergeStagedVehicles();
    });
    EXPECT_EQ(boxes, ErrorLine("Unable to open data\\base\\US_VEHICLE.TXT"));
    EXPECT_EQ(Vehicle_data_base.count, 0);
    EXPECT_FALSE(IsStagedVehicleKnown(0));
}

TEST_F(DatabaseLoaderTest, ATypeCodeWithoutCategoryIsRefused) {
    // The expected categories equal the code's thousands less one: 12001 gives 12 - 1 = 11 and 999
    // gives 0 - 1 = -1. A code without a category keeps its row out of the unit, vehicle and group
    // tables, so only the unit with 1999 remains.
    EXPECT_EQ(IdToCategory(1001), 0);
    EXPECT_EQ(IdToCategory(12001), 11);
    EXPECT_EQ(IdToCategory(999), -1);
    WriteTable("us_units.txt", {UnitRow("Nobody", 999, 1), UnitRow("Negative", -5000, 2), UnitRow("Fine", 1999, 3)});
    WriteTable("us_vehicle.txt", {VehicleRow("Cart", 12, 1)});
    WriteTable("us_groups.txt", {GroupRow("Mob", 0, 1, 1000, 0, {3})});
    LoadAndMerge(LoadUnitFile, MergeStagedUnits, "US_UNITS.TXT");
    LoadAndMerge(LoadVehicleFile, MergeStagedVehicles, "US_VEHICLE.TXT");
    LoadAndMerge(LoadGroupFile, MergeStagedGroups, "US_GROUPS.TXT");
    ASSERT_EQ(Unit_data_base.count, 1);
    EXPECT_EQ(Unit_data_base.records[0][unit_slot::kCategory], 0);
    EXPECT_EQ(Vehicle_data_base.count, 0);
    EXPECT_EQ(Group_data_base.count, 0);
}

struct CapacityCase {
    const char* kind;
    int capacity;
    std::function<DataRow(int)> row;
    bool (*load)(std::string_view);
    void (*merge)();
    std::function<std::int32_t()> count;
};

// Every table refuses what it cannot hold: one file beyond capacity, and two files that fit alone but not together.
TEST_F(DatabaseLoaderTest, EveryTableDropsWhatItCannotHoldAndSaysSoOnce) {
    // The ids start at 1 and do not repeat within a kind. A repeated id would be dropped as a
    // duplicate and the table would not fill up.
    const CapacityCase cases[] = {
        {"units", kUnitCapacity, [](int k) { return UnitRow("U", 1001, k + 1); }, LoadUnitFile, MergeStagedUnits,
         [] { return Unit_data_base.count; }},
        {"weapons", kWeaponCapacity, [](int k) { return WeaponRow("W", k + 1); }, LoadWeaponFile, MergeStagedWeapons,
         [] { return Weapon_data_base.count; }},
        {"vehicles", kVehicleCapacity, [](int k) { return VehicleRow("V", 1001, k + 1); }, LoadVehicleFile,
         MergeStagedVehicles, [] { return Vehicle_data_base.count; }},
        {"groups", kGroupCapacity, [](int k) { return GroupRow("G", 1001, k + 1, 1000, 0, {}); }, LoadGroupFile,
         MergeStagedGroups, [] { return Group_data_base.count; }},
    };
    for (const CapacityCase& kind : cases) {
        SCOPED_TRACE(kind.kind);
        ClearGameTables();
        std::vector<DataRow> tooMany;
        for (int k = 0; k <= kind.capacity; ++k) {
            tooMany.push_back(kind.row(k));
        }
        WriteTable("us.txt", tooMany);
        EXPECT_EQ(ErrorBoxesOf([&kind] { LoadAndMerge(kind.load, kind.merge, "us.txt"); }),
                  ErrorLine("Data base has more units then game expects data\\base\\us.txt"));
        EXPECT_EQ(kind.count(), kind.capacity) << "the record beyond the capacity is dropped";

        ClearGameTables();
        std::vector<DataRow> firstHalf;
        std::vector<DataRow> secondHalf;
        // Despite the names, each list holds a full capacity of rows, with ids that do not
        // overlap: a capacity of 3 would give 1 to 3 and 4 to 6. The first file fills the table
        // completely, so each row of the second is refused, yet one box covers them all.
        for (int k = 0; k < kind.capacity; ++k) {
            firstHalf.push_back(kind.row(k));
            secondHalf.push_back(kind.row(kind.capacity + k));
        }
        WriteTable("us.txt", firstHalf);
        WriteTable("ge.txt", secondHalf);
        LoadAndMerge(kind.load, kind.merge, "us.txt");
        EXPECT_EQ(ErrorBoxesOf([&kind] { LoadAndMerge(kind.load, kind.merge, "ge.txt"); }),
                  ErrorLine("Data base has more units then game expects data\\base\\ge.txt"));
        EXPECT_EQ(kind.count(), kind.capacity);
    }
}

TEST_F(DatabaseLoaderTest, LinksBecomeIndicesAndMembersStopAtTheFirstZero) {
    WriteTable("us_units.txt", {UnitRow("Leader", 1001, 1001, 7, 30), UnitRow("Rifleman", 1001, 1002, 0),
                                UnitRow("Gunner", 1001, 1003, 99)});
    WriteTable("us_weapons.txt", {WeaponRow("Zero", 0), WeaponRow("Carbine", 7), WeaponRow("Cannon", 8)});
    DataRow tank = VehicleRow("Tank", 1001, 55, 8);
    // Vehicle columns land 19 slots further along here: 22 feeds slot 41, 53 feeds slot 72 and 56
    // feeds slot 75. Weapon 8 from the row builder ends up in slot 40.
    tank.Set(22, 7).Set(53, 7).Set(56, 99);
    WriteTable("us_vehicle.txt", {tank});
    WriteTable("us_groups.txt",
               {GroupRow("Squad", 1001, 1, 1000, 0, {1001, 101002, 0, 1003}),
                GroupRow("Armour", 1001, 2, 1000, 55, {1003}), GroupRow("Lost", 1001, 3, 1000, 77, {4444})});
    LoadAndMerge(LoadUnitFile, MergeStagedUnits, "US_UNITS.TXT");
    LoadAndMerge(LoadWeaponFile, MergeStagedWeapons, "US_WEAPONS.TXT");
    LoadAndMerge(LoadVehicleFile, MergeStagedVehicles, "US_VEHICLE.TXT");
    LoadAndMerge(LoadGroupFile, MergeStagedGroups, "US_GROUPS.TXT");
    const GroupRecord& squad = Group_data_base.records[0];
    EXPECT_EQ(squad[group_slot::kMembersInUse], 3) << "counted before the links: every code above 0";
    // Needs all four tables merged, since units and vehicles point at weapons, and groups at units
    // and vehicles. Until this call unit slot 17 holds the weapon id as read, afterwards the row
    // number or -1.
    ResolveDatabaseLinks();

    EXPECT_EQ(Unit_data_base.records[0][17], 1) << "weapon id 7 is row 1";
    EXPECT_EQ(Unit_data_base.records[1][17], -1) << "weapon id 0 names no weapon";
    EXPECT_EQ(Unit_data_base.records[2][17], -1) << "an id no row has";
    EXPECT_EQ(FindWeaponIndex(0), -1) << "even though row 0 has id 0";

    // Code 101002 finds unit 1002 in row 1: the leading hundred thousand plays no part in the
    // search but stays in the stored code. The 0 in third place ends the list, so 1003 behind it
    // is lost although its unit exists, and both its slots become -1.
    const std::vector<std::int32_t> members(squad.slots.begin() + group_slot::kFirstMember,
                                            squad.slots.begin() + group_slot::kFirstMember + 12);
    const std::vector<std::int32_t> codes(squad.slots.begin() + group_slot::kFirstMemberCode,
                                          squad.slots.begin() + group_slot::kFirstMemberCode + 12);
    EXPECT_EQ(members, (std::vector<std::int32_t>{0, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(codes, (std::vector<std::int32_t>{1001, 101002, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
    // Row 0 is ambiguous in kVehicle: the squad without a vehicle and the group with vehicle 55
    // both hold 0. kVehicleIdAsRead tells them apart, and it keeps an id that no vehicle has next
    // to the -1.
    EXPECT_EQ(squad[group_slot::kVehicle], 0);
    EXPECT_EQ(squad[group_slot::kVehicleIdAsRead], 0) << "no vehicle";
    EXPECT_EQ(Group_data_base.records[1][group_slot::kVehicle], 0) << "vehicle id 55 is record 0";
    EXPECT_EQ(Group_data_base.records[1][group_slot::kVehicleIdAsRead], 55);
    EXPECT_EQ(Group_data_base.records[2][group_slot::kVehicle], -1);
    EXPECT_EQ(Group_data_base.records[2][group_slot::kVehicleIdAsRead], 77);
    EXPECT_EQ(Group_data_base.records[2][group_slot::kFirstMember], -1) << "a member id no unit has";

    // The first four weapon links held ids 8, 7, 0, 0 and become rows 2, 1, -1, -1. In the second
    // four the unknown id 99 ends as -1, just like an empty place.
    const VehicleRecord& vehicle = Vehicle_data_base.records[0];
    EXPECT_EQ(std::vector<std::int32_t>(vehicle.slots.begin() + 40, vehicle.slots.begin() + 44),
              (std::vector<std::int32_t>{2, 1, -1, -1}));
    EXPECT_EQ(std::vector<std::int32_t>(vehicle.slots.begin() + 72, vehicle.slots.begin() + 76),
              (std::vector<std::int32_t>{1, -1, -1, -1}));
    EXPECT_EQ(FindVehicleIndex(55), 0);
    EXPECT_EQ(FindVehicleRecord(55), 0);
    EXPECT_EQ(FindVehicleIndex(56), -1);
    EXPECT_EQ(FindGroupIndex(3), 2);
    EXPECT_EQ(FindGroupIndex(4), -1);
}

// The side is taken from the weapon id, and the switch falls between 5999 and 6000: the first gets
// model type 1001, the second 12001. The default comes as a pair with animation set 0, so the
// allied row's 9 is discarded, while the row with its own model type 4 keeps its 9.
TEST_F(DatabaseLoaderTest, AWeaponWithoutModelTypeTakesTheSidesDefault) {
    DataRow own = WeaponRow("Own model", 12);
    own.Set(1, 4).Set(3, 9);
    DataRow allied = WeaponRow("Allied", 5999);
    allied.Set(3, 9);
    WriteTable("us_weapons.txt", {allied, WeaponRow("German", 6000), own});
    LoadAndMerge(LoadWeaponFile, MergeStagedWeapons, "US_WEAPONS.TXT");
    const auto& rows = Weapon_data_base.records;
    EXPECT_EQ(rows[0][weapon_slot::kModelType], 1001);
    EXPECT_EQ(rows[0][weapon_slot::kAnimationSet], 0) << "the animation set goes with the default model type";
    EXPECT_EQ(rows[1][weapon_slot::kModelType], 12001);
    EXPECT_EQ(rows[2][weapon_slot::kModelType], 4);
    EXPECT_EQ(rows[2][weapon_slot::kAnimationSet], 9);
    EXPECT_EQ(rows[2][weapon_slot::kIdCopy], 12);
}

// A line whose every column holds its own number lands each in its slot.
TEST_F(DatabaseLoaderTest, EveryColumnLandsInItsSlot) {
    // Column c holds 1000 + c, so a value names the column it came from: 1016 in unit slot 18 is
    // column 16. Columns below from are left to the test, which gives them text, ids and type
    // codes.
    const auto numbered = [](int columns, int from) {
        DataRow row(columns);
        for (int column = from; column < columns; ++column) {
            row.Set(column, 1000 + column);
        }
        return row;
    };
    DataRow unit = numbered(datakit::kUnitColumns, 3);
    unit.Set(0, std::string(40, 'u')).Set(1, 1001).Set(2, 7);
    DataRow weapon = numbered(datakit::kWeaponColumns, 1);
    weapon.Set(0, "Rifle").Set(2, 3);
    DataRow vehicle = numbered(datakit::kVehicleColumns, 3);
    vehicle.Set(0, "Tank").Set(1, 2001).Set(2, 9).Set(4, "Second name").Set(5, "Third name").Set(7, "2.5");
    vehicle.Set(12, "-0.25");
    DataRow group = numbered(datakit::kGroupColumns, 3);
    group.Set(0, "Squad").Set(1, "Second").Set(2, 13001).Set(6, 1000).Set(29, std::string(600, 'd'));
    group.Set(30, "SquadIcon");
    WriteTable("u.txt", {unit});
    WriteTable("w.txt", {weapon});
    WriteTable("v.txt", {vehicle});
    WriteTable("g.txt", {group});
    LoadAndMerge(LoadUnitFile, MergeStagedUnits, "u.txt");
    LoadAndMerge(LoadWeaponFile, MergeStagedWeapons, "w.txt");
    LoadAndMerge(LoadVehicleFile, MergeStagedVehicles, "v.txt");
    LoadAndMerge(LoadGroupFile, MergeStagedGroups, "g.txt");

    const UnitRecord& u = Unit_data_base.records[0];
    // One unit line feeds two records: column 33 still goes to the unit, column 34 is the first
    // number in its template. The id 7 is stored twice, in slots 41 and 44, and slot 7 holds the
    // category worked out from type code 1001.
    const SoldierFacts& facts = Unit_data_base.templates[0];
    EXPECT_EQ(UnitName(0), std::string(25, 'u')) << "names are cut to 25 characters";
    EXPECT_EQ(u[7], 0);
    EXPECT_EQ(u[8], 1001);
    EXPECT_EQ(u[9], 1003);
    EXPECT_EQ(u[15], 1009);
    EXPECT_EQ(u[16], 0) << "no column fills it";
    EXPECT_EQ(u[18], 1016);
    EXPECT_EQ(u[20], 1028);
    EXPECT_EQ(u[26], 1017);
    EXPECT_EQ(u[40], 1033);
    EXPECT_EQ(u[41], 7);
    EXPECT_EQ(u[44], 7);
    // The template's name stays empty although the line has one. Column 42 leaves the run: 41 goes
    // to slot 14 and 43 to slot 15, while 42 lands in slot 21.
    EXPECT_EQ(facts.GetText(0, 25), "");
    EXPECT_EQ(facts[7], 1034);
    EXPECT_EQ(facts[14], 1041);
    EXPECT_EQ(facts[15], 1043);
    EXPECT_EQ(facts[19], 1047);
    EXPECT_EQ(facts[20], 1048);
    EXPECT_EQ(facts[21], 1042);
    EXPECT_EQ(facts[32], -1);
    EXPECT_EQ(facts[33], -1);

    // From column 4 on the slot is the column plus 6, as in 145 + 6 = 151. The 1001 in slot 7 is
    // column 1's own number, though it equals the allied default; the 1003 kept in slot 8 shows
    // that no default was applied.
    const WeaponRecord& w = Weapon_data_base.records[0];
    EXPECT_EQ(w[7], 1001);
    EXPECT_EQ(w[8], 1003);
    EXPECT_EQ(w[9], 3);
    EXPECT_EQ(w[10], 1004);
    EXPECT_EQ(w[39], 1033);
    EXPECT_EQ(w[151], 1145);
    EXPECT_EQ(w[152], 0);
    EXPECT_EQ(w[157], 3);

    const VehicleRecord& v = Vehicle_data_base.records[0];
    EXPECT_EQ(v.GetText(0, 25), "Tank");
    EXPECT_EQ(v[7], 1);
    EXPECT_EQ(v[10], 1003);
    // GetText takes a byte offset, while the brackets count four-byte slots. Byte 44 is the start
    // of slot 11, and the third name ends at byte 94, just ahead of slot 24 at byte 96.
    EXPECT_EQ(v.GetText(44, 25), "Second name");
    EXPECT_EQ(v.GetText(70, 25), "Third name");
    EXPECT_EQ(v[24], 1006);
    EXPECT_EQ(v.GetFloat(25), 2.5F);
    EXPECT_EQ(v.GetFloat(29), 1011.0F);
    EXPECT_EQ(v[30], 0);
    EXPECT_EQ(v.GetFloat(31), -0.25F);
    EXPECT_EQ(v[33], 1014);
    EXPECT_EQ(v[161], 1142);
    EXPECT_EQ(v[162], 9);

    const GroupRecord& g = Group_data_base.records[0];
    EXPECT_EQ(GroupDatabase::GetName(0), QN_Util::String("Squad"));
    EXPECT_EQ(GroupDatabase::GetGroupName(0), QN_Util::String("Second"));
    EXPECT_EQ(GroupDatabase::GetName(1), QN_Util::String()) << "beyond the records";
    EXPECT_EQ(GroupDatabase::GetIconName(0), QN_Util::String("SquadIcon"));
    EXPECT_EQ(GroupDatabase::GetIconName(1), QN_Util::String()) << "beyond the records";
    EXPECT_EQ(g[13], 12);
    EXPECT_EQ(g[14], 1003);
    EXPECT_EQ(g[22], 1011);
    EXPECT_EQ(g[24], 1013);
    EXPECT_EQ(g[39], 1028);
    EXPECT_EQ(g.GetText(160, 499), std::string(499, 'd'));
    EXPECT_EQ(g[177], 1003);
    EXPECT_EQ(g[179], 13001);
    EXPECT_EQ(g[180], 12);
}

struct Classification {
    std::int32_t code;
    std::int32_t nation;
    std::int32_t subClass;
    std::int32_t role;
    bool classified;
};

TEST_F(DatabaseLoaderTest, GroupCodesGiveNationSubClassAndRole) {
    // No code produces 77, so it marks a slot the call left alone. A refused code can still change
    // the record: 1105 sets nation and sub-class and clears the role, 12010 sets the nation only,
    // and 1400 only clears the role. The three slots therefore mean something only when the call
    // returns true.
    constexpr std::int32_t kBefore = 77;
    const Classification cases[] = {
        {1000, 0, 0, 0, true},
        {1002, 0, 0, 3, true},
        {1003, 0, 0, 4, true},
        {1005, 0, 0, 0, false},
        {1100, 1, 1, 3, true},
        {1104, 1, 1, 2, true},
        {1105, 1, 1, 0, false},
        {1202, 2, 2, 2, true},
        {1203, 2, 2, 0, false},
        {1301, 3, 3, 1, true},
        {1302, 3, 3, 0, false},
        {12000, 4, 4, 0, true},
        {12005, 4, 5, 2, true},
        {12007, 4, 6, 2, true},
        {12008, 4, 7, 3, true},
        {12009, 4, 7, 2, true},
        {12010, 4, kBefore, kBefore, false},
        {1099, 0, 0, kBefore, false},
        {1400, kBefore, kBefore, 0, false},
        {-1001, kBefore, kBefore, 0, false},
    };
    for (const Classification& expected : cases) {
        SCOPED_TRACE(expected.code);
        // A count of 1 makes record 0 valid without loading a file. The three results are reset
        // each round, or the previous case's values could hide a slot that was not written.
        Group_data_base.count = 1;
        GroupRecord& group = Group_data_base.records[0];
        group[group_slot::kNationAndRole] = expected.code;
        group[group_slot::kNation] = group[group_slot::kSubClass] = group[group_slot::kRole] = kBefore;
        EXPECT_EQ(ClassifyGroupType(0), expected.classified);
        EXPECT_EQ(group[group_slot::kNation], expected.nation);
        EXPECT_EQ(group[group_slot::kSubClass], expected.subClass);
        EXPECT_EQ(group[group_slot::kRole], expected.role);
    }
    EXPECT_FALSE(ClassifyGroupType(1));
    EXPECT_FALSE(ClassifyGroupType(-1));
}

} // namespace
} // namespace gamedatatest
