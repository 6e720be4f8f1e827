#pragma once

#include "engine/core/math/Vector.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class WorldStream;

// The 117-byte record that places a building or a scenery model: an 80-byte name whose first 7 characters are
// fillers, the heading, 21 bytes no reader uses, and the position.
struct PlacementRecord {
    static constexpr std::int32_t kSize = 117;
    static constexpr std::int32_t kNameSize = 80;
    static constexpr std::int32_t kNameFillers = 7;

    // The model's file name behind the fillers; empty when the name ends within the fillers or has no NUL inside its
    // field, which makes a missing model.
    std::string fileName;
    float heading = 0.0f;
    engine::Vector3 position{0.0f, 0.0f, 0.0f};
};

// A chunk of placements: an int32 count, then the records, each handed to `place` in file order. False, handing
// nothing, when the count is negative or promises more records than the payload holds before `payloadEnd`.
bool ReadPlacementRecords(WorldStream& stream, std::int32_t payloadEnd,
                          const std::function<void(const PlacementRecord&)>& place);
// The same chunk from records: the names behind 7 filler characters, cut to fit with their NUL, and the bytes no
// reader uses as zeros.
void WritePlacementRecords(WorldStream& stream, const std::vector<PlacementRecord>& records);
std::int32_t PlacementRecordsSize(std::size_t count);
// The file name behind a folder that starts the path (the case of the folder ignored); the path itself otherwise.
std::string NameInFolder(const std::string& path, const std::string& folder);
