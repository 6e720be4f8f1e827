// The spline chunk and spline files.

#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/Endian.h"
#include "engine/core/stream/Stream.h"
#include "engine/core/stream/StreamArrays.h"
#include "engine/world/toolkits/Spline.h"
#include "engine/world/toolkits/SplineShape.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// The name, the user point count and the type.
constexpr std::uint32_t kHeadSize = kSplineNameSize + 8;
// Size of a point in the stream, three packed reals, whatever the layout of Vector3 in memory.
constexpr std::uint32_t kPointSize = 3 * sizeof(float);
// Points are read a piece at a time, so that memory grows only with the points the chunk really holds.
constexpr std::int32_t kPointsPerPiece = 256;

// Serves both reading and writing. A 5-character name is followed by 27 zero bytes, so nothing
// left over after the terminator is carried along; a name of 32 characters has no terminator.
void CopyName(char* to, const char* from) {
    const std::size_t length = ::strnlen(from, kSplineNameSize);
    std::memcpy(to, from, length);
    std::memset(to + length, 0, kSplineNameSize - length);
}

// The points, or null (everything freed) when the stream runs short or memory runs out.
Vector3* ReadPoints(Stream* stream, std::int32_t count) {
    Vector3* points = nullptr;
    for (std::int32_t done = 0; done < count;) {
        // 600 points are read as pieces of 256, 256 and 88.
        const std::int32_t piece = std::min(kPointsPerPiece, count - done);
        float reals[3 * kPointsPerPiece];
        auto* grown =
            static_cast<Vector3*>(EngineRealloc(points, static_cast<std::size_t>(done + piece) * sizeof(Vector3)));
        // The read is skipped when growing failed. The old pointer is kept until both succeed,
        // because a failed reallocation leaves the old block still to be freed.
        if (grown == nullptr ||
            StreamReadReals(stream, reals, static_cast<std::uint32_t>(piece) * kPointSize) == nullptr) {
            // After a successful reallocation only the grown block is valid; after a failed one,
            // the old block is.
            EngineFree(grown != nullptr ? grown : points);
            return nullptr;
        }
        points = grown;
        for (std::int32_t i = 0; i < piece; ++i) {
            points[done + i] = {reals[3 * i], reals[3 * i + 1], reals[3 * i + 2]};
        }
        done += piece;
    }
    return points;
}

} // namespace

// The chunk's contents without its header: 40 bytes plus 12 for each point, so 88 for four points.
std::int32_t SplineStreamGetSize(const Spline* spline) {
    return static_cast<std::int32_t>(kHeadSize) + SplineUserPointCount(spline) * static_cast<std::int32_t>(kPointSize);
}

const Spline* SplineStreamWrite(const Spline* spline, Stream* stream) {
    const std::int32_t count = SplineUserPointCount(spline);
    unsigned char head[kHeadSize];
    CopyName(reinterpret_cast<char*>(head), spline->name);
    PutLittle32(head + kSplineNameSize, static_cast<std::uint32_t>(count));
    PutLittle32(head + kSplineNameSize + 4, static_cast<std::uint32_t>(spline->type));
    // Each step runs only if the one before succeeded. A failure part way leaves what was already
    // written in the stream.
    const bool written =
        StreamWriteChunkHeader(stream, ChunkTypeSpline, static_cast<std::uint32_t>(SplineStreamGetSize(spline)),
                               kLibraryVersion, kLibraryBuild) != nullptr &&
        StreamWrite(stream, head, kHeadSize) != nullptr &&
        StreamWriteReals(stream, reinterpret_cast<const float*>(spline->userPoints),
                         static_cast<std::uint32_t>(count) * kPointSize) != nullptr;
    return written ? spline : nullptr;
}

Spline* SplineStreamRead(Stream* stream, std::uint32_t length) {
    unsigned char head[kHeadSize];
    // The length is tested before anything is read, which also keeps the subtraction for pointRoom
    // below from wrapping.
    if (length < kHeadSize || StreamRead(stream, head, kHeadSize) != kHeadSize) {
        RaiseSplineError(ErrorShortRead);
        return nullptr;
    }
    // A stored count of 0x80000000 or more turns negative here and is refused by the shape check.
    const auto count = static_cast<std::int32_t>(GetLittle32(head + kSplineNameSize));
    const auto type = static_cast<std::int32_t>(GetLittle32(head + kSplineNameSize + 4));
    if (!SplineShapeIsValid(count, type)) {
        return nullptr;
    }
    const std::uint32_t pointRoom = length - kHeadSize;
    // Dividing the room avoids a product that could wrap: 357913942 points of 12 bytes would come
    // to 8 in 32 bits and seem to fit.
    if (static_cast<std::uint32_t>(count) > pointRoom / kPointSize) {
        RaiseSplineError(ErrorShortRead);
        return nullptr;
    }
    Vector3* points = ReadPoints(stream, count);
    if (points == nullptr) {
        return nullptr;
    }
    Spline* spline = SplineCreate(count, type, points);
    // SplineCreate has copied the points, so this buffer is released whether or not it succeeded.
    EngineFree(points);
    if (spline == nullptr) {
        return nullptr;
    }
    // Set only now, as SplineCreate clears the whole record.
    CopyName(spline->name, reinterpret_cast<const char*>(head));
    // Moves past any bytes after the points, so the stream ends at the chunk's end: a length of
    // 100 with four points leaves 100 - 40 - 48 = 12 to skip. If that fails, the finished spline
    // is given up too.
    if (StreamSkip(stream, pointRoom - static_cast<std::uint32_t>(count) * kPointSize) == nullptr) {
        SplineDestroy(spline);
        return nullptr;
    }
    return spline;
}

Spline* SplineStreamFindAndRead(Stream* stream) {
    std::uint32_t length = 0;
    if (StreamFindChunk(stream, ChunkTypeSpline, &length, nullptr) == 0) {
        return nullptr;
    }
    return SplineStreamRead(stream, length);
}

// Takes the first spline chunk found and ignores the rest of the file. The stream is closed
// whether or not a spline was read.
Spline* SplineRead(const char* fileName) {
    Stream* stream = StreamOpen(StreamTypeFileName, StreamAccessRead, fileName);
    if (stream == nullptr) {
        return nullptr;
    }
    Spline* spline = SplineStreamFindAndRead(stream);
    StreamClose(stream, nullptr);
    return spline;
}

std::int32_t SplineWrite(const Spline* spline, const char* fileName) {
    Stream* stream = StreamOpen(StreamTypeFileName, StreamAccessWrite, fileName);
    if (stream == nullptr) {
        return 0;
    }
    const bool written = SplineStreamWrite(spline, stream) != nullptr;
    // The stream is closed even after a failed write, and the result is 1 only when both the write
    // and the close succeed. A failed write does not remove the file.
    return StreamClose(stream, nullptr) != 0 && written ? 1 : 0;
}

} // namespace engine
