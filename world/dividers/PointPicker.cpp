/*
 * Collects the points of a path one at a time and saves or loads them as text. AddElement turns a
 * line into its nearest terrain hit and passes that to AddPoint, which stores it, draws a line
 * from the point before and works out the vectors again. The line overlay is global, so the picker
 * keeps the indices of its own lines and takes out only those.
 */
#include "world/dividers/PointPicker.h"

#include "platform/debug/DebugOutput.h"
#include "platform/fs/FileSystem.h"
#include "world/Environment.h"
#include "world/collide/Collideable.h"
#include "world/collide/LineHitList.h"
#include "world/lines/LineOverlay.h"

#include <cmath>
#include <cstring>

namespace {

// Read compares the first line with this, newline included, so a change makes earlier files
// unreadable.
constexpr char kTitle[] = "PointPicker -----------------------------------------------\n";

float DistanceSquared(const engine::Vector3& a, const engine::Vector3& b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float dz = b.z - a.z;
    return dx * dx + dy * dy + dz * dz;
}

engine::Vector3 Minus(const engine::Vector3& a, const engine::Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

} // namespace

bool PointPicker::AddElement(const engine::Vector3& from, const engine::Vector3& to) {
    if (!Collideable::AnyHitOnLine(from, to, Collideable::CategoryTerrain) || TheLineHitList.Count() == 0) {
        platform::debug::DebugOutput("PointPicker::AddElement() - No collision.\n");
        return false;
    }
    engine::Vector3 nearest = TheLineHitList[0].point;
    // The hits are not taken to be in order: a line through a hill can meet the ground more than
    // once, and the hit nearest the start wins.
    for (std::int32_t i = 1; i < TheLineHitList.Count(); ++i) {
        if (DistanceSquared(from, TheLineHitList[i].point) < DistanceSquared(from, nearest)) {
            nearest = TheLineHitList[i].point;
        }
    }
    return AddPoint(nearest);
}

bool PointPicker::AddPoint(const engine::Vector3& position) {
    if (points_.count >= PointList::kMaxPoints) {
        return false;
    }
    PathPoint& point = points_.points[static_cast<std::size_t>(points_.count)];
    // Clear resets only the count, so the slot may still hold an old point.
    point = PathPoint{};
    point.position = position;
    // The line belongs to the later point of its pair, so the first point has none.
    if (points_.count > 0 && TheEnvironment.lineOverlay != nullptr) {
        LineOverlay& lines = *TheEnvironment.lineOverlay;
        point.lineIndex = lines.AddLine(points_.points[static_cast<std::size_t>(points_.count - 1)].position, position);
        lines.SetColour(point.lineIndex, 1.0f, 1.0f, 1.0f, 1.0f);
    }
    // Counted before the vectors are worked out, since ComputeVectors stops at the count.
    ++points_.count;
    ComputeVectors();
    return true;
}

void PointPicker::ComputeVectors() {
    for (std::int32_t i = 0; i + 1 < points_.count; ++i) {
        PathPoint& point = points_.points[static_cast<std::size_t>(i)];
        const engine::Vector3& next = points_.points[static_cast<std::size_t>(i + 1)].position;
        point.direction = Minus(next, point.position);
        // A direction of (3, 0, 4) gives 5 across and right (-0.8, 0, 0.6). A step straight up
        // gives a zero right vector instead of a division by zero.
        const float across = std::sqrt(point.direction.x * point.direction.x + point.direction.z * point.direction.z);
        point.right = across > 0.0f ? engine::Vector3{-point.direction.z / across, 0.0f, point.direction.x / across}
                                    : engine::Vector3{0.0f, 0.0f, 0.0f};
        point.left = {-point.right.x, 0.0f, -point.right.z};
        point.up = {0.0f, 1.0f, 0.0f};
    }
    // The last point has no next one to aim at, so it borrows the sides of the point before; its
    // direction is not set here.
    if (points_.count >= 2) {
        PathPoint& last = points_.points[static_cast<std::size_t>(points_.count - 1)];
        const PathPoint& before = points_.points[static_cast<std::size_t>(points_.count - 2)];
        last.right = before.right;
        last.left = before.left;
        last.up = {0.0f, 1.0f, 0.0f};
    }
}

void PointPicker::Clear() {
    for (std::int32_t i = 0; i < points_.count; ++i) {
        const std::int32_t line = points_.points[static_cast<std::size_t>(i)].lineIndex;
        if (line >= 0 && TheEnvironment.lineOverlay != nullptr) {
            TheEnvironment.lineOverlay->RemoveLine(line);
        }
    }
    points_.count = 0;
}

bool PointPicker::Write(std::string_view fileName, bool relative) const {
    const platform::fs::FilePtr file = platform::fs::OpenFile(fileName, "w");
    if (file == nullptr) {
        return false;
    }
    // Relative output drops the first point and measures the positions from it: 4 points are
    // written as 3.
    const std::int32_t first = relative && points_.count > 0 ? 1 : 0;
    const engine::Vector3 origin = first == 1 ? points_.points[0].position : engine::Vector3{0.0f, 0.0f, 0.0f};
    std::fprintf(file.get(), "%s%d Points\n", kTitle, points_.count - first);
    for (std::int32_t i = first; i < points_.count; ++i) {
        const PathPoint& p = points_.points[static_cast<std::size_t>(i)];
        const engine::Vector3 at = Minus(p.position, origin);
        std::fprintf(file.get(), "%f %f %f %f %f %f %f %f %f %f %f %f %f %f %f\n", p.up.x, p.up.y, p.up.z, p.right.x,
                     p.right.y, p.right.z, p.left.x, p.left.y, p.left.z, p.direction.x, p.direction.y, p.direction.z,
                     at.x, at.y, at.z);
    }
    return std::ferror(file.get()) == 0;
}

bool PointPicker::Read(std::string_view fileName) {
    const platform::fs::FilePtr file = platform::fs::OpenFile(fileName, "r");
    if (file == nullptr) {
        return false;
    }
    char title[128] = {};
    std::int32_t count = 0;
    if (std::fgets(title, sizeof title, file.get()) == nullptr || std::strcmp(title, kTitle) != 0 ||
        std::fscanf(file.get(), "%d Points", &count) != 1 || count < 0 || count > PointList::kMaxPoints) {
        return false;
    }
    // Filled apart from points_, so a bad file leaves the current path and its lines alone.
    PointList read;
    for (std::int32_t i = 0; i < count; ++i) {
        PathPoint& p = read.points[static_cast<std::size_t>(i)];
        if (std::fscanf(file.get(), "%f %f %f %f %f %f %f %f %f %f %f %f %f %f %f", &p.up.x, &p.up.y, &p.up.z,
                        &p.right.x, &p.right.y, &p.right.z, &p.left.x, &p.left.y, &p.left.z, &p.direction.x,
                        &p.direction.y, &p.direction.z, &p.position.x, &p.position.y, &p.position.z) != 15) {
            return false;
        }
    }
    read.count = count;
    // Must come before the copy, which would overwrite the line indices Clear needs. Loaded points
    // have -1, so no lines are drawn for them.
    Clear();
    points_ = read;
    return true;
}
