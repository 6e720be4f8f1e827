/*
 * Dumps the loaded game tables as text and checks chosen lines of it. The fixture writes a default
 * data set into its own folder, makes that the current folder and loads the databases from there;
 * the tests then go through one helper that turns a table's name into its text. The tables are
 * global state, so they are cleared both before the load and after the test.
 */
#include "tools/tabledump/TableDump.h"

#include "gamedata/GameTables.h"

#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace tabledumptest {
namespace {

class TableDumpTest : public testing::Test {
protected:
    TableDumpTest() : inside_(fixture_.Path()) {
        fixture_.WriteDefaultDataSet();
        // Clearing first keeps records of an earlier test in the same process out of this load,
        // which must follow the writing of the files it reads.
        RV_GameSystem::ClearGameTables();
        RV_GameSystem::LoadDatabases();
    }
    ~TableDumpTest() override { RV_GameSystem::ClearGameTables(); }

    // The check inside is not fatal, so a refused table is reported by name and the test goes on
    // with whatever text was written.
    static std::string Dump(const char* table) {
        std::ostringstream out;
        EXPECT_TRUE(tabledump::DumpTable(table, out)) << table;
        return out.str();
    }

    // Must stay declared before inside_, which is built from its path and destroyed ahead of it.
    testsupport::FixtureFolder fixture_;
    testsupport::ScopedCurrentFolder inside_;
};

TEST_F(TableDumpTest, EachRecordShowsItsSlotsByName) {
    const std::string groups = Dump("groups");
    // Searching backwards from position 0 can match just at the start, so this pins the heading
    // and the first record, not merely their presence.
    EXPECT_EQ(groups.rfind("Group_data_base: 28 records\nrecord 0\n  slots 0-6 name = \"Rifle Squad\"\n", 0), 0u);
    for (const char* line :
         {"  slots 6-12 second name = \"Rifles\"\n", "  slot 17 nation and role code = 1000\n",
          "  slots 165-176 member codes as read = 1001 1002 1002 1002 1002 1002 1002 1002 1002 "
          "1002 1002 1002\n",
          "  slot 181 nation = 0\n", "  slot 183 role = 0\nicon 0\n  slots 0-6 icon name = \"RifleSquad\"\n"}) {
        // The closing newline is part of the match: a value of 10005 would not pass for 1000.
        EXPECT_NE(groups.find(line), std::string::npos) << line;
    }
    const std::string units = Dump("units");
    EXPECT_NE(units.find("template 11\n  slots 0-6 soldier name = \"\"\n"), std::string::npos);
    EXPECT_NE(units.find("  slot 16 read by the soldier set-up = 0\n"), std::string::npos);
    EXPECT_NE(units.find("  slot 42 (no column) = 0\n"), std::string::npos) << "slots no column fills are shown too";
    EXPECT_NE(Dump("vehicles").find("  slots 17-23 third name = \"Sherman\"\n"), std::string::npos);
    EXPECT_NE(Dump("weapons").find("  slot 9 id = 6007\n"), std::string::npos);
    EXPECT_NE(Dump("elements").find("  slot 40 float = -1000\n"), std::string::npos);
    EXPECT_NE(Dump("animations").find("  slot 7 follow-on = 15\n"), std::string::npos);
    EXPECT_NE(Dump("weather").find("  4 night = 300\n"), std::string::npos);
}

TEST_F(TableDumpTest, EveryNamedTableDumpsAndNoOtherDoes) {
    EXPECT_EQ(tabledump::TableNames().size(), 7u);
    for (const std::string_view table : tabledump::TableNames()) {
        // The view is copied into a string because a view need not end in a null character; the
        // copy lives until the whole check is done.
        EXPECT_FALSE(Dump(std::string(table).c_str()).empty()) << table;
    }
    // An unknown name must fail before anything is written to the stream.
    std::ostringstream out;
    EXPECT_FALSE(tabledump::DumpTable("soldiers", out));
    EXPECT_TRUE(out.str().empty());
}

} // namespace
} // namespace tabledumptest
