/*
 * Checks how the loaders turn text tables into game data: animation entries and the index that
 * leads to them, element records, and the weather values together with the developer mode flag.
 * Each test writes small tables into a data folder through its fixture, calls a loader and then
 * reads the global table the loader fills. The row builders give the columns recognisable values,
 * so a number found in a slot tells which column it came from. Because the results stand in
 * globals, a test's order of writing, loading and reading matters.
 */
#include "gamedata/AnimationTable.h"
#include "gamedata/ElementTable.h"
#include "gamedata/MiniData.h"

#include "tools/datakit/scenarios/SampleDatabases.h"

#include "tests/gamedata/support/DataFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace gamedatatest {
namespace {

using datakit::DataRow;
using namespace RV_GameSystem;

// Builds one row of an animation table. Only the number, the follow-on and the loops vary; the
// fixed values differ from each other so that a slot filled from the wrong column shows up in the
// comparison.
DataRow Animation(std::int32_t number, std::int32_t followOn, std::int32_t loops = 0) {
    DataRow row(datakit::kAnimationColumns);
    return row.Set(0, number)
        .Set(1, 11)
        .Set(2, 12)
        .Set(3, "2.5")
        .Set(4, loops)
        .Set(5, followOn)
        .SetRun(6, {16, 17, 18, 19});
}

// Goes through the index, so the result is the number of the entry that is played, not the entry
// itself. The cast turns a negative number into a huge offset, so callers pass table numbers from
// 0 up.
std::int32_t Plays(std::int32_t number) {
    return AnimationIndex[static_cast<std::size_t>(number)];
}

// Reads the table directly without the index: Entry(5) is entry 5 even where Plays(5) leads to
// another one.
const AnimationEntry& Entry(std::int32_t number) {
    return AnimationTable[static_cast<std::size_t>(number)];
}

using AnimationTest = DataFolderTest;

// With no file defining them, numbers share entries by their offset in a block of 500: 1234 is 234
// past 1000 and plays 734, which is 234 past 500. An offset of 0 moves on to 1, so 1000 plays 501
// and 2000 plays 1. From 8000 and from 20500 the sampled numbers play entry 0.
TEST_F(AnimationTest, SetsWithoutAnimationsPlayThoseOfSetZeroOrOne) {
    BuildAnimationIndexTable();
    LoadAnimationDatabases();
    const std::pair<std::int32_t, std::int32_t> plays[] = {
        {2003, 3},    {2000, 1},    {0, 1},       {1, 1},       {499, 499},   {500, 501},  {700, 700},
        {1000, 501},  {1234, 734},  {1500, 1501}, {4000, 4001}, {4321, 4321}, {7999, 999}, {8000, 0},
        {16000, 501}, {16400, 900}, {20499, 499}, {20500, 0},   {24999, 0},
    };
    for (const auto& [number, entry] : plays) {
        EXPECT_EQ(Plays(number), entry) << number;
    }
}

TEST_F(AnimationTest, AFileDefinesItsAnimationsAndMapsTheirFollowOns) {
    BuildAnimationIndexTable();
    // The file that must win is written first, so the outcome depends on the order of the names
    // and not on the order of creation. Its 1234 becomes 234 for animation 7; the 1000 in the
    // other file would have become 1.
    datakit::DataTableWriter later;
    later.Line("Later file").Row(Animation(7, 1234));
    WriteData("b_moves.azz", later.Bytes());
    // Rows 25000 and -1 lie outside the table and stand before row 24999, so finding 24999 loaded
    // further down shows that the reader passes over them and goes on.
    WriteData("a_moves.azz",
              datakit::AnimationFile({Animation(2003, -1, 1), Animation(7, 1000), Animation(9000, 8045),
                                      Animation(9001, 100), Animation(16001, 1500), Animation(8000, 500),
                                      Animation(12, -7), Animation(25000, 3), Animation(-1, 3), Animation(24999, 3)}));
    WriteData("notes.txt", datakit::AnimationFile({Animation(5, 3)}));
    LoadAnimationDatabases();

    EXPECT_EQ(Plays(2003), 2003) << "a defined animation plays its own entry";
    EXPECT_EQ(Entry(2003)[animation_slot::kFollowOn], -1);
    EXPECT_EQ(Entry(2003)[animation_slot::kLoops], 1);
    EXPECT_EQ(Entry(7)[animation_slot::kFollowOn], 234) << "the file named later is read later and wins";
    EXPECT_EQ(Entry(9000)[animation_slot::kFollowOn], 15);
    EXPECT_EQ(Entry(9001)[animation_slot::kFollowOn], -1) << "a follow-on below 8000 in the vehicle range";
    EXPECT_EQ(Entry(16001)[animation_slot::kFollowOn], 1) << "1500 modulo 500 is 0, which becomes 1";
    EXPECT_EQ(Entry(8000)[animation_slot::kFollowOn], 1);
    EXPECT_EQ(Entry(12)[animation_slot::kFollowOn], -1) << "a negative follow-on names none";
    EXPECT_EQ(Entry(24999)[0], 24999);
    EXPECT_EQ(Entry(5)[0], 0) << "only .azz files are read";

    const AnimationEntry& entry = Entry(9000);
    // Slot 3 is compared with itself, as it holds a fraction rather than a whole number; the 2.5
    // is checked as a float below. The other slots show the reordering: column 6 lands in slot 4,
    // the loops in slot 5 and the mapped follow-on, 8045 turned into 15, in slot 7.
    EXPECT_EQ(std::vector<std::int32_t>(entry.slots.begin(), entry.slots.end()),
              (std::vector<std::int32_t>{9000, 11, 12, entry[3], 16, 0, 18, 15, 17, 19}));
    EXPECT_EQ(entry.GetFloat(animation_slot::kDistance), 2.5F);
}

TEST_F(AnimationTest, AFolderWithoutAnimationFilesLoadsNone) {
    LoadAnimationDatabases();
    EXPECT_EQ(Entry(1)[0], 0);
    EXPECT_FALSE(LoadAnimationFile("missing.azz"));
}

// Column n holds 100 + n, so an expected 117 in a slot means that column 17 was copied there.
DataRow Element(const char* name) {
    DataRow row(datakit::kElementColumns);
    row.Set(0, name);
    for (int column = 1; column < datakit::kElementColumns; ++column) {
        row.Set(column, 100 + column);
    }
    return row;
}

using ElementTest = DataFolderTest;

TEST_F(ElementTest, ColumnsLandInTheirSlotsAndTheLowBitsFormTheFlagWord) {
    DataRow flags = Element("A very long element name indeed");
    // Clears columns 15 to 46 first, since the 100 + n values would set a bit for each odd flag
    // column. Columns 15 and 16 give bits 0 and 1, and columns 30 to 46 give bits 2 to 18; the
    // columns between them are ordinary values.
    for (int column = 15; column <= 46; ++column) {
        flags.Set(column, 0);
    }
    flags.Set(15, 3).Set(16, 2).Set(30, 3).Set(31, 2).Set(46, 1);
    WriteData("3d_elements.txt", datakit::ElementFile({Element("Hedge"), flags}));
    ASSERT_EQ(ErrorBoxesOf([] { EXPECT_TRUE(LoadElementDatabase("3d_elements.txt")); }), "");
    ASSERT_EQ(elements_data_base.count, 2);
    const ElementRecord& hedge = elements_data_base.records[0];
    EXPECT_EQ(hedge.GetText(0, 24), "Hedge");
    EXPECT_EQ(hedge[7], 101);
    EXPECT_EQ(hedge[20], 114);
    EXPECT_EQ(hedge[21], 117);
    EXPECT_EQ(hedge[33], 129);
    EXPECT_EQ(hedge[35], 147);
    EXPECT_EQ(hedge[39], 151);
    // No column holds -1000, so the loader supplies this value itself.
    EXPECT_EQ(hedge.GetFloat(element_slot::kFloat), -1000.0F);
    // The cover search's values stand in columns of their own, after the name and every other value.
    EXPECT_EQ(hedge[element_slot::kCoverSearch], 152);
    EXPECT_EQ(hedge[element_slot::kCoverSearch + element_slot::kCoverSearchValues - 1], 159);
    const ElementRecord& flagged = elements_data_base.records[1];
    // The name is cut to its first 24 characters, which drops " indeed".
    EXPECT_EQ(flagged.GetText(0, 24), "A very long element name");
    EXPECT_EQ(flagged[element_slot::kFlags], 0x1 | 0x4 | (1 << 18))
        << "3 sets bit 0, 2 leaves bit 1 clear, 3 in column 30 sets bit 2";
}

TEST_F(ElementTest, AWrongVersionIsShownAndTheTableStopsAtItsCapacity) {
    // Three rows too many and a wrong version in one file: both are reported, the version first,
    // and neither stops the rows that fit from loading.
    std::vector<DataRow> rows(kElementCapacity + 3, Element("Tree"));
    WriteData("3d_elements.txt", datakit::ElementFile(rows, 2));
    const std::string boxes = ErrorBoxesOf([] { LoadElementDatabase("3d_elements.txt"); });
    EXPECT_EQ(boxes, "[TAVO Application Error] Wrong version of elements_data_base data\\base\\3d_elements.txt\n"
                     "[TAVO Application Error] Data base has more units then game expects "
                     "data\\base\\3d_elements.txt\n");
    EXPECT_EQ(elements_data_base.count, kElementCapacity);
    EXPECT_EQ(ErrorBoxesOf([] { EXPECT_FALSE(LoadElementDatabase("none.txt")); }),
              "[TAVO Application Error] Unable to open data\\base\\none.txt\n");
    // A file that cannot be opened leaves an empty table, not the full one from the load before.
    EXPECT_EQ(elements_data_base.count, 0);
}

using WeatherTest = DataFolderTest;

TEST_F(WeatherTest, TheSixWeatherValuesComeFromTheirKeys) {
    WriteData("MINI_DATA.TXT", datakit::MiniDataFile({5, 10, 15, 20, 300, 500}));
    EXPECT_TRUE(LoadMiniDataTriggers());
    EXPECT_EQ(WeatherValues, (std::array<std::int32_t, kWeatherCount>{5, 10, 15, 20, 300, 500}));
    // The second file holds only the first two keys, so the last four values must come from the
    // load before it.
    WriteData("MINI_DATA.TXT", datakit::MiniDataFile({1, 2}));
    EXPECT_TRUE(LoadMiniDataTriggers());
    EXPECT_EQ(WeatherValues, (std::array<std::int32_t, kWeatherCount>{1, 2, 15, 20, 300, 500}))
        << "a key the file lacks keeps its value";
}

TEST_F(WeatherTest, WithoutTheFileTheValuesStay) {
    WeatherValues.fill(7);
    EXPECT_FALSE(LoadMiniDataTriggers());
    EXPECT_EQ(WeatherValues[4], 7);
}

// Developer mode is off once the mini data is read, whether the file is there or not.
TEST_F(WeatherTest, ReadingTheMiniDataTurnsDeveloperModeOff) {
    // The missing case has to run first, because the file written for the other case stays in the
    // folder. The flag is set again in each pass, as the pass before has cleared it.
    for (const bool present : {false, true}) {
        if (present) {
            WriteData("MINI_DATA.TXT", datakit::MiniDataFile({1, 2, 3, 4, 5, 6}));
        }
        DeveloperMode = true;
        EXPECT_EQ(LoadMiniDataTriggers(), present);
        EXPECT_FALSE(DeveloperMode) << (present ? "read" : "missing");
    }
}

} // namespace
} // namespace gamedatatest
