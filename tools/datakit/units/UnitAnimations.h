#pragma once

#include "tools/datakit/formats/DataTableWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

// The soldiers' animations of the sample forces: for the rifle's model set ("models/rifle/", numbers 0-499) and for
// the sets whose numbers play the second block ("models/sub/", 500-999: the submachine gun's and the mortar's),
// every offset the battle asks for (rests, walks and crawls, aims and fire, wounds, deaths and stance changes),
// each with its row in the animation database; and the two fallbacks "models/22001.anm" and "models/22002.anm".

struct UnitAnimationSample {
    std::string file;
    std::string bytes;
};

// The firing animations' fire frame and the frames its flash lasts, of 15 frames over a second.
constexpr std::int32_t kKitFireFrame = 5;
constexpr std::int32_t kKitFireWindow = 3;
constexpr std::int32_t kKitFrames = 15;
constexpr float kKitFireDuration = 1.0f;

std::vector<UnitAnimationSample> UnitAnimationFiles();
// Rows of the animation database for the same numbers.
std::vector<DataRow> UnitAnimationRows();
// Rows of the animation database for a vehicle type whose model number (its first animation, and its model's file
// "models/vehicle/<number>.dff") is given: every offset a vehicle or gun asks for, from that number less one. A
// vehicle's animations follow on by offsets within 30 numbers of a base 8000 + 30 k, so its model number is 8001 +
// 30 k; no model file needs animations of its own.
std::vector<DataRow> VehicleAnimationRows(std::int32_t modelNumber);

} // namespace datakit
