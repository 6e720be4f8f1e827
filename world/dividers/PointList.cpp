/*
 * Moves a path between memory and a world file as a count followed by 15 floats a point. Read and
 * Write must keep the same field order.
 */
#include "world/dividers/PointList.h"

#include "world/file/WorldStream.h"
#include "world/file/WorldStreamFields.h"

namespace {

bool ReadVector(WorldStream& stream, engine::Vector3& v) {
    return ReadFloat(stream, v.x) && ReadFloat(stream, v.y) && ReadFloat(stream, v.z);
}

void WriteVector(WorldStream& stream, const engine::Vector3& v) {
    WriteFloat(stream, v.x);
    WriteFloat(stream, v.y);
    WriteFloat(stream, v.z);
}

} // namespace

bool PointList::Read(WorldStream& stream) {
    std::int32_t n = 0;
    // Stays 0 until the last point is in, so a short read leaves the list empty.
    count = 0;
    // Three points need 180 bytes left in the stream.
    if (!ReadInt32(stream, n) || n < 0 || n > kMaxPoints ||
        static_cast<std::int64_t>(n) * kFileBytesPerPoint > stream.BytesLeft()) {
        return false;
    }
    for (std::int32_t i = 0; i < n; ++i) {
        PathPoint& p = points[static_cast<std::size_t>(i)];
        if (!ReadVector(stream, p.up) || !ReadVector(stream, p.right) || !ReadVector(stream, p.left) ||
            !ReadVector(stream, p.direction) || !ReadVector(stream, p.position)) {
            return false;
        }
        // The file holds no line index, and -1 keeps PointPicker::Clear from removing a line.
        p.lineIndex = -1;
    }
    count = n;
    return true;
}

void PointList::Write(WorldStream& stream) const {
    WriteInt32(stream, count);
    for (std::int32_t i = 0; i < count; ++i) {
        const PathPoint& p = points[static_cast<std::size_t>(i)];
        WriteVector(stream, p.up);
        WriteVector(stream, p.right);
        WriteVector(stream, p.left);
        WriteVector(stream, p.direction);
        WriteVector(stream, p.position);
    }
}
