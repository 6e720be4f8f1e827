/*
 * Writes small files into a fixture folder and checks reading by line, the two line counters and
 * the word sum on them. ReadTextLine moves on through the file, while both counters put it back at
 * the start, so a caller can count first and then read.
 */
#include "util/TextLines.h"

#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "util/FileUtilities.h"

#include <gtest/gtest.h>

#include <string>

namespace QN_Util {
namespace {

class TextLinesTest : public ::testing::Test {
protected:
    platform::fs::FilePtr Open(const std::string& bytes) {
        fixture_.WriteFile("table.txt", bytes);
        // Binary mode keeps the carriage returns in the stream, so that dropping them is
        // ReadTextLine's own work.
        return platform::fs::OpenFile(fixture_.PathOf("table.txt"), "rb", platform::fs::Origin::Program);
    }

    testsupport::FixtureFolder fixture_;
};

TEST_F(TextLinesTest, LinesKeepTheirLineFeedAndLoseACarriageReturn) {
    const auto file = Open("ab\r\n\ncd");
    char buffer[16];
    // The count includes the line feed but not the carriage return: a, b and the line feed make 3.
    // An empty line therefore gives 1, and 0 is left to mean the end of the file.
    EXPECT_EQ(ReadTextLine(buffer, sizeof buffer, file.get()), 3);
    EXPECT_STREQ(buffer, "ab\n");
    EXPECT_EQ(ReadTextLine(buffer, sizeof buffer, file.get()), 1);
    EXPECT_EQ(ReadTextLine(buffer, sizeof buffer, file.get()), 2);
    EXPECT_STREQ(buffer, "cd");
    EXPECT_EQ(ReadTextLine(buffer, sizeof buffer, file.get()), 0);
    EXPECT_STREQ(buffer, "");
}

TEST_F(TextLinesTest, ALineLongerThanTheBufferComesInPieces) {
    const auto file = Open("abcdefg\n");
    char buffer[4];
    // Four places hold three characters and the terminating zero. A piece without a line feed at
    // its end may thus be part of a longer line.
    EXPECT_EQ(ReadTextLine(buffer, sizeof buffer, file.get()), 3);
    EXPECT_STREQ(buffer, "abc");
}

TEST_F(TextLinesTest, DataLinesFollowThreeHeadingsAndTheFileIsRewound) {
    const auto file = Open("h1\nh2\nh3\nrow1\t1\nrow2\t2");
    EXPECT_EQ(CountDataLines(file.get()), 2);
    EXPECT_EQ(std::ftell(file.get()), 0);
}

TEST_F(TextLinesTest, ALineOfTenThousandCharactersCountsTwice) {
    const auto file = Open("h1\nh2\nh3\n" + std::string(10000, 'x') + "\n");
    EXPECT_EQ(CountDataLines(file.get()), 2);
}

TEST_F(TextLinesTest, SectionLinesLieBetweenAmpersandAndHash) {
    const auto file = Open("head\n&start\none\ntwo\nthree\n#end\nafter\n");
    EXPECT_EQ(CountSectionLines(file.get()), 3);
    EXPECT_EQ(std::ftell(file.get()), 0);
    const auto open = Open("head\n&start\none\n");
    // Without a closing hash the end of the file ends the section.
    EXPECT_EQ(CountSectionLines(open.get()), 1);
    const auto none = Open("head\nbody\n");
    EXPECT_EQ(CountSectionLines(none.get()), 0);
}

TEST_F(TextLinesTest, WordSumWeighsSignedBytesAndIgnoresATrailingPart) {
    // Word 1: b0=41, b1=82, b2=3, b3=-1 -> 3 + 2 + 1681 - 1 = 1685; word 2: b0=-41, b1=-41 -> -1681 - 1 = -1682.
    fixture_.WriteFile("sum.bin", std::string("\x29\x52\x03\xFF\xD7\xD7\x00\x00\x01\x02", 10));
    const testsupport::ScopedCurrentFolder inside(fixture_.Path());
    // The words add up to 3, and 3 / 20 is 0 in whole numbers.
    EXPECT_EQ(FileWordSum("sum.bin"), (1685 - 1682) / 20);
    fixture_.WriteFile("big.bin", std::string("\x00\x00\x64\x00", 4));
    // The third byte counts as it is: 0x64 is 100, and 100 / 20 gives 5.
    EXPECT_EQ(FileWordSum("big.bin"), 5);
    ::testing::internal::CaptureStderr();
    // A missing file also answers 0, so only the message on stderr tells it from a sum of zero.
    EXPECT_EQ(FileWordSum("none.bin"), 0);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Unable to open none.bin"), std::string::npos);
}

} // namespace
} // namespace QN_Util
