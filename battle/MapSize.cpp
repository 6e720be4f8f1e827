/*
 * Looks up a world's extent in the map-size file, in world units or in whole cells. ReadMapSize
 * puts the defaults in place before it opens the file, so both outputs are set even when it
 * answers false.
 */
#include "battle/MapSize.h"

#include "util/ParserClass.h"

namespace battle {
namespace {

// A size that is missing, or no extent at all, stands at the default.
bool ReadSize(QN_Util::ParserClass& file, const char* key, std::int32_t& size) {
    const QN_Util::ParserValue* value = file.GetValue(key);
    const bool found = value != nullptr && value->intValue > 0;
    size = found ? value->intValue : kDefaultMapSize;
    return found;
}

} // namespace

bool ReadMapSize(const QN_Util::String& world_name, std::int32_t& x, std::int32_t& z) {
    x = kDefaultMapSize;
    z = kDefaultMapSize;
    QN_Util::ParserClass file;
    if (!file.ParseFile(kMapSizeFile) || !file.SetKey(world_name)) {
        return false;
    }
    // Both keys are read before the answers are combined, so a missing SIZE_X does not stop SIZE_Z
    // from being used.
    const bool foundX = ReadSize(file, "SIZE_X", x);
    const bool foundZ = ReadSize(file, "SIZE_Z", z);
    return foundX && foundZ;
}

bool get_map_size_cells(const QN_Util::String& world_name, std::int32_t& x_cells, std::int32_t& z_cells) {
    const bool found = ReadMapSize(world_name, x_cells, z_cells);
    // The remainder is dropped: 365 units give 36 cells, and a size below 10 gives 0.
    x_cells /= kUnitsPerMapCell;
    z_cells /= kUnitsPerMapCell;
    return found;
}

} // namespace battle
