/*
 * Sizes a new record's three tables up front, entries zeroed.
 */
#include "battle/records/SetupStore.h"

namespace battle {

SetupRecord::SetupRecord() : units(kUnitEntries), groups(kGroupEntries), placements(kPlacementEntries) {}

} // namespace battle
