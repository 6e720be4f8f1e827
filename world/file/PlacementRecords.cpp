/*
 * Turns a chunk of placement records into calls of a callback, and a list of records back into the
 * same bytes. Reading holds the count against the payload, then takes one record at a time and
 * hands it on before touching the next. Writing follows the same field order, so a change to one
 * side has to be made to the other as well. Stripping a folder from a path is a separate helper
 * that touches no stream.
 */
#include "world/file/PlacementRecords.h"

#include "world/file/WorldStream.h"
#include "world/file/WorldStreamFields.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

namespace {

constexpr std::int32_t kUnusedBytes = 21;
constexpr const char* kFillers = "0000000";

bool ReadRecord(WorldStream& stream, PlacementRecord& record) {
    std::array<char, PlacementRecord::kNameSize> name{};
    if (!stream.Read(name.data(), PlacementRecord::kNameSize)) {
        return false;
    }
    // Without a NUL the length is 80, which the upper bound turns into an empty name.
    // "0000000barn.x" has length 13, so characters 7 to 12 remain: "barn.x".
    const auto length = static_cast<std::int32_t>(strnlen(name.data(), name.size()));
    record.fileName = length > PlacementRecord::kNameFillers && length < PlacementRecord::kNameSize
                          ? std::string(name.data() + PlacementRecord::kNameFillers, name.data() + length)
                          : std::string();
    return ReadFloat(stream, record.heading) && SkipBytes(stream, kUnusedBytes) &&
           ReadFloat(stream, record.position.x) && ReadFloat(stream, record.position.y) &&
           ReadFloat(stream, record.position.z);
}

} // namespace

bool ReadPlacementRecords(WorldStream& stream, std::int32_t payloadEnd,
                          const std::function<void(const PlacementRecord&)>& place) {
    std::int32_t count = 0;
    // The product is formed in 64 bits, so a huge count cannot wrap round and pass. Three records
    // need 351 bytes before payloadEnd.
    if (!ReadInt32(stream, count) || count < 0 ||
        static_cast<std::int64_t>(count) * PlacementRecord::kSize > payloadEnd - stream.Tell()) {
        return false;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        PlacementRecord record;
        if (!ReadRecord(stream, record)) {
            return false;
        }
        // When a later record fails, the ones before it have already been placed; nothing here
        // takes them back.
        place(record);
    }
    return true;
}

void WritePlacementRecords(WorldStream& stream, const std::vector<PlacementRecord>& records) {
    WriteInt32(stream, static_cast<std::int32_t>(records.size()));
    const std::array<char, kUnusedBytes> unused{};
    for (const PlacementRecord& record : records) {
        std::array<char, PlacementRecord::kNameSize> name{};
        // At most 79 characters are kept, 7 fillers and 72 of the name, so the last byte of the
        // zeroed field stays NUL.
        const std::string full = (kFillers + record.fileName).substr(0, PlacementRecord::kNameSize - 1);
        std::copy(full.begin(), full.end(), name.begin());
        stream.Write(name.data(), 1, PlacementRecord::kNameSize);
        WriteFloat(stream, record.heading);
        stream.Write(unused.data(), 1, kUnusedBytes);
        WriteFloat(stream, record.position.x);
        WriteFloat(stream, record.position.y);
        WriteFloat(stream, record.position.z);
    }
}

std::int32_t PlacementRecordsSize(std::size_t count) {
    // The 4 bytes are the count, so two records give 238. The chunk's end marker is not included.
    return 4 + static_cast<std::int32_t>(count) * PlacementRecord::kSize;
}

std::string NameInFolder(const std::string& path, const std::string& folder) {
    // The length test comes first because std::equal reads folder.size() characters of the path.
    // The folder needs its trailing separator: "models/" takes "Models/Barn.x" to "Barn.x".
    const bool inside =
        path.size() > folder.size() && std::equal(folder.begin(), folder.end(), path.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    return inside ? path.substr(folder.size()) : path;
}
