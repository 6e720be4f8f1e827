#include "ai/OpponentSetup.h"

#include "ai/MapManager.h"

namespace RVI {

void OpponentSetup::init_map_manager() {
    maps_.Init();
}

void OpponentSetup::set_map_size(const QN_Util::String& world_name, std::int32_t cells) {
    map_size_cells = cells;
    maps_.SizeToSquareGrid(world_name);
}

void OpponentSetup::load_map_cells() {
    // A battle without control points has no zones and still has its victory locations.
    maps_.LoadCells();
    maps_.LoadCellRecords();
}

void OpponentSetup::refresh_map_cells() {
    maps_.RefreshCells();
    maps_.RecomputeFrontlines();
}

} // namespace RVI
