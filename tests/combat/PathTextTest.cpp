/*
 * Checks the text form of a path both ways: a written path reads back equal, and malformed text
 * gives no path at all instead of a partial one.
 */
#include "combat/PathText.h"

#include <gtest/gtest.h>

#include <sstream>

namespace combat {
namespace {

TEST(PathText, WritesAndReadsBackAPath) {
    const std::vector<PathPoint> path{{4, 7}, {3, 6}, {3, 5}};
    std::stringstream text;
    WritePathToStream(text, path);
    // The leading number is one less than the count of points: three points give 2, then both
    // coordinates of each.
    EXPECT_EQ(text.str(), "2 4 7 3 6 3 5 \n");
    EXPECT_EQ(ReadPathFromStream(text), path);

    std::stringstream none;
    WritePathToStream(none, {});
    EXPECT_EQ(none.str(), "");
}

TEST(PathText, RefusesTextsThatAreNoPath) {
    struct Case {
        const char* text;
        const char* why;
    };
    for (const Case& c : {Case{"", "empty"}, Case{"2 1 1 2 2", "fewer points than promised"},
                          Case{"-1 ", "a negative length"}, Case{"40000 1 1", "longer than a path can be"},
                          Case{"1 1 x 2 2", "not a number"}, Case{"99999999999 1 1", "out of range"}}) {
        std::istringstream text(c.text);
        EXPECT_FALSE(ReadPathFromStream(text).has_value()) << c.why;
    }
    // A count of 0 is valid and still carries one point.
    std::istringstream single("0 5 5 \n");
    EXPECT_EQ(ReadPathFromStream(single), (std::vector<PathPoint>{{5, 5}}));
}

} // namespace
} // namespace combat
