/*
 * Checks the version text and log name the program carries, and how ParseVersion splits a version
 * text into two numbers, giving -1 for both when the text does not fit.
 */
#include "util/Version.h"

#include "tests/util/StringPrinter.h"

#include <gtest/gtest.h>

namespace QN_Util {
namespace {

TEST(VersionTest, TheVersionTextIsBuiltBeforeMain) {
    EXPECT_EQ(VersionLabel, "TAVO 1.8.0");
    EXPECT_EQ(TrackRecordsLogName, "TrackRecords.txt");
}

TEST(VersionTest, ParsesTheNumbersAfterTheProgramsPrefix) {
    struct Case {
        const char* text;
        int major;
        int minor;
    };
    // Digits past the second of the last number are dropped: "TAVO 1.9.123" gives 9 and 12. The
    // middle number takes one digit, so 1.95.2 fails.
    const Case cases[] = {
        {"TAVO 1.9.12", 9, 12},
        {"TAVO 1.8.0", 8, 0},
        {"TAVO 1.x", -1, -1},
        {"XAVO 1.9.12", -1, -1},
        {"TAVO 1.9.123", 9, 12},
        {"TAVO 1.9", -1, -1},
        {"TAVO 1.9.", -1, -1},
        {"TAVO 1.95.2", -1, -1},
        // Texts that end at or before the numbers.
        {"TAVO 1", -1, -1},
        {"TAVO 1.", -1, -1},
        {"TAVO", -1, -1},
        {"", -1, -1},
    };
    for (const Case& c : cases) {
        const ParsedVersion version = ParseVersion(c.text);
        EXPECT_EQ(version.major, c.major) << c.text;
        EXPECT_EQ(version.minor, c.minor) << c.text;
    }
}

} // namespace
} // namespace QN_Util
