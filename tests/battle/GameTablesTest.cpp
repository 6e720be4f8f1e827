/*
 * Loads, reloads and releases the battle's data tables from a data folder that the fixture fills
 * with a default data set. init_game_tables reads that folder, and the results are checked through
 * process-wide globals: the databases, the link table, the lent options and the texture folders.
 * Because these globals outlive a test, the fixture's destructor frees the tables.
 */
#include "battle/GameTables.h"

#include "gamedata/AIOptionsC.h"
#include "gamedata/TypeTables.h"
#include "util/2d/TextureFolderChoice.h"
#include "world/textures/TextureFolders.h"

#include "tools/datakit/OptionsFile.h"

#include "tests/gamedata/support/DataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

using namespace battle;

class BattleGameTablesTest : public gamedatatest::DataFolderTest {
protected:
    BattleGameTablesTest() { fixture_.WriteDefaultDataSet(); }
    // Also runs after the test that has already freed the tables, so free_game_tables has to bear
    // two calls in a row.
    ~BattleGameTablesTest() override { free_game_tables(); }
};

TEST_F(BattleGameTablesTest, ASecondStartLoadsAfreshAndLendsTheOptions) {
    ASSERT_TRUE(init_game_tables());
    const std::int32_t units = RV_GameSystem::Unit_data_base.count;
    ASSERT_GT(units, 0);
    // A non-zero mark in the very last cell: reading 0 there after the second start shows the link
    // table was cleared to its end.
    link_table_row(kLinkTableRows - 1)[kLinkTableColumns - 1] = 7;

    ASSERT_TRUE(init_game_tables());
    EXPECT_EQ(RV_GameSystem::Unit_data_base.count, units) << "the tables were emptied first";
    EXPECT_EQ(link_table_row(kLinkTableRows - 1)[kLinkTableColumns - 1], 0);
    ASSERT_NE(QN_AI::TheOptions.Get(), nullptr);
    // One reference after two starts means the second start left no extra holder behind.
    EXPECT_EQ(QN_AI::TheOptions.Get()->GetRefCount(), 1);
    EXPECT_NE(QN_Util::textureFolderChoice.Get(), nullptr);
    for (const std::int32_t outside : {-1, kLinkTableRows}) {
        EXPECT_TRUE(link_table_row(outside).empty()) << outside;
    }
}

TEST_F(BattleGameTablesTest, ShutDownEmptiesTheTablesAndSavesOptionsNeverSavedBefore) {
    // Without this removal an earlier file could satisfy the exists check at the end.
    std::filesystem::remove("options.sav");
    ASSERT_TRUE(init_game_tables());
    free_game_tables();
    EXPECT_EQ(RV_GameSystem::Unit_data_base.count, 0);
    EXPECT_EQ(RV_GameSystem::Group_data_base.count, 0);
    EXPECT_TRUE(link_table_row(0).empty());
    EXPECT_EQ(QN_AI::TheOptions.Get(), nullptr);
    EXPECT_EQ(QN_Util::textureFolderChoice.Get(), nullptr);
    EXPECT_TRUE(std::filesystem::exists("options.sav"));
}

// The world's texture folders, and with them the engine's image search path, follow the saved texture option.
TEST_F(BattleGameTablesTest, TheSavedTextureOptionChoosesTheWorldsTextureFolders) {
    // Covers the change in both directions, with no release of the tables between starts.
    for (const bool highResolution : {false, true, false}) {
        datakit::OptionsFields fields;
        fields.displayFlags[0] = highResolution ? 1 : 0;
        fixture_.WriteFile("options.sav", datakit::OptionsFile(fields));
        ASSERT_TRUE(init_game_tables());
        EXPECT_STREQ(TheTextureFolders.folders[0].data(), highResolution ? "textures\\" : "textureslr\\");
        EXPECT_STREQ(TheTextureFolders.folders[2].data(), "menus\\");
    }
    // The folder names are global too, so they are set explicitly instead of keeping the last
    // pass's choice.
    SetTextureFolders(1);
}

TEST_F(BattleGameTablesTest, AMissingDatabaseFailsTheStartAndTheRestStillLoads) {
    std::filesystem::remove(fixture_.PathOf("data/base/us_units.txt"));
    EXPECT_EQ(ErrorBoxesOf([] { EXPECT_FALSE(init_game_tables()); }),
              "[TAVO Application Error] Unable to open data\\base\\US_UNITS.TXT\n");
    EXPECT_GT(RV_GameSystem::Group_data_base.count, 0);
    EXPECT_NE(QN_AI::TheOptions.Get(), nullptr);
}

} // namespace
