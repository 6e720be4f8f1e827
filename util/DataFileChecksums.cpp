/*
 * Folds a file into one byte by exclusive-or and keeps the bytes of the database files in a table.
 * ComputeDataFileChecksums must have succeeded before CompareDataFileChecksums is meaningful, as
 * the comparison does not look at DataChecksumsComputed. The functions for a single file leave the
 * table alone.
 */
#include "util/DataFileChecksums.h"

#include "util/FileBytes.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <string>

namespace QN_Util {

std::array<std::uint8_t, kDataFileCount> DataFileChecksums{};
String DataChecksumErrorName = "No Error";
bool DataChecksumsComputed = false;

bool ComputeDataFileChecksums() {
    for (std::size_t index = 0; index < kDataFileCount; ++index) {
        const std::optional<std::uint8_t> checksum =
            ChecksumDataFile(std::string(DataFolder) + std::string(DataFileNames[index]));
        if (!checksum) {
            DataChecksumErrorName = String(std::string(DataFileNames[index]).c_str());
            // The table may now mix new entries with older ones, so it no longer counts as
            // computed.
            DataChecksumsComputed = false;
            return false;
        }
        DataFileChecksums[index] = *checksum;
    }
    DataChecksumsComputed = true;
    return true;
}

bool CompareDataFileChecksums(std::span<const std::uint8_t, kDataFileCount> received) {
    return std::equal(received.begin(), received.end(), DataFileChecksums.begin());
}

bool ComputeNamedFileChecksum(const String& fileName, std::uint8_t& checksum) {
    const std::optional<std::uint8_t> computed = ChecksumDataFile(fileName.ToChars());
    if (!computed) {
        DataChecksumErrorName = fileName;
        return false;
    }
    checksum = *computed;
    return true;
}

std::uint8_t ComputeFileXorChecksum(const String& fileName) {
    return ChecksumDataFile(fileName.ToChars()).value_or(0);
}

std::optional<std::uint8_t> ChecksumDataFile(std::string_view path) {
    const auto bytes = ReadFileBytes(path);
    if (!bytes) {
        return std::nullopt;
    }
    // Bytes 0x12 and 0x34 give 0x26, in either order. An empty file gives 0, which is a valid
    // checksum and not the empty result of a failed read.
    return std::accumulate(bytes->begin(), bytes->end(), std::uint8_t{0}, std::bit_xor<std::uint8_t>());
}

} // namespace QN_Util
