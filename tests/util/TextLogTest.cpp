/*
 * Writes logs into a fixture folder made current and compares the files read back byte for byte,
 * line ends included. Lines are kept only between opening and closing, which add a line of their
 * own. A log that is disabled or cannot be created takes the same calls and writes nothing.
 */
#include "util/TextLog.h"
#include "util/GameLogs.h"

#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "util/FileBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace QN_Util {
namespace {

std::string FileText(const char* name) {
    const auto bytes = ReadFileBytes(name);
    // The marker sets a file that was never made apart from an empty one.
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
}

TEST(TextLogTest, GameLogWritesCutLinesBetweenItsOpenAndCloseLines) {
    testsupport::FixtureFolder fixture;
    const testsupport::ScopedCurrentFolder inside(fixture.Path());
    WriteGameLog("before open");
    OpenGameLog();
    // Only 97 of the 120 characters are kept, followed by a carriage return and line feed.
    WriteGameLog(std::string(120, 'x'));
    // An empty line is written as a bare line feed, with no carriage return before it.
    WriteGameLog("");
    WriteGameLog("last");
    CloseGameLog();
    WriteGameLog("after close");
    EXPECT_EQ(FileText("game_log.txt"),
              "Open game log.\r\n" + std::string(97, 'x') + "\r\n\nlast\r\nClose game log.\r\n");

    OpenAnimInfoLog();
    WriteAnimInfoLog("frame 1");
    CloseAnimInfoLog();
    EXPECT_EQ(FileText("anim_info.txt"), "Open anim info.\r\nframe 1\r\nClose anim info.\r\n");
}

TEST(TextLogTest, OpeningReplacesTheOldLog) {
    testsupport::FixtureFolder fixture;
    const testsupport::ScopedCurrentFolder inside(fixture.Path());
    fixture.WriteFile("trace.txt", "old contents that are longer than the new ones");
    TextLog log("trace.txt", "open", "close");
    log.Open();
    log.Close();
    EXPECT_EQ(FileText("trace.txt"), "open\r\nclose\r\n");
}

TEST(TextLogTest, DisabledOrUncreatableLogsWriteNothing) {
    testsupport::FixtureFolder fixture;
    const testsupport::ScopedCurrentFolder inside(fixture.Path());
    TextLog disabled("disabled.txt", "open", "close");
    disabled.SetEnabled(false);
    disabled.Open();
    disabled.Write("line");
    disabled.Close();
    EXPECT_EQ(FileText("disabled.txt"), "<missing>");

    // The folder does not exist, so Open fails without a throw, and Write and Close must still be
    // harmless.
    TextLog nowhere("missing-folder\\log.txt", "open", "close");
    nowhere.Open();
    EXPECT_FALSE(nowhere.IsOpen());
    nowhere.Write("line");
    nowhere.Close();
}

} // namespace
} // namespace QN_Util
