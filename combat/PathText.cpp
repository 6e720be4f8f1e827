/*
 * Writes a path as one line of numbers and reads such a line back, refusing lengths that a path
 * request could not hold.
 */
#include "combat/PathText.h"

#include <cstdint>
#include <istream>
#include <limits>
#include <ostream>

namespace combat {

void WritePathToStream(std::ostream& stream, const std::vector<PathPoint>& path) {
    if (path.empty()) {
        return;
    }
    stream << std::ssize(path) - 1 << ' ';
    for (const PathPoint& point : path) {
        stream << point.x << ' ' << point.z << ' ';
    }
    stream << '\n';
}

std::optional<std::vector<PathPoint>> ReadPathFromStream(std::istream& stream) {
    std::int32_t length = 0;
    if (!(stream >> length) || length < 0 || length > std::numeric_limits<std::int16_t>::max()) {
        return std::nullopt;
    }
    std::vector<PathPoint> path;
    // The bound is inclusive because the length counts steps: 3 reads four points, and 0 reads
    // one.
    for (std::int32_t i = 0; i <= length; ++i) {
        PathPoint point;
        if (!(stream >> point.x >> point.z)) {
            return std::nullopt;
        }
        path.push_back(point);
    }
    return path;
}

} // namespace combat
