#pragma once

#include <cstdint>

// What the element database says of a terrain-logic element type.

// The record's flag word carries the building flag; false for a type outside the table.
bool IsBuildingElement(std::int32_t type);
// The element a building cell of this type becomes when the building is destroyed (value 36 of its record); 0 for a
// type outside the table.
std::int32_t DestroyedElement(std::int32_t type);
