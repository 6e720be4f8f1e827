#include "util/DataFileChecksums.h"

#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/util/StringPrinter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace QN_Util {
namespace {

class DataFileChecksumsTest : public testing::Test {
protected:
    DataFileChecksumsTest() : inside_(fixture_.Path()) {
        DataFileChecksums.fill(0xAA);
        DataChecksumErrorName = "No Error";
        DataChecksumsComputed = false;
    }

    // File i holds the bytes i+1, 0x10 and 0x01, so its checksum is (i+1) ^ 0x11.
    void WriteDataFile(std::size_t index) {
        const std::string bytes{static_cast<char>(index + 1), '\x10', '\x01'};
        fixture_.WriteFile("data/base/" + std::string(DataFileNames[index]), bytes);
    }

    static std::uint8_t ExpectedChecksum(std::size_t index) { return static_cast<std::uint8_t>((index + 1) ^ 0x11); }

    testsupport::FixtureFolder fixture_;
    testsupport::ScopedCurrentFolder inside_;
};

TEST_F(DataFileChecksumsTest, EveryFileGetsTheXorOfItsBytes) {
    for (std::size_t index = 0; index < kDataFileCount; ++index) {
        WriteDataFile(index);
    }
    ASSERT_TRUE(ComputeDataFileChecksums());
    EXPECT_TRUE(DataChecksumsComputed);
    for (std::size_t index = 0; index < kDataFileCount; ++index) {
        EXPECT_EQ(DataFileChecksums[index], ExpectedChecksum(index)) << DataFileNames[index];
    }
    EXPECT_EQ(DataChecksumErrorName, "No Error");
}

TEST_F(DataFileChecksumsTest, AMissingFileStopsTheTableAndANewAttemptFinishesIt) {
    for (std::size_t index = 0; index < kDataFileCount; ++index) {
        if (DataFileNames[index] != "GE_Units.txt") {
            WriteDataFile(index);
        }
    }
    EXPECT_FALSE(ComputeDataFileChecksums());
    EXPECT_EQ(DataChecksumErrorName, "GE_Units.txt");
    for (std::size_t index = 0; index < kDataFileCount; ++index) {
        EXPECT_EQ(DataFileChecksums[index], index < 3 ? ExpectedChecksum(index) : 0xAA) << index;
    }
    // The table is incomplete, so whoever needs it computes it again once the file is back.
    EXPECT_FALSE(DataChecksumsComputed);
    WriteDataFile(3);
    EXPECT_TRUE(ComputeDataFileChecksums());
    EXPECT_TRUE(DataChecksumsComputed);
    EXPECT_EQ(DataFileChecksums[12], ExpectedChecksum(12));
}

TEST_F(DataFileChecksumsTest, ThePeersBytesMustMatchEveryEntry) {
    std::array<std::uint8_t, kDataFileCount> received{};
    for (std::size_t index = 0; index < kDataFileCount; ++index) {
        DataFileChecksums[index] = static_cast<std::uint8_t>(index * 7);
        received[index] = static_cast<std::uint8_t>(index * 7);
    }
    EXPECT_TRUE(CompareDataFileChecksums(received));
    received[12] ^= 1;
    EXPECT_FALSE(CompareDataFileChecksums(received));
}

TEST_F(DataFileChecksumsTest, SingleFiles) {
    fixture_.WriteFile("game/battles/hill.btl", std::string("\x01\x02\x03", 3));
    fixture_.WriteFile("game/battles/empty.btl", "");
    fixture_.WriteFile("game/battles/one.btl", "\x5A");
    EXPECT_EQ(ComputeFileXorChecksum("game\\battles\\hill.btl"), 0);
    EXPECT_EQ(ComputeFileXorChecksum("game\\battles\\empty.btl"), 0);
    EXPECT_EQ(ComputeFileXorChecksum("game\\battles\\one.btl"), 0x5A);
    EXPECT_EQ(ComputeFileXorChecksum("game\\battles\\missing.btl"), 0);
    EXPECT_EQ(DataChecksumErrorName, "No Error");

    std::uint8_t checksum = 0;
    EXPECT_TRUE(ComputeNamedFileChecksum("game\\battles\\one.btl", checksum));
    EXPECT_EQ(checksum, 0x5A);
    EXPECT_FALSE(ComputeNamedFileChecksum("game\\battles\\missing.btl", checksum));
    EXPECT_EQ(DataChecksumErrorName, "game\\battles\\missing.btl");
    EXPECT_EQ(ChecksumDataFile("game/battles/missing.btl"), std::nullopt);
}

} // namespace
} // namespace QN_Util
