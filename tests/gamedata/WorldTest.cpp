/*
 * Checks how a world is identified from its path. The file name, without folder and ending and
 * whatever its case, is looked up to give a number, and the number gives the display name; an
 * unlisted name gets -1 and is shown as written. The other tests cover the limits of the number
 * range and a round trip through an object stream, where the number is stored beside the path.
 */
#include "gamedata/World.h"

#include "gamedata/GameSystemLog.h"
#include "util/ObjectStream.h"

#include "tests/util/2d/DebugLogRecorder.h"
#include "tests/util/StringPrinter.h"

#include <gtest/gtest.h>

#include <vector>

namespace gamedatatest {
namespace {

using QN_Util::String;
using RV_GameSystem::World;

// One path and what World must make of it. The display name can differ from the file name, as with
// "Fox Green east" and "Fox Green Beach".
struct WorldCase {
    const char* path;
    std::int32_t number;
    const char* displayName;
    const char* worldFilePath;
    const char* coverFileName;
};

TEST(WorldTest, APathNamesItsWorldByTheFileFormInItsFileName) {
    const WorldCase cases[] = {
        {"models\\world\\Hill 108.wld", 9, "Hill 108", "models\\world\\Hill 108.wld", "Hill 108.cov"},
        {"models\\world\\HILL 108.WLD", 9, "Hill 108", "models\\world\\HILL 108.wld", "HILL 108.cov"},
        {"models/world/Tilly-sur-Seulles.wld", -1, "Tilly-sur-Seulles", "models/world/Tilly-sur-Seulles.wld",
         "Tilly-sur-Seulles.cov"},
        {"Villers-Bocage", -1, "Villers-Bocage", "Villers-Bocage.wld", "Villers-Bocage.cov"},
        {"Putot", 39, "Putot", "Putot.wld", "Putot.cov"},
        {"maps\\Fox Green east.wld", 8, "Fox Green Beach", "maps\\Fox Green east.wld", "Fox Green east.cov"},
        {"maps\\l' Abbaye Blanche.wld", 0, "l\x92 Abbaye Blanche", "maps\\l' Abbaye Blanche.wld",
         "l' Abbaye Blanche.cov"},
        {"Carentan\\Amfreville.wld", 1, "Amfreville", "Carentan\\Amfreville.wld", "Amfreville.cov"},
    };
    for (const WorldCase& expected : cases) {
        SCOPED_TRACE(expected.path);
        const World world(expected.path);
        EXPECT_EQ(world.GetNumber(), expected.number);
        // The static lookup must agree with the number a constructed World holds.
        EXPECT_EQ(World::NumberFromPath(expected.path), expected.number);
        EXPECT_EQ(world.GetDisplayName(), String(expected.displayName));
        EXPECT_EQ(world.GetWorldFilePath(), String(expected.worldFilePath));
        EXPECT_EQ(world.GetCoverFileName(), String(expected.coverFileName));
    }
    const World hill("models\\world\\Hill 108.wld");
    EXPECT_EQ(hill.GetName(), String("models\\world\\Hill 108"));
    EXPECT_EQ(hill.GetWorldFileName(), String("Hill 108.wld"));
    EXPECT_EQ(hill.GetCoverFilePath(), String("models\\world\\Hill 108.cov"));
    // Index 1 is the character after the l, stored as byte 0x92 and turned into Unicode by Text.
    EXPECT_EQ(World::DisplayNameOfNumber(0).Text()[1], u'\u2019') << "the right single quotation mark";
}

TEST(WorldTest, OnlyTheFortyOneWorldsHaveDisplayNames) {
    // Must exist before the lookups to record their warnings. Number 40 is the last valid one and
    // logs nothing, so exactly two lines are expected.
    util2dtest::DebugLogRecorder log(RV_GameSystem::gameSystemLogSink);
    EXPECT_EQ(World::DisplayNameOfNumber(40), String("Merderet"));
    EXPECT_EQ(World::DisplayNameOfNumber(41), String());
    EXPECT_EQ(World::DisplayNameOfNumber(-1), String());
    EXPECT_EQ(log.lines, (std::vector<std::string>{"GS Warning: Unknown world name \"41\"",
                                                   "GS Warning: Unknown world name \"-1\""}));
}

TEST(WorldTest, AStreamedWorldKeepsItsPathAndAKnownNumber) {
    QN_Util::ObjectStream stream;
    stream.AddObject(new World("models\\world\\Merville.wld"));
    std::vector<std::uint8_t> bytes;
    stream.Serialize(bytes);
    // The 21 is the length of the path without its ending, and the last 4 bytes are the number, 38
    // bytes in all.
    EXPECT_EQ(static_cast<int>(bytes.size()), 4 + 5 + 4 + 21 + 4);
    QN_Util::ObjectStream read;
    ASSERT_TRUE(read.Parse(bytes));
    const auto* world = static_cast<const World*>(read.GetObject(0));
    EXPECT_EQ(world->GetNumber(), 28);
    EXPECT_EQ(world->GetName(), String("models\\world\\Merville"));

    // Index 34 of 38 is the low byte of the number, so 28 becomes 41, one past the highest.
    bytes[bytes.size() - 4] = 41;
    ASSERT_TRUE(read.Parse(bytes));
    // Asked for again because the second Parse refills the stream.
    world = static_cast<const World*>(read.GetObject(0));
    EXPECT_EQ(world->GetNumber(), -1) << "a number beyond the worlds names none";
    // The name now comes from the path, yet the number stays -1: reading does not look it up again
    // from the path.
    EXPECT_EQ(world->GetDisplayName(), String("Merville"));
}

} // namespace
} // namespace gamedatatest
