#pragma once

#include <cstdint>
#include <span>

namespace battle {

// The tables every battle shares, from program start to shut-down: the databases of gamedata/, the element
// table, the animation entries and the link table the combat code fills.

constexpr int kLinkTableRows = 200000;
constexpr int kLinkTableColumns = 61;

// Frees what a previous call made, allocates the tables empty, loads the databases and takes over the options
// record from "options.sav" (which chooses the texture folders). False when a database file could not be read (the
// others still load) or the link table could not be had.
bool init_game_tables();
// The load in its order: animations, elements, then units, weapons, vehicles and groups (each kind's Allied file
// first, so an id both sides define keeps the Allied record), the links between them and the weather values.
bool load_game_databases();
// Frees the tables, then saves the options record to "options.sav" and lets it go.
void free_game_tables();

// Row n of the link table; empty while the tables are not allocated or n lies outside them.
std::span<std::int32_t> link_table_row(std::int32_t row);

} // namespace battle
