/*
 * Small files in a fixture folder check how WorldFileStream reads, writes, counts and closes. What
 * Position counts depends on use: whole items when reading, bytes when writing. A FILE handed to
 * the stream stays open after Close and is the caller's to close.
 */
#include "world/file/WorldFileStream.h"
#include "world/file/WorldStreamFields.h"

#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

TEST(WorldFileStreamTest, ReadsWholeItemsAndCountsThem) {
    testsupport::FixtureFolder folder;
    const testsupport::ScopedCurrentFolder inside(folder.Path());
    // The length is given because the text holds zero bytes, at which a plain C string would end.
    // Nine bytes make two int32 values and one byte over.
    folder.WriteFile("a.wld", std::string("\x01\x00\x00\x00\x02\x00\x00\x00\x03", 9));
    WorldFileStream stream("a.wld", "rb");
    ASSERT_TRUE(stream.IsOpen());
    std::int32_t value = 0;
    EXPECT_TRUE(ReadInt32(stream, value));
    EXPECT_EQ(value, 1);
    EXPECT_EQ(stream.BytesLeft(), 5);
    EXPECT_TRUE(ReadInt32(stream, value));
    EXPECT_EQ(value, 2);
    // One byte is left: a four-byte item is not read and not counted.
    EXPECT_FALSE(ReadInt32(stream, value));
    EXPECT_EQ(value, 2);
    // Two items of four bytes each count as 2, not 8.
    EXPECT_EQ(stream.Position(), 2);
    stream.Close();
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_EQ(stream.Position(), 0);
}

TEST(WorldFileStreamTest, WritingCountsBytesAndAMissingFileDoesNotOpen) {
    testsupport::FixtureFolder folder;
    const testsupport::ScopedCurrentFolder inside(folder.Path());
    {
        WorldFileStream stream("b.wld", "wb");
        ASSERT_TRUE(stream.IsOpen());
        WriteInt32(stream, 7);
        WriteUint16(stream, 9);
        // Written items count by their size, 4 + 2, so here Position agrees with Tell.
        EXPECT_EQ(stream.Position(), 6);
        EXPECT_EQ(stream.Tell(), 6);
    }
    WorldFileStream missing("none.wld", "rb");
    EXPECT_FALSE(missing.IsOpen());
    std::int32_t value = 0;
    EXPECT_FALSE(ReadInt32(missing, value));
}

TEST(WorldFileStreamTest, ReadsLinesWithinTheBufferAndLeavesAWrappedFileOpen) {
    testsupport::FixtureFolder folder;
    const testsupport::ScopedCurrentFolder inside(folder.Path());
    folder.WriteFile("c.txt", "first line\nsecond\n");
    std::FILE* file = std::fopen("c.txt", "rb");
    ASSERT_NE(file, nullptr);
    {
        WorldFileStream stream(file);
        EXPECT_STREQ(stream.Path(), "");
        char buffer[6];
        // Six bytes hold five characters and the closing zero, so the line is cut and its rest,
        // newline included, is left for the next call.
        ASSERT_TRUE(stream.ReadLine(buffer, sizeof buffer));
        EXPECT_STREQ(buffer, "first");
        char line[32];
        ASSERT_TRUE(stream.ReadLine(line, sizeof line));
        EXPECT_STREQ(line, " line\n");
        stream.Close();
    }
    char line[32];
    // Going on with the second line shows that the stream neither closed the file nor took more
    // than the lines it gave.
    EXPECT_NE(std::fgets(line, sizeof line, file), nullptr);
    EXPECT_STREQ(line, "second\n");
    std::fclose(file);
}

} // namespace
