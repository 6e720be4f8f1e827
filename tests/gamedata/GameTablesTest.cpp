/*
 * Writes the complete default data set to a folder, runs the start-up load over it and checks
 * counts, ids and cross-table links in the global tables. Links are compared with the rows the
 * Find functions return, so those checks do not depend on where a record lands. A further test
 * removes one file, and the last follows the options record from reading its file to saving it
 * back.
 */
#include "gamedata/GameTables.h"

#include "gamedata/AIOptionsC.h"
#include "gamedata/AnimationTable.h"
#include "gamedata/DatabaseLookups.h"
#include "gamedata/ElementTable.h"
#include "gamedata/MiniData.h"
#include "gamedata/TypeTables.h"
#include "tools/datakit/OptionsFile.h"
#include "tools/datakit/scenarios/SampleDatabases.h"
#include "util/2d/TextureFolderChoice.h"
#include "util/FileBytes.h"

#include "tests/gamedata/support/DataFolder.h"
#include "tests/util/StringPrinter.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace gamedatatest {
namespace {

using namespace RV_GameSystem;

class GameTablesTest : public DataFolderTest {
protected:
    // Runs before each test body, which may then delete or replace single files of the set.
    GameTablesTest() { fixture_.WriteDefaultDataSet(); }
};

TEST_F(GameTablesTest, TheDefaultDataSetLoadsEveryTable) {
    ASSERT_EQ(ErrorBoxesOf([] { EXPECT_TRUE(LoadDatabases()); }), "");
    EXPECT_EQ(Unit_data_base.count, 12);
    EXPECT_EQ(Weapon_data_base.count, 44);
    EXPECT_EQ(Vehicle_data_base.count, 8);
    EXPECT_EQ(Group_data_base.count, 2 * datakit::kSampleGroupTypes);
    EXPECT_EQ(elements_data_base.count, 60);
    // The rows and ids the combat rules name.
    EXPECT_EQ(Weapon_data_base.records[0].GetText(0, 25), "Close Combat");
    EXPECT_EQ(Weapon_data_base.records[1].GetText(0, 25), "Mk 2 Grenade");
    EXPECT_EQ(Weapon_data_base.records[4].GetText(0, 25), "Wreck Explosion");
    EXPECT_GE(FindWeaponIndex(1018), 0);
    // Every support mission's weapon.
    for (const std::int32_t id :
         {1004, 1038, 1039, 1040, 1041, 1042, 1043, 1044, 12065, 12066, 12075, 12076, 12077, 12078, 12079}) {
        EXPECT_GE(FindWeaponIndex(id), 0) << id;
    }
    // Weapons whose crews lie down (1014, 12015, 12023) or crouch (1015, 1017, 12027, 1021, 12034) to fire.
    for (const std::int32_t id : {1014, 12015, 12023, 1015, 1017, 12027, 1021, 12034}) {
        EXPECT_GE(FindWeaponIndex(id), 0) << id;
    }
    EXPECT_EQ(WeatherValues, (std::array<std::int32_t, kWeatherCount>{0, 100, 150, 250, 300, 200}));
    // A model set the kit writes plays its own rows; one it writes none for borrows another set's (the semi-automatic
    // rifle's, the rifle's).
    EXPECT_EQ(AnimationIndex[2004], 2004);
    EXPECT_EQ(AnimationIndex[5003], 3);
    EXPECT_EQ(AnimationIndex[5004], 4);

    const std::int32_t squad = FindGroupIndex(1);
    ASSERT_EQ(squad, 0);
    EXPECT_EQ(GroupDatabase::GetName(squad), QN_Util::String("Rifle Squad"));
    const GroupRecord& rifles = Group_data_base.records[0];
    EXPECT_EQ(rifles[group_slot::kMembersInUse], 12);
    // After the load the member slots hold unit rows, no longer the ids from the file.
    EXPECT_EQ(rifles[group_slot::kFirstMember], FindUnitIndex(1001));
    EXPECT_EQ(Unit_data_base.records[static_cast<std::size_t>(FindUnitIndex(1002))][unit_slot::kFirstWeapon],
              FindWeaponIndex(1));

    const std::int32_t panzer = FindGroupIndex(105);
    ASSERT_GE(panzer, 0);
    const GroupRecord& tank = Group_data_base.records[static_cast<std::size_t>(panzer)];
    EXPECT_EQ(tank[group_slot::kVehicle], FindVehicleIndex(6101));
    EXPECT_EQ(tank[group_slot::kNation], 4);
    EXPECT_EQ(tank[group_slot::kSubClass], 6);
    const VehicleRecord& panzerIv = Vehicle_data_base.records[static_cast<std::size_t>(FindVehicleIndex(6101))];
    EXPECT_EQ(panzerIv[vehicle_slot::kFirstSetWeapons], FindWeaponIndex(6002));
    // An unused weapon place has to read -1, because 0 is a real row, Close Combat.
    EXPECT_EQ(panzerIv[vehicle_slot::kFirstSetWeapons + 1], -1);
    EXPECT_EQ(panzerIv[vehicle_slot::kSecondSetWeapons], FindWeaponIndex(6005));
    EXPECT_EQ(panzerIv[vehicle_slot::kSecondSetWeapons + 1], FindWeaponIndex(6006));
}

TEST_F(GameTablesTest, AMissingFileFailsTheLoadAndTheOthersStillLoad) {
    std::filesystem::remove(fixture_.PathOf("data/base/ge_groups.txt"));
    // One missing file turns the overall result false without stopping the rest: the other side's
    // groups are still merged, half the usual count, and the units are complete.
    EXPECT_EQ(ErrorBoxesOf([] { EXPECT_FALSE(LoadDatabases()); }),
              "[TAVO Application Error] Unable to open data\\base\\GE_GROUPS.TXT\n");
    EXPECT_EQ(Group_data_base.count, datakit::kSampleGroupTypes);
    EXPECT_EQ(Unit_data_base.count, 12);
}

TEST_F(GameTablesTest, TheOptionsAreLentWhileTheyRun) {
    datakit::OptionsFields lowResolution;
    lowResolution.displayFlags[0] = 0;
    lowResolution.playerName = "Kit";
    fixture_.WriteFile("options.sav", datakit::OptionsFile(lowResolution));
    // Reads options.sav and fills both global pointers, which stay usable until StopOptions sets
    // them to null. The cleared first display flag in the file is what turns high-resolution
    // textures off here.
    StartOptions();
    ASSERT_NE(QN_AI::TheOptions.Get(), nullptr);
    EXPECT_EQ(QN_AI::TheOptions.Get()->playerName, QN_Util::String("Kit"));
    ASSERT_NE(QN_Util::textureFolderChoice.Get(), nullptr);
    EXPECT_FALSE(QN_Util::textureFolderChoice.Get()->UsesHighResTextures());

    StartOptions();
    EXPECT_EQ(QN_AI::TheOptions.Get()->GetRefCount(), 1) << "a second start replaces the record";
    // The change is made in memory only and reaches options.sav through StopOptions. Giving the
    // builder's fields the same name below lets the whole file be compared byte by byte, so a
    // field lost or altered on the way would show.
    QN_AI::TheOptions.Get()->playerName = "Changed";
    StopOptions();
    EXPECT_EQ(QN_AI::TheOptions.Get(), nullptr);
    EXPECT_EQ(QN_Util::textureFolderChoice.Get(), nullptr);
    lowResolution.playerName = "Changed";
    const auto saved = QN_Util::ReadFileBytes("options.sav");
    ASSERT_TRUE(saved);
    EXPECT_EQ(std::string(saved->begin(), saved->end()), datakit::OptionsFile(lowResolution));
    // Stopping again with nothing running has to be accepted.
    StopOptions();
}

} // namespace
} // namespace gamedatatest
