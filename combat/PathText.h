#pragma once

#include "combat/PathSearch.h"

#include <iosfwd>
#include <optional>
#include <vector>

namespace combat {

// A path as text: its length (points minus one), then x and z of every point, each followed by a blank, then a
// line end. No path writes nothing.
void WritePathToStream(std::ostream& stream, const std::vector<PathPoint>& path);
// The points, or nothing for a text that is not a path: a length outside 0 .. 32767, or fewer numbers than it
// promises. The points are read as they come, so a text can only make as many as it holds.
std::optional<std::vector<PathPoint>> ReadPathFromStream(std::istream& stream);

} // namespace combat
