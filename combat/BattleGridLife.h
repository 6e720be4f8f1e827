#pragma once

#include <cstdint>

namespace combat {

// The installed grids over a battle's life: nothing happens while no grids are installed.

// Builds every grid on the loaded world's terrain map and ground and ties the buildings to their cells; nothing
// without a world.
void attach_battle_grid_to_world();
void free_battle_grids();
// The square grid's timed refresh of owners and danger, when the grids exist.
void refresh_squares();
// The battle's weather as the sight cost every crossed cell adds.
void set_weather_sight_cost(std::int32_t cost);

} // namespace combat
