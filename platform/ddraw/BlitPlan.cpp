/*
 * Works out, separately for columns and rows, which source pixel each destination pixel takes.
 * PlanBlit runs the same mapping on both axes, and the bounds are then read off the two lists.
 */
#include "platform/ddraw/BlitPlan.h"

#include <algorithm>

namespace platform::ddraw {
namespace {

BlitAxis PlanAxis(int32_t destStart, int32_t destEnd, int32_t clipStart, int32_t clipEnd, int32_t sourceStart,
                  int32_t sourceEnd, int32_t limitStart, int32_t limitEnd) {
    BlitAxis axis;
    const int64_t destLength = int64_t{destEnd} - destStart;
    const int64_t sourceLength = int64_t{sourceEnd} - sourceStart;
    const int32_t first = std::max(destStart, clipStart);
    const int32_t last = std::min(destEnd, clipEnd);
    for (int32_t dest = first; dest < last; ++dest) {
        // Wide enough for rectangles spanning the whole 32-bit range.
        const __int128 offset = (2 * (__int128{dest} - destStart) + 1) * sourceLength / (2 * destLength);
        const __int128 source = sourceStart + offset;
        if (source < limitStart || source >= limitEnd) {
            // The mapping only grows, so once pixels were taken the rest lie past the source's end.
            if (!axis.source.empty()) {
                break;
            }
            continue;
        }
        if (axis.source.empty()) {
            axis.destStart = dest;
        }
        // Kept pixels are contiguous, so destStart plus the index is enough to find each one's
        // destination.
        axis.source.push_back(static_cast<int32_t>(source));
    }
    return axis;
}

} // namespace

Rect BlitPlan::DestBounds() const {
    if (IsEmpty()) {
        return {};
    }
    return {columns.destStart, rows.destStart, columns.destStart + static_cast<int32_t>(columns.source.size()),
            rows.destStart + static_cast<int32_t>(rows.source.size())};
}

Rect BlitPlan::SourceBounds() const {
    if (IsEmpty()) {
        return {};
    }
    // Source positions never decrease along an axis, so the first and last entries are the
    // extremes; adding one makes the ends exclusive.
    return {columns.source.front(), rows.source.front(), columns.source.back() + 1, rows.source.back() + 1};
}

BlitPlan PlanBlit(const Rect& dest, const Rect& destClip, const Rect& source, const Rect& sourceLimit) {
    BlitPlan plan;
    plan.columns = PlanAxis(dest.left, dest.right, destClip.left, destClip.right, source.left, source.right,
                            sourceLimit.left, sourceLimit.right);
    plan.rows = PlanAxis(dest.top, dest.bottom, destClip.top, destClip.bottom, source.top, source.bottom,
                         sourceLimit.top, sourceLimit.bottom);
    return plan;
}

} // namespace platform::ddraw
