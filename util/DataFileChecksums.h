#pragma once

#include "util/String.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace QN_Util {

// Two machines play in lock-step only with the same databases, so each computes a one-byte checksum (the
// exclusive-or of every byte) of the database files and the host compares the joining machine's bytes with
// its own. The checksum catches an accidental difference, not a deliberate one.

constexpr std::string_view DataFolder = "Data\\Base\\";

// The database files; a file's index is the position of its byte in every checksum table.
constexpr std::array<std::string_view, 13> DataFileNames = {
    "3D_Elements.txt", "animdatabase.azz", "GE_Groups.txt", "GE_Units.txt", "GE_Vehicle.txt",
    "GE_Weapons.txt",  "Mini_data.txt",    "US_Groups.txt", "US_Units.txt", "US_Vehicle.txt",
    "US_Weapons.txt",  "GENames.txt",      "USNames.txt",
};
constexpr std::size_t kDataFileCount = DataFileNames.size();

// The table of this machine, 0 until computed.
extern std::array<std::uint8_t, kDataFileCount> DataFileChecksums;
// The name of the last file that could not be read; "No Error" until then.
extern String DataChecksumErrorName;
// Whether the table holds the checksums of every file; a failed attempt leaves it false, so that the next
// one computes the table again.
extern bool DataChecksumsComputed;

// Computes the table in index order. At a file that cannot be read it stops, records the file's name and
// answers false; the entries from there on keep their values.
bool ComputeDataFileChecksums();
// True when each received byte equals this machine's entry of the same index.
bool CompareDataFileChecksums(std::span<const std::uint8_t, kDataFileCount> received);
// The checksum of the named file; false, with the name recorded, when it cannot be read.
bool ComputeNamedFileChecksum(const String& fileName, std::uint8_t& checksum);
// The checksum of the named file; 0 when it cannot be read, as for an empty file.
std::uint8_t ComputeFileXorChecksum(const String& fileName);
// The checksum of the file at an 8-bit path, or nothing when it cannot be read.
std::optional<std::uint8_t> ChecksumDataFile(std::string_view path);

} // namespace QN_Util
