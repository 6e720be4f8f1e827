#pragma once

#include "engine/core/base/EngineError.h"
#include "engine/world/toolkits/Spline.h"

#include <cstdint>

namespace engine {

// The spline module's errors carry its plugin id; the common codes are stored without it.
inline void RaiseSplineError(std::int32_t code) {
    ErrorSet({static_cast<std::int32_t>(kSplinePluginId), code});
}

// Control points beyond the user points: one before the first and one after the last, and one more to close a
// loop.
inline std::int32_t SplineExtraControlPoints(std::int32_t type) {
    return type == SplineTypeOpen ? 2 : 3;
}

inline std::int32_t SplineUserPointCount(const Spline* spline) {
    return spline->controlPointCount - SplineExtraControlPoints(spline->type);
}

// The curve needs four points to run open from the first to the last, and one to close into a loop.
inline bool SplineShapeIsValid(std::int32_t pointCount, std::int32_t type) {
    if (type != SplineTypeOpen && type != SplineTypeClosed) {
        RaiseSplineError(SplineErrorBadType);
        return false;
    }
    if (pointCount < (type == SplineTypeOpen ? 4 : 1)) {
        RaiseSplineError(ErrorMissingArgument);
        return false;
    }
    return true;
}

} // namespace engine
