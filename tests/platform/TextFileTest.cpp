/*
 * Writes small files into a fixture folder and reads them back as lines, covering line endings,
 * very long lines and files that cannot be opened.
 */
#include "platform/fs/TextFile.h"

#include "tests/support/FixtureFolder.h"

#include <gtest/gtest.h>

namespace platform::fs {
namespace {

using Lines = std::vector<std::string>;

// A last line without an ending still counts, a lone carriage return at the end is dropped, and an
// empty file gives no lines rather than one empty line.
TEST(TextFileTest, LineEndingsNeverReachTheCaller) {
    struct Case {
        const char* content;
        Lines lines;
    };
    const Case cases[] = {
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\ntwo\n", {"one", "two"}},
        {"one\r\ntwo", {"one", "two"}},
        {"one\r\ntwo\r", {"one", "two"}},
        {"\r\n\r\nthree", {"", "", "three"}},
        {"", {}},
        {"tab\tand \"quote\"\r\n", {"tab\tand \"quote\""}},
    };
    testsupport::FixtureFolder fixture;
    for (const Case& c : cases) {
        fixture.WriteFile("file.txt", c.content);
        EXPECT_EQ(ReadTextLines(fixture.PathOf("file.txt"), Origin::Program), c.lines) << c.content;
    }
}

TEST(TextFileTest, ALongLineIsReadWhole) {
    // With its quotes the line is 100,002 characters, and the short lines around it show that the
    // reader keeps its place.
    const std::string briefing = "\"" + std::string(100000, 'x') + "\"";
    testsupport::FixtureFolder fixture;
    fixture.WriteFile("long.txt", "before\r\n" + briefing + "\r\nafter\r\n");
    EXPECT_EQ(ReadTextLines(fixture.PathOf("long.txt"), Origin::Program), (Lines{"before", briefing, "after"}));
}

TEST(TextFileTest, AMissingFileIsNoText) {
    TextFile file;
    EXPECT_FALSE(file.Open("no\\such\\file.txt"));
    std::string line;
    EXPECT_FALSE(file.ReadLine(line));
    // A missing file gives no value, unlike an empty file, which gives an empty list.
    EXPECT_EQ(ReadTextLines("no\\such\\file.txt"), std::nullopt);
}

} // namespace
} // namespace platform::fs
