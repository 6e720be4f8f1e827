#pragma once

#include <ostream>
#include <string_view>
#include <vector>

namespace tabledump {

// The names of the tables the dump knows: "units", "weapons", "vehicles", "groups", "elements", "animations",
// "weather".
std::vector<std::string_view> TableNames();

// Writes the loaded table of that name record by record, each slot or run of slots with its name and values;
// false for a name the dump does not know.
bool DumpTable(std::string_view table, std::ostream& out);

} // namespace tabledump
