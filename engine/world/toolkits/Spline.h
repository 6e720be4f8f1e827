#pragma once

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

#include <cstdint>

namespace engine {

struct Stream;

// Smooth curves through given points: uniform cubic B-splines whose control points are solved so that the
// curve passes through every user point, open (first point to last) or closed (a loop), evaluated at a
// parameter from 0 to 1.

constexpr std::uint32_t kSplinePluginId = 0x102;
constexpr std::uint32_t ChunkTypeSpline = 0xC;
constexpr std::int32_t kSplineObjectType = 12;
constexpr std::int32_t kSplineNameSize = 32;

enum SplineType : std::int32_t {
    SplineTypeOpen = 1,
    SplineTypeClosed = 2,
};

// How the parameter runs along the curve.
enum SplinePathType : std::int32_t {
    SplinePathUniform = 10,
    SplinePathEased = 11, // slow at both ends
};

// The spline's own error code (plugin 0x102): a bad spline or path type.
constexpr std::int32_t SplineErrorBadType = 1;

// One allocation: the record, then the control points.
struct Spline {
    std::int32_t objectType;
    std::int32_t reserved;
    std::int32_t controlPointCount; // user points + 2 (open) or + 3 (closed)
    std::int32_t type;              // SplineType
    void* reservedPointer;
    Vector3* userPoints; // the points the curve passes through
    // Text from the spline's chunk, zero bytes after its end; not terminated when all 32 bytes are used.
    char name[kSplineNameSize];
};

inline Vector3* SplineControlPoints(Spline* spline) {
    return reinterpret_cast<Vector3*>(spline + 1);
}

inline const Vector3* SplineControlPoints(const Spline* spline) {
    return reinterpret_cast<const Vector3*>(spline + 1);
}

// Between EngineInit and EngineOpen; the basis tables exist while an engine is started.
bool SplinePluginAttach();

// Null for another type, an open spline of fewer than 4 points or a closed one of fewer than 1 (error
// 0x80000016), or when memory runs out.
Spline* SplineCreate(std::int32_t pointCount, std::int32_t type, const Vector3* points);
std::int32_t SplineDestroy(Spline* spline);
// The type, control points and user points; the name stays empty.
Spline* SplineClone(const Spline* spline);

// The user points. Out of range: error 0x80000003, null.
std::int32_t SplineGetNumControlPoints(const Spline* spline);
Vector3* SplineGetControlPoint(const Spline* spline, std::int32_t index, Vector3* point);
// Stores the point and solves the curve again.
Spline* SplineSetControlPoint(Spline* spline, std::int32_t index, const Vector3* point);

// The position at u, with the unit tangent when asked (0, 1, 0 where there is none). Null for a path type
// other than 10 or 11. A closed spline, or u beyond 1, takes the fraction of u; a negative u counts as positive.
Vector3* SplineFindPosition(const Spline* spline, std::int32_t pathType, float u, Vector3* position, Vector3* tangent);
// The orientation at u: at along the tangent, up from the curve's bend or from the given up vector. The result
// is the curvature measure |second derivative x unit tangent|, or -1 for a bad path type.
float SplineFindMatrix(const Spline* spline, std::int32_t pathType, float u, const Vector3* up, Matrix* matrix);

// The spline chunk (type 0xC): a 32-byte name, the user point count and the type, then the user points.
std::int32_t SplineStreamGetSize(const Spline* spline);
const Spline* SplineStreamWrite(const Spline* spline, Stream* stream);
// Reads the contents of a spline chunk of `length` bytes, the stream just past its header. Null when the
// chunk is broken: too short, a point count that is too small for the type or more than the chunk holds.
Spline* SplineStreamRead(Stream* stream, std::uint32_t length);
// Finds the next spline chunk in the stream and reads it; null when there is none or it is broken.
Spline* SplineStreamFindAndRead(Stream* stream);
Spline* SplineRead(const char* fileName);
std::int32_t SplineWrite(const Spline* spline, const char* fileName);

} // namespace engine
